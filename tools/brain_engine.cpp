// SPDX-License-Identifier: MIT
#include "tools/brain_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cpu/board.h"
#include "cpu/choice.h"
#include "cpu/runs.h"

#ifndef GOMOKU20_VERSION
#define GOMOKU20_VERSION "0"
#endif

namespace {

struct Stone {
  Cell cell;
  uint8_t value;
};

// The brain's whole state. The board holds O for the brain's own stones and X for the
// opponent's; `stones` keeps the order in which they came, for the opponent's latest stone.
struct Brain {
  bool started = false;
  Board board{};
  std::vector<Stone> stones;
};

// The brain with its streams: the manager's lines come from `in`, each answer goes to `answer`.
struct Engine {
  Brain brain;
  std::FILE* in;
  const std::function<void(const std::string&)>& answer;
};

Engine* gEngine = nullptr;

void Answer(const std::string& line) {
  gEngine->answer(line);
}

// Lines longer than this are refused; only this much of one is ever kept.
constexpr size_t kMaxLine = size_t(1) << 20;

enum class LineRead { kLine, kTooLong, kEnd };

// One line of input without its line end (LF or CR LF). A line over kMaxLine bytes is read to
// its end but not kept.
LineRead ReadLine(std::string& line) {
  line.clear();
  std::FILE* in = gEngine->in;
  int ch = std::getc(in);
  if (ch == EOF) return LineRead::kEnd;
  bool tooLong = false;
  for (; ch != EOF && ch != '\n'; ch = std::getc(in)) {
    if (line.size() < kMaxLine)
      line += char(ch);
    else
      tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (tooLong) {
    line.clear();
    return LineRead::kTooLong;
  }
  return LineRead::kLine;
}

std::string TooLongText() {
  return "line longer than " + std::to_string(kMaxLine) + " bytes";
}

// The first control byte of a line (tabs aside), named with its column; empty when none.
std::string BadByte(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(line[i]);
    if ((ch < 0x20 && ch != '\t') || ch == 0x7f) {
      char text[64];
      std::snprintf(text, sizeof text, "unexpected byte 0x%02x at column %zu", unsigned(ch), i + 1);
      return text;
    }
  }
  return "";
}

// `text` made safe to send back: at most kQuoteMax bytes of it, everything outside printable
// ASCII (and the backslash) written as \xNN, "..." when it was cut.
constexpr size_t kQuoteMax = 60;

std::string Quote(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && i < kQuoteMax; ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
      out += char(ch);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(ch));
      out += hex;
    }
  }
  if (text.size() > kQuoteMax) out += "...";
  return out;
}

