// SPDX-License-Identifier: MIT
#include "platform/viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

Viewport FitViewport(int outW, int outH, Scaling scaling) {
  Viewport v;
  // The largest 4:3 picture that fits: the limiting side is filled.
  int fillW = 0;
  int fillH = 0;
  // Compares the shapes by cross-multiplying, which avoids fractions. For 1920 x 1080, 921600 is
  // more than 691200, so the height limits and the fill size is 1440 x 1080.
  if (outW * kScreenHeight <= outH * kScreenWidth) {
    fillW = std::max(outW, 1);
    fillH = std::max(outW * kScreenHeight / kScreenWidth, 1);
  } else {
    fillH = std::max(outH, 1);
    fillW = std::max(outH * kScreenWidth / kScreenHeight, 1);
  }
  // The smaller of the two factors is the one that fits both ways: 1920 x 1080 allows 3 across but
  // 2 down, so 2, a picture of 1280 x 960. It is 0 when the output is smaller than the screen.
  const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
  const bool wholeFillsEnough = whole * kScreenWidth * 100 >= fillW * kWholeFillPercent;
  // Unless whole factors are asked for, one is taken only if its width reaches kWholeFillPercent
  // of the fill width. In the example 1280 of 1440 is a little under 89 percent.
  if (whole >= 1 && (scaling == Scaling::kWhole || wholeFillsEnough)) {
    v.w = kScreenWidth * whole;
    v.h = kScreenHeight * whole;
  } else {
    v.w = fillW;
    v.h = fillH;
  }
  v.x = (outW - v.w) / 2;
  v.y = (outH - v.h) / 2;
  return v;
}

bool IsWholeFactor(const Viewport& v) {
  // The height must come from the same factor as the width, so a picture stretched by 2 across and
  // 3 down does not count as whole.
  return v.w % kScreenWidth == 0 && v.h == v.w / kScreenWidth * kScreenHeight;
}

void OutputToScreen(const Viewport& v, double outX, double outY, int& screenX, int& screenY) {
  // With the picture at x 320 and 1280 wide, output x 323 gives 3 * 640 / 1280 = 1.5, so screen
  // column 1. Points in the black bars fall outside the range and are clamped to the nearest edge
  // below.
  const double sx = std::floor((outX - v.x) * kScreenWidth / v.w);
  const double sy = std::floor((outY - v.y) * kScreenHeight / v.h);
  screenX = static_cast<int>(std::clamp(sx, 0.0, kScreenWidth - 1.0));
  screenY = static_cast<int>(std::clamp(sy, 0.0, kScreenHeight - 1.0));
}

WindowSize FirstWindowSize(int requested, Scaling scaling, int usableW, int usableH) {
  if (requested > 0) return {kScreenWidth * requested, kScreenHeight * requested};
  const Viewport fit =
      FitViewport(usableW - kDecorationMarginW, usableH - kDecorationMarginH, scaling);
  // The margin can push a desktop that just holds the screen below factor 1; the window then opens
  // at full screen size instead of shrunk. A desktop smaller than the screen keeps the shrunk
  // size.
  if ((fit.w < kScreenWidth && usableW >= kScreenWidth && usableH >= kScreenHeight) || fit.w <= 0 ||
      fit.h <= 0) {
    return {kScreenWidth, kScreenHeight};
  }
  return {fit.w, fit.h};
}

PageCanvas FitPageCanvas(double cssW, double cssH, double ratio, Scaling scaling) {
  // Written as a negation so that a NaN ratio is replaced as well as zero and negative ones.
  if (!(ratio > 0)) ratio = 1.0;
  const int deviceW = std::max(1, static_cast<int>(cssW * ratio));
  const int deviceH = std::max(1, static_cast<int>(cssH * ratio));
  const Viewport v = FitViewport(deviceW, deviceH, scaling);
  PageCanvas c;
  c.cssX = std::floor(v.x / ratio);
  c.cssY = std::floor(v.y / ratio);
  c.cssW = std::max(1.0, std::floor(v.w / ratio));
  c.cssH = std::max(1.0, std::floor(v.h / ratio));
  // The CSS size was rounded down, so the device size is worked out again from it, to match what
  // the page shows. A width of 1280 at ratio 1.5 becomes 853 CSS pixels, and 853 * 1.5 = 1279.5
  // rounds back to 1280.
  const Viewport shown{v.x, v.y, std::max(1, static_cast<int>(std::lround(c.cssW * ratio))),
                       std::max(1, static_cast<int>(std::lround(c.cssH * ratio)))};
  c.deviceW = shown.w;
  c.deviceH = shown.h;
  c.factor = PrescaleFactor(kScreenWidth, shown.w);
  if (IsWholeFactor(shown)) {
    c.mode = CanvasMode::kWhole;
  } else {
    c.mode = shown.w > kScreenWidth ? CanvasMode::kBetween : CanvasMode::kShrunk;
  }
  return c;
}

int PrescaleFactor(int srcSize, int outSize) {
  // Division rounded up: 640 to 1500 gives 3, 640 to 1280 gives 2, and shrinking gives 1.
  return std::max(1, (outSize + srcSize - 1) / srcSize);
}

