// SPDX-License-Identifier: MIT
// The 20 x 20 board: cells [column 1..20][row 1..20], one CellState a cell.
#pragma once

#include <cstdint>

inline constexpr int kBoardSize = 20;

enum CellState : uint8_t { kEmpty = 0, kCellO = 20, kCellX = 30 };

// The two sides: the player plays X, the computer O.
enum class Side : uint8_t { kPlayer = 1, kComputer = 2 };

// The cell value of a side's own marks, and of the other side's.
constexpr CellState OwnCell(Side side) {
  return side == Side::kPlayer ? kCellX : kCellO;
}
constexpr CellState OtherCell(Side side) {
  return side == Side::kPlayer ? kCellO : kCellX;
}

// Index 0 of each dimension is unused so that cells keep their 1-based numbers.
struct Board {
  uint8_t cells[kBoardSize + 1][kBoardSize + 1];

  uint8_t& at(int column, int row) { return cells[column][row]; }
  uint8_t at(int column, int row) const { return cells[column][row]; }
};

// A cell by its 1-based (column, row); column 0 means none.
struct Cell {
  uint8_t column;
  uint8_t row;

  bool none() const { return column == 0; }
  friend bool operator==(Cell, Cell) = default;
};
