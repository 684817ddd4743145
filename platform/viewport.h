// SPDX-License-Identifier: MIT
// Where the 640 x 480 picture goes in a window or a page: pure arithmetic,
// shared by the backends that scale the screen.
#pragma once

// Where the picture goes in an output of outW x outH pixels: scaled by the
// largest whole factor that fits, centred, black bars around it; an output
// smaller than the picture shrinks it, keeping 4:3.
struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
Viewport FitViewport(int outW, int outH);

// The screen pixel under output pixel (outX, outY), clamped to the screen.
void OutputToScreen(const Viewport& v, double outX, double outY, int& screenX, int& screenY);

// The window's scale factor: requested when given (> 0), else the largest
// whole factor at which the screen fits the usable desktop area; at least 1.
int ChooseScale(int requested, int usableW, int usableH);
