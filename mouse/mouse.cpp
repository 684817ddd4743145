// SPDX-License-Identifier: MIT
#include "mouse/mouse.h"

#include <cstring>

#include "platform/platform.h"

MouseState gMouse;

const PointerShape kArrowPointer = {{
    // screen mask
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,  //
    0x003F, 0x001F, 0x000F, 0x0C07, 0x1F03, 0x3FC1, 0xFFF0, 0xFFFC,  //
    // pointer mask
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,  //
    0x7F80, 0x7FC0, 0x73E0, 0x60F0, 0x4038, 0x000C, 0x0002, 0x0000,  //
}};

namespace {

// Tells the platform what to composite over the screen when it presents it.
void UpdateOverlay() {
  SetPointerOverlay(gMouse.present && gMouse.hiddenSteps == 0, gMouse.shape.words, gMouse.hotX,
                    gMouse.hotY);
}

}  // namespace

void ResetMouseState() {
  std::memset(&gMouse, 0, sizeof gMouse);
  gMouse.hiddenSteps = 1;
  UpdateOverlay();
}

void MouseReset() {
  if (PointerDevicePresent()) gMouse.present = true;
  // The driver's reset leaves the pointer one step hidden.
  gMouse.hiddenSteps = 1;
  UpdateOverlay();
}

void MouseShow() {
  if (gMouse.hiddenSteps > 0) --gMouse.hiddenSteps;
  UpdateOverlay();
}

void MouseHide() {
  ++gMouse.hiddenSteps;
  UpdateOverlay();
}

int16_t MouseX() {
  return static_cast<int16_t>(PointerX());
}
int16_t MouseY() {
  return static_cast<int16_t>(PointerY());
}
bool MouseLeftDown() {
  return PointerButtonDown(0);
}
bool MouseRightDown() {
  return PointerButtonDown(1);
}

void MouseSetPointer(uint8_t hotX, uint8_t hotY, PointerShape shape) {
  gMouse.shape = shape;
  gMouse.hotX = hotX;
  gMouse.hotY = hotY;
  UpdateOverlay();
}
