// SPDX-License-Identifier: MIT
#include "platform/button_queue.h"

// Keeps the alternating transitions as a bare count: Push raises it, and Query takes one off and
// flips the reported state.
void ButtonQueue::Push(bool down) {
  if (down == Latest()) return;
  // Dropping two keeps the count's parity, so Latest() is unchanged: 16 becomes 14, then 15 with
  // the new transition.
  if (pending >= kMaxPending) pending -= 2;
  ++pending;
}

bool ButtonQueue::Query() {
  if (pending > 0) {
    reported = !reported;
    --pending;
  }
  return reported;
}
