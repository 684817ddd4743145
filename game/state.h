// SPDX-License-Identifier: MIT
// The game state: one instance for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "cpu/board.h"
#include "toolkit/text.h"

// Names typed by the player keep at most this many characters.
inline constexpr uint8_t kMaxNameLength = 11;

// The mark DrawMark stores and draws.
enum class MarkKind : uint8_t { kO = 1, kX = 2 };

inline constexpr int16_t kOriginX = 180;
inline constexpr int16_t kOriginY = 45;
// A cell of the board on the screen is kCellPixels square; the grid is kGridPixels square.
inline constexpr int kCellPixels = 20;
inline constexpr int kGridPixels = kBoardSize * kCellPixels;

struct GameState {
  Text playerName;
  Text cpuName;
  uint8_t playerWins;
  uint8_t cpuWins;
  int16_t originX;
  int16_t originY;
  uint8_t oColour;
  uint8_t xColour;
  bool quit;
  int16_t moveCounter;    // computer replies in this game
  int16_t currentColumn;  // 0-based; the cell last marked
  int16_t currentRow;
  Board board;
};

extern GameState gGame;
// The state at program start: names "Hrac" and "Computer", everything else 0.
void ResetGameState();

// Decimal text of a signed 16-bit number.
std::string NumberText(int16_t n);
