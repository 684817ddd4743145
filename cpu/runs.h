// SPDX-License-Identifier: MIT
// The line scanner: one side's runs of marks along every row, column and diagonal of the
// board, one RunRecord per run, in the order in which the runs start during the scan.
#pragma once

#include <cstdint>

#include "cpu/board.h"
#include "cpu/lines.h"

// One run of a side's marks. Cells are 1-based (column, row); (0, 0) means none. A field
// that no close of the record wrote stays 0 (records start zeroed).
struct RunRecord {
  uint8_t length;       // marks counted for the run (joined parts as the closes add them)
  uint8_t blockedEnds;  // 0 both ends open, 1 one end blocked, 2 both blocked
  uint8_t openX;        // first candidate cell
  uint8_t openY;
  uint8_t afterX;  // free cell just after the run (blockedEnds 0 only)
  uint8_t afterY;
  uint8_t gapX;  // free cell bridged by a joined run (hasGap 1)
  uint8_t gapY;
  uint8_t hasGap;     // 1 when the record joins parts across one free cell
  uint8_t edgeCells;  // 0; 1 free cell before on the line's first cell; 2 after on its last; 3 both
};
static_assert(sizeof(RunRecord) == 10);

// Room for every run the 20 x 20 board can hold: the sum over all scanned lines of the most
// runs one line can hold. Nothing is ever dropped.
inline constexpr int kMaxRuns = 818;
static_assert(kMaxRuns == scan_detail::MostRunsOnAllLines(),
              "a run table must hold every run the board can hold");

struct RunTable {
  RunRecord records[kMaxRuns + 1];  // 1-based; records[0] unused
  int16_t count;                    // valid records are 1..count
};

// What one scan of a side leaves behind.
struct SideScan {
  RunTable table;
  // For the win test: the longest unbroken group of the side's marks along any line.
  uint8_t longestUnbroken;
};

// The opponent's state: the latest scan of each side. Every function of the opponent works
// on the state it is given; the game keeps its one instance in gCpu.
struct CpuState {
  SideScan player;
  SideScan computer;

  SideScan& of(Side side) { return side == Side::kPlayer ? player : computer; }
  const SideScan& of(Side side) const { return side == Side::kPlayer ? player : computer; }
};

extern CpuState gCpu;

// Empties both tables and the win-test state of gCpu.
void ResetCpuState();

// Rebuilds the scan of `side` in `cpu` from the board. Every cell holds kEmpty, kCellO or
// kCellX.
void ScanRuns(const Board& board, Side side, CpuState& cpu);
