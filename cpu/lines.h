// SPDX-License-Identifier: MIT
// The lines the run scanner walks: four directions, their lines in scan order, and the
// cells of every line in walking order, computed at compile time; their offsets into the board
// are made from them when the program starts (lines.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "cpu/board.h"

struct ScanLine {
  uint8_t startColumn, startRow;  // 1-based start cell
  int8_t stepColumn, stepRow;     // the direction's step
  uint8_t length;                 // number of cells on the line
};

inline constexpr int kScanLineCount = 38 + 38 + 20 + 20;
inline constexpr int kScanCellCount = 399 + 399 + 400 + 400;  // 1,598

namespace scan_detail {

constexpr std::array<ScanLine, kScanLineCount> MakeLines() {
  std::array<ScanLine, kScanLineCount> lines{};
  int n = 0;
  // Direction 1, down and right: starts (1, 19) .. (1, 1), then (2, 1) .. (20, 1).
  for (int r = 19; r >= 1; --r) lines[n++] = {1, uint8_t(r), 1, 1, uint8_t(21 - r)};
  for (int c = 2; c <= 20; ++c) lines[n++] = {uint8_t(c), 1, 1, 1, uint8_t(21 - c)};
  // Direction 2, down and left: starts (2, 1) .. (20, 1), then (20, 2) .. (20, 20).
  for (int c = 2; c <= 20; ++c) lines[n++] = {uint8_t(c), 1, -1, 1, uint8_t(c)};
  for (int r = 2; r <= 20; ++r) lines[n++] = {20, uint8_t(r), -1, 1, uint8_t(21 - r)};
  // Direction 3, rows 1 .. 20 from column 1.
  for (int r = 1; r <= 20; ++r) lines[n++] = {1, uint8_t(r), 1, 0, 20};
  // Direction 4, columns 1 .. 20 from row 1.
  for (int c = 1; c <= 20; ++c) lines[n++] = {uint8_t(c), 1, 0, 1, 20};
  return lines;
}

}  // namespace scan_detail

inline constexpr std::array<ScanLine, kScanLineCount> kScanLines = scan_detail::MakeLines();

namespace scan_detail {

constexpr std::array<Cell, kScanCellCount> MakeCells() {
  std::array<Cell, kScanCellCount> cells{};
  int n = 0;
  for (const ScanLine& line : kScanLines) {
    int c = line.startColumn, r = line.startRow;
    for (int k = 0; k < line.length; ++k) {
      cells[n++] = {uint8_t(c), uint8_t(r)};
      c += line.stepColumn;
      r += line.stepRow;
    }
  }
  return cells;
}

constexpr bool LinesAreConsistent() {
  int total = 0;
  for (const ScanLine& line : kScanLines) {
    // A line is walked from its start until the step leaves the board: its last cell is on
    // the board and the next one is not.
    int lastC = line.startColumn + (line.length - 1) * line.stepColumn;
    int lastR = line.startRow + (line.length - 1) * line.stepRow;
    int nextC = lastC + line.stepColumn, nextR = lastR + line.stepRow;
    if (lastC < 1 || lastC > 20 || lastR < 1 || lastR > 20) return false;
    if (nextC >= 1 && nextC <= 20 && nextR >= 1 && nextR <= 20) return false;
    total += line.length;
  }
  return total == kScanCellCount;
}

// The most runs a line can hold: runs are separated by at least one cell, so a line of
// length L holds at most ceil(L / 2) of them.
constexpr int MostRunsOnAllLines() {
  int total = 0;
  for (const ScanLine& line : kScanLines) total += (line.length + 1) / 2;
  return total;
}

}  // namespace scan_detail

static_assert(scan_detail::LinesAreConsistent());

// Every cell the scan visits, line after line, in walking order.
inline constexpr std::array<Cell, kScanCellCount> kScanCells = scan_detail::MakeCells();

// Where each of those cells lies among the bytes of Board::cells, so that the walk reads a cell
// with one load instead of working out its place from the column and the row. Made when the
// program starts rather than stored in it (3 KB that compress poorly); the cells above stay
// constants, since with both tables made at run time the computer's move took 7 % longer.
extern const std::array<uint16_t, kScanCellCount> kScanOffsets;
