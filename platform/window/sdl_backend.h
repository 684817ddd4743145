// SPDX-License-Identifier: MIT
// The window backend: the screen in an SDL2 window, the keyboard and mouse
// from its events, the speaker through SDL audio, the polling loops paced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/announce.h"
#include "platform/backend.h"
#include "platform/key_queue.h"
#include "platform/viewport.h"

// A page of the help that F1 (and ? at the board) shows over the window.
struct HelpPage {
  std::string label;  // its button
  std::string text;
};

struct WindowOptions {
  int scale = 0;                     // 0: the largest picture that fits (FirstWindowSize)
  Scaling scaling = Scaling::kBest;  // kWhole: the picture only at whole factors
  bool fullscreen = false;
  bool mute = false;
  bool noMouse = false;
  std::string recordPath;  // the game record (see GameRecordFile); empty: none
  TitleWords titleWords;   // the title's words, in the locale's language
  // The help: a message box a page, each with a button for every page and one that closes it.
  // None: F1 and ? show nothing.
  std::vector<HelpPage> help;
  std::string helpTitle = "gomoku20 - help";
  std::string helpClose = "Close";
};

// The one window backend of the run (owned here, lives until the program
// ends). The window opens at the first OpenScreen; later calls reuse it. Null (after saying
// why on standard error) when the game record cannot be created.
Backend* MakeWindowBackend(const WindowOptions& options);

// The window backend queues at most this many key bytes that the game has not read yet.
inline constexpr int kWindowKeyQueueBytes = static_cast<int>(KeyQueue::kMaxBytes);
