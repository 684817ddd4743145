#include "cpu/runs.h"

CpuState gCpu;

void ResetCpuState() { gCpu = CpuState{}; }

namespace {

// Where the records go when the side selects no table.
RunTable gDiscard;

inline void SetCell(uint8_t& x, uint8_t& y, Cell c) {
  x = c.column;
  y = c.row;
}

}  // namespace

void ScanRuns(const Board& board, uint8_t own, uint8_t other, uint8_t side) {
  RunTable& table = (side == 1 || side == 2) ? gCpu.tables[side] : gDiscard;
  RunRecord* const records = table.records;

  int count = 0;
  int longest = 0;  // longest unbroken part of any run, for the win test
  // Carried from line to line within one scan.
  Cell lastFree{0, 0};
  Cell prevCell{0, 0};
  Cell gapCell{0, 0};

  const Cell* cell = kScanCells.data();
  for (const ScanLine& line : kScanLines) {
    const int lineLen = line.length;
    int runLen = 0;
    int carriedLen = 0;
    bool blockedStart = false;
    bool gapJoin = false;
    // The line buffer is only ever read one and two cells back; a fresh line reads as empty.
    uint8_t back1 = kEmpty, back2 = kEmpty;

    for (int pos = 1; pos <= lineLen; ++pos, ++cell) {
      const Cell c = *cell;
      const uint8_t v = board.cells[c.column][c.row];
      RunRecord& rec = records[count];  // the latest record (records[0] before the first)

      if (v == own) {
        if (pos == 1 || back1 == other) blockedStart = true;                    // 2a
        if (pos >= 3 && back2 == own && back1 == kEmpty) {                      // 2b
          gapJoin = true;
          gapCell = prevCell;
        }
        if (runLen == 0 && !gapJoin) {                                          // 2c
          ++count;
          records[count] = RunRecord{};
        }
        ++runLen;                                                               // 2d
        if (pos == lineLen) {                                                   // 2e
          RunRecord& r = records[count];
          if (runLen > longest) longest = runLen;
          r.length = uint8_t(runLen);
          if (blockedStart) {
            r.blockedEnds = 2;
          } else {
            SetCell(r.openX, r.openY, lastFree);
            r.blockedEnds = 1;
          }
          if (gapJoin) {
            r.hasGap = 1;
            SetCell(r.gapX, r.gapY, gapCell);
          }
        }
      } else if (v == other) {
        if (runLen > 0) {
          if (runLen > longest) longest = runLen;
          if (gapJoin) runLen += carriedLen;                                    // 3a
          if (!blockedStart) {                                                  // 3b
            rec.length = uint8_t(runLen);
            SetCell(rec.openX, rec.openY, lastFree);
            if (runLen + 2 == pos) rec.edgeCells = 1;
            if (gapJoin) {
              SetCell(rec.gapX, rec.gapY, gapCell);
              rec.hasGap = 1;
              carriedLen = 0;
            }
            rec.blockedEnds = 1;
          } else {                                                              // 3c
            rec.length = uint8_t(runLen);
            rec.blockedEnds = 2;
          }
          gapJoin = false;                                                      // 3d
          runLen = 0;
        }
      } else if (v == kEmpty) {
        if (runLen > 0) {
          if (runLen > longest) longest = runLen;
          if (gapJoin) runLen += carriedLen;                                    // 4a
          if (!blockedStart) {                                                  // 4b
            rec.blockedEnds = 0;
            rec.length = uint8_t(runLen);
            SetCell(rec.openX, rec.openY, lastFree);
            SetCell(rec.afterX, rec.afterY, c);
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
          } else {                                                              // 4c
            rec.blockedEnds = 1;
            rec.length = uint8_t(runLen);
            SetCell(rec.openX, rec.openY, c);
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

      if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;                 // 5
      if (runLen > 0 && v == kEmpty) {                                          // 6
        runLen = 0;
        gapJoin = false;
      }
      prevCell = c;                                                             // 7
      back2 = back1;
      back1 = v;
    }
  }

  table.count = int16_t(count);
  if (&table != &gDiscard) gCpu.longestUnbroken[side] = uint8_t(longest);
}
