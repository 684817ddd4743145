// SPDX-License-Identifier: MIT
// The run scanner: one cell at a time through a line buffer, with the whole scan state in
// named variables and the same sequence of tests at every cell of a line from its first mark
// of the side to the cell after its last (the cells around them are only read for what they
// carry; one pass over the board finds where on each line those marks lie). The tests
// and the fuzz target hold it to a definition written run by run (tests/support/run_model.h).
#include "cpu/runs.h"

#include <algorithm>
#include <array>

CpuState gCpu;

void ResetCpuState() {
  gCpu = CpuState{};
}

namespace {

inline void SetCell(uint8_t& x, uint8_t& y, Cell c) {
  x = c.column;
  y = c.row;
}

// The lines through one cell of the board, and the cell's place (1-based) on each. A cell lies
// on four lines, or on three when its diagonal is too short to be scanned; a missing line is
// kScanLineCount, a place that no scan reads.
struct LinesThrough {
  uint8_t line[4];
  uint8_t place[4];
};

// Made when the program starts rather than stored in it (3.5 KB), walking kScanLines itself:
// kScanOffsets is made in another file, maybe later. Not constexpr on purpose: as a constant
// the table would be stored in the program.
std::array<LinesThrough, (kBoardSize + 1) * (kBoardSize + 1)> MakeLinesThrough() {
  std::array<LinesThrough, (kBoardSize + 1) * (kBoardSize + 1)> through{};
  std::array<int, (kBoardSize + 1) * (kBoardSize + 1)> found{};
  for (auto& t : through)
    for (uint8_t& l : t.line) l = uint8_t(kScanLineCount);
  for (int l = 0; l < kScanLineCount; ++l) {
    const ScanLine& line = kScanLines[l];
    int c = line.startColumn, r = line.startRow;
    for (int k = 1; k <= line.length; ++k) {
      const int o = c * (kBoardSize + 1) + r;  // the cell's offset, as kScanOffsets has it
      through[o].line[found[o]] = uint8_t(l);
      through[o].place[found[o]] = uint8_t(k);
      ++found[o];
      c += line.stepColumn;
      r += line.stepRow;
    }
  }
  return through;
}

// By the cell's byte offset in Board::cells, as kScanOffsets gives it.
const std::array<LinesThrough, (kBoardSize + 1) * (kBoardSize + 1)> kLinesThrough =
    MakeLinesThrough();

}  // namespace

