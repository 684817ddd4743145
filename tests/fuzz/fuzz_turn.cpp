// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary boards of valid cell values through the whole computer turn.
// Checks: no crash or sanitizer report; the target is a free cell whenever the board has
// one; the scan equals the run-by-run definition of the tables; both win tests equal a direct look
// at the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cpu/board.h"
#include "cpu/choice.h"
#include "cpu/runs.h"
#include "support/run_model.h"

namespace {

CpuState gState;

bool SameTable(const RunTable& a, const RunTable& b) {
  if (a.count != b.count) return false;
  for (int i = 1; i <= a.count; ++i) {
    const RunRecord& x = a.records[i];
    const RunRecord& y = b.records[i];
    if (x.length != y.length || x.blockedEnds != y.blockedEnds || x.openX != y.openX ||
        x.openY != y.openY || x.afterX != y.afterX || x.afterY != y.afterY || x.gapX != y.gapX ||
        x.gapY != y.gapY || x.hasGap != y.hasGap || x.edgeCells != y.edgeCells)
      return false;
  }
  return true;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte k picks cell k (column-major from (1, 1)): 0 empty, 1 O, 2 X by its value mod 3;
  // missing bytes are empty. The two bytes after the 400 cells give the player's latest X.
  static constexpr uint8_t kValues[3] = {kEmpty, kCellO, kCellX};
  Board board{};
  bool anyFree = false;
  for (int k = 0; k < kBoardSize * kBoardSize; ++k) {
    const uint8_t v = size_t(k) < size ? kValues[data[k] % 3] : kEmpty;
    board.at(1 + k / kBoardSize, 1 + k % kBoardSize) = v;
    anyFree |= v == kEmpty;
  }
  const size_t n = size_t(kBoardSize) * kBoardSize;
  const Cell lastX{uint8_t(size > n ? 1 + data[n] % kBoardSize : 10),
                   uint8_t(size > n + 1 ? 1 + data[n + 1] % kBoardSize : 10)};

  const TurnChoice choice = ChooseComputerMove(board, lastX, gState);

  // The two scans of the turn equal the run-by-run definition.
  for (const Side side : {Side::kPlayer, Side::kComputer}) {
    const SideScan expected = run_model::Scan(board, side);
    const SideScan& scan = gState.of(side);
    Check(SameTable(scan.table, expected.table) &&
          scan.longestUnbroken == expected.longestUnbroken);
  }

  // The target is a free cell of the board whenever there is one.
  if (anyFree) {
    const Cell t = choice.target;
    Check(t.column >= 1 && t.column <= kBoardSize && t.row >= 1 && t.row <= kBoardSize);
    Check(board.at(t.column, t.row) == kEmpty);
  } else {
    Check(choice.target.none());
  }

  const TurnResult result = FinishComputerTurn(board, choice, gState);
  Check(result.playerWins == BoardHasFive(board, kCellX));
  Check(result.cpuWins == BoardHasFive(board, kCellO));
  return 0;
}
