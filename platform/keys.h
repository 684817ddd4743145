// SPDX-License-Identifier: MIT
// Key presses as the console's byte stream: a printable character arrives as
// typed text, the other keys as one byte or as 0 and a PC scan code. The
// translation works on plain values, so that every backend that has keys
// (the SDL window, a browser page) feeds it from its own events.
#pragma once

#include <cstdint>

// Keys known by what they do rather than by the character they type.
enum class NamedKey : uint8_t {
  kNone,  // a character key (or one the game has no use for)
  kEnter,
  kKeypadEnter,
  kEscape,
  kBackspace,
  kTab,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete,
  // The keypad's digits and point: cursor keys while Num Lock is off.
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
};

// Where a key sits on the keyboard, for the keys an Alt combination names by
// position (the PC reports Alt+letter by scan code, whatever the layout).
enum class KeyPlace : uint8_t {
  kOther,
  kLetter,  // index 0..25: the keys that carry A..Z on a US keyboard
  kDigit,   // index 0..9: the top row's 1..9 and 0
  kMinus,
  kEquals,
};

struct KeyPress {
  NamedKey named = NamedKey::kNone;
  // What the layout puts on a character key, unshifted and lowercase ('a',
  // '['); 0 when unknown. Ctrl+letter is read from it.
  char32_t character = 0;
  KeyPlace place = KeyPlace::kOther;
  int placeIndex = 0;
  bool shift = false;
  bool ctrl = false;
  bool leftAlt = false;   // Alt proper; right Alt is taken as AltGr
  bool rightAlt = false;  // only Alt+Enter looks at it
  bool numLock = false;
};

enum class KeyAction {
  kNone,              // nothing from this key press (a modifier, or printable: it comes as text)
  kBytes,             // bytes[0..count) go to the game
  kToggleFullscreen,  // Alt+Enter and F11: the window's own keys
};

struct KeyBytes {
  KeyAction action = KeyAction::kNone;
  uint8_t bytes[2] = {0, 0};
  int count = 0;
};

// What a key press (or one of its repeats) gives. Plain printable keys give
// kNone: their character arrives as typed text. Right Alt never turns a letter
// into an Alt key, and Ctrl with left Alt (how some systems report AltGr)
// types characters too.
KeyBytes TranslateKey(const KeyPress& key);
