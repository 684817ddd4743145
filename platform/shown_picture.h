// SPDX-License-Identifier: MIT
// What a backend's screen shows, kept to find what a new picture changes: the pointer as it
// was last presented, and the areas where the drawing calls changed the indexed frame since.
// Shared by the backends that send only the changed parts of the picture.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Screen pixels x0..x1, y0..y1 (empty: none).
struct ScreenArea {
  bool empty = true;
  int x0 = kScreenWidth;
  int y0 = kScreenHeight;
  int x1 = -1;
  int y1 = -1;

  static ScreenArea Whole() { return {false, 0, 0, kScreenWidth - 1, kScreenHeight - 1}; }
  // Grows the area to take in (ax0, ay0)-(ax1, ay1), clipped to the screen.
  void Add(int ax0, int ay0, int ax1, int ay1);
  int Pixels() const { return empty ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// A few separate areas: what a move changes (two cells far apart and the move counter) is
// sent as three small rectangles, not as the one around them all.
struct ScreenAreas {
  static constexpr int kMax = 8;
  // A rectangle is taken into an area when the area round both is at most this many pixels
  // larger than the two: a mark drawn line by line stays one area.
  static constexpr int kMergeSlackPixels = 400;

  int count = 0;
  ScreenArea area[kMax];

  bool empty() const { return count == 0; }
  // Takes in (ax0, ay0)-(ax1, ay1), clipped to the screen: into an area it lies in or next
  // to, else as an area of its own; when there are kMax already, into the one it grows least.
  void Add(int ax0, int ay0, int ax1, int ay1);
  void Add(const ScreenArea& a) {
    if (!a.empty) Add(a.x0, a.y0, a.x1, a.y1);
  }
};

struct ShownPicture {
  bool pointerShown = false;
  int pointerX = -1;
  int pointerY = -1;
  int hotX = 0;
  int hotY = 0;
  uint16_t shape[32] = {};

  // Takes in the current picture (gPlatform's frame, with the pointer at (x, y) when shown)
  // and gives the screen areas to send again: where the drawing calls changed pixels since the
  // last call (which it then forgets), and where the pointer was and is when it moved, changed
  // shape or appeared or went. Empty when nothing changed.
  ScreenAreas Update(bool shown, int x, int y);
};
