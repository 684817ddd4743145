// SPDX-License-Identifier: MIT
#include "game/keyboard_move.h"

#include <cstdlib>

#include "game/board_screen.h"
#include "game/computer_turn.h"
#include "game/state.h"
#include "toolkit/dialogs.h"
#include "toolkit/primitives.h"

// Reads sign, base and digits from left to right and gives up at the first character that does not
// fit. For example, "$1F" gives 31, "-12" gives -12, and "7 " gives no number because of the
// trailing blank.
std::optional<long> ParseTypedNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Catches empty text as well as a lone sign or $, which would otherwise come out as 0.
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 1'000'000) value = 1'000'000;  // far above any coordinate; keeps the sum bounded
  }
  return negative ? -value : value;
}

// Loops until an entry passes every check. The maximum must stay below kEscCoordinate, or a typed
// number could be taken for Escape.
uint8_t ReadCoordinate(std::string_view prompt, uint8_t maximum) {
  for (;;) {
    const Text r = TextEntry(30, 300, 80, 60, kBlue, kYellow, kWhite, prompt, "0", 2);
    if (r.view() == kCancelText) return kEscCoordinate;
    const std::optional<long> number = ParseTypedNumber(r);
    if (!number) {
      ErrorBox("Toto nie je cislo");
      continue;
    }
    // The sign is dropped before the range checks, so -7 selects 7.
    const long n = std::labs(*number);
    if (n > maximum) {
      ErrorBox("Velke cislo");
      continue;
    }
    if (n == 0) {
      // There is no row or column 0: refuse it like any key the entry does not take.
      Beep(1000, 5);
      continue;
    }
    return static_cast<uint8_t>(n);
  }
}

// Coordinates are typed from 1, as Board::at takes them, while the current cell and DrawMark count
// from 0.
void KeyboardMove() {
  uint8_t x = 0, y = 0;
  for (;;) {
    x = ReadCoordinate("X", kBoardSize);
    if (x == kEscCoordinate) {
      // Only a request: MainLoopPass puts the quit question afterwards.
      gGame.quit = true;
      return;
    }
    y = ReadCoordinate("Y", kBoardSize);
    if (y == kEscCoordinate) {
      gGame.quit = true;
      return;
    }
    // A taken cell sends the player back to enter both coordinates again.
    if (gGame.board.at(x, y) == kEmpty) break;
    ErrorBox("Chybny tah");
  }
  gGame.currentColumn = static_cast<int16_t>(x - 1);
  gGame.currentRow = static_cast<int16_t>(y - 1);
  DrawMark(static_cast<uint8_t>(x - 1), static_cast<uint8_t>(y - 1), MarkKind::kX);
  ComputerTurn();
}
