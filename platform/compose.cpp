#include <algorithm>

#include "platform/backend.h"
#include "platform/platform.h"

void ComposeScreen(uint32_t* out, bool withPointer, int pointerX, int pointerY) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      out[y * kScreenWidth + x] = kPalette[gPlatform.frame[y][x]];
  }
  if (!withPointer || !gPlatform.pointerVisible) return;
  // Each pointer pixel is (screen AND screen-mask) XOR pointer-mask, on the
  // 4-bit colour index, as a 16-colour mouse driver draws it.
  // The pointer stays on the screen, as the mouse services' position does.
  const int left = std::clamp(pointerX, 0, kScreenWidth - 1) - gPlatform.pointerHotX;
  const int top = std::clamp(pointerY, 0, kScreenHeight - 1) - gPlatform.pointerHotY;
  for (int row = 0; row < 16; ++row) {
    const uint16_t screenMask = gPlatform.pointerShape[row];
    const uint16_t pointerMask = gPlatform.pointerShape[16 + row];
    const int y = top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int col = 0; col < 16; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kScreenWidth) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
      uint8_t index = gPlatform.frame[y][x];
      if (!(screenMask & bit)) index = 0;
      if (pointerMask & bit) index ^= 15;
      out[y * kScreenWidth + x] = kPalette[index];
    }
  }
}