void ScanRuns(const Board& board, Side side, CpuState& cpu) {
  SideScan& out = cpu.of(side);
  const uint8_t own = OwnCell(side), other = OtherCell(side);
  RunRecord* const records = out.table.records;

  int count = 0;
  int longest = 0;  // longest unbroken part of any run, for the win test
  // Carried from line to line within one scan.
  Cell lastFree{0, 0};
  Cell prevCell{0, 0};
  Cell gapCell{0, 0};

  // The board's cells as the bytes they are stored in, read at the offsets of the scan's cells.
  const uint8_t* const squares = reinterpret_cast<const uint8_t*>(board.cells);
  // Where the side's marks lie on each line: the places of the first and the last one, found
  // cell by cell over the board (one slot more for the lines a cell is not on). A line
  // without a mark has its first at kBoardSize + 1.
  uint8_t firstMark[kScanLineCount + 1];
  uint8_t lastMark[kScanLineCount + 1] = {};
  std::fill(std::begin(firstMark), std::end(firstMark), uint8_t(kBoardSize + 1));
  for (int column = 1; column <= kBoardSize; ++column) {
    for (int row = 1; row <= kBoardSize; ++row) {
      const int o = column * (kBoardSize + 1) + row;
      if (squares[o] != own) continue;
      const LinesThrough& t = kLinesThrough[o];
      for (int d = 0; d < 4; ++d) {
        firstMark[t.line[d]] = std::min(firstMark[t.line[d]], t.place[d]);
        lastMark[t.line[d]] = std::max(lastMark[t.line[d]], t.place[d]);
      }
    }
  }

  // The cells outside the run tests (before a line's first mark of the side, after the cell
  // that follows its last, and every cell of a line without one) open no run and close none.
  // Of them only the last free cell and the previous cell carry on, and both are read when
  // the next line with a mark comes: the free cell by walking back from its first mark to the
  // cells the run tests saw last, the previous cell as the one before the mark. The
  // look-back tests of the first mark read the two cells before it on its line from the
  // buffer. Lines without a mark make no record and are not walked at all.
  int lineStart = 0;  // where the line's cells begin in kScanCells
  int seen = 0;       // the cells before this one went through the run tests or this walk
  for (int n = 0; n < kScanLineCount; lineStart += kScanLines[n].length, ++n) {
    const int lineLen = kScanLines[n].length;
    if (firstMark[n] > lineLen) continue;
    int pos = firstMark[n];  // the first mark's place on the line
    const int first = lineStart + pos - 1;
    for (int k = first - 1; k >= seen; --k) {
      if (squares[kScanOffsets[k]] == kEmpty) {
        lastFree = kScanCells[k];
        break;
      }
    }
    if (first > 0) prevCell = kScanCells[first - 1];
    const int runsEnd = std::min(lastMark[n] + 1, lineLen);
    seen = lineStart + runsEnd;

    uint8_t buffer[kBoardSize + 1] = {};  // the line buffer, 1-based, cleared for each line
    const Cell* cell = kScanCells.data() + lineStart;
    const uint16_t* offset = kScanOffsets.data() + lineStart;
    for (int k = std::max(pos - 2, 1); k < pos; ++k) buffer[k] = squares[offset[k - 1]];
    cell += pos - 1;
    offset += pos - 1;

    int runLen = 0;
    int carriedLen = 0;
    bool blockedStart = false;
    bool gapJoin = false;
    // From the first mark to the cell after the last, every cell goes through the run tests.
    for (; pos <= runsEnd; ++pos, ++cell, ++offset) {
      const Cell c = *cell;
      const uint8_t v = squares[*offset];
      buffer[pos] = v;  // the look-back tests below read the line through the buffer
      RunRecord& rec = records[count];  // the latest record (records[0] before the first)

      if (v == own) {
        // A mark on the line's first cell or right after the other side's mark starts
        // blocked.
        if (pos == 1 || buffer[pos - 1] == other) blockedStart = true;
        // A mark one free cell after an own mark continues the latest record across the gap.
        if (pos >= 3 && buffer[pos - 2] == own && buffer[pos - 1] == kEmpty) {
          gapJoin = true;
          gapCell = prevCell;
        }
        // The first mark of a run that joins nothing starts a new record.
        if (runLen == 0 && !gapJoin) {
          ++count;
          records[count] = RunRecord{};
        }
        ++runLen;
        // The run reaches the line's end: close it here, without the carried length.
        if (pos == lineLen) {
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
        // The other side's mark closes the open run.
        if (runLen > 0) {
          if (runLen > longest) longest = runLen;
          if (gapJoin) runLen += carriedLen;
          if (!blockedStart) {  // a free start: one end blocked
            rec.length = uint8_t(runLen);
            SetCell(rec.openX, rec.openY, lastFree);
            if (runLen + 2 == pos) rec.edgeCells = 1;
            if (gapJoin) {
              SetCell(rec.gapX, rec.gapY, gapCell);
              rec.hasGap = 1;
              carriedLen = 0;
            }
            rec.blockedEnds = 1;
          } else {  // a blocked start: both ends blocked, nothing else written
            rec.length = uint8_t(runLen);
            rec.blockedEnds = 2;
          }
          gapJoin = false;
          runLen = 0;
        }
      } else if (v == kEmpty) {
        // A free cell closes the open run.
        if (runLen > 0) {
          if (runLen > longest) longest = runLen;
          if (gapJoin) runLen += carriedLen;
          if (!blockedStart) {  // a free start: both ends open, this cell is the after cell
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
          } else {  // a blocked start: this cell is the open end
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

      // A free cell outside any run is the candidate for the next run's open cell; the free
      // cell that closes a run is not.
      if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;
      // After the close on a free cell the next part starts from nothing.
      if (runLen > 0 && v == kEmpty) {
        runLen = 0;
        gapJoin = false;
      }
      prevCell = c;  // a join of the next cell bridges this one
    }
  }

  out.table.count = int16_t(count);
  out.longestUnbroken = uint8_t(longest);
}
