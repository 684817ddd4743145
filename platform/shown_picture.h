// SPDX-License-Identifier: MIT
// What a backend's screen shows, kept to find what a new picture changes: the pointer as it
// was last presented, and the area where the drawing calls changed the indexed frame since.
// Shared by the backends that send only the changed part of the picture.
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
};

struct ShownPicture {
  bool pointerShown = false;
  int pointerX = -1;
  int pointerY = -1;
  int hotX = 0;
  int hotY = 0;
  uint16_t shape[32] = {};

  // Takes in the current picture (gPlatform's frame, with the pointer at (x, y) when shown)
  // and gives the screen area to send again: where the drawing calls changed pixels since the
  // last call (which it then forgets), and where the pointer was and is when it moved, changed
  // shape or appeared or went. Empty when nothing changed.
  ScreenArea Update(bool shown, int x, int y);
};
