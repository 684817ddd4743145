// SPDX-License-Identifier: MIT
// gomoku20-probe: reads a board from standard input, runs the computer's turn on it as the
// game does, and prints the decision as one line of JSON. See docs/probe.md.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpu/board_text.h"
#include "cpu/choice.h"
#include "cpu/runs.h"
#include "tools/tool_output.h"

namespace {

constexpr const char* kHelp =
    "Usage: gomoku20-probe [--help | --version] < BOARD\n"
    "Reads a board of 20 lines of 20 characters ('.', 'X', 'O'), optionally followed by\n"
    "'last C R', from standard input, plays the computer's turn on it as the game does and\n"
    "prints every decision of that turn as one line of JSON. See docs/probe.md.\n";

struct Input {
  Board board{};
  Cell lastX{10, 10};
};

[[noreturn]] void Fail(size_t line, size_t column, const std::string& what) {
  std::fprintf(stderr, "gomoku20-probe: line %zu, column %zu: %s\n", line, column, what.c_str());
  std::exit(2);
}

// Standard input read in blocks, so that the whole input is never held at once: a board is
// parsed as its bytes arrive and the first error ends the run without reading further.
struct Reader {
  char buffer[1 << 16];
  size_t size = 0, at = 0;
  bool ended = false;

  // The next byte, or -1 at the end of the input.
  int Next() {
    if (at == size) {
      if (ended) return -1;
      size = std::fread(buffer, 1, sizeof buffer, stdin);
      at = 0;
      if (size == 0) {
        ended = true;
        if (std::ferror(stdin)) {
          std::fprintf(stderr, "gomoku20-probe: cannot read standard input: %s\n",
                       std::strerror(errno));
          std::exit(2);
        }
        return -1;
      }
    }
    return static_cast<unsigned char>(buffer[at++]);
  }

  // Like Next, but a CR right before a line feed or the end of the input is dropped.
  int NextInLine() {
    int ch = Next();
    if (ch != '\r') return ch;
    const int after = Next();
    if (after == '\n' || after == -1) return after;
    --at;  // the byte after a lone CR is still to be read; a block always holds it
    return '\r';
  }
};

Reader gReader;

bool Printable(int ch) {
  return ch >= 0x20 && ch < 0x7f;
}

std::string ByteText(int ch) {
  char text[32];
  std::snprintf(text, sizeof text, "unexpected byte 0x%02x", unsigned(ch));
  return text;
}

// The longest line after the board that is worth keeping: a valid `last` line is shorter, so
// any line this long has its error within the kept part.
constexpr size_t kTailLineMax = 32;

// One line after the board, at most kTailLineMax bytes of it kept; false at the end of input.
// A line of nothing but spaces and tabs, however long, comes back empty.
bool ReadTailLine(std::string& line) {
  line.clear();
  int ch = gReader.NextInLine();
  if (ch == -1) return false;
  bool blank = true;
  for (; ch != '\n' && ch != -1; ch = gReader.NextInLine()) {
    if (line.size() < kTailLineMax) line += char(ch);
    blank = blank && (ch == ' ' || ch == '\t');
  }
  if (blank) line.clear();
  return true;
}

// Fails at `column` with `what`, unless the line holds a non-printable byte before that
// column: that byte is then the first error and is named instead.
[[noreturn]] void FailInLine(const std::string& line, size_t lineNo, size_t column,
                             const std::string& what) {
  for (size_t i = 0; i < line.size() && i + 1 < column; ++i)
    if (!Printable(static_cast<unsigned char>(line[i])))
      Fail(lineNo, i + 1, ByteText(static_cast<unsigned char>(line[i])));
  if (column <= line.size() && !Printable(static_cast<unsigned char>(line[column - 1])))
    Fail(lineNo, column, ByteText(static_cast<unsigned char>(line[column - 1])));
  Fail(lineNo, column, what);
}

// Reads a number 1..20 at `at` in `line`; moves `at` past it.
int ReadCoordinate(const std::string& line, size_t lineNo, size_t& at) {
  const size_t begin = at;
  int value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - begin < 3)
    value = value * 10 + (line[at++] - '0');
  if (at == begin) FailInLine(line, lineNo, begin + 1, "expected a number 1..20");
  if (value < 1 || value > kBoardSize || (at < line.size() && line[at] >= '0' && line[at] <= '9'))
    FailInLine(line, lineNo, begin + 1, "number out of range 1..20");
  return value;
}

// The 20 board lines, read byte by byte.
void ReadBoard(Input& in) {
  for (size_t k = 1; k <= size_t(kBoardSize); ++k) {
    size_t length = 0;
    for (int ch = gReader.NextInLine();; ch = gReader.NextInLine()) {
      if (ch == -1 && length == 0)
        Fail(k, 1,
             "missing board line (the board has 20 lines, the input ends after " +
                 std::to_string(k - 1) + ")");
      if (ch == '\n' || ch == -1) break;
      if (length == size_t(kBoardSize)) Fail(k, kBoardSize + 1, "more than 20 characters");
      const int value = CellValueOf(char(ch));
      if (value < 0) {
        if (!Printable(ch)) Fail(k, length + 1, ByteText(ch));
        Fail(k, length + 1,
             std::string("unexpected character '") + char(ch) + "' (use '.', 'X' or 'O')");
      }
      ++length;
      in.board.at(int(length), int(k)) = uint8_t(value);
    }
    if (length < size_t(kBoardSize))
      Fail(k, length + 1,
           "line ends after " + std::to_string(length) + " characters, a board line has 20");
  }
}

Input Parse() {
  Input in;
  ReadBoard(in);
  std::string line;
  size_t lineNo = kBoardSize + 1;
  if (ReadTailLine(line) && !line.empty()) {
    if (line.compare(0, 5, "last ") != 0)
      FailInLine(line, lineNo, 1, "expected 'last C R' or the end of input");
    size_t at = 5;
    const int c = ReadCoordinate(line, lineNo, at);
    if (at >= line.size() || line[at] != ' ')
      FailInLine(line, lineNo, at + 1, "expected a space and the row");
    ++at;
    const int r = ReadCoordinate(line, lineNo, at);
    if (at != line.size()) FailInLine(line, lineNo, at + 1, "unexpected text after 'last C R'");
    in.lastX = {uint8_t(c), uint8_t(r)};
  }
  for (++lineNo; ReadTailLine(line); ++lineNo)
    if (!line.empty()) FailInLine(line, lineNo, 1, "unexpected text after the board");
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

}  // namespace

int main(int argc, char** argv) {
  ReportClosedPipes();
  if (const auto exitCode = AnswerHelpOrVersion(argc, argv, "gomoku20-probe", kHelp))
    return *exitCode;
  Input in = Parse();

  // The turn in its two halves, so that the tables are printed as the choice saw them,
  // before the computer's side is scanned again.
  ResetCpuState();
  const TurnChoice choice = ChooseComputerMove(in.board, in.lastX, gCpu);
  std::string out = "{\"tables\":{\"1\":";
  PutTable(out, gCpu.player.table);
  out += ",\"2\":";
  PutTable(out, gCpu.computer.table);
  const TurnResult result = FinishComputerTurn(in.board, choice, gCpu);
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
  WriteOut("gomoku20-probe", out);
  return 0;
}
