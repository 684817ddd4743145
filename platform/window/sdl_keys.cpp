// SPDX-License-Identifier: MIT
#include "platform/window/sdl_keys.h"

namespace {

// Describes one SDL key in three independent ways: what it means in the layout, where it sits on
// the keyboard, and which modifiers are held. The key code is looked up in kNamed and, failing
// that, may give a character. The scancode sets the place whatever the key code gave, so one press
// can carry both. No state is kept between calls.
struct Named {
  SDL_Keycode sdl;
  NamedKey key;
};
constexpr Named kNamed[] = {
    {SDLK_RETURN, NamedKey::kEnter},
    {SDLK_KP_ENTER, NamedKey::kKeypadEnter},
    {SDLK_ESCAPE, NamedKey::kEscape},
    {SDLK_BACKSPACE, NamedKey::kBackspace},
    {SDLK_TAB, NamedKey::kTab},
    {SDLK_F1, NamedKey::kF1},
    {SDLK_F2, NamedKey::kF2},
    {SDLK_F3, NamedKey::kF3},
    {SDLK_F4, NamedKey::kF4},
    {SDLK_F5, NamedKey::kF5},
    {SDLK_F6, NamedKey::kF6},
    {SDLK_F7, NamedKey::kF7},
    {SDLK_F8, NamedKey::kF8},
    {SDLK_F9, NamedKey::kF9},
    {SDLK_F10, NamedKey::kF10},
    {SDLK_F11, NamedKey::kF11},
    {SDLK_F12, NamedKey::kF12},
    {SDLK_HOME, NamedKey::kHome},
    {SDLK_UP, NamedKey::kUp},
    {SDLK_PAGEUP, NamedKey::kPageUp},
    {SDLK_LEFT, NamedKey::kLeft},
    {SDLK_RIGHT, NamedKey::kRight},
    {SDLK_END, NamedKey::kEnd},
    {SDLK_DOWN, NamedKey::kDown},
    {SDLK_PAGEDOWN, NamedKey::kPageDown},
    {SDLK_INSERT, NamedKey::kInsert},
    {SDLK_DELETE, NamedKey::kDelete},
    {SDLK_KP_0, NamedKey::kKeypad0},
    {SDLK_KP_1, NamedKey::kKeypad1},
    {SDLK_KP_2, NamedKey::kKeypad2},
    {SDLK_KP_3, NamedKey::kKeypad3},
    {SDLK_KP_4, NamedKey::kKeypad4},
    {SDLK_KP_5, NamedKey::kKeypad5},
    {SDLK_KP_6, NamedKey::kKeypad6},
    {SDLK_KP_7, NamedKey::kKeypad7},
    {SDLK_KP_8, NamedKey::kKeypad8},
    {SDLK_KP_9, NamedKey::kKeypad9},
    {SDLK_KP_PERIOD, NamedKey::kKeypadPeriod},
};

}  // namespace

KeyPress KeyPressFromSdl(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) {
  KeyPress k;
  // No key code is listed twice, so running on after a match changes nothing.
  for (const Named& n : kNamed) {
    if (n.sdl == key) k.named = n.key;
  }
  // Character keys carry their character as the key code; the others have the
  // scancode bit set.
  if (k.named == NamedKey::kNone && (key & SDLK_SCANCODE_MASK) == 0 && key > 0) {
    k.character = static_cast<char32_t>(key);
  }
  // SDL numbers the letter scancodes in a row from A to Z, so the index is 0 to 25: the place of Q
  // on a US keyboard gives 16.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    k.place = KeyPlace::kLetter;
    k.placeIndex = scancode - SDL_SCANCODE_A;
  } else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL puts 0 after 9, as on the keyboard's top row: 1 gives index 0, 9 gives 8 and 0 gives 9.
    k.place = KeyPlace::kDigit;
    k.placeIndex = scancode - SDL_SCANCODE_1;
  } else if (scancode == SDL_SCANCODE_MINUS) {
    k.place = KeyPlace::kMinus;
  } else if (scancode == SDL_SCANCODE_EQUALS) {
    k.place = KeyPlace::kEquals;
  }
  // Shift and Ctrl count from either side, while the two Alt keys stay apart.
  k.shift = (mod & KMOD_SHIFT) != 0;
  k.ctrl = (mod & KMOD_CTRL) != 0;
  k.leftAlt = (mod & KMOD_LALT) != 0;
  k.rightAlt = (mod & KMOD_RALT) != 0;
  k.numLock = (mod & KMOD_NUM) != 0;
  return k;
}
