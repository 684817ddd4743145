// SPDX-License-Identifier: MIT
#include "platform/keys.h"

namespace {

KeyBytes Bytes(uint8_t b) {
  return {KeyAction::kBytes, {b, 0}, 1};
}
// The leading 0 is part of the stream, so count is 2 and both bytes must reach the game together.
KeyBytes Extended(uint8_t scan) {
  return {KeyAction::kBytes, {0, scan}, 2};
}

// PC scan codes of the letter keys by position, A..Z.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Scan codes of the cursor block: plain, with Ctrl.
struct CursorKey {
  NamedKey key;
  NamedKey keypad;  // the same key on the keypad with Num Lock off
  uint8_t plain;
  uint8_t ctrl;
};
constexpr CursorKey kCursorKeys[] = {
    {NamedKey::kHome, NamedKey::kKeypad7, 71, 119},
    {NamedKey::kUp, NamedKey::kKeypad8, 72, 141},
    {NamedKey::kPageUp, NamedKey::kKeypad9, 73, 132},
    {NamedKey::kLeft, NamedKey::kKeypad4, 75, 115},
    {NamedKey::kRight, NamedKey::kKeypad6, 77, 116},
    {NamedKey::kEnd, NamedKey::kKeypad1, 79, 117},
    {NamedKey::kDown, NamedKey::kKeypad2, 80, 145},
    {NamedKey::kPageDown, NamedKey::kKeypad3, 81, 118},
    {NamedKey::kInsert, NamedKey::kKeypad0, 82, 146},
    {NamedKey::kDelete, NamedKey::kKeypadPeriod, 83, 147},
};

}  // namespace

KeyBytes TranslateKey(const KeyPress& k) {
  const NamedKey key = k.named;
  const bool alt = k.leftAlt;

  if (key == NamedKey::kF11) return {KeyAction::kToggleFullscreen, {0, 0}, 0};
  // Enter is settled before the Ctrl+Alt test below, so AltGr+Enter still toggles the window where
  // AltGr arrives as Ctrl with left Alt.
  if (key == NamedKey::kEnter || key == NamedKey::kKeypadEnter) {
    if (k.leftAlt || k.rightAlt) return {KeyAction::kToggleFullscreen, {0, 0}, 0};
    return Bytes(k.ctrl ? 10 : 13);
  }
  // AltGr (reported as Ctrl+Alt on some systems) types characters.
  if (k.ctrl && alt) return {};

  if (key >= NamedKey::kF1 && key <= NamedKey::kF10) {
    // Relies on kF1 to kF10 being consecutive in NamedKey. Alt outranks Ctrl and Ctrl outranks
    // Shift: Shift+F3 has n = 2 and gives 0, 86.
    const int n = static_cast<int>(key) - static_cast<int>(NamedKey::kF1);
    return Extended(static_cast<uint8_t>((alt ? 104 : k.ctrl ? 94 : k.shift ? 84 : 59) + n));
  }
  if (key == NamedKey::kF12) return Extended(alt ? 140 : k.ctrl ? 138 : k.shift ? 136 : 134);

  if (key != NamedKey::kNone) {
    for (const CursorKey& c : kCursorKeys) {
      // With Num Lock on, a keypad digit matches no row and falls through to the tests below;
      // kKeypad5 has no row in either state.
      if (key == c.key || (key == c.keypad && !k.numLock)) {
        // Shift and Alt are not looked at here, so Alt+Left gives the plain code 75.
        return Extended(k.ctrl ? c.ctrl : c.plain);
      }
    }
  }

  switch (key) {
    case NamedKey::kEscape:
      return Bytes(27);
    case NamedKey::kBackspace:
      return Bytes(k.ctrl ? 127 : 8);
    case NamedKey::kTab:
      return k.shift ? Extended(15) : Bytes(9);
    default:
      break;
  }

  if (alt) {
    switch (k.place) {
      case KeyPlace::kLetter:
        // The range check guards the table against a bad index from a backend. Index 16, the Q
        // position, gives 0, 16.
        if (k.placeIndex >= 0 && k.placeIndex < 26) return Extended(kLetterScan[k.placeIndex]);
        return {};
      case KeyPlace::kDigit:
        if (k.placeIndex >= 0 && k.placeIndex < 10) {
          // Index 0 is the 1 key and gives 120; index 9 is the 0 key and gives 129, just below the
          // codes for minus and equals.
          return Extended(static_cast<uint8_t>(120 + k.placeIndex));
        }
        return {};
      case KeyPlace::kMinus:
        return Extended(130);
      case KeyPlace::kEquals:
        return Extended(131);
      case KeyPlace::kOther:
        return {};
    }
    return {};
  }
  if (k.ctrl) {
    const char32_t c = k.character;
    // Ctrl+C gives 'c' - 'a' + 1 = 3. An uppercase character would match nothing, so backends must
    // pass it in lowercase.
    if (c >= U'a' && c <= U'z') return Bytes(static_cast<uint8_t>(c - U'a' + 1));
    if (c == U'[') return Bytes(27);
    if (c == U'\\') return Bytes(28);
    if (c == U']') return Bytes(29);
  }
  return {};
}
