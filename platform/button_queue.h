// SPDX-License-Identifier: MIT
// Mouse button transitions queued so that the polling game never loses a tap.
#pragma once

// The game asks "is the button down?" now and then. A press and release that
// arrive between two questions would vanish, so the transitions are queued and
// every question takes at most one of them: each state is answered at least
// once before the next one shows.
struct ButtonQueue {
  static constexpr int kMaxPending = 16;  // older taps beyond this are dropped in pairs

  bool reported = false;  // the state the last question was answered with
  int pending = 0;        // transitions not yet reported; they alternate, so a count will do

  // A press (true) or a release from the window. One that does not change the
  // state it follows (a second press without a release) is ignored.
  void Push(bool down);
  // The answer to one question.
  bool Query();
  // The state once every queued transition is applied.
  bool Latest() const { return (pending % 2 == 0) ? reported : !reported; }
};
