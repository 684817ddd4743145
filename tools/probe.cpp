// gomoku20-probe: reads a board from standard input, runs the computer's turn on it as the
// game does, and prints the decision as one line of JSON. See docs/probe.md.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/board_text.h"
#include "cpu/choice.h"
#include "cpu/runs.h"

namespace {

struct Input {
  Board board{};
  Cell lastX{10, 10};
};

[[noreturn]] void Fail(size_t line, size_t column, const std::string& what) {
  std::fprintf(stderr, "gomoku20-probe: line %zu, column %zu: %s\n", line, column, what.c_str());
  std::exit(2);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Reads a number 1..20 at `at` in `line`; moves `at` past it.
int ReadCoordinate(const std::string& line, size_t lineNo, size_t& at) {
  const size_t begin = at;
  int value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - begin < 3)
    value = value * 10 + (line[at++] - '0');
  if (at == begin) Fail(lineNo, begin + 1, "expected a number 1..20");
  if (value < 1 || value > kBoardSize || (at < line.size() && line[at] >= '0' && line[at] <= '9'))
    Fail(lineNo, begin + 1, "number out of range 1..20");
  return value;
}

Input Parse(const std::string& text) {
  Input in;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t k = 1; k <= size_t(kBoardSize); ++k) {
    if (k > lines.size())
      Fail(k, 1, "missing board line (the board has 20 lines, the input ends after " +
                     std::to_string(lines.size()) + ")");
    const std::string& line = lines[k - 1];
    for (size_t i = 0; i < line.size() && i < size_t(kBoardSize); ++i) {
      const int value = CellValueOf(line[i]);
      if (value < 0)
        Fail(k, i + 1, std::string("unexpected character '") + line[i] + "' (use '.', 'X' or 'O')");
      in.board.at(int(i + 1), int(k)) = uint8_t(value);
    }
    if (line.size() < size_t(kBoardSize))
      Fail(k, line.size() + 1, "line ends after " + std::to_string(line.size()) +
                                   " characters, a board line has 20");
    if (line.size() > size_t(kBoardSize)) Fail(k, kBoardSize + 1, "more than 20 characters");
  }
  size_t next = kBoardSize;  // index of the line after the board
  if (next < lines.size() && !lines[next].empty()) {
    const std::string& line = lines[next];
    const size_t lineNo = next + 1;
    if (line.compare(0, 5, "last ") != 0) Fail(lineNo, 1, "expected 'last C R' or the end of input");
    size_t at = 5;
    const int c = ReadCoordinate(line, lineNo, at);
    if (at >= line.size() || line[at] != ' ') Fail(lineNo, at + 1, "expected a space and the row");
    ++at;
    const int r = ReadCoordinate(line, lineNo, at);
    if (at != line.size()) Fail(lineNo, at + 1, "unexpected text after 'last C R'");
    in.lastX = {uint8_t(c), uint8_t(r)};
    ++next;
  }
  for (; next < lines.size(); ++next)
    if (!lines[next].empty()) Fail(next + 1, 1, "unexpected text after the board");
  return in;
}

void PutRecord(std::string& out, const RunRecord& r) {
  out += "{\"length\":" + std::to_string(r.length);
  out += ",\"blockedEnds\":" + std::to_string(r.blockedEnds);
  out += ",\"openX\":" + std::to_string(r.openX);
  out += ",\"openY\":" + std::to_string(r.openY);
  out += ",\"afterX\":" + std::to_string(r.afterX);
  out += ",\"afterY\":" + std::to_string(r.afterY);
  out += ",\"gapX\":" + std::to_string(r.gapX);
  out += ",\"gapY\":" + std::to_string(r.gapY);
  out += ",\"hasGap\":" + std::to_string(r.hasGap);
  out += ",\"edgeCells\":" + std::to_string(r.edgeCells) + "}";
}

void PutTable(std::string& out, const RunTable& t) {
  out += '[';
  for (int i = 1; i <= t.count; ++i) {
    if (i > 1) out += ',';
    PutRecord(out, t.records[i]);
  }
  out += ']';
}

void PutCell(std::string& out, Cell c) {
  out += '[' + std::to_string(c.column) + ',' + std::to_string(c.row) + ']';
}

// The step-2 tables are copied before the computer's side is scanned again.
RunTable gPlayerTable, gCpuTable;

}  // namespace

int main() {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  Input in = Parse(text);

  ResetCpuState();
  const TurnChoice choice = ChooseComputerMove(in.board, in.lastX);
  gPlayerTable = gCpu.tables[1];
  gCpuTable = gCpu.tables[2];
  const TurnResult result = FinishComputerTurn(in.board, choice);

  std::string out = "{\"tables\":{\"1\":";
  PutTable(out, gPlayerTable);
  out += ",\"2\":";
  PutTable(out, gCpuTable);
  out += "},\"playerBest\":";
  PutRecord(out, choice.playerBest);
  out += ",\"cpuBest\":";
  PutRecord(out, choice.cpuBest);
  out += ",\"playerFork\":";
  PutCell(out, choice.playerFork);
  out += ",\"cpuFork\":";
  PutCell(out, choice.cpuFork);
  out += ",\"target\":";
  PutCell(out, choice.target);
  out += ",\"playerWins\":";
  out += result.playerWins ? "true" : "false";
  out += ",\"cpuWins\":";
  out += result.cpuWins ? "true" : "false";
  out += "}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
