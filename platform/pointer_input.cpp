// SPDX-License-Identifier: MIT
#include "platform/pointer_input.h"

bool PointerInput::Push(int button, bool down) {
  if (button < 0 || button > 1) return false;
  ButtonQueue& q = buttons[button];
  Places& where = pressedAt[button];
  const int before = q.pending;
  q.Push(down);
  if (q.pending == before) return false;  // no change of state
  if (q.pending < before) {               // the oldest tap was dropped
    for (int i = 0; i < 2 && !where.empty(); ++i) where.pop_front();
  }
  where.push_back({x, y});
  return true;
}

bool PointerInput::Down(int button, bool& applied) {
  applied = false;
  if (button < 0 || button > 1) return false;
  ButtonQueue& q = buttons[button];
  Places& where = pressedAt[button];
  applied = q.pending > 0;
  const bool down = q.Query();
  if (applied && !where.empty()) {
    anchorX = where.front().first;
    anchorY = where.front().second;
    where.pop_front();
    anchored = true;
  } else if (buttons[0].pending == 0 && buttons[1].pending == 0) {
    anchored = false;
  }
  return down;
}

void PointerInput::Settle() {
  for (int button = 0; button < 2; ++button) {
    ButtonQueue& q = buttons[button];
    q.reported = q.Latest();
    q.pending = 0;
    pressedAt[button].clear();
  }
  anchored = false;
}
