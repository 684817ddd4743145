// SPDX-License-Identifier: MIT
// Key presses from the window as the bytes the game reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend_core.h"
#include "platform/window/sdl_backend.h"
#include "platform/window/sdl_keys.h"

namespace {

// Checks how key presses become game bytes at three depths. Table cases run SDL key values through
// both translation steps, plain KeyPress cases enter at the second step alone, and the last test
// pushes SDL events through a real window backend and reads its queue back. This helper copies the
// used part of a fixed result array into a vector, so one comparison covers both length and
// values. The window test depends on process-wide state, namely the environment, SDL's event queue
// and the running drop count.
std::vector<int> Bytes(const KeyBytes& kb) {
  return {kb.bytes, kb.bytes + kb.count};
}

// Joins the two steps, so a failing table row can come from either one. The TranslateKey test
// below feeds the second step directly and tells them apart.
KeyBytes TranslateKeyDown(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) {
  return TranslateKey(KeyPressFromSdl(key, scancode, mod));
}

// An empty byte list fits both kNone and kToggleFullscreen, which is why the action is held and
// checked separately.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  uint16_t mod;
  KeyAction action;
  std::vector<int> bytes;
};

TEST(TranslateKeyDown, GivesTheConsoleBytes) {
  constexpr auto kB = KeyAction::kBytes;
  // A key press that types text must give no bytes here, because the character arrives as its own
  // SDL_TEXTINPUT event and would otherwise be entered twice.
  constexpr auto kNone = KeyAction::kNone;
  constexpr auto kFull = KeyAction::kToggleFullscreen;
  // Ctrl goes by the keycode and Alt by the scancode: SDLK_z on the Y key with Ctrl gives 26,
  // while SDLK_a on the Q key with Alt gives 0, 16. Right Alt, or Ctrl with Alt, leaves a letter
  // to text input, yet right Alt+Enter still toggles fullscreen. Keys without a character of their
  // own give 0 and then a code, so the reader must take two bytes.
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
    EXPECT_EQ(Bytes(kb), c.bytes) << c.name;
  }
}

// The keycode stays SDLK_a for all 26 scancodes. A translation that looked at the character would
// give 30 each time and fail the duplicate check.
TEST(TranslateKeyDown, AltGivesEveryLetterItsOwnScanCode) {
  std::vector<int> seen;
  // Counting through the letters works because SDL numbers the scancodes A to Z without gaps.
  for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_Z; ++s) {
    const KeyBytes kb = TranslateKeyDown(SDLK_a, static_cast<SDL_Scancode>(s), KMOD_LALT);
    // Stops here on a wrong count, since the lines below read both bytes.
    ASSERT_EQ(kb.count, 2);
    EXPECT_EQ(kb.bytes[0], 0);
    // The three letter rows of the PC keyboard: 16..25, 30..38, 44..50.
    const int scan = kb.bytes[1];
    // The ranges hold 10, 9 and 7 codes, 26 together, so 26 different codes inside them use each
    // one exactly once.
    EXPECT_TRUE((scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                (scan >= 44 && scan <= 50))
        << scan;
    seen.push_back(scan);
  }
  // adjacent_find compares neighbours only, so equal codes must first be sorted next to each
  // other.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

// The translation itself knows no SDL: a backend that names its keys by
// function, character and position gets the same bytes.
TEST(TranslateKey, PlainValuesFromAnyBackend) {
  struct Case {
    const char* name;
    KeyPress key;
    std::vector<int> bytes;
  };
  KeyPress altQ;  // a French layout's A key sits where Q is on a US keyboard
  altQ.character = U'a';
  altQ.place = KeyPlace::kLetter;
  altQ.placeIndex = 16;
  altQ.leftAlt = true;
  // Copying keeps the character 'a' and place 16, so only the modifier decides between 0, 16 and
  // 1.
  KeyPress ctrlA = altQ;
  ctrlA.leftAlt = false;
  ctrlA.ctrl = true;
  KeyPress altMinus;
  altMinus.place = KeyPlace::kMinus;
  altMinus.leftAlt = true;
  KeyPress keypad9;
  keypad9.named = NamedKey::kKeypad9;
  keypad9.ctrl = true;
  // Ctrl is still held in this copy, so the case also shows that Num Lock wins over the Ctrl code
  // 132.
  KeyPress keypad9NumLock = keypad9;
  keypad9NumLock.numLock = true;
  // A control code is the character less 64 for this range: ']' is 93, which gives 29.
  KeyPress ctrlBracket;
  ctrlBracket.character = U']';
  ctrlBracket.ctrl = true;
  const Case cases[] = {
      {"Alt takes the position", altQ, {0, 16}},
      {"Ctrl takes the character", ctrlA, {1}},
      {"Alt+minus", altMinus, {0, 130}},
      {"Ctrl+keypad 9, Num Lock off", keypad9, {0, 132}},
      {"keypad 9 with Num Lock types", keypad9NumLock, {}},
      {"Ctrl+]", ctrlBracket, {29}},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(TranslateKey(c.key)), c.bytes) << c.name;
}

// Typing faster than the game reads fills the window's key queue: what does not fit is
// dropped, whole keys only, and counted. The dummy video driver is named, so it is allowed.
TEST(WindowKeyQueue, DropsAndCountsWhatDoesNotFit) {
  // Must come before the window opens, because SDL picks its video driver when video starts. The
  // last argument replaces a value already set.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  options.mute = true;
  Backend* window = MakeWindowBackend(options);
  std::string error;
  ASSERT_TRUE(window->OpenScreen(error)) << error;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "a");
  // The braces zero the modifier field too, so this is a plain Left worth the two bytes 0 and 75.
  SDL_Event left{};
  left.type = SDL_KEYDOWN;
  left.key.keysym.sym = SDLK_LEFT;
  left.key.keysym.scancode = SDL_SCANCODE_LEFT;
  // Leaves exactly one byte free. SDL_PushEvent copies the event, so one struct can be pushed
  // repeatedly, and 1 means it was queued.
  for (int i = 0; i < kWindowKeyQueueBytes - 1; ++i) ASSERT_EQ(SDL_PushEvent(&text), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(SDL_PushEvent(&left), 1);  // 0 and a scan code each
  for (int i = 0; i < 5; ++i) ASSERT_EQ(SDL_PushEvent(&text), 1);
  // The count runs on across the process, so only the difference counts. It is read before Delay,
  // which is when the drops happen.
  const uint64_t before = KeysDropped();
  window->Delay(1);  // takes the events in
  std::vector<int> got;
  while (window->KeyAvailable()) got.push_back(window->TakeKey());
  // The last free byte cannot hold an extended key; the one text key after it fits.
  ASSERT_EQ(got.size(), size_t(kWindowKeyQueueBytes));
  // Half of an extended key would have left a 0 in this place.
  EXPECT_EQ(got.back(), 'a');
  // Bytes are counted, not keys: three Left keys lose 6, and four of the last five text keys lose
  // 4, making 10.
  EXPECT_EQ(KeysDropped() - before, 2u * 3 + 4);
  // The environment outlives the test, and later tests in the process would inherit the driver
  // name.
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
