// SPDX-License-Identifier: MIT
#include "platform/announce.h"

#include <cstdio>
#include <string_view>

namespace {

// Turns game events into text in two independent ways. EventLine formats a single event with no
// memory of earlier ones, while a Narration gathers events through Apply and Title renders what it
// holds at that moment. Apply depends on the order of events, since a move ends a shown win and an
// answer ends a wait.
std::string_view WhoName(Who who) {
  return who == Who::kPlayer ? "player" : "computer";
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xE1 would be negative and reach %02X as a number with
    // far more than two digits.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      // Room for the backslash, the x, two digits and the terminating zero: a line feed becomes
      // \x0A.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + '"';
}

// The text without the blanks that centre it in its box.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Cell(int column, int row) {
  return std::to_string(column) + "," + std::to_string(row);
}

}  // namespace

std::string EventLine(const GameEvent& e) {
  switch (e.kind) {
    case EventKind::kNewBoard:
      return "board";
    case EventKind::kMove:
      return "move " + std::string(WhoName(e.who)) + " " + std::to_string(e.column) + " " +
             std::to_string(e.row);
    case EventKind::kWin:
      return "win " + std::string(WhoName(e.who)) + " " + std::to_string(e.playerScore) + " " +
             std::to_string(e.computerScore);
    case EventKind::kMessage:
      return "message " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kQuestion:
      return "question " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kEntry:
      return "entry " + Quoted(e.text) + " " + std::string(e.keys);
    case EventKind::kAnswered:
      return "answered";
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "";
}

void Narration::Apply(const GameEvent& e) {
  switch (e.kind) {
    case EventKind::kNewBoard:
      // Column 0 stands for no move, so the columns of real moves have to start at 1. The win text
      // is left alone, so it stays in the title over a new board until the next move.
      playerColumn = playerRow = computerColumn = computerRow = 0;
      break;
    case EventKind::kMove:
      won.clear();
      if (e.who == Who::kPlayer) {
        playerColumn = e.column;
        playerRow = e.row;
      } else {
        computerColumn = e.column;
        computerRow = e.row;
      }
      break;
    case EventKind::kWin:
      won = std::string(e.who == Who::kPlayer ? "you won, " : "the computer won, ") +
            std::to_string(e.playerScore) + ":" + std::to_string(e.computerScore);
      break;
    case EventKind::kMessage:
    case EventKind::kQuestion:
      // The padding goes, so "  Nahodou si vyhral.  " appears as "Nahodou si vyhral." with the
      // keys in brackets after it.
      waiting = std::string(Trimmed(e.text)) + " (" + std::string(e.keys) + ")";
      break;
    case EventKind::kEntry:
      waiting = std::string(Trimmed(e.text)) + ": type, Enter";
      break;
    case EventKind::kAnswered:
      waiting.clear();
      break;
  }
}

std::string Narration::Title() const {
  std::string title = "gomoku20";
  std::string play = won;
  // A win takes the place of the moves. Without a move of the player this part stays empty, even
  // if the computer has moved.
  if (play.empty() && playerColumn != 0) {
    play = "you " + Cell(playerColumn, playerRow);
    if (computerColumn != 0) play += ", computer " + Cell(computerColumn, computerRow);
  }
  if (!play.empty()) title += " - " + play;
  // Added whatever the play part holds, so a win and an entry can show together: "gomoku20 - you
  // won, 3:1 - Tvoje Meno: type, Enter".
  if (!waiting.empty()) title += " - " + waiting;
  return title;
}
