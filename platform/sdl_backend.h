// The window backend: the screen in an SDL2 window, the keyboard and mouse
// from its events, the speaker through SDL audio, the polling loops paced.
#pragma once

#include "platform/backend.h"

struct WindowOptions {
  int scale = 0;  // 0: the largest whole factor that fits the desktop
  bool fullscreen = false;
  bool mute = false;
  bool noMouse = false;
};

// The one window backend of the run (owned here, lives until the program
// ends). The window opens at the first OpenScreen; later calls reuse it.
Backend* MakeWindowBackend(const WindowOptions& options);

// ---- Geometry, kept apart for testing ------------------------------------------
// Where the 640 x 480 picture goes in an output of outW x outH pixels: scaled
// by the largest whole factor that fits, centred, black bars around it; an
// output smaller than the picture shrinks it, keeping 4:3.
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
