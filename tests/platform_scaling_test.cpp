// SPDX-License-Identifier: MIT
// Sharp scaling of the picture: solid blocks at any enlargement, grid lines
// that keep their weight when shrunk, and the pointer mapped back onto the
// pixel it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/viewport.h"

namespace {

// Sizes of the picture's side that a window or a page may give, whole and between.
constexpr int kWidths[] = {640, 700, 933, 984, 1000, 1170, 1280, 1440, 1919, 2560, 2880};
// All below the picture's 640, down to a quarter and up to 639, where nearly every output pixel
// straddles two source pixels.
constexpr int kShrunk[] = {160, 250, 320, 390, 500, 639};

// The source pixel an output pixel shows as a solid colour, -1 when it mixes two.
int SolidSource(const AxisTaps& t) {
  // Weights of a set add up to kWeightOne, so a single tap carries the full weight and the colour
  // is unmixed.
  return t.count == 1 ? t.first : -1;
}

}  // namespace

// An inexact sum would brighten or darken flat areas, and a tap past the end would read outside
// the source row.
TEST(ScaleAxis, EveryWeightSetSumsToOneAndStaysInTheSource) {
  for (const int out : {160, 333, 390, 500, 640, 933, 1280, 2880}) {
    const std::vector<AxisTaps> taps = ScaleAxis(kScreenWidth, out);
    ASSERT_EQ(static_cast<int>(taps.size()), out);
    for (const AxisTaps& t : taps) {
      int sum = 0;
      for (int k = 0; k < t.count; ++k) sum += t.weight[k];
      EXPECT_EQ(sum, kWeightOne) << out;
      EXPECT_GE(t.first, 0);
      // first + count is one past the last source pixel read, so equality with the width is
      // allowed.
      EXPECT_LE(t.first + t.count, kScreenWidth) << out;
    }
  }
}

// Source pixel x covers output [x * s, (x + 1) * s) for the scale s = out / 640:
// every output pixel wholly inside that span shows x itself, and only an
// output pixel that straddles the edge of two spans mixes them.
TEST(ScaleAxis, EnlargedEverySourcePixelIsASolidBlockSharpWithinOnePixel) {
  for (const int out : kWidths) {
    const std::vector<AxisTaps> taps = ScaleAxis(kScreenWidth, out);
    for (int i = 0; i < out; ++i) {
      const AxisTaps& t = taps[static_cast<size_t>(i)];
      // The source pixel under the output pixel's left and right edges.
      const int64_t leftEdge = static_cast<int64_t>(i) * kScreenWidth;
      const int64_t rightEdge = leftEdge + kScreenWidth;
      // Edges are counted in units of 1/out of a source pixel, which keeps them exact integers.
      // With out 1000, output pixel 0 spans 0 to 640 and lies inside source pixel 0, which ends at
      // 1000; output pixel 1 spans 640 to 1280, crosses 1000 and may mix pixels 0 and 1.
      const int under = static_cast<int>(leftEdge / out);
      const bool inside = rightEdge <= static_cast<int64_t>(under + 1) * out;
      if (inside) {
        EXPECT_EQ(SolidSource(t), under) << out << " at " << i;
      } else {
        // When enlarging, an output pixel is no wider than a source pixel, so it can touch two at
        // most.
        ASSERT_LE(t.count, 2) << out << " at " << i;
        // Starting at under + 1 is accepted too, so a straddling pixel may show its right
        // neighbour alone.
        EXPECT_TRUE(t.first == under || t.first == under + 1) << out << " at " << i;
      }
    }
    if (out % kScreenWidth == 0) {
      for (int i = 0; i < out; ++i) {
        EXPECT_EQ(SolidSource(taps[static_cast<size_t>(i)]), i * kScreenWidth / out)
            << out << ": a whole factor is plain nearest neighbour";
      }
    }
  }
}

