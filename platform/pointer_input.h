// SPDX-License-Identifier: MIT
// The pointer and its two buttons as a backend takes them in from its events
// and reports them to the game. Shared by the backends with a real pointer.
#pragma once

#include <utility>

#include "platform/button_queue.h"
#include "platform/ring_queue.h"

struct PointerInput {
  int x = 0;  // where the pointer is now, in screen pixels
  int y = 0;
  // Where each queued transition happened: one place for each transition a button queues.
  using Places = RingQueue<std::pair<int, int>, ButtonQueue::kMaxPending>;
  ButtonQueue buttons[2];  // left, right
  Places pressedAt[2];
  bool anchored = false;  // a queued transition is being reported
  int anchorX = 0;
  int anchorY = 0;

  // While a queued press or release is being reported, the position is the
  // one it happened at: a quick tap followed by a move still hits its cell.
  int ReportedX() const { return anchored ? anchorX : x; }
  int ReportedY() const { return anchored ? anchorY : y; }

  // Queues a press (true) or release of button 0 or 1 at the current
  // position. False when it changes nothing (another button, or the state the
  // button is in already).
  bool Push(int button, bool down);
  // The game's question "is the button down?". applied tells whether the
  // answer took a queued transition.
  bool Down(int button, bool& applied);
  // Applies every queued transition without reporting it: each button is in its latest
  // state, and the taps nobody asked about are over.
  void Settle();
};
