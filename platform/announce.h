// SPDX-License-Identifier: MIT
// What the backends make of the game's announcements, on plain values: the
// headless backend's event line and the window's title.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

// One line of the headless events file, without its line feed:
//   board | move player|computer C R | win player|computer P C |
//   message "TEXT" KEYS | question "TEXT" KEYS | entry "TITLE" KEYS | answered |
//   panel "OPTIONS" KEYS | panel closed | colour O|X N
// A quote or backslash in a text is escaped with a backslash, a byte outside
// printable ASCII written as \xNN.
std::string EventLine(const GameEvent& event);

// A text of the game and its meaning in a few words ("KONIEC", "quit?").
struct ShortMeaning {
  std::string_view text;
  std::string_view meaning;
};

// The words a title is made of, in one language; English by default (plain ASCII: a window
// manager in the C locale shows nothing else).
struct TitleWords {
  std::string_view you = "you";
  std::string_view computer = "computer";
  std::string_view youWon = "you won";
  std::string_view computerWon = "the computer won";
  std::string_view yes = "yes";
  std::string_view no = "no";
  std::string_view closes = "Enter closes";  // how a message is answered
  std::string_view type = "type, Enter";     // how a text entry is answered
  // The options panel's keys, and the word before a stepped colour.
  std::string_view panelKeys =
      "h your name, c the computer's name, o colour of O, x colour of X, Enter OK";
  std::string_view colourOf = "colour of";
  // The texts of the game that a title explains; a text not in it is shown alone.
  std::span<const ShortMeaning> meanings;

  std::string_view MeaningOf(std::string_view text) const;
};

// The state of the game in a few words, kept up to date by the announcements:
// the last move of each side on this board (or the latest win), and what
// waits on the screen.
struct Narration {
  int playerColumn = 0, playerRow = 0;  // 0: no move yet on this board
  int computerColumn = 0, computerRow = 0;
  // The latest win until the next move: who, and the score.
  bool won = false;
  Who winner = Who::kPlayer;
  int playerScore = 0, computerScore = 0;
  // The message, question or entry on the screen (kAnswered: none), its text without the
  // blanks that centre it, and how it is answered.
  EventKind waiting = EventKind::kAnswered;
  std::string waitingText;
  std::string waitingKeys;
  // The options panel while it is open, and the colour stepped last in it ("O 12").
  bool panel = false;
  std::string panelText;
  std::string stepped;

  void Apply(const GameEvent& event);
  bool AtTheBoard() const { return waiting == EventKind::kAnswered; }
  // "gomoku20 - you 10,10, computer 9,9", with " - " and what waits after it, with its meaning
  // and its keys: "KONIEC - quit? a/Enter yes, n/Esc no".
  std::string Title(const TitleWords& words = {}) const;
};
