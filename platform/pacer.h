// SPDX-License-Identifier: MIT
// Pacing of the game's polling loops.
//
// The game asks for input in tight loops and counts passes to measure time
// (the text cursor blinks every thousand passes). Left alone that burns a
// core; slowed down evenly it would wake the process thousands of times a
// second. The pacer keeps a schedule of one poll per kPollUs of wall time and
// lets the polls run in bursts: once they are kAheadUs ahead of the schedule
// the process sleeps until the schedule catches up or input arrives, so input
// is still seen at once. A busy game (drawing, thinking) falls behind the
// schedule; at most kMaxDebtUs of that is made up afterwards, so a long busy
// phase is not followed by a burst of fast passes.
//
// A game that only waits would still wake ten times a second that way. So a
// backend that reports what the game does with NoteChange (a change the user
// sees or hears, input taken) and NoteWork (a drawing call that changed no
// pixel, a Delay), and sets watchChanges, lets the pacer sleep longer:
// - When the last changes came at a steady interval of polls (a blinking
//   cursor), it sleeps until the next one is due on the schedule. Changes that
//   answer input (NoteInput) do not count: a key typed at the prompt leaves the
//   blink foreseen.
// - When kIdlePolls polls ran with neither a change nor work, no change is
//   foreseen and no input is left unread, the game waits for input: it
//   sleeps until input arrives, with no timer (kForeverUs). A loop that counts
//   its passes draws on every pass (the cursor is drawn again each time, most
//   often over itself), so it keeps to the schedule and meets its count on
//   time. The backend cuts the sleep for input short only for what it knows
//   is due: a tone to play, the speaker to rest, a picture to retry.
// - A key, press or release that arrived and that the game has not read yet
//   (inputUnread) lets the game sleep no longer than the lead: it is read at once.
// After a sleep that ran its time the polls it owes are run in a burst, in
// full. Only a key or a button that ends a sleep for input forgives the time
// slept, as a Delay does: what the game does next answers the input, not the
// time that passed.
//
// The clock is passed in (microseconds, any origin), so the arithmetic is
// tested without sleeping.
#pragma once

#include <cstdint>
#include <limits>

struct Pacer {
  static constexpr int64_t kPollUs = 500;
  static constexpr int64_t kAheadUs = 100000;
  static constexpr int64_t kMaxDebtUs = 50000;
  // Events are taken in and the screen presented at least this often, also
  // while the game is too busy to get ahead of the schedule.
  static constexpr int64_t kBurstUs = 20000;
  // The clock is read on every this many polls; the others only count.
  static constexpr int kPollsPerClockRead = 4;
  // Polls with neither a change nor work after which the game waits for input: more than
  // a pass of any of its waiting loops takes.
  static constexpr int64_t kIdlePolls = 16;
  // Changes closer together than this many polls are not foreseen: the
  // schedule runs them as they come.
  static constexpr int64_t kMinPeriodPolls = 200;
  // The length of a sleep that only input ends.
  static constexpr int64_t kForeverUs = std::numeric_limits<int64_t>::max();

  struct Step {
    bool boundary = false;  // take in events and present now
    int64_t sleepUs = 0;    // then sleep this long (0: carry on; kForeverUs: until input)
    // The sleep waits for input: when a key or a button ends it, call
    // InputEndedSleep.
    bool untilInput = false;
  };

  int64_t dueUs = 0;           // when, on the schedule, the next poll is due
  int64_t lastBoundaryUs = 0;  // end of the last burst
  // Polls due before this time are owed in full (the process slept through them).
  int64_t owedUntilUs = std::numeric_limits<int64_t>::min();
  int64_t polls = 0;       // polls counted so far
  int64_t lastChange = 0;  // the count at the latest change
  int64_t lastWork = 0;    // the count at the latest work that changed nothing
  int64_t lastInput = 0;   // the count at the latest input taken
  // The count at the latest beat: a change that is no answer to input (a change within
  // kMinPeriodPolls of input taken is one, as the character a typed key draws).
  int64_t lastBeat = 0;
  int64_t interval = 0;  // polls between the latest two beats
  int64_t previousInterval = 0;
  int sinceClockRead = 0;
  bool started = false;
  // The backend calls NoteChange for every change; without it the pacer
  // never sleeps longer than the lead, as it cannot tell waiting from drawing.
  bool watchChanges = false;
  // Set by the backend before Advance: a key, press or release has arrived that the game
  // has not read yet.
  bool inputUnread = false;

  // Counts one poll. True when the caller should read the clock and call
  // Advance with it.
  bool Count() {
    dueUs += kPollUs;
    ++polls;
    return ++sinceClockRead >= kPollsPerClockRead;
  }
  // The game changed something the user sees or hears at the current poll.
  void NoteChange();
  // The game took a key or a button transition at the current poll. What it changes in
  // answer does not disturb the beat of a loop that counts (a key typed at the prompt leaves
  // the cursor's blink foreseen).
  void NoteInput() {
    lastInput = polls;
    lastChange = polls;
  }
  // The game did something that changed nothing (drew over what was there, waited in a
  // Delay) at the current poll: it is not waiting for input.
  void NoteWork() { lastWork = polls; }
  // Decides on the schedule at wall time nowUs.
  Step Advance(int64_t nowUs);
  // The schedule starts afresh at nowUs, as after a Delay: time spent
  // waiting on purpose is owed to nobody.
  void Restart(int64_t nowUs);
  // A key or a button ended a sleep for input at nowUs.
  void InputEndedSleep(int64_t nowUs) { Restart(nowUs); }

  // The latest beats came at a steady interval worth sleeping through.
  bool Foreseeable() const;
  // Polls since the latest change or work.
  int64_t IdlePolls() const { return polls - (lastChange > lastWork ? lastChange : lastWork); }
};
