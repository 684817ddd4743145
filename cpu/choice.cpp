// SPDX-License-Identifier: MIT
#include "cpu/choice.h"

#include <cstdlib>

namespace {

// Picks the cell for the computer's O and tests both sides for a win. ChooseComputerMove scans
// both sides into the shared CpuState, lets a chain of tests choose between their best runs and
// takes a target from the chosen record, which a fork cell, the edge rule or the nearest free cell
// may replace. FinishComputerTurn places the O and must get the same CpuState, because it still
// reads the player's scan from there. BoardHasFive works from the cells alone.
bool IsFreeCell(const Board& board, Cell c) {
  return c.column >= 1 && c.column <= kBoardSize && c.row >= 1 && c.row <= kBoardSize &&
         board.at(c.column, c.row) == kEmpty;
}

Cell OpenCell(const RunRecord& r) {
  return {r.openX, r.openY};
}
Cell AfterCell(const RunRecord& r) {
  return {r.afterX, r.afterY};
}
Cell GapCell(const RunRecord& r) {
  return {r.gapX, r.gapY};
}

// Cells match when both column and row are equal.
bool Same(Cell a, Cell b) {
  return a.column == b.column && a.row == b.row;
}

// Records are numbered from 1, so the count is also the last index the loops read.
int ClampCount(int count) {
  if (count < 0) return 0;
  return count > kMaxRuns ? kMaxRuns : count;
}

}  // namespace

RunRecord BestRun(const CpuState& cpu, Side side, int count) {
  count = ClampCount(count);
  if (count == 0) return RunRecord{};
  const RunRecord* rec = cpu.of(side).table.records;
  RunRecord best = rec[1];
  for (int i = 2; i <= count; ++i) {
    // A longer run blocked at both ends is passed over, but record 1 is the start whatever its
    // ends. With length/blockedEnds of 3/1, 4/2 and 3/0, the second is skipped and the third wins
    // by the next test.
    if (rec[i].length > best.length && rec[i].blockedEnds != 2) best = rec[i];
    if (rec[i].length == best.length && rec[i].blockedEnds < best.blockedEnds) best = rec[i];
  }
  return best;
}

bool HasWinningRun(const CpuState& cpu, Side side) {
  return cpu.of(side).longestUnbroken >= 5;
}

Cell FindForkCell(const CpuState& cpu, Side side) {
  const RunTable& table = cpu.of(side).table;
  Cell result{0, 0};
  const int count = ClampCount(table.count);
  const RunRecord* rec = table.records;
  auto isCandidate = [](const RunRecord& r) { return r.length == 2 && r.blockedEnds == 0; };
  for (int i = 1; i <= count; ++i) {
    if (!isCandidate(rec[i])) continue;
    for (int j = 1; j <= count; ++j) {
      if (j == i || !isCandidate(rec[j])) continue;
      // Every shared cell is taken in this order, so the last one found stands.
      bool found = false;
      auto match = [&](Cell mine, Cell theirs) {
        if (!Same(mine, theirs)) return;
        result = theirs;
        found = true;
      };
      match(OpenCell(rec[i]), OpenCell(rec[j]));
      match(AfterCell(rec[i]), AfterCell(rec[j]));
      match(AfterCell(rec[i]), OpenCell(rec[j]));
      match(OpenCell(rec[i]), AfterCell(rec[j]));
      // The first pair with a common cell ends the search, so the order of the records in the
      // table matters.
      if (found) return result;
    }
  }
  return result;
}

Cell NearestFreeCell(const Board& board, Cell from) {
  Cell best{0, 0};
  int bestMax = 0, bestSum = 0;
  // Columns and rows ascending, so the first cell of equal distance is the lowest column,
  // then the lowest row.
  for (int c = 1; c <= kBoardSize; ++c) {
    for (int r = 1; r <= kBoardSize; ++r) {
      if (board.at(c, r) != kEmpty) continue;
      const int dc = std::abs(c - from.column), dr = std::abs(r - from.row);
      const int mx = dc > dr ? dc : dr, sum = dc + dr;
      // With only (10, 10) taken and `from` there, (9, 9) comes first at distance 1 and sum 2, (9,
      // 10) replaces it with sum 1, and (10, 9), being equal, does not.
      if (best.none() || mx < bestMax || (mx == bestMax && sum < bestSum)) {
        best = {uint8_t(c), uint8_t(r)};
        bestMax = mx;
        bestSum = sum;
      }
    }
  }
  return best;
}