namespace {

// Enlarging: output pixel i samples the picture enlarged n times at its centre,
// linearly between the two nearest enlarged pixels. In the enlarged picture's
// pixels the centre lies at t = (i + 1/2) * n * src / out - 1/2, kept as the
// fraction num / den so that a whole factor comes out exact.
AxisTaps SharpTap(int i, int srcSize, int outSize, int n) {
  // For 2 source pixels on 3 outputs n is 2 and the enlarged row has 4 pixels. Output 1 has num 9
  // and den 6: enlarged pixel 1 and half way to 2, which are source pixels 0 and 1, mixed evenly.
  const int64_t big = static_cast<int64_t>(n) * srcSize;
  const int64_t num = std::max<int64_t>((2 * i + 1) * big - outSize, 0);
  const int64_t den = 2 * static_cast<int64_t>(outSize);
  const int64_t k0 = num / den;
  const int weight = static_cast<int>(((num % den) * kWeightOne + den / 2) / den);
  const int a = static_cast<int>(std::min(k0, big - 1) / n);
  // The right neighbour of the last enlarged pixel would lie past the row, so it is held to the
  // last one.
  const int b = static_cast<int>(std::min(k0 + 1, big - 1) / n);
  AxisTaps t;
  t.first = a;
  // Both neighbours lie in the same source pixel, or the point is right on one: the colour is
  // copied unmixed, which keeps pixels sharp away from their borders.
  if (a == b || weight == 0) {
    t.count = 1;
    t.weight[0] = kWeightOne;
  } else if (weight == kWeightOne) {
    t.first = b;
    t.count = 1;
    t.weight[0] = kWeightOne;
  } else {
    t.count = 2;
    t.weight[0] = static_cast<uint16_t>(kWeightOne - weight);
    t.weight[1] = static_cast<uint16_t>(weight);
  }
  return t;
}

// Shrinking: output pixel i covers source [i * src / out, (i + 1) * src / out);
// in units of 1 / out source pixel that is [i * src, (i + 1) * src), and
// source pixel j is [j * out, (j + 1) * out). Each weight is the overlap.
AxisTaps AreaTap(int i, int srcSize, int outSize) {
  // With 3 source pixels on 2 outputs, output 0 covers [0, 3) and source pixels are 2 units wide:
  // pixel 0 overlaps by 2 and pixel 1 by 1, so the weights are two thirds and one third.
  const int64_t lo = static_cast<int64_t>(i) * srcSize;
  const int64_t hi = lo + srcSize;
  AxisTaps t;
  t.first = static_cast<int>(lo / outSize);
  int sum = 0;
  int largest = 0;
  for (int64_t j = t.first; j * outSize < hi && t.count < AxisTaps::kMax; ++j) {
    const int64_t overlap = std::min(hi, (j + 1) * outSize) - std::max(lo, j * outSize);
    const int w = static_cast<int>(overlap * kWeightOne / srcSize);
    t.weight[t.count] = static_cast<uint16_t>(w);
    if (w > t.weight[largest]) largest = t.count;
    sum += w;
    ++t.count;
  }
  // Rounding down lost a little; the largest share takes it, so the weights sum to one.
  t.weight[largest] = static_cast<uint16_t>(t.weight[largest] + kWeightOne - sum);
  return t;
}

// Blends count pixels channel by channel, with red in bits 16 to 23, green in 8 to 15 and blue in
// 0 to 7. The weights must sum to kWeightOne, which keeps each channel within 255. A single pixel
// is copied with its top byte; a blend leaves that byte zero.
uint32_t Mix(const uint32_t* const* pixels, const uint16_t* weight, int count) {
  if (count == 1) return *pixels[0];
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  for (int k = 0; k < count; ++k) {
    const uint32_t p = *pixels[k];
    r += ((p >> 16) & 0xFF) * weight[k];
    g += ((p >> 8) & 0xFF) * weight[k];
    b += (p & 0xFF) * weight[k];
  }
  const uint32_t half = kWeightOne / 2;
  return (((r + half) / kWeightOne) << 16) | (((g + half) / kWeightOne) << 8) |
         ((b + half) / kWeightOne);
}

}  // namespace

std::vector<AxisTaps> ScaleAxis(int srcSize, int outSize) {
  std::vector<AxisTaps> taps(static_cast<size_t>(std::max(outSize, 0)));
  const int n = PrescaleFactor(srcSize, outSize);
  for (int i = 0; i < outSize; ++i) {
    // Equal sizes take the enlarging path with n = 1, where each output pixel gets just its own
    // source pixel.
    taps[static_cast<size_t>(i)] =
        outSize >= srcSize ? SharpTap(i, srcSize, outSize, n) : AreaTap(i, srcSize, outSize);
  }
  return taps;
}

void ScaleRow(const uint32_t* src, const AxisTaps* taps, int count, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const AxisTaps& t = taps[i];
    const uint32_t* pixels[AxisTaps::kMax];
    for (int k = 0; k < t.count; ++k) pixels[k] = &src[t.first + k];
    out[i] = Mix(pixels, t.weight, t.count);
  }
}

// The vertical half of the scaling: rows[k] must be the source row tap.first + k, already scaled
// to width, as the weights are matched to the rows by position alone.
void MixRows(const uint32_t* const* rows, const AxisTaps& tap, int width, uint32_t* out) {
  if (tap.count == 1) {
    std::copy(rows[0], rows[0] + width, out);
    return;
  }
  for (int i = 0; i < width; ++i) {
    const uint32_t* pixels[AxisTaps::kMax];
    for (int k = 0; k < tap.count; ++k) pixels[k] = &rows[k][i];
    out[i] = Mix(pixels, tap.weight, tap.count);
  }
}
