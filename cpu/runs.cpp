// The run scanner. It gives exactly the records of the cell-by-cell walk in
// runs_reference.cpp, but works a line at a time on bit masks of its cells: a line's own,
// other and free cells are gathered without branches, then each run of the line is taken
// whole, so the walk does nothing at the many cells outside runs.
#include <bit>

#include "cpu/runs.h"

CpuState gCpu;

void ResetCpuState() { gCpu = CpuState{}; }

namespace {

// Where the records go when the side selects no table.
RunTable gDiscard;

// Writes the cell with index `i` in kScanCells, or none for -1.
inline void SetCell(uint8_t& x, uint8_t& y, int i) {
  const Cell c = i < 0 ? Cell{0, 0} : kScanCells[i];
  x = c.column;
  y = c.row;
}

inline bool Bit(uint32_t mask, int p) { return (mask >> p) & 1u; }

// The highest set bit of mask as a position, or -1.
inline int Highest(uint32_t mask) { return mask ? 31 - std::countl_zero(mask) : -1; }

}  // namespace

// Bits are 0-based positions on the line (bit p is the cell at pos p + 1). The cells hold
// kEmpty, own or other.
//
// Within a run only its first cell can set the blocked start (its predecessor is the other
// side's mark, or it is the line's first cell) or start a join (the two cells before it are
// own, free), and only it can create a record; runLen then grows by the run's length, and
// the run closes at its last cell (line end, 2e) or at the cell after it (3 or 4).
//
// lastFree is the latest free cell visited while no run was open: a run is open at a cell
// exactly when its predecessor on the line is own, so the candidates of a line are
// free & ~(own << 1), and lastFree at a close is the highest candidate below the closing
// cell, or the value carried from the earlier lines.
void ScanRuns(const Board& board, uint8_t own, uint8_t other, uint8_t side) {
  RunTable& table = (side == 1 || side == 2) ? gCpu.tables[side] : gDiscard;
  RunRecord* const records = table.records;

  int count = 0;
  int longest = 0;    // longest unbroken part of any run, for the win test
  int lastFree = -1;  // carried from line to line, as an index into kScanCells
  int gapCell = -1;   // likewise

  int base = 0;  // index in kScanCells of the line's first cell
  for (const ScanLine& line : kScanLines) {
    const int lineLen = line.length;
    // Gathered from the line's last cell back to its first, so that every step is a shift by 1.
    uint32_t mine = 0, theirs = 0;
    const int stride = line.stepColumn * (kBoardSize + 1) + line.stepRow;
    const uint8_t* cell = &CellAtOffsetRef(board, kScanOffsets[base]) + (lineLen - 1) * stride;
    for (int p = lineLen - 1; p >= 0; --p, cell -= stride) {
      const uint8_t v = *cell;
      mine = (mine << 1) | uint32_t(v == own);
      theirs = (theirs << 1) | uint32_t(v == other);
    }
    theirs &= ~mine;
    const uint32_t free = ((1u << lineLen) - 1u) & ~(mine | theirs);
    const uint32_t candidates = free & ~(mine << 1);

    int carriedLen = 0;
    bool blockedStart = false;
    auto lastFreeBelow = [&](int p) {
      const int h = Highest(candidates & ((1u << p) - 1u));
      return h >= 0 ? base + h : lastFree;
    };

    uint32_t rest = mine;
    while (rest) {
      const int s = std::countr_zero(rest);                 // the run's first cell
      const int len = std::countr_one(mine >> s);           // its length
      const int end = s + len;                              // the cell after it
      rest &= ~(((1u << len) - 1u) << s);
      if (len > longest) longest = len;

      if (s == 0 || Bit(theirs, s - 1)) blockedStart = true;                       // 2a
      const bool gapJoin = s >= 2 && Bit(mine, s - 2) && Bit(free, s - 1);          // 2b
      if (gapJoin) gapCell = base + s - 1;
      if (!gapJoin) records[++count] = RunRecord{};                                 // 2c
      int runLen = len;                                                             // 2d
      RunRecord& rec = records[count];

      if (end == lineLen) {                                                         // 2e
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
      if (gapJoin) runLen += carriedLen;                                            // 3a, 4a
      if (Bit(theirs, end)) {
        if (!blockedStart) {                                                        // 3b
          rec.length = uint8_t(runLen);
          SetCell(rec.openX, rec.openY, lastFreeBelow(end));
          if (runLen + 2 == pos) rec.edgeCells = 1;
          if (gapJoin) {
            SetCell(rec.gapX, rec.gapY, gapCell);
            rec.hasGap = 1;
            carriedLen = 0;
          }
          rec.blockedEnds = 1;
        } else {                                                                    // 3c
          rec.length = uint8_t(runLen);
          rec.blockedEnds = 2;
        }
      } else {
        if (!blockedStart) {                                                        // 4b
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
        } else {                                                                    // 4c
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

    if (candidates) lastFree = base + Highest(candidates);                          // 5
    base += lineLen;
  }

  table.count = int16_t(count);
  if (&table != &gDiscard) gCpu.longestUnbroken[side] = uint8_t(longest);
}