TEST(ScaleAxis, ShrunkEverySourcePixelKeepsItsShareOfTheOutput) {
  for (const int out : kShrunk) {
    const std::vector<AxisTaps> taps = ScaleAxis(kScreenWidth, out);
    // Collects the weights by source pixel instead of by output pixel. A dropped or doubled source
    // column shows up here even when every tap set sums correctly.
    std::vector<int> share(kScreenWidth, 0);
    for (const AxisTaps& t : taps) {
      for (int k = 0; k < t.count; ++k) share[static_cast<size_t>(t.first + k)] += t.weight[k];
    }
    // Each source pixel covers out / 640 of an output pixel; rounding may move a few 256ths.
    const int expected = out * kWeightOne / kScreenWidth;
    // For out 320 each source pixel should collect 320 * 256 / 640 = 128, half an output pixel.
    for (int x = 0; x < kScreenWidth; ++x) {
      EXPECT_NEAR(share[static_cast<size_t>(x)], expected, 4) << out << " at " << x;
    }
  }
}

TEST(ScaleAxis, ThePointerMapsBackToThePixelEveryOutputPixelShows) {
  for (const int out : kWidths) {
    // The offsets 7 and 3 differ and are not zero, so a mapping that ignores or swaps them fails.
    // The height is cut to a whole number, 699 for width 933, so the two axes scale slightly
    // differently.
    const Viewport v{7, 3, out, out * kScreenHeight / kScreenWidth};
    const std::vector<AxisTaps> columns = ScaleAxis(kScreenWidth, v.w);
    const std::vector<AxisTaps> rows = ScaleAxis(kScreenHeight, v.h);
    for (int i = 0; i < v.w; ++i) {
      const AxisTaps& t = columns[static_cast<size_t>(i)];
      int sx = -1;
      int sy = -1;
      // Adding 0.5 aims at the centre of the output pixel, away from the edge it shares with its
      // neighbour.
      OutputToScreen(v, v.x + i + 0.5, v.y + 0.5, sx, sy);
      if (SolidSource(t) >= 0) {
        EXPECT_EQ(sx, t.first) << out << " at " << i;
      } else {
        EXPECT_TRUE(sx == t.first || sx == t.first + 1) << out << " at " << i;
      }
    }
    // Rows are checked only where they show one source pixel; mixed rows are passed over.
    for (int j = 0; j < v.h; ++j) {
      const AxisTaps& t = rows[static_cast<size_t>(j)];
      int sx = -1;
      int sy = -1;
      OutputToScreen(v, v.x + 0.5, v.y + j + 0.5, sx, sy);
      if (SolidSource(t) >= 0) {
        EXPECT_EQ(sy, t.first) << out << " at " << j;
      }
    }
  }
}

// Cells of the grid: lines every 20 pixels from (180, 45); a cell's inside
// lies strictly between its lines.
TEST(ScaleAxis, AtAFractionalSizeEveryBorderCellIsHitWhereverItsInsideShows) {
  const Viewport v = FitViewport(1000, 700);
  // Keeps the premise: at a multiple of 640 no column would mix, and the fractional case would go
  // untested.
  ASSERT_NE(v.w % kScreenWidth, 0);
  const std::vector<AxisTaps> columns = ScaleAxis(kScreenWidth, v.w);
  const std::vector<AxisTaps> rows = ScaleAxis(kScreenHeight, v.h);
  for (int cell = 1; cell <= 20; ++cell) {
    // The pairs walk the top row, bottom row, left column and right column, so corner cells are
    // visited twice.
    for (const auto& [c, r] :
         {std::pair{cell, 1}, std::pair{cell, 20}, std::pair{1, cell}, std::pair{20, cell}}) {
      // Cell 20 starts at 180 + 380 = 560 and ends at the line at 580, so its inside is 561 to
      // 579.
      const int left = 180 + 20 * (c - 1);
      const int top = 45 + 20 * (r - 1);
      int hits = 0;
      for (int i = 0; i < v.w; ++i) {
        const int sx = SolidSource(columns[static_cast<size_t>(i)]);
        // Mixed columns are skipped here as well, since their -1 is below every left line.
        if (sx <= left || sx >= left + 20) continue;
        for (int j = 0; j < v.h; ++j) {
          const int sy = SolidSource(rows[static_cast<size_t>(j)]);
          if (sy <= top || sy >= top + 20) continue;
          int px = -1;
          int py = -1;
          OutputToScreen(v, v.x + i + 0.5, v.y + j + 0.5, px, py);
          ASSERT_TRUE(px > left && px < left + 20 && py > top && py < top + 20)
              << "cell " << c << "," << r << " output " << i << "," << j;
          ++hits;
        }
      }
      // Without a minimum, a cell whose output pixels were all skipped would pass unchecked.
      EXPECT_GE(hits, 100) << "cell " << c << "," << r;
    }
  }
}

