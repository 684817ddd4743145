// SPDX-License-Identifier: MIT
// The line scanner: boards and the run records they give, as tables.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cpu/board_text.h"
#include "cpu/choice.h"
#include "cpu/runs.h"
#include "support/run_model.h"

// Printing and comparing whole records keeps failures readable.
static bool operator==(const RunRecord& a, const RunRecord& b) {
  return a.length == b.length && a.blockedEnds == b.blockedEnds && a.openX == b.openX &&
         a.openY == b.openY && a.afterX == b.afterX && a.afterY == b.afterY && a.gapX == b.gapX &&
         a.gapY == b.gapY && a.hasGap == b.hasGap && a.edgeCells == b.edgeCells;
}
static void PrintTo(const RunRecord& r, std::ostream* os) {
  *os << "{len " << int(r.length) << ", blocked " << int(r.blockedEnds) << ", open ("
      << int(r.openX) << "," << int(r.openY) << "), after (" << int(r.afterX) << ","
      << int(r.afterY) << "), gap (" << int(r.gapX) << "," << int(r.gapY) << "), hasGap "
      << int(r.hasGap) << ", edge " << int(r.edgeCells) << "}";
}

namespace {

// {length, blockedEnds, openX, openY, afterX, afterY, gapX, gapY, hasGap, edgeCells}
using R = RunRecord;

std::vector<RunRecord> Records(const SideScan& scan) {
  const RunTable& t = scan.table;
  return std::vector<RunRecord>(t.records + 1, t.records + 1 + t.count);
}

CpuState gState;

std::vector<RunRecord> ScanPlayer(const Board& board) {
  gState = CpuState{};
  ScanRuns(board, Side::kPlayer, gState);
  return Records(gState.player);
}

int CountMarks(const Board& board, uint8_t value) {
  int n = 0;
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) n += board.at(c, r) == value;
  return n;
}

// On a board whose X marks all lie in one row, each X has exactly one record in each of the
// two diagonal directions (scanned before the rows) and one in its column (scanned after),
// so the row's records are the ones in between.
std::vector<RunRecord> RowRecords(const Board& board) {
  std::vector<RunRecord> all = ScanPlayer(board);
  const int m = CountMarks(board, kCellX);
  return std::vector<RunRecord>(all.begin() + 2 * m, all.end() - m);
}

TEST(ScanRuns, LineOrder) {
  EXPECT_EQ(kScanCells[0], (Cell{1, 19}));
  EXPECT_EQ(kScanCells[1], (Cell{2, 20}));
  EXPECT_EQ(kScanLines[18].startRow, 1);  // (1, 1), the long diagonal
  EXPECT_EQ(kScanLines[18].length, 20);
  EXPECT_EQ(kScanLines[37].startColumn, 20);  // (20, 1), one cell
  EXPECT_EQ(kScanLines[37].length, 1);
  EXPECT_EQ(kScanLines[38].startColumn, 2);  // direction 2 from (2, 1)
  EXPECT_EQ(kScanLines[75].startRow, 20);    // (20, 20), one cell
  EXPECT_EQ(kScanLines[75].length, 1);
}

TEST(ScanRuns, EmptyBoardGivesNoRecords) {
  Board board{};
  EXPECT_TRUE(ScanPlayer(board).empty());
  ScanRuns(board, Side::kComputer, gState);
  EXPECT_EQ(gState.computer.table.count, 0);
}

struct WholeTableCase {
  const char* name;
  std::vector<Cell> xs;
  std::vector<RunRecord> records;
};

