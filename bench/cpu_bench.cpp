// SPDX-License-Identifier: MIT
// Speed of the computer opponent: one side's scan, the whole decision of one turn, and a
// plain read of the cells a scan visits, in the same order (the floor of any scan).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "cpu/board.h"
#include "cpu/choice.h"
#include "cpu/lines.h"
#include "cpu/runs.h"

namespace {

struct MidGame {
  Board board{};
  Cell lastX{};
};

// A game of 30 moves each: random X moves, the computer's replies.
MidGame MakeMidGame() {
  MidGame g;
  std::mt19937 rng(2024);
  static CpuState cpu;
  for (int move = 0; move < 30; ++move) {
    Cell x{};
    do {
      x = {uint8_t(1 + rng() % 20), uint8_t(1 + rng() % 20)};
    } while (g.board.at(x.column, x.row) != kEmpty);
    g.board.at(x.column, x.row) = kCellX;
    g.lastX = x;
    if (move == 29) break;  // leave the board just after the player's X
    PlayComputerTurn(g.board, x, cpu);
  }
  return g;
}

const MidGame& Game() {
  static const MidGame g = MakeMidGame();
  return g;
}

void BM_ScanRuns(benchmark::State& state) {
  const Board& board = Game().board;
  static CpuState cpu;
  for (auto _ : state) {
    ScanRuns(board, Side::kPlayer, cpu);
    benchmark::DoNotOptimize(cpu.player.table.count);
    benchmark::ClobberMemory();
  }
  state.counters["records"] = cpu.player.table.count;
}
BENCHMARK(BM_ScanRuns);

void BM_ComputerChoice(benchmark::State& state) {
  const MidGame& g = Game();
  static CpuState cpu;
  for (auto _ : state) {
    Board board = g.board;
    benchmark::DoNotOptimize(board);
    const TurnResult result = PlayComputerTurn(board, g.lastX, cpu);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ComputerChoice);

// The cells a scan visits, as byte offsets into a Board (cells[column][row] is at
// column * 21 + row), so that the pass below does nothing but read them.
constexpr std::array<uint16_t, kScanCellCount> MakeScanOffsets() {
  std::array<uint16_t, kScanCellCount> offsets{};
  for (int i = 0; i < kScanCellCount; ++i)
    offsets[i] = uint16_t(kScanCells[i].column * (kBoardSize + 1) + kScanCells[i].row);
  return offsets;
}
constexpr std::array<uint16_t, kScanCellCount> kScanOffsets = MakeScanOffsets();
static_assert(sizeof(Board) == (kBoardSize + 1) * (kBoardSize + 1));

void BM_RawPass(benchmark::State& state) {
  const Board& board = Game().board;
  const uint8_t* const cells = reinterpret_cast<const uint8_t*>(&board);
  for (auto _ : state) {
    unsigned sum = 0;
    for (const uint16_t offset : kScanOffsets) sum += cells[offset];
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RawPass);

}  // namespace
