// SPDX-License-Identifier: MIT
#include <algorithm>

#include "platform/backend.h"
#include "platform/platform.h"

void ComposeRow(uint32_t* out, int y, bool withPointer, int pointerX, int pointerY) {
  ComposeSpan(out, y, 0, kScreenWidth, withPointer, pointerX, pointerY);
}

void ComposeSpan(uint32_t* out, int y, int x0, int x1, bool withPointer, int pointerX,
                 int pointerY) {
  const uint8_t* frame = gPlatform.frame[y];
  for (int x = x0; x < x1; ++x) out[x] = kPalette[frame[x]];
  if (!withPointer || !gPlatform.pointerVisible) return;
  // Each pointer pixel is (screen AND screen-mask) XOR pointer-mask, on the
  // 4-bit colour index, as a 16-colour mouse driver draws it.
  // The pointer stays on the screen, as the mouse services' position does.
  const int row = PointerShapeRow(y, pointerY);
  if (row < 0) return;
  const int left = std::clamp(pointerX, 0, kScreenWidth - 1) - gPlatform.pointerHotX;
  const uint16_t screenMask = gPlatform.pointerShape[row];
  const uint16_t pointerMask = gPlatform.pointerShape[16 + row];
  for (int col = 0; col < 16; ++col) {
    const int x = left + col;
    if (x < x0 || x >= x1) continue;
    const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
    uint8_t index = frame[x];
    if (!(screenMask & bit)) index = 0;
    if (pointerMask & bit) index ^= 15;
    out[x] = kPalette[index];
  }
}

int PointerShapeRow(int y, int pointerY) {
  const int row = y - (std::clamp(pointerY, 0, kScreenHeight - 1) - gPlatform.pointerHotY);
  return row >= 0 && row < 16 ? row : -1;
}

void ComposeScreen(uint32_t* out, bool withPointer, int pointerX, int pointerY) {
  for (int y = 0; y < kScreenHeight; ++y) {
    ComposeRow(out + y * kScreenWidth, y, withPointer, pointerX, pointerY);
  }
}
