// Pacing of the game's polling loops.
//
// The game asks for input in tight loops and counts passes to measure time
// (the text cursor blinks every thousand passes). Left alone that burns a
// core; slowed down evenly it would wake the process thousands of times a
// second. The pacer keeps a schedule of one poll per kPollUs of wall time and
// lets the polls run in bursts: once they are kAheadUs ahead of the schedule
// the process sleeps until the schedule catches up or input arrives, so an
// idle game wakes about ten times a second (each wake-up costs more than the
// passes it lets run) while input is still seen at once. A busy game (drawing, thinking)
// falls behind the schedule; at most kMaxDebtUs of that is made up afterwards, so a long busy phase
// is not followed by a burst of fast passes.
//
// The clock is passed in (microseconds, any origin), so the arithmetic is
// tested without sleeping.
#pragma once

#include <cstdint>

struct Pacer {
  static constexpr int64_t kPollUs = 500;
  static constexpr int64_t kAheadUs = 100000;
  static constexpr int64_t kMaxDebtUs = 50000;
  // Events are taken in and the screen presented at least this often, also
  // while the game is too busy to get ahead of the schedule.
  static constexpr int64_t kBurstUs = 20000;
  // The clock is read on every this many polls; the others only count.
  static constexpr int kPollsPerClockRead = 4;

  struct Step {
    bool boundary = false;  // take in events and present now
    int64_t sleepUs = 0;    // then sleep this long (0: carry on)
  };

  int64_t dueUs = 0;           // when, on the schedule, the next poll is due
  int64_t lastBoundaryUs = 0;  // end of the last burst
  int sinceClockRead = 0;
  bool started = false;

  // Counts one poll. True when the caller should read the clock and call
  // Advance with it.
  bool Count() {
    dueUs += kPollUs;
    return ++sinceClockRead >= kPollsPerClockRead;
  }
  // Decides on the schedule at wall time nowUs.
  Step Advance(int64_t nowUs);
  // The schedule starts afresh at nowUs, as after a Delay: time spent
  // waiting on purpose is owed to nobody.
  void Restart(int64_t nowUs);
};
