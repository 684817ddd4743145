// SPDX-License-Identifier: MIT
// The web backend: the screen on a page's <canvas>, the keyboard and the
// pointer from the page's events, the speaker through Web Audio, the polling
// loops paced and yielding to the browser (the build runs under Asyncify).
#pragma once

#include "platform/backend.h"

// The game's own hit test: the cell a click at screen pixel (x, y) plays, false for none.
using PageCellAt = bool (*)(int x, int y, BoardCell& cell);

struct WebOptions {
  bool mute = false;     // the page starts with its sound switch off
  bool noMouse = false;  // no pointer device: moves are typed
  // What the page's loupe asks through Module.gomoku.cellAt (no cell when not given).
  PageCellAt cellAt = nullptr;
};

// The one web backend of the run (owned here, lives until the program ends).
// It takes over the page's elements with the ids "game" (the area the picture
// is fitted into) and "screen" (the 640 x 480 canvas) at the first OpenScreen.
Backend* MakeWebBackend(const WebOptions& options);
