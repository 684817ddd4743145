// SPDX-License-Identifier: MIT
// What the backends make of the game's announcements, on plain values: the
// headless backend's event line and the window's title.
#pragma once

#include <string>

#include "platform/platform.h"

// One line of the headless events file, without its line feed:
//   board | move player|computer C R | win player|computer P C |
//   message "TEXT" KEYS | question "TEXT" KEYS | entry "TITLE" KEYS | answered
// A quote or backslash in a text is escaped with a backslash, a byte outside
// printable ASCII written as \xNN.
std::string EventLine(const GameEvent& event);

// The state of the game in a few words, kept up to date by the announcements:
// the last move of each side on this board (or the latest win), and what
// waits on the screen.
struct Narration {
  int playerColumn = 0, playerRow = 0;  // 0: no move yet on this board
  int computerColumn = 0, computerRow = 0;
  std::string won;      // "you won, 1:0" until the next move
  std::string waiting;  // the message, question or entry on the screen

  void Apply(const GameEvent& event);
  // "gomoku20 - you 10,10, computer 9,9", with " - " and what waits after it (plain ASCII:
  // a window manager in the C locale shows nothing else).
  std::string Title() const;
};