// Rows of a picture with the grid's vertical lines (grey, one pixel, every 20).
TEST(ScaleRow, GridLinesComeOutEvenAtEverySize) {
  constexpr uint32_t kGrey = 0xAAAAAA;
  std::vector<uint32_t> src(kScreenWidth, 0);
  for (int x = 180; x <= 580; x += 20) src[static_cast<size_t>(x)] = kGrey;
  for (const int out : {160, 390, 500, 933, 1170, 1440, 2880}) {
    const std::vector<AxisTaps> taps = ScaleAxis(kScreenWidth, out);
    std::vector<uint32_t> row(static_cast<size_t>(out));
    ScaleRow(src.data(), taps.data(), out, row.data());
    // The weight of each line: the grey it puts into the output, in grey pixels.
    std::vector<double> weights;
    for (int x = 180; x <= 580; x += 20) {
      // Each window reaches 10 source pixels to both sides, so one window ends where the next
      // begins and every line is counted once. For out 390 the line at 180 gets output 103 up to
      // 115, and the line at 200 starts at 115.
      const int from = (x - 10) * out / kScreenWidth;
      const int to = (x + 10) * out / kScreenWidth;
      double sum = 0;
      // 0xAA is 170, so a fully grey output pixel adds 1.0. One channel is enough because grey has
      // all three equal.
      for (int i = from; i < to; ++i) sum += (row[static_cast<size_t>(i)] & 0xFF) / 170.0;
      weights.push_back(sum);
    }
    const auto [lo, hi] = std::minmax_element(weights.begin(), weights.end());
    const double expected = static_cast<double>(out) / kScreenWidth;
    // Enlarged lines may be off by up to one output pixel, while shrunk ones must keep their
    // weight closely: 390 / 640 is about 0.61 of a pixel.
    EXPECT_NEAR(*lo, expected, out > kScreenWidth ? 1.0 : 0.05) << out;
    EXPECT_NEAR(*hi, expected, out > kScreenWidth ? 1.0 : 0.05) << out;
    if (out < kScreenWidth) {
      // Two lines each within 0.05 of the expected weight could still differ by almost 0.1, so the
      // spread has its own limit.
      EXPECT_LT(*hi - *lo, 0.05) << out;
    }
  }
}

TEST(MixRows, MixesByTheTapsWeightsAndCopiesASolidRow) {
  const uint32_t a[] = {0xFF0000, 0x000000};
  const uint32_t b[] = {0x0000FF, 0xFFFFFF};
  const uint32_t* rows[] = {a, b};
  AxisTaps tap;
  tap.count = 2;
  tap.weight[0] = 192;
  tap.weight[1] = 64;
  uint32_t out[2] = {};
  MixRows(rows, tap, 2, out);
  // Channels mix separately and round to nearest: 255 * 192 / 256 is 191.25, giving BF, and 255 *
  // 64 / 256 is 63.75, giving 40.
  EXPECT_EQ(out[0], 0xBF0040u);
  EXPECT_EQ(out[1], 0x404040u);
  // The second row and its weight of 64 are left in place, so the copy must go by count and ignore
  // what lies beyond it.
  tap.count = 1;
  tap.weight[0] = kWeightOne;
  MixRows(rows, tap, 2, out);
  EXPECT_EQ(out[0], a[0]);
  EXPECT_EQ(out[1], a[1]);
}

