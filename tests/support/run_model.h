// SPDX-License-Identifier: MIT
// The run table defined run by run, as a yardstick for the scanner in cpu/runs.cpp. The
// scanner walks the board once, cell by cell, with its state in a handful of variables;
// this definition builds its own lines from the board's diagonals, rows and columns, finds
// each run as a window of own cells bounded by non-own cells or the line's ends, and writes
// a record from what lies around the run. Nothing here is taken from the scanner, so a wrong
// rule in either does not agree with itself. Header-only: the fuzz target includes it too.
#pragma once

#include <algorithm>
#include <vector>

#include "cpu/board.h"
#include "cpu/runs.h"

namespace run_model {

// The lines in scan order, each as its cells in walking order. Down-right diagonals are
// the cells of equal column - row, taken from -18 (the line through (1, 19)) to 19 (the
// corner (20, 1)), each walked downwards; (1, 20) is on none. Down-left diagonals are the
// cells of equal column + row from 3 (through (2, 1)) to 40 (the corner (20, 20)), walked
// downwards; (1, 1) is on none. Then the rows, then the columns.
inline std::vector<std::vector<Cell>> Lines() {
  std::vector<std::vector<Cell>> lines;
  auto cell = [](int c, int r) { return Cell{uint8_t(c), uint8_t(r)}; };
  for (int d = -18; d <= 19; ++d) {
    std::vector<Cell> line;
    for (int r = 1; r <= kBoardSize; ++r)
      if (r + d >= 1 && r + d <= kBoardSize) line.push_back(cell(r + d, r));
    lines.push_back(line);
  }
  for (int s = 3; s <= 2 * kBoardSize; ++s) {
    std::vector<Cell> line;
    for (int r = 1; r <= kBoardSize; ++r)
      if (s - r >= 1 && s - r <= kBoardSize) line.push_back(cell(s - r, r));
    lines.push_back(line);
  }
  for (int r = 1; r <= kBoardSize; ++r) {
    std::vector<Cell> line;
    for (int c = 1; c <= kBoardSize; ++c) line.push_back(cell(c, r));
    lines.push_back(line);
  }
  for (int c = 1; c <= kBoardSize; ++c) {
    std::vector<Cell> line;
    for (int r = 1; r <= kBoardSize; ++r) line.push_back(cell(c, r));
    lines.push_back(line);
  }
  return lines;
}

// One run: positions first..last (1-based) on its line.
struct Run {
  int first, last;
};

// What follows a run on its line: the line's end (the run holds the last cell), the other
// side's mark, or a free cell.
enum class Close { kLineEnd, kOther, kFree };

inline SideScan Scan(const Board& board, Side side) {
  const uint8_t own = OwnCell(side), other = OtherCell(side);
  SideScan out{};
  int count = 0;
  int longest = 0;
  // The open cell a close takes is the latest free cell scanned before it whose predecessor
  // on its line is not an own mark; `earlier` is the latest one on the lines before.
  Cell earlier{0, 0};

  for (const std::vector<Cell>& line : Lines()) {
    const int n = int(line.size());
    auto value = [&](int p) { return board.at(line[p - 1].column, line[p - 1].row); };
    auto isCandidate = [&](int p) { return value(p) == kEmpty && (p == 1 || value(p - 1) != own); };
    auto lastFreeBefore = [&](int p) {
      for (int q = p - 1; q >= 1; --q)
        if (isCandidate(q)) return line[q - 1];
      return earlier;
    };

    // Every window of own cells with no own cell just outside it.
    std::vector<Run> runs;
    for (int a = 1; a <= n; ++a)
      for (int b = a; b <= n && value(b) == own; ++b)
        if ((a == 1 || value(a - 1) != own) && (b == n || value(b + 1) != own))
          runs.push_back({a, b});

    // A line keeps a blocked start from the run that set it (one starting on the line's
    // first cell or after the other side's mark) until a joined run closes on a free cell.
    bool blocked = false;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const Run run = runs[k];
      const int length = run.last - run.first + 1;
      longest = std::max(longest, length);
      if (run.first == 1 || value(run.first - 1) == other) blocked = true;
      // A run one free cell after the previous run continues its record.
      auto joinsPrevious = [&](std::size_t j) {
        return j > 0 && runs[j - 1].last + 2 == runs[j].first && value(runs[j].first - 1) == kEmpty;
      };
      const bool joined = joinsPrevious(k);
      if (!joined) out.table.records[++count] = RunRecord{};
      RunRecord& rec = out.table.records[count];
      // A joined run adds the length of the run before it, unless that one was joined too.
      const bool carries = joined && !joinsPrevious(k - 1);
      const int total = length + (carries ? runs[k - 1].last - runs[k - 1].first + 1 : 0);
      const Close close = run.last == n                  ? Close::kLineEnd
                          : value(run.last + 1) == other ? Close::kOther
                                                         : Close::kFree;
      const int closeAt = close == Close::kLineEnd ? run.last : run.last + 1;
      const Cell gap = joined ? line[run.first - 2] : Cell{0, 0};
      auto writeGap = [&] {
        if (joined) rec.hasGap = 1, rec.gapX = gap.column, rec.gapY = gap.row;
      };
      auto writeOpen = [&](Cell c) { rec.openX = c.column, rec.openY = c.row; };

      if (close == Close::kLineEnd) {
        // The line's end: the length of this run alone.
        rec.length = uint8_t(length);
        rec.blockedEnds = blocked ? 2 : 1;
        if (!blocked) writeOpen(lastFreeBefore(closeAt));
        writeGap();
      } else if (close == Close::kOther) {
        rec.length = uint8_t(total);
        if (blocked) {
          rec.blockedEnds = 2;
        } else {
          rec.blockedEnds = 1;
          writeOpen(lastFreeBefore(closeAt));
          if (total + 2 == closeAt) rec.edgeCells = 1;
          writeGap();
        }
      } else {
        const Cell after = line[closeAt - 1];
        rec.length = uint8_t(total);
        if (blocked) {
          rec.blockedEnds = 1;
          writeOpen(after);
          writeGap();
          if (joined) blocked = false;
        } else {
          rec.blockedEnds = 0;
          writeOpen(lastFreeBefore(closeAt));
          rec.afterX = after.column, rec.afterY = after.row;
          const bool before = total + 2 == closeAt, atEnd = closeAt == n;
          if (before || atEnd) rec.edgeCells = uint8_t((before ? 1 : 0) + (atEnd ? 2 : 0));
          writeGap();
        }
      }
    }
    earlier = lastFreeBefore(n + 1);
  }
  out.table.count = int16_t(count);
  out.longestUnbroken = uint8_t(longest);
  return out;
}

}  // namespace run_model
