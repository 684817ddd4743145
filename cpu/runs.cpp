// SPDX-License-Identifier: MIT
// The run scanner. It gives exactly the records of the cell-by-cell walk in
// runs_reference.cpp, but works a line at a time on bit masks of its cells. The masks of
// every line are built once per scan: the board's columns are contiguous in memory and are
// compared sixteen cells at a time, and the rows and both diagonals follow from the columns
// by bit-matrix transposes. Each run of a line is then taken whole, so the walk does
// nothing at the many cells outside runs.
#include "cpu/runs.h"

#include <array>
#include <bit>
#include <cstring>

CpuState gCpu;

void ResetCpuState() {
  gCpu = CpuState{};
}

namespace {

// Writes the cell with index `i` in kScanCells, or none for -1.
inline void SetCell(uint8_t& x, uint8_t& y, int i) {
  const Cell c = i < 0 ? Cell{0, 0} : kScanCells[i];
  x = c.column;
  y = c.row;
}

inline bool Bit(uint32_t mask, int p) {
  return (mask >> p) & 1u;
}

// The highest set bit of mask as a position, or -1.
inline int Highest(uint32_t mask) {
  return mask ? 31 - std::countl_zero(mask) : -1;
}

// Four words for each index 0 .. 31, one a direction, each holding the own marks in its low
// half and the other side's in its high half. The vector type lets one transpose work on
// three directions at once, two or four words to an instruction.
using Lanes = uint64_t __attribute__((vector_size(32)));
constexpr int kRows = 0, kDownRight = 1, kDownLeft = 2, kColumns = 3;

struct LineMasks {
  Lanes words[32];
};

// Where a line's cells are: bit shift + k of both halves of words[word][lane] is the line's
// k-th cell.
struct LineSource {
  uint8_t word;
  uint8_t lane;
  uint8_t shift;
};

// The word and bit of a cell in the lane of a direction. Columns (step 0, 1): word
// column - 1, bit row - 1. Rows (1, 0): word row - 1, bit column - 1. Down-right (1, 1):
// word (row - column) mod 32, bit column - 1. Down-left (-1, 1): word (row + column - 2)
// mod 32, bit 20 - column, which grows along the line. Two diagonals that share a word lie
// 32 apart and, on 20 columns, have no column in common, so their bits are disjoint.
struct WordBit {
  int word, bit;
};
constexpr WordBit WordBitOf(int lane, int column, int row) {
  switch (lane) {
    case kRows:
      return {row - 1, column - 1};
    case kDownRight:
      return {(row - column) & 31, column - 1};
    case kDownLeft:
      return {(row + column - 2) & 31, kBoardSize - column};
    default:
      return {column - 1, row - 1};
  }
}

constexpr int LaneOf(const ScanLine& line) {
  if (line.stepColumn == 0) return kColumns;
  if (line.stepRow == 0) return kRows;
  return line.stepColumn == 1 ? kDownRight : kDownLeft;
}

constexpr std::array<LineSource, kScanLineCount> MakeLineSources() {
  std::array<LineSource, kScanLineCount> sources{};
  for (int i = 0; i < kScanLineCount; ++i) {
    const ScanLine& line = kScanLines[i];
    const int lane = LaneOf(line);
    const WordBit first = WordBitOf(lane, line.startColumn, line.startRow);
    sources[i] = {uint8_t(first.word), uint8_t(lane), uint8_t(first.bit)};
  }
  return sources;
}

constexpr std::array<LineSource, kScanLineCount> kLineSources = MakeLineSources();

// Checks the mapping cell by cell: the bits shift .. shift + length - 1 of a line's word hold
// exactly the line's cells, in walking order, and no other cell of the board.
constexpr bool LineSourcesAreExact() {
  for (int i = 0; i < kScanLineCount; ++i) {
    const ScanLine& line = kScanLines[i];
    const LineSource src = kLineSources[i];
    if (src.shift + line.length > 32) return false;
    int found = 0;
    for (int column = 1; column <= kBoardSize; ++column) {
      for (int row = 1; row <= kBoardSize; ++row) {
        const WordBit wb = WordBitOf(src.lane, column, row);
        if (wb.word != src.word || wb.bit < src.shift || wb.bit >= src.shift + line.length)
          continue;
        ++found;
        const int k = wb.bit - src.shift;
        if (line.startColumn + k * line.stepColumn != column) return false;
        if (line.startRow + k * line.stepRow != row) return false;
      }
    }
    if (found != line.length) return false;
  }
  return true;
}
static_assert(LineSourcesAreExact());

// Transposes 32 x 32 bit matrices, one in each half of each lane: bit j of a half of a[i]
// moves to bit i of the same half of a[j].
inline void Transpose32(Lanes* a) {
  uint64_t m = 0x0000FFFF0000FFFFull;
  for (int j = 16; j != 0; j >>= 1, m ^= m << j) {
    const Lanes mask = {m, m, m, m};
    for (int k = 0; k < 32; k = (k + j + 1) & ~j) {
      const Lanes t = ((a[k] >> j) ^ a[k + j]) & mask;
      a[k] ^= t << j;
      a[k + j] ^= t;
    }
  }
}

using Bytes = uint8_t __attribute__((vector_size(16)));

// One bit for each of the low 8 (high 8 when `high`) compare results of eq, 0 or all ones
// a byte, in memory order.
inline uint32_t ByteBits(const Bytes& eq, bool high) {
  uint64_t w;
  std::memcpy(&w, reinterpret_cast<const uint8_t*>(&eq) + (high ? 8 : 0), sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return uint32_t(((w & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// Bit row - 1 set for each cell of the column starting at `col` (row 1) that equals v:
// `low` holds rows 1 .. 16, `high` rows 5 .. 20.
inline uint32_t ColumnBits(const Bytes& low, const Bytes& high, uint8_t v) {
  const Bytes eqLow = low == v, eqHigh = high == v;
  return ByteBits(eqLow, false) | ByteBits(eqLow, true) << 8 | (ByteBits(eqHigh, true) >> 4) << 16;
}

// Both halves of x rotated right by s (left for a negative s), each within its 32 bits.
inline uint64_t RotateHalves(uint64_t x, int s) {
  return std::rotr(uint32_t(x), s) | uint64_t(std::rotr(uint32_t(x >> 32), s)) << 32;
}

// Fills every word of `masks` from the board.
void BuildLineMasks(const Board& board, CellState own, CellState other, LineMasks& masks) {
  Lanes* const w = masks.words;
  uint64_t columns[32] = {};
  for (int c = 1; c <= kBoardSize; ++c) {
    const uint8_t* col = &board.cells[c][1];
    Bytes low, high;  // rows 1 .. 16 and 5 .. 20, within the board for every column
    std::memcpy(&low, col, sizeof low);
    std::memcpy(&high, col + 4, sizeof high);
    const uint32_t mine = ColumnBits(low, high, own);
    const uint32_t theirs = ColumnBits(low, high, other) & ~mine;
    columns[c - 1] = mine | uint64_t(theirs) << 32;
  }
  // Each lane gets the columns with their bits moved to the words of its direction; the
  // transpose then moves each cell to its word.
  // Rows: column i + 1 as it is. Down-right: column i + 1, bit row - 1 to bit (row - column)
  // mod 32. Down-left: column 20 - i, bit row - 1 to bit (row + column - 2) mod 32.
  for (int i = 0; i < 32; ++i) {
    const uint64_t downLeft =
        i < kBoardSize ? RotateHalves(columns[kBoardSize - 1 - i], i - 19) : 0;
    w[i] = Lanes{columns[i], RotateHalves(columns[i], i), downLeft, 0};
  }
  Transpose32(w);
  for (int i = 0; i < 32; ++i) w[i][kColumns] = columns[i];
}

}  // namespace

// Bits are 0-based positions on the line (bit p is the cell at pos p + 1). The cells hold
// kEmpty, own or other.
//
// Within a run only its first cell can set the blocked start (its predecessor is the other
// side's mark, or it is the line's first cell) or start a join (the two cells before it are
// own, free), and only it can create a record; runLen then grows by the run's length, and
// the run closes at its last cell when that is the line's last cell, or else at the cell
// after it, which holds the other side's mark or is free.
//
// lastFree is the latest free cell visited while no run was open: a run is open at a cell
// exactly when its predecessor on the line is own, so the candidates of a line are
// free & ~(own << 1), and lastFree at a close is the highest candidate below the closing
// cell, or the value carried from the earlier lines.
void ScanRuns(const Board& board, Side side, CpuState& cpu) {
  SideScan& scan = cpu.of(side);
  RunRecord* const records = scan.table.records;

  int count = 0;
  int longest = 0;    // longest unbroken part of any run, for the win test
  int lastFree = -1;  // carried from line to line, as an index into kScanCells
  int gapCell = -1;   // likewise

  LineMasks masks;
  BuildLineMasks(board, OwnCell(side), OtherCell(side), masks);

  int base = 0;  // index in kScanCells of the line's first cell
  for (int li = 0; li < kScanLineCount; ++li) {
    const int lineLen = kScanLines[li].length;
    const LineSource src = kLineSources[li];
    const uint64_t word = masks.words[src.word][src.lane];
    const uint32_t lineMask = (1u << lineLen) - 1u;
    const uint32_t mine = (uint32_t(word) >> src.shift) & lineMask;
    const uint32_t theirs = (uint32_t(word >> 32) >> src.shift) & lineMask;
    const uint32_t free = lineMask & ~(mine | theirs);
    const uint32_t candidates = free & ~(mine << 1);

    int carriedLen = 0;
    bool blockedStart = false;
    auto lastFreeBelow = [&](int p) {
      const int h = Highest(candidates & ((1u << p) - 1u));
      return h >= 0 ? base + h : lastFree;
    };

    uint32_t rest = mine;
    while (rest) {
      const int s = std::countr_zero(rest);        // the run's first cell
      const int len = std::countr_one(mine >> s);  // its length
      const int end = s + len;                     // the cell after it
      rest &= ~(((1u << len) - 1u) << s);
      if (len > longest) longest = len;

      // A run on the line's first cell or right after the other side's mark starts blocked.
      if (s == 0 || Bit(theirs, s - 1)) blockedStart = true;
      // A run one free cell after the previous run of the line continues its record.
      const bool gapJoin = s >= 2 && Bit(mine, s - 2) && Bit(free, s - 1);
      if (gapJoin) gapCell = base + s - 1;
      if (!gapJoin) records[++count] = RunRecord{};
      int runLen = len;
      RunRecord& rec = records[count];

      // The run reaches the line's end: close it on its last cell, without the length
      // carried across a gap.
      if (end == lineLen) {
        rec.length = uint8_t(runLen);
        if (blockedStart) {
          rec.blockedEnds = 2;
        } else {
          SetCell(rec.openX, rec.openY, lastFreeBelow(end - 1));
          rec.blockedEnds = 1;
        }
        if (gapJoin) {
          rec.hasGap = 1;
          SetCell(rec.gapX, rec.gapY, gapCell);
        }
        break;
      }

      const int pos = end + 1;  // 1-based position of the closing cell
      // A joined part adds the length of the part before the gap.
      if (gapJoin) runLen += carriedLen;
      if (Bit(theirs, end)) {
        // Closed by the other side's mark after a free start: one end blocked.
        if (!blockedStart) {
          rec.length = uint8_t(runLen);
          SetCell(rec.openX, rec.openY, lastFreeBelow(end));
          if (runLen + 2 == pos) rec.edgeCells = 1;
          if (gapJoin) {
            SetCell(rec.gapX, rec.gapY, gapCell);
            rec.hasGap = 1;
            carriedLen = 0;
          }
          rec.blockedEnds = 1;
        } else {
          // Closed by the other side's mark after a blocked start: both ends blocked, and
          // nothing but the length changes.
          rec.length = uint8_t(runLen);
          rec.blockedEnds = 2;
        }
      } else {
        // Closed by a free cell after a free start: both ends open, the free cell is the
        // after cell.
        if (!blockedStart) {
          rec.blockedEnds = 0;
          rec.length = uint8_t(runLen);
          SetCell(rec.openX, rec.openY, lastFreeBelow(end));
          SetCell(rec.afterX, rec.afterY, base + end);
          carriedLen = runLen;
          const bool before = runLen + 2 == pos;
          const bool after = pos == lineLen;
          if (before) rec.edgeCells = 1;
          if (after) rec.edgeCells = 2;
          if (before && after) rec.edgeCells = 3;
          if (gapJoin) {
            SetCell(rec.gapX, rec.gapY, gapCell);
            rec.hasGap = 1;
            carriedLen = 0;
          }
        } else {
          // Closed by a free cell after a blocked start: the free cell is the open end. A
          // joined part closing here frees the start for the rest of the line.
          rec.blockedEnds = 1;
          rec.length = uint8_t(runLen);
          SetCell(rec.openX, rec.openY, base + end);
          carriedLen = runLen;
          if (gapJoin) {
            SetCell(rec.gapX, rec.gapY, gapCell);
            rec.hasGap = 1;
            blockedStart = false;
            carriedLen = 0;
          }
        }
      }
    }

    // The line's last free cell outside a run carries over to the next lines.
    if (candidates) lastFree = base + Highest(candidates);
    base += lineLen;
  }

  scan.table.count = int16_t(count);
  scan.longestUnbroken = uint8_t(longest);
}
