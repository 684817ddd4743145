// SPDX-License-Identifier: MIT
// SDL key events as plain key presses for TranslateKey. Internal to the
// window backend (and its tests): the only key code here that knows SDL.
#pragma once

#include <SDL_keyboard.h>

#include "platform/keys.h"

// key is the layout's key (its character, or a named key), scancode the
// physical key, mod the modifiers held.
KeyPress KeyPressFromSdl(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod);
