// SPDX-License-Identifier: MIT
#include "cpu/board_text.h"

// Converts between boards and text, with CellValueOf and CellChar as the two directions of one
// mapping, used by PutRow and BoardAsText. BoardWith writes os last, so a cell in both lists ends
// as O.
Board BoardWith(std::initializer_list<Cell> xs, std::initializer_list<Cell> os) {
  Board board{};
  for (Cell c : xs) board.at(c.column, c.row) = kCellX;
  for (Cell c : os) board.at(c.column, c.row) = kCellO;
  return board;
}

void PutRow(Board& board, int row, std::string_view pattern, int firstColumn) {
  int column = firstColumn;
  for (char ch : pattern) {
    // Spaces only group the pattern and take up no column.
    if (ch == ' ') continue;
    const int value = CellValueOf(ch);
    // A character that is unknown or falls outside the columns writes nothing but still uses up
    // its column; '.' empties the cell.
    if (column >= 1 && column <= kBoardSize && value >= 0) board.at(column, row) = uint8_t(value);
    ++column;
  }
}

char CellChar(uint8_t value) {
  switch (value) {
    case kEmpty:
      return '.';
    case kCellX:
      return 'X';
    case kCellO:
      return 'O';
    default:
      return '?';
  }
}

int CellValueOf(char ch) {
  switch (ch) {
    case '.':
      return kEmpty;
    case 'X':
      return kCellX;
    case 'O':
      return kCellO;
    default:
      return -1;
  }
}

std::string BoardAsText(const Board& board) {
  std::string text;
  text.reserve(kBoardSize * (kBoardSize + 1));
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) text += CellChar(board.at(c, r));
    text += '\n';
  }
  return text;
}
