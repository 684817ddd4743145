// SPDX-License-Identifier: MIT
// The computer's choice, the fork cells, the best run and the win test, as tables of boards
// and records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cpu/board_text.h"
#include "cpu/choice.h"
#include "cpu/runs.h"

namespace {

// R(length, blockedEnds, openX, openY, afterX, afterY, gapX, gapY, hasGap, edgeCells); fields
// left out are 0.
RunRecord R(int length = 0, int blockedEnds = 0, int openX = 0, int openY = 0, int afterX = 0,
            int afterY = 0, int gapX = 0, int gapY = 0, int hasGap = 0, int edgeCells = 0) {
  return RunRecord{uint8_t(length), uint8_t(blockedEnds), uint8_t(openX), uint8_t(openY),
                   uint8_t(afterX), uint8_t(afterY),      uint8_t(gapX),  uint8_t(gapY),
                   uint8_t(hasGap), uint8_t(edgeCells)};
}

void ExpectRecord(const RunRecord& got, const RunRecord& want) {
  EXPECT_EQ(got.length, want.length);
  EXPECT_EQ(got.blockedEnds, want.blockedEnds);
  EXPECT_EQ(got.openX, want.openX);
  EXPECT_EQ(got.openY, want.openY);
  EXPECT_EQ(got.afterX, want.afterX);
  EXPECT_EQ(got.afterY, want.afterY);
  EXPECT_EQ(got.gapX, want.gapX);
  EXPECT_EQ(got.gapY, want.gapY);
  EXPECT_EQ(got.hasGap, want.hasGap);
  EXPECT_EQ(got.edgeCells, want.edgeCells);
}

// The state every test of this file works on.
CpuState gState;

void SetTable(Side side, std::vector<RunRecord> records) {
  gState = CpuState{};
  RunTable& t = gState.of(side).table;
  t.count = int16_t(records.size());
  for (size_t i = 0; i < records.size(); ++i) t.records[i + 1] = records[i];
}

// ---- BestRun ----

struct BestCase {
  const char* name;
  std::vector<RunRecord> table;
  int count;
  int expectIndex;  // 1-based index of the expected record; 0 = all-zero record
};

TEST(BestRun, Table) {
  // clang-format off
  const std::vector<BestCase> cases = {
      {"count 0 gives the all-zero record", {R(3, 0, 1, 1, 5, 1, 0, 0, 0, 0)}, 0, 0},
      {"longer and not blocked at both ends wins", {R(1, 0), R(2, 1), R(3, 0)}, 3, 3},
      {"a record blocked at both ends never replaces", {R(1, 0), R(5, 2)}, 2, 1},
      {"record 1 stays even when blocked at both ends", {R(5, 2), R(4, 0), R(5, 1)}, 3, 3},
      {"record 1 blocked at both ends, nothing longer", {R(5, 2), R(4, 0), R(3, 0)}, 3, 1},
      {"ties keep the earlier record", {R(2, 1, 1), R(2, 1, 2), R(2, 1, 3)}, 3, 1},
      {"equal length, fewer blocked ends replaces", {R(2, 1), R(2, 0), R(2, 0, 9)}, 3, 2},
      {"a longer record, then an equal one with fewer blocked ends", {R(1, 0), R(3, 1), R(3, 0)}, 3,
       3},
      {"the count limits the records read", {R(1, 0), R(2, 0), R(3, 0)}, 2, 2},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetTable(Side::kComputer, tc.table);
    const RunRecord got = BestRun(gState, Side::kComputer, tc.count);
    ExpectRecord(got, tc.expectIndex == 0 ? RunRecord{} : tc.table[tc.expectIndex - 1]);
  }
}

// ---- FindForkCell ----

struct ForkCase {
  const char* name;
  std::vector<RunRecord> table;
  Cell expect;
};

TEST(FindForkCell, Table) {
  // clang-format off
  const std::vector<ForkCase> cases = {
      {"empty table", {}, {0, 0}},
      {"open cells match", {R(2, 0, 5, 5, 8, 8), R(2, 0, 5, 5, 5, 8)}, {5, 5}},
      {"after cells match", {R(2, 0, 1, 1, 6, 6), R(2, 0, 3, 9, 6, 6)}, {6, 6}},
      {"i's after is j's open", {R(2, 0, 1, 1, 6, 6), R(2, 0, 6, 6, 9, 9)}, {6, 6}},
      {"i's open is j's after", {R(2, 0, 4, 4, 7, 7), R(2, 0, 1, 7, 4, 4)}, {4, 4}},
      {"i's open is j's after, after i's after is j's open",
       {R(2, 0, 1, 1, 6, 6), R(2, 0, 6, 6, 1, 1)}, {1, 1}},
      {"a later comparison of the pair overwrites", {R(2, 0, 5, 5, 8, 8), R(2, 0, 5, 5, 8, 8)}, {8, 8}},
      {"only length 2", {R(3, 0, 5, 5, 8, 8), R(2, 0, 5, 5, 1, 8)}, {0, 0}},
      {"only open at both ends", {R(2, 1, 5, 5, 0, 0), R(2, 0, 5, 5, 1, 8)}, {0, 0}},
      {"a record does not pair with itself", {R(2, 0, 5, 5, 5, 5)}, {0, 0}},
      {"the first matching pair stops the search",
       {R(2, 0, 1, 1, 2, 2), R(1, 0, 3, 3, 4, 4), R(2, 0, 1, 1, 9, 9), R(2, 0, 2, 2, 7, 7)},
       {1, 1}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    SetTable(Side::kPlayer, tc.table);
    EXPECT_EQ(FindForkCell(gState, Side::kPlayer), tc.expect);
  }
}

// ---- The whole choice ----

struct TurnCase {
  const char* name;
  std::vector<Cell> xs, os;
  Cell lastX;
  RunRecord playerBest, cpuBest;
  bool checkBests;
  Cell target;
};

TEST(ChooseComputerMove, Table) {
  // clang-format off
  const std::vector<TurnCase> cases = {
      {"a lone X: the player's longer run is answered at its open cell", {{10, 10}}, {},
       {10, 10}, R(1, 0, 9, 9, 11, 11, 0, 0, 0, 0), R(), true, {9, 9}},
      {"the player's open two is left alone for the computer's one",
       {{10, 10}, {11, 10}}, {{9, 9}}, {11, 10},
       R(2, 0, 9, 10, 12, 10, 0, 0, 0, 0), R(1, 0, 10, 8, 8, 10, 0, 0, 0, 0), true, {10, 8}},
      {"the player's open three is blocked before it",
       {{10, 10}, {11, 10}, {12, 10}}, {{9, 9}, {10, 8}}, {12, 10},
       R(3, 0, 9, 10, 13, 10, 0, 0, 0, 0), R(2, 0, 11, 7, 8, 10, 0, 0, 0, 0), true, {9, 10}},
      {"a free end on the edge gives the after cell", {{2, 2}}, {}, {2, 2},
       R(1, 0, 1, 1, 3, 3, 0, 0, 0, 1), R(), true, {3, 3}},
      {"two crossing twos of the player: their common cell beats the gap of the best",
       {{10, 10}, {11, 10}, {12, 11}, {12, 12}}, {{5, 15}}, {12, 12},
       R(2, 0, 9, 9, 13, 13, 11, 11, 1, 0), R(1, 0, 4, 14, 6, 16, 0, 0, 0, 0), true, {12, 10}},
      {"equal twos: the computer lengthens its open two and ignores the player's fork",
       {{10, 10}, {11, 10}, {12, 11}, {12, 12}}, {{5, 15}, {6, 15}}, {12, 12},
       R(2, 0, 9, 9, 13, 13, 11, 11, 1, 0), R(2, 0, 4, 15, 7, 15, 0, 0, 0, 0), true, {4, 15}},
      {"the computer lengthens its own open three against the player's",
       {{10, 10}, {11, 10}, {12, 10}}, {{10, 14}, {11, 14}, {12, 14}}, {12, 10}, {}, {}, false,
       {9, 14}},
      {"both have four: the computer completes its own five",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, {{10, 14}, {11, 14}, {12, 14}, {13, 14}}, {13, 10},
       {}, {}, false, {9, 14}},
      {"only the player has four: it is blocked",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, {{5, 15}, {6, 15}, {7, 15}}, {13, 10}, {}, {},
       false, {9, 10}},
      {"only the player has four, with a gap: blocked at the gap",
       {{10, 10}, {11, 10}, {13, 10}, {14, 10}}, {{5, 15}, {6, 15}, {7, 15}}, {14, 10}, {}, {},
       false, {12, 10}},
      {"the player's open three keeps the fork cell away",
       {{10, 10}, {11, 10}, {12, 11}, {12, 12}, {3, 17}, {4, 17}, {5, 17}}, {{5, 15}}, {5, 17}, {},
       {}, false, {2, 17}},
      {"a player's three blocked at one end is left alone",
       {{10, 10}, {11, 10}, {12, 10}}, {{9, 10}, {5, 15}}, {12, 10}, {}, {}, false, {4, 14}},
      // Were the run not given up, the O would go to (1, 5), the open cell of the computer's
      // three.
      {"a computer run whose free end is on the edge is given up",
       {{5, 5}, {10, 10}}, {{2, 5}, {3, 5}, {4, 5}}, {10, 10}, R(1, 0, 4, 4, 6, 6),
       R(3, 1, 1, 5, 0, 0, 0, 0, 0, 1), true, {4, 4}},
      // A record blocked at both ends can carry the open cell an earlier close wrote: it is
      // played. Here record 1 of the player is O X X X . X X O on the long diagonal.
      {"a doubly blocked record's open cell from an earlier close",
       {{2, 2}, {3, 3}, {4, 4}, {6, 6}, {7, 7}}, {{1, 1}, {8, 8}}, {7, 7},
       R(5, 2, 5, 5, 0, 0, 0, 0, 0, 0), R(1, 0, 9, 7, 7, 9, 0, 0, 0, 0), true, {5, 5}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Board board{};
    for (Cell c : tc.xs) board.at(c.column, c.row) = kCellX;
    for (Cell c : tc.os) board.at(c.column, c.row) = kCellO;
    const TurnChoice t = ChooseComputerMove(board, tc.lastX, gState);
    if (tc.checkBests) {
      {
        SCOPED_TRACE("playerBest");
        ExpectRecord(t.playerBest, tc.playerBest);
      }
      {
        SCOPED_TRACE("cpuBest");
        ExpectRecord(t.cpuBest, tc.cpuBest);
      }
    }
    EXPECT_EQ(t.target, tc.target);
  }
}

// ---- Each rule of the choice decides one board ----

// A board drawn as text from `origin` (the cell of the first character of the first row):
// '.' free, 'X' the player, 'x' the player's latest X, 'O' the computer; spaces are ignored.
struct RuleCase {
  const char* rule;
  Cell origin;
  std::vector<const char*> rows;
  Cell target;
};

Board DrawnBoard(const RuleCase& tc, Cell& lastX) {
  Board board{};
  for (size_t i = 0; i < tc.rows.size(); ++i) {
    int column = tc.origin.column;
    for (const char* ch = tc.rows[i]; *ch; ++ch) {
      if (*ch == ' ') continue;
      const int row = tc.origin.row + int(i);
      if (*ch == 'X' || *ch == 'x') board.at(column, row) = kCellX;
      if (*ch == 'O') board.at(column, row) = kCellO;
      if (*ch == 'x') lastX = {uint8_t(column), uint8_t(row)};
      ++column;
    }
  }
  return board;
}

TEST(ChooseComputerMove, EachRuleDecidesItsBoard) {
  // In the order the computer applies the rules; each board is one where that rule alone
  // decides the move (the comment says where the O would go without it).
  // clang-format off
  const std::vector<RuleCase> cases = {
      // Without the exception for a three blocked at one end, a four blocked at one end
      // would be left for the computer's one at (8, 9).
      {"the player's four blocked at one end is blocked at its open end", {9, 10},
       {"O X X X X ."}, {14, 10}},
      // The exception is for a three without a gap only; else (8, 9).
      {"the player's three with a gap, blocked at one end, is answered at the gap", {9, 10},
       {"O X X . X ."}, {12, 10}},
      // The exception for a two is for a two open at both ends only; else (8, 9).
      {"the player's two blocked at one end is answered at its open end", {9, 10},
       {"O X X .",
        "",
        "",
        "",
        ". . . . O"}, {12, 10}},
      // The exception for a two is for a two without a gap only; else the computer's one.
      {"the player's open two with a gap is answered at the gap", {9, 10},
       {"X . X",
        "",
        "",
        "",
        ". . . . O"}, {10, 10}},
      // Giving up a run whose free end is on the edge is for runs shorter than four; the
      // edge's after-cell rule is for runs open at both ends.
      {"the computer's four whose free end is on the edge is completed there", {1, 5},
       {". O O O O X",
        "", "", "", "",
        ". . . . . . . . . X X"}, {1, 5}},
      // Giving up is for runs blocked at one end; an open three is lengthened, at its after
      // cell since its free cell before is the line's first (else (9, 10)).
      {"the computer's open three starting next to the edge is lengthened at its far end",
       {1, 5},
       {". O O O .",
        "", "", "", "",
        ". . . . . . . . . X X"}, {5, 5}},
      // The player's three blocked at one end gives way to the computer's run, and that run,
      // its free end on the edge, gives way back: the last test that holds stands.
      {"a three blocked at one end, against a computer run given up at the edge", {1, 5},
       {". O O X",
        "", "", "", "",
        ". . . . . . . . O X X X ."}, {13, 10}},
      {"an open two, against a computer run given up at the edge", {1, 5},
       {". O O X",
        "", "", "", "",
        ". . . . . . . . . X X ."}, {9, 10}},
      // A fork cell is used only while the chosen run is shorter than four; else (12, 9).
      {"the player's four is blocked even with a fork cell of the player", {4, 3},
       {". X X X X .",
        "", "", "", "", "",
        "",
        ". . . . . . X X",
        ". . . . . . . . X",
        ". . . . . . . . X",
        "", "",
        ". O"}, {4, 3}},
      // Only a three open at both ends keeps the fork cell away; else (7, 3).
      {"the player's three blocked at one end leaves the player's fork cell to be taken", {3, 3},
       {"O X X X .",
        "", "", "", "", "", "",
        ". . . . . . . X X",
        ". . . . . . . . . X",
        ". . . . . . . . . X"}, {12, 10}},
      // The player's open three keeps the computer's fork cell (12, 10) away too.
      {"the player's open three is blocked though the computer has a fork cell", {2, 3},
       {". X X X .",
        "", "", "", "", "", "",
        ". . . . . . . . O O",
        ". . . . . . . . . . O",
        ". . . . . . . . . . O"}, {2, 3}},
      // A computer's best open at both ends keeps the player's fork cell away only when as
      // long as the player's; else (14, 15), the open cell of the computer's three.
      {"the computer's longer open three leaves the player's fork cell to be taken", {9, 10},
       {". X X",
        ". . . X",
        ". . . X",
        "", "",
        ". . . . . . O O O ."}, {12, 10}},
      // Nor when the computer's best of equal length is blocked at one end; else (18, 15).
      {"equal twos, the computer's blocked at one end: the player's fork cell", {9, 10},
       {". X X",
        ". . . X",
        ". . . X",
        "", "",
        ". . . . . . X O O ."}, {12, 10}},
      // Both sides have a fork cell: the player's (11, 10) wins over the computer's (6, 15).
      {"both sides have a fork cell: the player's is taken", {2, 2},
       {"X O O O .",
        "", "", "", "", "", "", "",
        ". . . . . . . X X",
        ". . . . . . . . . X",
        ". . . . . . . . . X",
        "", "",
        ". . O O",
        ". . . . O",
        ". . . . O"}, {11, 10}},
      // The after cell of a chosen run starting next to the edge overrides the computer's
      // fork cell (12, 10).
      {"the edge's after cell wins over a fork cell", {1, 1},
       {". . . . . . . . . . . . . . . . . . . X",
        ". O",
        ". . O",
        "", "", "", "", "", "",
        ". . . . . . . . . O O",
        ". . . . . . . . . . . O",
        ". . . . . . . . . . . O"}, {4, 4}},
      // The target in the board's last column and row is a cell like any other.
      {"the computer completes its four in the corner", {16, 15},
       {". . . . x",
        ". . . . O",
        ". . . . O",
        ". . . . O",
        ". . . . O",
        ". . . . ."}, {20, 20}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.rule);
    Cell lastX{10, 10};
    const Board board = DrawnBoard(tc, lastX);
    const TurnChoice t = ChooseComputerMove(board, lastX, gState);
    EXPECT_EQ(t.target, tc.target) << BoardAsText(board);
  }
}

TEST(ChooseComputerMove, ForkCellWhereTwoOpenTwosCross) {
  Board board = BoardWith({{10, 10}, {11, 10}, {12, 11}, {12, 12}}, {{5, 15}});
  const TurnChoice t = ChooseComputerMove(board, {12, 12}, gState);
  EXPECT_EQ(t.playerFork, (Cell{12, 10}));
  EXPECT_EQ(t.cpuFork, (Cell{0, 0}));
}

TEST(ChooseComputerMove, FirstReplyIsUpAndLeft) {
  for (int c = 3; c <= 19; ++c) {
    for (int r = 3; r <= 19; ++r) {
      Board board = BoardWith({{uint8_t(c), uint8_t(r)}});
      const TurnChoice t = ChooseComputerMove(board, {uint8_t(c), uint8_t(r)}, gState);
      EXPECT_EQ(t.target, (Cell{uint8_t(c - 1), uint8_t(r - 1)})) << c << "," << r;
    }
  }
}

// ---- No cell to play: the nearest free cell to the player's latest X ----

TEST(ChooseComputerMove, FallbackAfterADoublyBlockedRecord) {
  // X (15, 19), O (14, 18), then X (16, 20): the player's first record is a two blocked by
  // the O and the board's edge, with no open cell.
  Board board = BoardWith({{15, 19}, {16, 20}}, {{14, 18}});
  const TurnChoice t = ChooseComputerMove(board, {16, 20}, gState);
  ExpectRecord(t.chosen, R(2, 2, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(t.target, (Cell{15, 20}));
}

struct NearestCase {
  const char* name;
  std::vector<Cell> occupied;
  Cell from, expect;
};

TEST(NearestFreeCell, Table) {
  // clang-format off
  const std::vector<NearestCase> cases = {
      {"the cell itself when free", {}, {10, 10}, {10, 10}},
      {"ring 1: smallest |dc| + |dr|, then lowest column", {{10, 10}}, {10, 10}, {9, 10}},
      {"ring 1: lowest row among equal columns", {{10, 10}, {9, 10}}, {10, 10}, {10, 9}},
      {"ring 1: diagonal cells last", {{10, 10}, {9, 10}, {10, 9}, {10, 11}, {11, 10}}, {10, 10},
       {9, 9}},
      {"a corner", {{1, 1}}, {1, 1}, {1, 2}},
      {"ring 2 before farther cells",
       {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 10}, {10, 11}, {11, 9}, {11, 10}, {11, 11}},
       {10, 10}, {8, 10}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Board board{};
    for (Cell c : tc.occupied) board.at(c.column, c.row) = kCellX;
    EXPECT_EQ(NearestFreeCell(board, tc.from), tc.expect);
  }
  Board full{};
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) full.at(c, r) = kCellO;
  EXPECT_TRUE(NearestFreeCell(full, {10, 10}).none());
}

// ---- The win test ----

struct WinCase {
  const char* name;
  const char* row10;
  bool wins;
};

TEST(HasWinningRun, MarksNextToEachOther) {
  // clang-format off
  const std::vector<WinCase> cases = {
      {"four", ". X X X X .", false},
      {"five open", ". X X X X X .", true},
      {"five blocked at both ends", "O X X X X X O", true},
      {"six", ". X X X X X X .", true},
      // The record says length 5 and hasGap 0, yet no five is on the board.
      {"joined through a close at the other's mark", "O X X X . X X O", false},
      // Five real marks inside joined records still win.
      {"five, a free cell, one more", "X X X X X . X", true},
      {"five, a free cell, one more at the row's end",
       ". . . . . . . . . . . . . X X X X X . X", true},
      {"four and one more across a gap", ". X X X X . X .", false},
      {"at the end of the row", ". . . . . . . . . . . . . . . X X X X X", true},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Board board{};
    PutRow(board, 10, tc.row10);
    gState = CpuState{};
    ScanRuns(board, Side::kPlayer, gState);
    EXPECT_EQ(HasWinningRun(gState, Side::kPlayer), tc.wins);
    EXPECT_EQ(BoardHasFive(board, kCellX), tc.wins);
    EXPECT_FALSE(HasWinningRun(gState, Side::kComputer));
  }
}

TEST(HasWinningRun, TheRecordsStayAsScanned) {
  // The mended win test changes no record: "O X X X . X X O" still gives length 5, hasGap 0.
  Board board{};
  PutRow(board, 10, "O X X X . X X O");
  gState = CpuState{};
  ScanRuns(board, Side::kPlayer, gState);
  const RunTable& t = gState.player.table;
  bool found = false;
  for (int i = 1; i <= t.count; ++i)
    if (t.records[i].length == 5 && t.records[i].hasGap == 0 && t.records[i].blockedEnds == 2)
      found = true;
  EXPECT_TRUE(found);
  EXPECT_FALSE(HasWinningRun(gState, Side::kPlayer));
}

TEST(HasWinningRun, EveryDirection) {
  const std::vector<std::vector<Cell>> lines = {
      {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}},            // down and right
      {{16, 1}, {17, 2}, {18, 3}, {19, 4}, {20, 5}},       // down and right, a short line
      {{9, 2}, {8, 3}, {7, 4}, {6, 5}, {5, 6}},            // down and left
      {{5, 20}, {4, 19}, {3, 18}, {2, 17}, {1, 16}},       // down and left, at the edge
      {{20, 16}, {20, 17}, {20, 18}, {20, 19}, {20, 20}},  // column
  };
  for (const auto& cells : lines) {
    Board board{};
    for (Cell c : cells) board.at(c.column, c.row) = kCellO;
    gState = CpuState{};
    ScanRuns(board, Side::kComputer, gState);
    EXPECT_TRUE(HasWinningRun(gState, Side::kComputer));
    EXPECT_FALSE(HasWinningRun(gState, Side::kPlayer));
  }
}

TEST(HasWinningRun, AgreesWithTheBoardOnRandomBoards) {
  std::mt19937 rng(20);
  for (int n = 0; n < 3000; ++n) {
    Board board{};
    const int density = 20 + n % 70;  // percent of cells marked
    for (int c = 1; c <= kBoardSize; ++c)
      for (int r = 1; r <= kBoardSize; ++r) {
        const int roll = int(rng() % 100);
        if (roll < density) board.at(c, r) = (rng() % 2) ? kCellX : kCellO;
      }
    ScanRuns(board, Side::kPlayer, gState);
    ScanRuns(board, Side::kComputer, gState);
    ASSERT_EQ(HasWinningRun(gState, Side::kPlayer), BoardHasFive(board, kCellX))
        << BoardAsText(board);
    ASSERT_EQ(HasWinningRun(gState, Side::kComputer), BoardHasFive(board, kCellO))
        << BoardAsText(board);
  }
}

// ---- The turn after the choice ----

TEST(PlayComputerTurn, PlacesTheOAndTestsBothSides) {
  struct Case {
    const char* name;
    std::vector<Cell> xs, os;
    Cell lastX, target;
    bool playerWins, cpuWins;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a lone X", {{10, 10}}, {}, {10, 10}, {9, 9}, false, false},
      {"the player completes five: the O is still placed",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}, {{5, 5}, {6, 6}, {7, 7}, {3, 17}},
       {14, 10}, {9, 10}, true, false},
      {"both have four: the computer completes its five",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, {{10, 14}, {11, 14}, {12, 14}, {13, 14}},
       {13, 10}, {9, 14}, false, true},
      // The player's five blocked at both ends is not the player's best; the computer
      // completes its own five in the same turn: both win.
      {"both win in one turn",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}},
       {{9, 10}, {15, 10}, {5, 15}, {6, 15}, {7, 15}, {8, 15}},
       {14, 10}, {4, 15}, true, true},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Board board{};
    for (Cell c : tc.xs) board.at(c.column, c.row) = kCellX;
    for (Cell c : tc.os) board.at(c.column, c.row) = kCellO;
    const TurnResult res = PlayComputerTurn(board, tc.lastX, gState);
    EXPECT_EQ(res.choice.target, tc.target);
    EXPECT_EQ(board.at(tc.target.column, tc.target.row), kCellO);
    EXPECT_EQ(res.playerWins, tc.playerWins);
    EXPECT_EQ(res.cpuWins, tc.cpuWins);
  }
}