std::string Upper(std::string s) {
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Splits "a,b[,c...]" into trimmed non-negative integers; false when any part is not one.
bool ParseNumbers(const std::string& text, std::vector<int>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    const std::string part =
        Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (part.empty() || part.size() > 4) return false;
    int value = 0;
    for (char ch : part) {
      if (ch < '0' || ch > '9') return false;
      value = value * 10 + (ch - '0');
    }
    out.push_back(value);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// "x,y" (0-based) to a board cell; an error text when it is malformed or off the board.
bool ParseCell(const std::string& text, Cell& cell, std::string& error) {
  std::vector<int> n;
  if (!ParseNumbers(text, n) || n.size() != 2) {
    error = "expected x,y";
    return false;
  }
  if (n[0] >= kBoardSize || n[1] >= kBoardSize) {
    error = "cell " + std::to_string(n[0]) + "," + std::to_string(n[1]) + " is off the board";
    return false;
  }
  cell = {uint8_t(n[0] + 1), uint8_t(n[1] + 1)};
  return true;
}

std::string CellText(Cell c) {
  return std::to_string(c.column - 1) + "," + std::to_string(c.row - 1);
}

// The player's latest X: the opponent's most recent stone, (10, 10) when there is none.
Cell LatestOpponentStone() {
  const std::vector<Stone>& stones = gEngine->brain.stones;
  for (auto it = stones.rbegin(); it != stones.rend(); ++it)
    if (it->value == kCellX) return it->cell;
  return {10, 10};
}

// The computer's turn, as the game plays it; the answer is the cell of its O.
void Move() {
  const TurnResult result = PlayComputerTurn(gEngine->brain.board, LatestOpponentStone(), gCpu);
  const Cell target = result.choice.target;
  if (target.none()) {
    Answer("ERROR the board is full");
    return;
  }
  gEngine->brain.stones.push_back({target, kCellO});
  Answer(CellText(target));
}

void ClearBoard() {
  gEngine->brain.board = Board{};
  gEngine->brain.stones.clear();
}

bool NeedStart() {
  if (gEngine->brain.started) return true;
  Answer("ERROR no START yet");
  return false;
}

// The lines of a BOARD block, up to DONE. Answers once, at DONE; on any bad line the board
// stays as it was.
bool ReadBoardBlock() {
  Board board{};
  std::vector<Stone> stones;
  std::string error;
  int lineNo = 0;
  std::string raw;
  for (LineRead read; (read = ReadLine(raw)) != LineRead::kEnd;) {
    const std::string line = Trim(raw);
    if (read == LineRead::kLine && line.empty()) continue;
    const std::string word = read == LineRead::kLine ? Upper(line) : "";
    if (word == "DONE") {
      if (!NeedStart()) return true;
      if (!error.empty()) {
        Answer("ERROR " + error);
        return true;
      }
      gEngine->brain.board = board;
      gEngine->brain.stones = stones;
      Move();
      return true;
    }
    if (word == "END") return false;
    ++lineNo;
    if (!error.empty()) continue;
    const std::string badByte = read == LineRead::kTooLong ? TooLongText() : BadByte(raw);
    std::vector<int> n;
    if (!badByte.empty()) {
      error = "BOARD line " + std::to_string(lineNo) + ": " + badByte;
    } else if (!ParseNumbers(line, n) || n.size() != 3) {
      error = "BOARD line " + std::to_string(lineNo) + ": expected x,y,field";
    } else if (n[0] >= kBoardSize || n[1] >= kBoardSize) {
      error = "BOARD line " + std::to_string(lineNo) + ": cell " + std::to_string(n[0]) + "," +
              std::to_string(n[1]) + " is off the board";
    } else if (n[2] < 1 || n[2] > 3) {
      error = "BOARD line " + std::to_string(lineNo) + ": field must be 1, 2 or 3";
    } else if (n[2] == 3) {
      // A stone of a winning line, sent only in a continuous game, which this brain does not
      // play: refused rather than taken for an empty cell the brain might play onto.
      error =
          "BOARD line " + std::to_string(lineNo) + ": field 3 (continuous game) is not supported";
    } else {
      const Cell c{uint8_t(n[0] + 1), uint8_t(n[1] + 1)};
      if (board.at(c.column, c.row) != kEmpty) {
        error = "BOARD line " + std::to_string(lineNo) + ": cell " + CellText(c) + " is occupied";
      } else {
        const uint8_t value = n[2] == 1 ? kCellO : kCellX;
        board.at(c.column, c.row) = value;
        stones.push_back({c, value});
      }
    }
  }
  return false;  // end of input inside the block
}

// ---- The commands ------------------------------------------------------------------------
// Each takes the command's arguments (trimmed) and answers; false when the brain is to stop.

bool End(const std::string&) {
  return false;
}

bool Info(const std::string&) {
  return true;  // the manager's settings: nothing here depends on them
}

bool About(const std::string&) {
  Answer("name=\"pbrain-gomoku20\", version=\"" GOMOKU20_VERSION
         "\", author=\"the gomoku20 team\", country=\"SK\"");
  return true;
}

bool Start(const std::string& args) {
  // The size as the manager sent it, so that a size of any length is named in the answer.
  const bool digits = !args.empty() && args.find_first_not_of("0123456789") == std::string::npos;
  const size_t significant = std::min(args.find_first_not_of('0'), args.size() - 1);
  if (args.empty()) {
    Answer("ERROR START needs the board size");
  } else if (!digits) {
    Answer("ERROR START takes the board size as one number, not " + Quote(args));
  } else if (args.substr(significant) != std::to_string(kBoardSize)) {
    Answer("ERROR unsupported size " + Quote(args.substr(significant)) + ", only 20 is supported");
  } else {
    gEngine->brain.started = true;
    ClearBoard();
    Answer("OK");
  }
  return true;
}

bool BoardCommand(const std::string&) {
  return ReadBoardBlock();
}

bool Restart(const std::string&) {
  ClearBoard();
  Answer("OK");
  return true;
}

bool Begin(const std::string&) {
  Move();
  return true;
}

// The board cell that TURN or TAKEBACK names; none, with the error answered, when the argument
// is not a cell of the board.
uint8_t* NamedCell(const char* command, const std::string& args, Cell& c) {
  std::string error;
  if (!ParseCell(args, c, error)) {
    Answer(std::string("ERROR ") + command + " " + error);
    return nullptr;
  }
  return &gEngine->brain.board.at(c.column, c.row);
}

bool Turn(const std::string& args) {
  Cell c{};
  uint8_t* const named = NamedCell("TURN", args, c);
  if (named == nullptr) return true;
  uint8_t& cell = *named;
  if (cell != kEmpty) {
    Answer("ERROR cell " + CellText(c) + " is occupied");
    return true;
  }
  cell = kCellX;
  gEngine->brain.stones.push_back({c, kCellX});
  Move();
  return true;
}

bool Takeback(const std::string& args) {
  Cell c{};
  uint8_t* const named = NamedCell("TAKEBACK", args, c);
  if (named == nullptr) return true;
  uint8_t& cell = *named;
  if (cell == kEmpty) {
    Answer("ERROR cell " + CellText(c) + " is empty");
    return true;
  }
  cell = kEmpty;
  std::vector<Stone>& s = gEngine->brain.stones;
  auto it = std::find_if(s.rbegin(), s.rend(), [&](const Stone& st) { return st.cell == c; });
  if (it != s.rend()) s.erase(std::next(it).base());
  Answer("OK");
  return true;
}

bool RectStart(const std::string&) {
  Answer("ERROR rectangular boards are not supported, only START 20");
  return true;
}

struct CommandEntry {
  std::string_view word;  // in capitals; the manager's word is matched in any case
  bool needsStart;        // refused with an error before START
  bool (*run)(const std::string& args);
};

// BOARD needs START too, but reads its whole block first and says so at DONE.
constexpr CommandEntry kCommands[] = {
    {"END", false, End},
    {"INFO", false, Info},
    {"ABOUT", false, About},
    {"START", false, Start},
    {"BOARD", false, BoardCommand},
    {"RESTART", true, Restart},
    {"BEGIN", true, Begin},
    {"TURN", true, Turn},
    {"TAKEBACK", true, Takeback},
    {"RECTSTART", false, RectStart},
};

// One command line; false when the brain is to stop.
bool Command(const std::string& raw) {
  const std::string line = Trim(raw);
  if (line.empty()) return true;
  if (const std::string badByte = BadByte(raw); !badByte.empty()) {
    Answer("ERROR " + badByte);
    return true;
  }
  const size_t space = line.find_first_of(" \t");
  const std::string word = Upper(line.substr(0, space));
  const std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));
  for (const CommandEntry& command : kCommands) {
    if (command.word != word) continue;
    if (command.needsStart && !NeedStart()) return true;
    return command.run(args);
  }
  Answer("UNKNOWN command " + Quote(word));
  return true;
}

}  // namespace

void RunBrain(std::FILE* in, const std::function<void(const std::string&)>& answer) {
  Engine engine{Brain{}, in, answer};
  gEngine = &engine;
  std::string line;
  for (LineRead read; (read = ReadLine(line)) != LineRead::kEnd;) {
    if (read == LineRead::kTooLong) {
      Answer("ERROR " + TooLongText());
    } else if (!Command(line)) {
      break;
    }
  }
  gEngine = nullptr;
}
