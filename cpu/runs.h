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
  uint8_t afterX;       // free cell just after the run (blockedEnds 0 only)
  uint8_t afterY;
  uint8_t gapX;         // free cell bridged by a joined run (hasGap 1)
  uint8_t gapY;
  uint8_t hasGap;       // 1 when the record joins parts across one free cell
  uint8_t edgeCells;    // 0; 1 free cell before on the line's first cell; 2 after on its last; 3 both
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

// Sides: 1 = the player (X), 2 = the computer (O). Index 0 is unused.
struct CpuState {
  RunTable tables[3];
  // The win test: for each side, the longest unbroken group of its marks along any line,
  // as seen by the side's latest scan.
  uint8_t longestUnbroken[3];
};

extern CpuState gCpu;

// Empties both tables and the win-test state.
void ResetCpuState();

// Rebuilds the run table of `side` from the board: `own` and `other` are cell values
// (ScanRuns(30, 20, 1) for the player, ScanRuns(20, 30, 2) for the computer). With a side
// other than 1 or 2 the scan runs and nothing changes.
// Every cell holds kEmpty, own or other.
void ScanRuns(const Board& board, uint8_t own, uint8_t other, uint8_t side);

// The same scan walked one cell at a time through a line buffer, into `table`,
// with the longest unbroken part of any run into `longestUnbroken`. It is the reference
// that ScanRuns is checked against; the game does not use it.
void ScanRunsStepByStep(const Board& board, uint8_t own, uint8_t other, RunTable& table,
                        uint8_t& longestUnbroken);
