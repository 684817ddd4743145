// SPDX-License-Identifier: MIT
#include "platform/viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

Viewport FitViewport(int outW, int outH) {
  Viewport v;
  const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
  if (whole >= 1) {
    v.w = kScreenWidth * whole;
    v.h = kScreenHeight * whole;
  } else if (outW * kScreenHeight <= outH * kScreenWidth) {
    v.w = std::max(outW, 1);
    v.h = std::max(outW * kScreenHeight / kScreenWidth, 1);
  } else {
    v.h = std::max(outH, 1);
    v.w = std::max(outH * kScreenWidth / kScreenHeight, 1);
  }
  v.x = (outW - v.w) / 2;
  v.y = (outH - v.h) / 2;
  return v;
}

void OutputToScreen(const Viewport& v, double outX, double outY, int& screenX, int& screenY) {
  const double sx = std::floor((outX - v.x) * kScreenWidth / v.w);
  const double sy = std::floor((outY - v.y) * kScreenHeight / v.h);
  screenX = static_cast<int>(std::clamp(sx, 0.0, kScreenWidth - 1.0));
  screenY = static_cast<int>(std::clamp(sy, 0.0, kScreenHeight - 1.0));
}

int ChooseScale(int requested, int usableW, int usableH) {
  if (requested > 0) return requested;
  return std::max(1, std::min(usableW / kScreenWidth, usableH / kScreenHeight));
}
