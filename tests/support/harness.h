// SPDX-License-Identifier: MIT
// Plays the real game in a forked child on the headless backend and brings
// back what the script's `shot` / `screen` commands saw: the framebuffer and
// the game state at that moment, and how the run ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"

struct Snapshot {
  std::string name;
  std::vector<uint8_t> frame;  // 640 x 480 palette indices, row by row
  GameState game;
  int heapBlocks = 0;
  int hiddenSteps = 0;
  bool mousePresent = false;
  uint64_t timeMicros = 0;
  // What the window's pacer would have done up to this moment (HeadlessPacer).
  uint64_t pacerPolls = 0;
  uint64_t pacerWakeups = 0;

  uint8_t pixel(int x, int y) const { return frame[static_cast<std::size_t>(y) * 640 + x]; }
};

struct PlayResult {
  int exitCode = -1;
  bool scriptEnded = false;
  bool crashed = false;  // the child died by a signal or never reported its end
  std::vector<Snapshot> shots;
  std::string sounds;  // the sound log: "ms frequency duration" lines

  // A copy of the snapshot of that name (so that it outlives a temporary
  // result); fails the test when there is none.
  Snapshot shot(std::string_view name) const;
};

struct PlayOptions {
  bool noMouse = false;
  bool pollThrough = false;  // every poll of a long wait runs (HeadlessOptions::pollThrough)
  // Runs in the child between the start-up and the main loop, to set up a position.
  void (*afterStartUp)() = nullptr;
};

PlayResult Play(std::string_view script, PlayOptions options = {});

// The board as probe input: 20 lines of 20 characters, '.', 'X', 'O'.
std::string BoardText(const Board& board);