TEST(FitPageCanvas, PlacesThePictureAtWholeCssPixelsAndSaysHowItIsShown) {
  struct Case {
    const char* what;
    double cssW, cssH, ratio;
    Scaling scaling;
    PageCanvas want;
  };
  using M = CanvasMode;
  // kBest settles for a whole factor on the 4K screen, 4 where 2100 / 480 would allow 4.375, but
  // fills the laptop's height at 1.5. At 125 %, 1280 device pixels are 1024 CSS pixels, centred at
  // (1536 - 1024) / 2 = 256. At three to one, 1280 would need a fraction of a CSS pixel, so 426 *
  // 3 = 1278 is used and the mode is kBetween.
  const Case cases[] = {
      {"the picture's own size",
       640,
       480,
       1,
       Scaling::kBest,
       {0, 0, 640, 480, 640, 480, 1, M::kWhole}},
      {"a laptop's area: the height filled, between 1 and 2",
       1366,
       720,
       1,
       Scaling::kBest,
       {203, 0, 960, 720, 960, 720, 2, M::kBetween}},
      {"the same with whole pixels",
       1366,
       720,
       1,
       Scaling::kWhole,
       {363, 120, 640, 480, 640, 480, 1, M::kWhole}},
      {"a 4K screen: four times",
       3840,
       2100,
       1,
       Scaling::kBest,
       {640, 90, 2560, 1920, 2560, 1920, 4, M::kWhole}},
      {"125 %: twice, at whole CSS pixels",
       1536,
       800,
       1.25,
       Scaling::kBest,
       {256, 16, 1024, 768, 1280, 960, 2, M::kWhole}},
      {"a phone upright, three to one",
       390,
       292,
       3,
       Scaling::kBest,
       {0, 0, 389, 292, 1167, 876, 2, M::kBetween}},
      {"twice the picture is 426 2/3 CSS pixels at three to one",
       427,
       320,
       3,
       Scaling::kBest,
       {0, 0, 426, 320, 1278, 960, 2, M::kBetween}},
      {"shrunk", 320, 240, 1, Scaling::kBest, {0, 0, 320, 240, 320, 240, 1, M::kShrunk}},
      {"no ratio counts as one",
       640,
       480,
       0,
       Scaling::kBest,
       {0, 0, 640, 480, 640, 480, 1, M::kWhole}},
      {"an empty area still gives a canvas",
       0,
       0,
       2,
       Scaling::kBest,
       {0, 0, 1, 1, 2, 2, 1, M::kShrunk}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageCanvas got = FitPageCanvas(c.cssW, c.cssH, c.ratio, c.scaling);
    EXPECT_EQ(got.cssX, c.want.cssX);
    EXPECT_EQ(got.cssY, c.want.cssY);
    EXPECT_EQ(got.cssW, c.want.cssW);
    EXPECT_EQ(got.cssH, c.want.cssH);
    EXPECT_EQ(got.deviceW, c.want.deviceW);
    EXPECT_EQ(got.deviceH, c.want.deviceH);
    EXPECT_EQ(got.factor, c.want.factor);
    EXPECT_EQ(got.mode, c.want.mode);
  }
}

TEST(FitPageCanvas, EveryCanvasStaysInItsAreaAndKeepsTheShape) {
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.625, 3.0}) {
    // Steps of 37 and 41 vary the shape of the area, so either side can be the limiting one, and
    // the small starts include shrunk canvases.
    for (int w = 100; w <= 2000; w += 37) {
      for (int h = 100; h <= 1400; h += 41) {
        const PageCanvas c = FitPageCanvas(w, h, ratio, Scaling::kBest);
        ASSERT_LE(c.cssX + c.cssW, w) << w << "x" << h << " at " << ratio;
        ASSERT_LE(c.cssY + c.cssH, h) << w << "x" << h << " at " << ratio;
        // 4:3 within a CSS pixel, and the device pixels are the CSS size's.
        ASSERT_NEAR(c.cssW * kScreenHeight, c.cssH * kScreenWidth, kScreenWidth);
        // Half a pixel is the most that rounding to the nearest device pixel can move the width.
        ASSERT_NEAR(c.deviceW, c.cssW * ratio, 0.5);
        // The equality works both ways: kWhole is required for an exact multiple and refused
        // otherwise. Cross-multiplying tests 4:3 without fractions: 1280 by 960 passes, since 960
        // * 640 equals 1280 * 480.
        ASSERT_EQ(
            c.mode == CanvasMode::kWhole,
            c.deviceW % kScreenWidth == 0 && c.deviceH * kScreenWidth == c.deviceW * kScreenHeight);
      }
    }
  }
}
