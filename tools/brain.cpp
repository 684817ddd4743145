// pbrain-gomoku20: the game's computer opponent as an engine for gomoku tournament managers,
// speaking their text protocol on standard input and output. See docs/brain.md.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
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

Brain gBrain;

void Answer(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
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
    const std::string part = Trim(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                                 : comma - start));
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
  for (auto it = gBrain.stones.rbegin(); it != gBrain.stones.rend(); ++it)
    if (it->value == kCellX) return it->cell;
  return {10, 10};
}

// The computer's turn, as the game plays it; the answer is the cell of its O.
void Move() {
  const TurnResult result = PlayComputerTurn(gBrain.board, LatestOpponentStone());
  const Cell target = result.choice.target;
  if (target.none()) {
    Answer("ERROR the board is full");
    return;
  }
  gBrain.stones.push_back({target, kCellO});
  Answer(CellText(target));
}

void ClearBoard() {
  gBrain.board = Board{};
  gBrain.stones.clear();
}

bool NeedStart() {
  if (gBrain.started) return true;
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
  while (std::getline(std::cin, raw)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    const std::string word = Upper(line);
    if (word == "DONE") {
      if (!NeedStart()) return true;
      if (!error.empty()) {
        Answer("ERROR " + error);
        return true;
      }
      gBrain.board = board;
      gBrain.stones = stones;
      Move();
      return true;
    }
    if (word == "END") return false;
    ++lineNo;
    if (!error.empty()) continue;
    std::vector<int> n;
    if (!ParseNumbers(line, n) || n.size() != 3) {
      error = "BOARD line " + std::to_string(lineNo) + ": expected x,y,field";
    } else if (n[0] >= kBoardSize || n[1] >= kBoardSize) {
      error = "BOARD line " + std::to_string(lineNo) + ": cell " + std::to_string(n[0]) + "," +
              std::to_string(n[1]) + " is off the board";
    } else if (n[2] < 1 || n[2] > 3) {
      error = "BOARD line " + std::to_string(lineNo) + ": field must be 1, 2 or 3";
    } else if (n[2] != 3) {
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

// One command line; false when the brain is to stop.
bool Command(const std::string& raw) {
  const std::string line = Trim(raw);
  if (line.empty()) return true;
  const size_t space = line.find_first_of(" \t");
  const std::string word = Upper(line.substr(0, space));
  const std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));

  if (word == "END") return false;
  if (word == "INFO") return true;
  if (word == "ABOUT") {
    Answer("name=\"pbrain-gomoku20\", version=\"" GOMOKU20_VERSION
           "\", author=\"the gomoku20 team\", country=\"SK\"");
    return true;
  }
  if (word == "START") {
    std::vector<int> n;
    if (!ParseNumbers(args, n) || n.size() != 1) {
      Answer("ERROR START needs the board size");
    } else if (n[0] != kBoardSize) {
      Answer("ERROR unsupported size " + std::to_string(n[0]) + ", only 20 is supported");
    } else {
      gBrain.started = true;
      ClearBoard();
      Answer("OK");
    }
    return true;
  }
  if (word == "BOARD") return ReadBoardBlock();
  if (word == "RESTART") {
    if (NeedStart()) {
      ClearBoard();
      Answer("OK");
    }
    return true;
  }
  if (word == "BEGIN") {
    if (NeedStart()) Move();
    return true;
  }
  if (word == "TURN" || word == "TAKEBACK") {
    if (!NeedStart()) return true;
    Cell c{};
    std::string error;
    if (!ParseCell(args, c, error)) {
      Answer("ERROR " + word + " " + error);
      return true;
    }
    uint8_t& cell = gBrain.board.at(c.column, c.row);
    if (word == "TURN") {
      if (cell != kEmpty) {
        Answer("ERROR cell " + CellText(c) + " is occupied");
        return true;
      }
      cell = kCellX;
      gBrain.stones.push_back({c, kCellX});
      Move();
    } else {
      if (cell == kEmpty) {
        Answer("ERROR cell " + CellText(c) + " is empty");
        return true;
      }
      cell = kEmpty;
      auto& s = gBrain.stones;
      auto it = std::find_if(s.rbegin(), s.rend(), [&](const Stone& st) { return st.cell == c; });
      if (it != s.rend()) s.erase(std::next(it).base());
      Answer("OK");
    }
    return true;
  }
  Answer("UNKNOWN command " + word);
  return true;
}

}  // namespace

int main() {
  ResetCpuState();
  std::string line;
  while (std::getline(std::cin, line))
    if (!Command(line)) return 0;
  return 0;
}
