// SPDX-License-Identifier: MIT
// The computer's move: the best run of each side, the fork cells, the fixed chain of tests
// that picks the record and the target cell, and the win test.
#pragma once

#include "cpu/board.h"
#include "cpu/runs.h"

// The best record among records 1..count of the side's table in `cpu`; all zero when count
// is 0.
RunRecord BestRun(const CpuState& cpu, Side side, int count);

// True exactly when the side's latest scan in `cpu` saw five or more of its marks next to
// each other along a row, a column or a diagonal.
bool HasWinningRun(const CpuState& cpu, Side side);

// A cell where two of the side's runs of two, open at both ends, have a common candidate
// cell; (0, 0) for none.
Cell FindForkCell(const CpuState& cpu, Side side);

struct TurnChoice {
  RunRecord playerBest, cpuBest, chosen;
  Cell playerFork, cpuFork, target;
};

// The computer's decision for the board as it stands after the player's X: both scans into
// `cpu`, both best runs, the choice of the record, the fork cells and the edge rule. When the
// resulting target is not a free cell of the board, the free cell nearest to lastX (the
// player's latest X, 1-based) is taken instead. target is none only when the board has no
// free cell.
TurnChoice ChooseComputerMove(const Board& board, Cell lastX, CpuState& cpu);

// The free cell nearest to `from`: smallest max(|dc|, |dr|), then smallest |dc| + |dr|, then
// lowest column, then lowest row. None when the board is full.
Cell NearestFreeCell(const Board& board, Cell from);

struct TurnResult {
  TurnChoice choice;
  bool playerWins, cpuWins;
};

// What follows the choice: the O goes on choice.target (nothing is placed when it is none),
// the computer's side is scanned again into `cpu`, then the player's win test on the scan of
// the choice and the computer's on the new one.
TurnResult FinishComputerTurn(Board& board, const TurnChoice& choice, CpuState& cpu);

// The computer's whole turn after the player's X, ChooseComputerMove then
// FinishComputerTurn: the one sequence the game, the probe and the engine play.
TurnResult PlayComputerTurn(Board& board, Cell lastX, CpuState& cpu);

// A direct look at the board: five or more cells holding `value` next to each other along a
// row, a column or a diagonal. For checking the scan-based win test.
bool BoardHasFive(const Board& board, uint8_t value);
