// SPDX-License-Identifier: MIT
// Helpers shared by the game tests: cells to screen points, script building,
// and the opponent's moves replayed on a plain board.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cpu/choice.h"
#include "platform/platform.h"
#include "support/harness.h"
#include "support/png_reader.h"

// The centre of cell (column, row), 1-based.
inline std::string ClickCell(int column, int row) {
  return "click " + std::to_string(190 + 20 * (column - 1)) + " " +
         std::to_string(55 + 20 * (row - 1)) + "\n";
}

// Points inside the menu panel's buttons.
inline constexpr const char* kClickRestart = "click 74 87\n";
inline constexpr const char* kClickOptions = "click 74 116\n";
inline constexpr const char* kClickQuit = "click 74 151\n";

// What the board should be after each of the player's moves, by the opponent's own code.
inline std::vector<Board> ExpectedBoards(const std::vector<std::pair<int, int>>& moves) {
  std::vector<Board> boards;
  Board b{};
  static CpuState cpu;
  for (auto [c, r] : moves) {
    b.at(c, r) = kCellX;
    PlayComputerTurn(b, Cell{static_cast<uint8_t>(c), static_cast<uint8_t>(r)}, cpu);
    boards.push_back(b);
  }
  return boards;
}

inline int CountColourIn(const Snapshot& s, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += s.pixel(x, y) == colour;
  return n;
}

// The rectangle x..x + width, y..y + height (both ends included) of the snapshot against the
// same rectangle of the committed golden screen tests/golden/NAME.png; on a difference the
// message gives the number of differing pixels and the first of them.
inline testing::AssertionResult RegionMatchesGolden(const Snapshot& s, const std::string& golden,
                                                    int x, int y, int width, int height) {
  const std::string path = std::string(GOMOKU20_SOURCE_DIR) + "/tests/golden/" + golden + ".png";
  PngPixels want;
  std::string error;
  if (!ReadPng(path, want, error)) return testing::AssertionFailure() << path << ": " << error;
  int differing = 0, firstX = 0, firstY = 0;
  for (int py = y; py <= y + height; ++py)
    for (int px = x; px <= x + width; ++px) {
      if (kPalette[s.pixel(px, py)] == want.at(px, py)) continue;
      if (differing++ == 0) firstX = px, firstY = py;
    }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differing << " pixels of the rectangle differ from " << golden << ".png; the first at ("
         << firstX << ", " << firstY << ") has colour " << int(s.pixel(firstX, firstY));
}

// The rectangle x..x + width, y..y + height (both ends included) of two snapshots; on a
// difference the message gives the number of differing pixels and the first of them.
inline testing::AssertionResult RegionsMatch(const Snapshot& a, const Snapshot& b, int x, int y,
                                             int width, int height) {
  int differing = 0, firstX = 0, firstY = 0;
  for (int py = y; py <= y + height; ++py)
    for (int px = x; px <= x + width; ++px) {
      if (a.pixel(px, py) == b.pixel(px, py)) continue;
      if (differing++ == 0) firstX = px, firstY = py;
    }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differing << " pixels differ; the first at (" << firstX << ", " << firstY
         << ") has colour " << int(a.pixel(firstX, firstY)) << ", not "
         << int(b.pixel(firstX, firstY));
}

// The score line above the board: the two names and the score under them.
inline constexpr int kScoreLineX = 150, kScoreLineY = 1, kScoreLineWidth = 340,
                     kScoreLineHeight = 27;
inline testing::AssertionResult ScoreLinesMatch(const Snapshot& a, const Snapshot& b) {
  return RegionsMatch(a, b, kScoreLineX, kScoreLineY, kScoreLineWidth, kScoreLineHeight);
}