TEST(PlayComputerTurn, RescansTheComputerSide) {
  Board board = BoardWith({{10, 10}});
  gState = CpuState{};
  PlayComputerTurn(board, {10, 10}, gState);
  // The computer's table now holds the O at (9, 9); the player's still holds the X alone.
  EXPECT_EQ(gState.computer.table.count, 4);
  EXPECT_EQ(gState.player.table.count, 4);
  EXPECT_EQ(gState.computer.table.records[1].blockedEnds, 1);  // O (9, 9) then X (10, 10)
}

TEST(PlayComputerTurn, FullBoardPlacesNothing) {
  Board board{};
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) board.at(c, r) = ((c / 2 + r) % 2) ? kCellX : kCellO;
  const Board before = board;
  const TurnResult res = PlayComputerTurn(board, {10, 10}, gState);
  EXPECT_TRUE(res.choice.target.none());
  EXPECT_EQ(BoardAsText(board), BoardAsText(before));
}

TEST(PlayComputerTurn, AGameAlwaysGetsAFreeCell) {
  // Random games: X on a random free cell, then the computer's turn; the target is always a
  // free cell, and both win tests agree with the board.
  std::mt19937 rng(3);
  for (int game = 0; game < 200; ++game) {
    Board board{};
    for (int move = 0; move < 200; ++move) {
      Cell x{};
      do {
        x = {uint8_t(1 + rng() % 20), uint8_t(1 + rng() % 20)};
      } while (board.at(x.column, x.row) != kEmpty);
      board.at(x.column, x.row) = kCellX;
      const TurnChoice t = ChooseComputerMove(board, x, gState);
      ASSERT_FALSE(t.target.none());
      ASSERT_EQ(board.at(t.target.column, t.target.row), kEmpty) << BoardAsText(board);
      const TurnResult res = FinishComputerTurn(board, t, gState);
      ASSERT_EQ(res.playerWins, BoardHasFive(board, kCellX));
      ASSERT_EQ(res.cpuWins, BoardHasFive(board, kCellO));
      if (res.playerWins || res.cpuWins) break;
    }
  }
}

}  // namespace
