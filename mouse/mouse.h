// SPDX-License-Identifier: MIT
// Mouse services: reset, counted hide and show, position, buttons, pointer shape.
#pragma once

#include <cstdint>

// 16 screen-mask words, then 16 pointer-mask words; bit 15 is the leftmost pixel.
struct PointerShape {
  uint16_t words[32];
};

// The white arrow with a black outline, hot spot (1, 1).
extern const PointerShape kArrowPointer;

struct MouseState {
  bool present;     // set by a reset that found a driver; never cleared
  int hiddenSteps;  // 0 = the pointer is visible
  PointerShape shape;
  uint8_t hotX;
  uint8_t hotY;
};

extern MouseState gMouse;
void ResetMouseState();

void MouseReset();
void MouseShow();
void MouseHide();
int16_t MouseX();
int16_t MouseY();
bool MouseLeftDown();
bool MouseRightDown();
void MouseSetPointer(uint8_t hotX, uint8_t hotY, PointerShape shape);
