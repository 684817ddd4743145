// Key presses and typed text as the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/keymap.h"

namespace {

// Checks the two ways keyboard input becomes bytes for the game: TranslateKeyDown turns a key
// press into bytes, a fullscreen toggle or nothing, and Utf8ToCp437 turns typed text into code
// page 437. The two divide the keyboard between them: a press that expects kNone with no bytes,
// such as a plain letter, is left to arrive as text. The small helpers copy results into int
// vectors, so a table row can compare length and contents in one step. The last tests check the
// character mapping itself in both directions.
std::vector<int> Bytes(const KeyBytes& kb) {
  return {kb.bytes, kb.bytes + kb.count};
}

// One key press and its expected result. The key is what the layout yields and the scancode is the
// physical position; they differ only in rows that test which of the two decides. The bytes stay
// empty unless the action is kBytes.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  uint16_t mod;
  KeyAction action;
  std::vector<int> bytes;
};

// Extended keys give two bytes, a zero and then a code, so Up is {0, 72}. Ctrl+letter goes by the
// key: SDLK_z at the Y position gives 26. Alt+letter goes by the scancode: SDLK_a at the Q
// position gives 16, the same as Alt+Q.
TEST(TranslateKeyDown, GivesTheConsoleBytes) {
  constexpr auto kB = KeyAction::kBytes;
  constexpr auto kNone = KeyAction::kNone;
  constexpr auto kFull = KeyAction::kToggleFullscreen;
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, kB, {13}},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, kB, {13}},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, kB, {27}},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, kB, {8}},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, kB, {9}},
      {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, kB, {0, 15}},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, kB, {1}},
      {"Ctrl+Z, right Ctrl, Shift", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_LSHIFT, kB, {26}},
      {"Ctrl+letter follows the layout", SDLK_z, SDL_SCANCODE_Y, KMOD_LCTRL, kB, {26}},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, kB, {0, 72}},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, kB, {0, 80}},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, kB, {0, 75}},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, kB, {0, 77}},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, kB, {0, 71}},
      {"End", SDLK_END, SDL_SCANCODE_END, 0, kB, {0, 79}},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, kB, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, kB, {0, 81}},
      {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, kB, {0, 82}},
      {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, kB, {0, 83}},
      {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, kB, {0, 115}},
      {"keypad 7, Num Lock off", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, kB, {0, 71}},
      {"keypad 7, Num Lock on: text", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, kNone, {}},
      {"keypad period, Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, kB, {0, 83}},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, kB, {0, 59}},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, kB, {0, 68}},
      {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, kB, {0, 84}},
      {"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, kB, {0, 107}},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, kB, {0, 134}},
      {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, kB, {0, 16}},
      {"Alt+P", SDLK_p, SDL_SCANCODE_P, KMOD_LALT, kB, {0, 25}},
      {"Alt+A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, kB, {0, 30}},
      {"Alt+L", SDLK_l, SDL_SCANCODE_L, KMOD_LALT, kB, {0, 38}},
      {"Alt+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, kB, {0, 44}},
      {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT, kB, {0, 50}},
      {"Alt+letter by position", SDLK_a, SDL_SCANCODE_Q, KMOD_LALT, kB, {0, 16}},
      {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, kB, {0, 120}},
      {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, kB, {0, 129}},
      {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, kFull, {}},
      {"right Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, kFull, {}},
      {"F11", SDLK_F11, SDL_SCANCODE_F11, 0, kFull, {}},
      {"plain letter: text", SDLK_a, SDL_SCANCODE_A, 0, kNone, {}},
      {"Shift+letter: text", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, kNone, {}},
      {"space: text", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, kNone, {}},
      {"AltGr+Q is a character", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, kNone, {}},
      {"Ctrl+Alt+Q is a character", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_LALT, kNone, {}},
      {"a modifier alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kNone, {}},
      {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, kNone, {}},
  };
  for (const KeyCase& c : cases) {
    const KeyBytes kb = TranslateKeyDown(c.key, c.scancode, c.mod);
    EXPECT_EQ(kb.action, c.action) << c.name;
    // Also requires a count of zero for kNone and kFull rows, since their expected vector is
    // empty.
    EXPECT_EQ(Bytes(kb), c.bytes) << c.name;
  }
}

TEST(TranslateKeyDown, AltGivesEveryLetterItsOwnScanCode) {
  std::vector<int> seen;
  // The key stays SDLK_a throughout, so different results can only come from the scancode.
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_Z; ++s) {
    const KeyBytes kb = TranslateKeyDown(SDLK_a, static_cast<SDL_Scancode>(s), KMOD_LALT);
    // Stops the test here on a wrong count, because both bytes are read below.
    ASSERT_EQ(kb.count, 2);
    EXPECT_EQ(kb.bytes[0], 0);
    // The three letter rows of the PC keyboard: 16..25, 30..38, 44..50.
    const int scan = kb.bytes[1];
    // The ranges hold 10 + 9 + 7 = 26 codes, so 26 distinct results use each exactly once.
    EXPECT_TRUE((scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                (scan >= 44 && scan <= 50))
        << scan;
    seen.push_back(scan);
  }
  // Sorting puts equal codes side by side, where adjacent_find can detect them.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

std::vector<int> Typed(const std::string& utf8) {
  // The extra element keeps the buffer non-empty for empty text. One byte per input byte is
  // enough, as a character takes at least one UTF-8 byte and yields at most one output byte.
  std::vector<uint8_t> out(utf8.size() + 1, 0xEE);
  const int n = Utf8ToCp437(utf8, out.data());
  return {out.begin(), out.begin() + n};
}

TEST(Utf8ToCp437, TypedText) {
  struct Case {
    const char* name;
    std::string utf8;
    std::vector<int> bytes;
  };
  // Bad or unmappable input disappears without ending the conversion: in "a\x80b" only the middle
  // byte is lost. The split literals keep a following letter such as b from being read as part of
  // the hex escape.
  const Case cases[] = {
      {"ASCII", "Az 9~", {'A', 'z', ' ', '9', '~'}},
      {"accented letters",
       "\u00e1\u00e9\u00ed\u00f3\u00fa\u00fc\u00e4\u00f6\u00f4",
       {160, 130, 161, 162, 163, 129, 132, 148, 147}},
      {"capitals", "\u00c4\u00d6\u00dc\u00c9", {142, 153, 154, 144}},
      {"symbols", "\u00a3\u00b0\u00b1\u00bd\u00df\u03b2", {156, 248, 241, 171, 225, 225}},
      {"no-break space", "\u00a0", {255}},
      {"what 437 lacks is dropped", "\u010d\u0161a\u20ac\u017e", {'a'}},
      {"outside the BMP is dropped", "x\U0001F600y", {'x', 'y'}},
      {"look-alikes of control bytes are dropped", "\u25d8\u263a\u2302k", {'k'}},
      {"controls are dropped",
       "\r\t\x7f"
       "b",
       {'b'}},
      {"a stray continuation byte",
       "a\x80"
       "b",
       {'a', 'b'}},
      {"a truncated sequence", "a\xc3", {'a'}},
      {"an overlong encoding",
       "\xc0\xaf"
       "c",
       {'c'}},
      {"a surrogate",
       "\xed\xa0\x80"
       "d",
       {'d'}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.utf8), c.bytes) << c.name;
}

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  // Passing for all 256 values also proves that no two bytes share a character.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
}

// Fixed pairs are needed besides the round trip, which would still pass if two bytes had their
// characters swapped in both directions.
TEST(Cp437, KnownPoints) {
  EXPECT_EQ(Cp437ToUnicode(0), U'\0');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  // By the round trip U+263A maps back to 1, yet Utf8ToCp437 drops it from typed text, so that
  // filtering is separate from this mapping.
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263a');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(0x80), U'\u00c7');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'\u25a0');
  EXPECT_EQ(UnicodeToCp437(U'\n'), 10);  // the ASCII control is its own byte
  // A character without a byte gives -1, which lies outside 0..255 and cannot be mistaken for a
  // result.
  EXPECT_EQ(UnicodeToCp437(U'\u010d'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\ufffd'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
