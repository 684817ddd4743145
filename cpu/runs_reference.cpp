// The scanner as written, one cell at a time, every step in its order and every variable
// as named. The fast ScanRuns must give exactly the same tables; the tests and the fuzz
// target compare the two.
#include "cpu/runs.h"

namespace {

inline void SetCell(uint8_t& x, uint8_t& y, Cell c) {
  x = c.column;
  y = c.row;
}

}  // namespace

// Walks every line cell by cell. An own mark opens a record, extends the open run or joins the
// latest record across one free cell; the other side's mark, a free cell or the line's end closes
// the run and fills in its record. The numbered steps depend on their order, because later ones
// read state that earlier ones changed.
void ScanRunsStepByStep(const Board& board, uint8_t own, uint8_t other, RunTable& table,
                        uint8_t& longestUnbroken) {
  RunRecord* const records = table.records;

  int count = 0;
  int longest = 0;  // longest unbroken part of any run, for the win test
  // Carried from line to line within one scan.
  Cell lastFree{0, 0};
  Cell prevCell{0, 0};
  Cell gapCell{0, 0};

  // Not reset for each line: it stays in step with the loops only because kScanCells lists its
  // cells in the order of kScanLines.
  const Cell* cell = kScanCells.data();
  for (const ScanLine& line : kScanLines) {
    const int lineLen = line.length;
    int runLen = 0;
    int carriedLen = 0;
    bool blockedStart = false;
    bool gapJoin = false;
    uint8_t buffer[kBoardSize + 1] = {};  // the line buffer, 1-based, cleared for each line

    for (int pos = 1; pos <= lineLen; ++pos, ++cell) {
      const Cell c = *cell;
      const uint8_t v = board.cells[c.column][c.row];
      buffer[pos] = v;                                                          // 1
      // The closes write through this reference only while runLen > 0, which needs a record
      // already opened, so records[0] is never written.
      RunRecord& rec = records[count];  // the latest record (records[0] before the first)

      if (v == own) {
        if (pos == 1 || buffer[pos - 1] == other) blockedStart = true;                    // 2a
        if (pos >= 3 && buffer[pos - 2] == own && buffer[pos - 1] == kEmpty) {                      // 2b
          gapJoin = true;
          // prevCell still holds the cell at pos - 1 here, which is the free cell being bridged.
          gapCell = prevCell;
        }
        if (runLen == 0 && !gapJoin) {                                          // 2c
          ++count;
          // Slots keep the values of an earlier scan until they are reused, so the record is
          // zeroed before any close writes to it.
          records[count] = RunRecord{};
        }
        ++runLen;                                                               // 2d
        if (pos == lineLen) {                                                   // 2e
          // Looked up again because step 2c may have raised count after rec was bound.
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
          // Measured before the carried part is added, so a gap never counts as unbroken: XX.XXX
          // gives 3 here, while its joined length becomes 5.
          if (runLen > longest) longest = runLen;
          if (gapJoin) runLen += carriedLen;                                    // 3a
          if (!blockedStart) {                                                  // 3b
            rec.length = uint8_t(runLen);
            SetCell(rec.openX, rec.openY, lastFree);
            // An unjoined run starts at pos - runLen, so this holds when it starts on place 2.
            // Marks on 2 to 4 closed at 5 give 3 + 2 == 5.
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
            // Kept in case the next cell is an own mark: that mark joins this record, and its
            // close adds this length.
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
            // lastFree lies before the blocked end, so the closing cell itself is the open one.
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

      // Must come before step 6: runLen is still above 0 on a closing cell, which keeps that cell
      // out of lastFree. In .XX.X. the joined run therefore reports place 1 as its open cell, not
      // the bridged place 4.
      if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;                 // 5
      if (runLen > 0 && v == kEmpty) {                                          // 6
        runLen = 0;
        gapJoin = false;
      }
      prevCell = c;                                                             // 7
    }
  }

  table.count = int16_t(count);
  longestUnbroken = uint8_t(longest);
}