TEST(ScanRuns, LoneMarks) {
  const std::vector<WholeTableCase> cases = {
      {"X at (10, 10): the four directions in order",
       {{10, 10}},
       {R{1, 0, 9, 9, 11, 11, 0, 0, 0, 0}, R{1, 0, 11, 9, 9, 11, 0, 0, 0, 0},
        R{1, 0, 9, 10, 11, 10, 0, 0, 0, 0}, R{1, 0, 10, 9, 10, 11, 0, 0, 0, 0}}},
      {"X at (1, 20): no down-right diagonal passes there",
       {{1, 20}},
       {R{1, 1, 2, 19, 0, 0, 0, 0, 0, 0}, R{1, 1, 2, 20, 0, 0, 0, 0, 0, 0},
        R{1, 1, 1, 19, 0, 0, 0, 0, 0, 0}}},
      {"X at (20, 1): the one-cell diagonal first, blocked at both ends",
       {{20, 1}},
       {R{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, R{1, 1, 19, 2, 0, 0, 0, 0, 0, 0},
        R{1, 1, 19, 1, 0, 0, 0, 0, 0, 0}, R{1, 1, 20, 2, 0, 0, 0, 0, 0, 0}}},
      {"X at (2, 2): both diagonal free ends on the edge",
       {{2, 2}},
       {R{1, 0, 1, 1, 3, 3, 0, 0, 0, 1}, R{1, 0, 3, 1, 1, 3, 0, 0, 0, 3},
        R{1, 0, 1, 2, 3, 2, 0, 0, 0, 1}, R{1, 0, 2, 1, 2, 3, 0, 0, 0, 1}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Board board{};
    for (Cell c : tc.xs) board.at(c.column, c.row) = kCellX;
    EXPECT_EQ(ScanPlayer(board), tc.records);
  }
}

struct RowCase {
  const char* row10;  // from column 1
  std::vector<RunRecord> records;
};

TEST(ScanRuns, RowExamples) {
  const std::vector<RowCase> cases = {
      {". X X . X X . . .", {R{4, 0, 1, 10, 7, 10, 4, 10, 1, 1}}},
      // The second run is open on both sides but inherits the blocked start of the first.
      {"O X X . . . X X .", {R{2, 1, 4, 10, 0, 0, 0, 0, 0, 0}, R{2, 1, 9, 10, 0, 0, 0, 0, 0, 0}}},
      {". X X X X X . X .", {R{6, 0, 1, 10, 9, 10, 7, 10, 1, 1}}},
      // Closed at the other's mark after a blocked start: the carried length is added,
      // hasGap stays 0, and the open cell written by the first close stays.
      {"O X X X X X . X O", {R{6, 2, 7, 10, 0, 0, 0, 0, 0, 0}}},
      {"X X X X X . X . .", {R{6, 1, 8, 10, 0, 0, 6, 10, 1, 0}}},
      // Edge cases: the first seven cells of a row join into one record of four.
      {". X X . X X .", {R{4, 0, 1, 10, 7, 10, 4, 10, 1, 1}}},
      // Five, a free cell, one more mark, closed at the other's mark after a free start.
      {". X X X X X . X O", {R{6, 1, 1, 10, 7, 10, 7, 10, 1, 1}}},
      // A third joined part adds 0; the open cell is the last free cell of row 9.
      {"X . X . X", {R{1, 0, 20, 9, 6, 10, 4, 10, 1, 0}}},
      // Five, a free cell, and the row's last cell: the close at the line's end adds no
      // carried length.
      {". . . . . . . . . . . . . X X X X X . X", {R{1, 1, 13, 10, 19, 10, 19, 10, 1, 0}}},
      // The blocked start belongs to the line, until a joined run closes on a free cell.
      {"X X . X . . X X . . . X",
       {R{3, 1, 5, 10, 0, 0, 3, 10, 1, 0}, R{2, 0, 6, 10, 9, 10, 0, 0, 0, 0},
        R{1, 0, 11, 10, 13, 10, 0, 0, 0, 0}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.row10);
    Board board{};
    PutRow(board, 10, tc.row10);
    EXPECT_EQ(RowRecords(board), tc.records);
  }
}

TEST(ScanRuns, RunReachingTheEndOfAShortDiagonal) {
  // The down-right line from (16, 1) has five cells; the run of two reaches its last cell.
  Board board = BoardWith({{19, 4}, {20, 5}});
  std::vector<RunRecord> records = ScanPlayer(board);
  std::vector<RunRecord> twos;
  for (const RunRecord& r : records)
    if (r.length == 2) twos.push_back(r);
  ASSERT_EQ(twos.size(), 1u);
  EXPECT_EQ(twos[0], (R{2, 1, 18, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(records[0], twos[0]);  // that line comes first of all lines holding an X
}

TEST(ScanRuns, EachSideScansItsOwnMarksIntoItsOwnTable) {
  Board board = BoardWith({{10, 10}}, {{5, 5}, {6, 5}});
  CpuState cpu{};
  ScanRuns(board, Side::kPlayer, cpu);
  const std::vector<RunRecord> player = Records(cpu.player);
  ScanRuns(board, Side::kComputer, cpu);
  EXPECT_EQ(Records(cpu.player), player);  // untouched by the other side's scan
  ASSERT_EQ(cpu.player.table.count, 4);
  ASSERT_EQ(cpu.computer.table.count, 7);
  EXPECT_EQ(cpu.computer.table.records[1], (R{1, 0, 4, 4, 6, 6, 0, 0, 0, 0}));
  EXPECT_EQ(cpu.player.table.records[1], (R{1, 0, 9, 9, 11, 11, 0, 0, 0, 0}));
  EXPECT_EQ(cpu.player.longestUnbroken, 1);
  EXPECT_EQ(cpu.computer.longestUnbroken, 2);
}

TEST(ScanRuns, FullAlternatingBoardKeepsEveryRun) {
  // X and O in a checkerboard: every row and column holds ten one-mark runs of each side.
  Board board{};
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) board.at(c, r) = (c + r) % 2 ? kCellX : kCellO;
  // Diagonals are one colour each; rows and columns give 10 runs per line.
  EXPECT_EQ(ScanPlayer(board).size(), 19u + 19 + 200 + 200);
}

TEST(ScanRuns, CrowdedBoardHasMoreThanAHundredRuns) {
  // X on every cell of odd column and odd row, O on all others: 100 marks cut off from each
  // other in every direction, four records each except (1, 1), which no down-left line meets.
  Board board{};
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) board.at(c, r) = (c % 2 && r % 2) ? kCellX : kCellO;
  std::vector<RunRecord> records = ScanPlayer(board);
  EXPECT_EQ(records.size(), 399u);
  for (const RunRecord& r : records) EXPECT_EQ(r.length, 1);
}

}  // namespace

namespace {

// The scanner walks the board cell by cell; the definition finds each run whole and writes
// its record from what lies around it. Both must give the same table on any board.
void ExpectSameAsDefinition(const Board& board) {
  static CpuState cpu;
  for (const Side side : {Side::kPlayer, Side::kComputer}) {
    const SideScan expected = run_model::Scan(board, side);
    ScanRuns(board, side, cpu);
    const RunTable& got = cpu.of(side).table;
    ASSERT_EQ(got.count, expected.table.count) << BoardAsText(board);
    for (int i = 1; i <= got.count; ++i)
      ASSERT_EQ(got.records[i], expected.table.records[i]) << "record " << i << "\n"
                                                           << BoardAsText(board);
    ASSERT_EQ(cpu.of(side).longestUnbroken, expected.longestUnbroken);
  }
}

TEST(ScanRuns, SameAsTheRunByRunDefinition) {
  std::mt19937 rng(5);
  for (int n = 0; n < 5000; ++n) {
    Board board{};
    const int density = n % 101;
    for (int c = 1; c <= kBoardSize; ++c)
      for (int r = 1; r <= kBoardSize; ++r)
        if (int(rng() % 100) < density) board.at(c, r) = (rng() % 2) ? kCellX : kCellO;
    ExpectSameAsDefinition(board);
  }
  Board empty{};
  ExpectSameAsDefinition(empty);
}

}  // namespace