TurnChoice ChooseComputerMove(const Board& board, Cell lastX, CpuState& cpu) {
  TurnChoice t{};
  ScanRuns(board, Side::kPlayer, cpu);
  ScanRuns(board, Side::kComputer, cpu);

  t.playerBest = BestRun(cpu, Side::kPlayer, cpu.player.table.count);
  t.cpuBest = BestRun(cpu, Side::kComputer, cpu.computer.table.count);
  const RunRecord& pb = t.playerBest;
  const RunRecord& cb = t.cpuBest;

  // Each test that holds overwrites the chosen record.
  if (pb.length > cb.length) t.chosen = pb;
  if (pb.length == cb.length) {
    t.chosen = cb;
    if (cpu.computer.table.count == 0) t.chosen = pb;
  }
  if (pb.length < cb.length) t.chosen = cb;
  // From here on the tests can undo the comparison of lengths. A player's 3 blocked at one end
  // against a computer's 2 first chooses pb, then cb here, and pb again if the computer's run
  // meets the edge test below.
  if (pb.length == 3 && pb.blockedEnds == 1 && pb.hasGap == 0) t.chosen = cb;
  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;
  if (cb.length < 4 && cb.blockedEnds == 1 && cb.edgeCells == 1) t.chosen = pb;

  t.target = OpenCell(t.chosen);
  if (t.chosen.hasGap == 1) t.target = GapCell(t.chosen);

  t.playerFork = FindForkCell(cpu, Side::kPlayer);
  t.cpuFork = FindForkCell(cpu, Side::kComputer);

  // A chosen run of four or more keeps its own cell, whatever forks there are.
  bool useFork = t.chosen.length < 4;
  if (pb.length == 3 && pb.blockedEnds == 0 && !t.playerFork.none()) useFork = false;
  if (pb.length == 3 && pb.blockedEnds == 0 && !t.cpuFork.none()) useFork = false;
  if (cb.length == pb.length && cb.blockedEnds == 0 && !t.playerFork.none()) useFork = false;

  if (useFork) {
    if (!t.cpuFork.none()) t.target = t.cpuFork;
    // Written second, so the player's fork cell wins when both sides have one.
    if (!t.playerFork.none()) t.target = t.playerFork;
  }

  // Comes after the forks and so replaces even a fork cell.
  if (t.chosen.blockedEnds == 0 && t.chosen.edgeCells == 1) t.target = AfterCell(t.chosen);

  // Must stay last, to check the target whichever step set it. An all-zero record gives (0, 0),
  // which fails the test and leads to the nearest free cell.
  if (!IsFreeCell(board, t.target)) t.target = NearestFreeCell(board, lastX);
  return t;
}

TurnResult FinishComputerTurn(Board& board, const TurnChoice& choice, CpuState& cpu) {
  TurnResult result{choice, false, false};
  if (!choice.target.none()) board.at(choice.target.column, choice.target.row) = kCellO;
  // Only the computer's side needs a new scan: an added O cannot lengthen a run of X.
  ScanRuns(board, Side::kComputer, cpu);
  result.playerWins = HasWinningRun(cpu, Side::kPlayer);
  result.cpuWins = HasWinningRun(cpu, Side::kComputer);
  return result;
}

TurnResult PlayComputerTurn(Board& board, Cell lastX, CpuState& cpu) {
  return FinishComputerTurn(board, ChooseComputerMove(board, lastX, cpu), cpu);
}

bool BoardHasFive(const Board& board, uint8_t value) {
  // One direction of each line is enough, since every cell is tried as the start.
  static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int c = 1; c <= kBoardSize; ++c) {
    for (int r = 1; r <= kBoardSize; ++r) {
      for (const auto& s : kSteps) {
        int k = 0;
        while (k < 5) {
          const int cc = c + k * s[0], rr = r + k * s[1];
          if (cc < 1 || cc > kBoardSize || rr < 1 || rr > kBoardSize) break;
          if (board.at(cc, rr) != value) break;
          ++k;
        }
        if (k == 5) return true;
      }
    }
  }
  return false;
}
