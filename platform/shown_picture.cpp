// SPDX-License-Identifier: MIT
#include "platform/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"

namespace {

// The 16 x 16 pixels a pointer at (x, y) covers; its position is kept on the
// screen, as when it is composed.
void AddPointer(ScreenAreas& area, int x, int y, int hotX, int hotY) {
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

void ScreenAreas::Add(int ax0, int ay0, int ax1, int ay1) {
  ScreenArea r;
  r.Add(ax0, ay0, ax1, ay1);
  if (r.empty) return;
  // Most calls (the points of a circle, the lines of a mark) fall into an area already there.
  for (int i = 0; i < count; ++i) {
    const ScreenArea& a = area[i];
    if (r.x0 >= a.x0 && r.x1 <= a.x1 && r.y0 >= a.y0 && r.y1 <= a.y1) return;
  }
  int best = -1;
  int bestGrowth = 0;
  for (int i = 0; i < count; ++i) {
    ScreenArea both = area[i];
    both.Add(r.x0, r.y0, r.x1, r.y1);
    const int growth = both.Pixels() - area[i].Pixels() - r.Pixels();
    if (growth <= kMergeSlackPixels) {
      area[i] = both;
      return;
    }
    if (best < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  if (count < kMax) {
    area[count++] = r;
    return;
  }
  area[best].Add(r.x0, r.y0, r.x1, r.y1);
}

ScreenAreas ShownPicture::Update(bool shown, int x, int y) {
  ScreenAreas area;
  // The drawing calls compare what they write with what is there, so a call that draws what
  // the screen already shows marks nothing, and a loop that draws the same on every pass sends
  // nothing.
  area = gPlatform.changedAreas;
  gPlatform.changedAreas.count = 0;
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
