// SPDX-License-Identifier: MIT
// Where the 640 x 480 picture goes in a window or a page, and how it is
// scaled there: pure arithmetic, shared by the backends that scale the screen.
#pragma once

#include <cstdint>
#include <vector>

// How the picture is sized in its output.
enum class Scaling {
  kBest,   // a whole factor where that fills nearly all of the limiting side, else the largest fit
  kWhole,  // always the largest whole factor (shrunk, 4:3 kept, only below 640 x 480)
};

// A whole factor is the best choice only where it fills at least this much of
// the side that bounds the picture; elsewhere the picture fills that side.
inline constexpr int kWholeFillPercent = 90;

// Where the picture goes in an output of outW x outH pixels, centred, black
// bars around it, 4:3 kept.
struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
Viewport FitViewport(int outW, int outH, Scaling scaling = Scaling::kBest);

// True when the picture is shown at a whole multiple of its size.
bool IsWholeFactor(const Viewport& v);

// How a page's canvas shows the picture.
enum class CanvasMode {
  kWhole = 0,    // the canvas holds the picture; the browser enlarges it by whole blocks
  kBetween = 1,  // enlarged by the whole factor above, then down to the device's pixels
  kShrunk = 2,   // averaged down to the device's pixels
};

// The page's canvas in its area: its place and size in whole CSS pixels, the device pixels
// that shows it on, the whole factor above its size and how it shows the picture.
struct PageCanvas {
  double cssX = 0;
  double cssY = 0;
  double cssW = 0;
  double cssH = 0;
  int deviceW = 0;
  int deviceH = 0;
  int factor = 1;
  CanvasMode mode = CanvasMode::kWhole;
};

// The canvas for an area of cssW x cssH CSS pixels at ratio device pixels to one: the picture
// fills the area's device pixels as FitViewport places it, at whole CSS pixels (layout keeps
// 64ths of a CSS pixel, and would round a size between device pixels either way). A whole
// factor that whole CSS pixels cannot hold is shown as the nearest size between.
PageCanvas FitPageCanvas(double cssW, double cssH, double ratio, Scaling scaling);

// The screen pixel under output pixel (outX, outY), clamped to the screen.
void OutputToScreen(const Viewport& v, double outX, double outY, int& screenX, int& screenY);

// Room left around a window's first size for a window manager's decorations (its title bar
// and borders) in the usable desktop area.
inline constexpr int kDecorationMarginW = 32;
inline constexpr int kDecorationMarginH = 64;

struct WindowSize {
  int w = 0;
  int h = 0;
};

// The window's first size: `requested` times the screen when given (> 0); else the picture
// FitViewport places in the usable desktop area less the decorations' margin, so that the
// window holds it without bars: the largest 4:3 size that fits, or the whole factor that
// fills nearly as much (with kWhole, the largest whole factor). Never below 640 x 480 where
// the usable area itself holds that.
WindowSize FirstWindowSize(int requested, Scaling scaling, int usableW, int usableH);

// ---- Scaling the pixels -------------------------------------------------------------
// Enlarged, the picture is first scaled by the whole factor at or above the
// target with nearest neighbour, then down to the target with linear
// filtering: every source pixel is a solid block, and only the one output
// pixel that straddles the edge of two blocks mixes them. Shrunk, each output
// pixel is the average of the source pixels it covers, so every line of the
// grid keeps its weight.
struct AxisTaps {
  static constexpr int kMax = 6;  // enough for a picture shrunk to a quarter
  int first = 0;                  // the first source pixel
  int count = 0;
  uint16_t weight[kMax] = {};  // of source pixels first, first + 1, ...; they sum to kWeightOne
};
inline constexpr int kWeightOne = 256;

// The taps of every output pixel along one axis of srcSize pixels shown on outSize.
std::vector<AxisTaps> ScaleAxis(int srcSize, int outSize);

// The sharp factor of an enlargement: the whole factor at or above outSize / srcSize.
int PrescaleFactor(int srcSize, int outSize);

// One row: out[i] mixes the 0xRRGGBB pixels of src that taps[i] names.
void ScaleRow(const uint32_t* src, const AxisTaps* taps, int count, uint32_t* out);

// Mixes count rows of width pixels by the weights of one vertical tap.
void MixRows(const uint32_t* const* rows, const AxisTaps& tap, int width, uint32_t* out);
