// SPDX-License-Identifier: MIT
#include "platform/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"

namespace {

// The 16 x 16 pixels a pointer at (x, y) covers; its position is kept on the
// screen, as when it is composed.
void AddPointer(ScreenArea& area, int x, int y, int hotX, int hotY) {
  const int left = std::clamp(x, 0, kScreenWidth - 1) - hotX;
  const int top = std::clamp(y, 0, kScreenHeight - 1) - hotY;
  area.Add(left, top, left + 15, top + 15);
}

}  // namespace

void ScreenArea::Add(int ax0, int ay0, int ax1, int ay1) {
  ax0 = std::max(ax0, 0);
  ay0 = std::max(ay0, 0);
  ax1 = std::min(ax1, kScreenWidth - 1);
  ay1 = std::min(ay1, kScreenHeight - 1);
  if (ax0 > ax1 || ay0 > ay1) return;
  empty = false;
  x0 = std::min(x0, ax0);
  y0 = std::min(y0, ay0);
  x1 = std::max(x1, ax1);
  y1 = std::max(y1, ay1);
}

ScreenArea ShownPicture::Update(bool shown, int x, int y) {
  ScreenArea area;
  // The drawing calls compare what they write with what is there, so a call that draws what
  // the screen already shows marks nothing, and a loop that draws the same on every pass sends
  // nothing.
  if (gPlatform.areaChanged) {
    area.Add(gPlatform.changedX0, gPlatform.changedY0, gPlatform.changedX1, gPlatform.changedY1);
    gPlatform.areaChanged = false;
  }
  const bool pointerSame =
      shown == pointerShown &&
      (!shown || (x == pointerX && y == pointerY && hotX == gPlatform.pointerHotX &&
                  hotY == gPlatform.pointerHotY &&
                  std::memcmp(shape, gPlatform.pointerShape, sizeof(shape)) == 0));
  if (!pointerSame) {
    if (pointerShown) AddPointer(area, pointerX, pointerY, hotX, hotY);
    if (shown) AddPointer(area, x, y, gPlatform.pointerHotX, gPlatform.pointerHotY);
    pointerShown = shown;
    pointerX = x;
    pointerY = y;
    hotX = gPlatform.pointerHotX;
    hotY = gPlatform.pointerHotY;
    std::memcpy(shape, gPlatform.pointerShape, sizeof(shape));
  }
  return area;
}
