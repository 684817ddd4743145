// SPDX-License-Identifier: MIT
#include "platform/pacer.h"

#include <algorithm>

void Pacer::NoteChange() {
  lastChange = polls;
  if (polls - lastInput < kMinPeriodPolls) return;  // an answer to input, not a beat
  const int64_t since = polls - lastBeat;
  if (since == 0) return;
  previousInterval = interval;
  interval = since;
  lastBeat = polls;
}

bool Pacer::Foreseeable() const {
  if (interval < kMinPeriodPolls || previousInterval < kMinPeriodPolls) return false;
  const int64_t spread =
      interval > previousInterval ? interval - previousInterval : previousInterval - interval;
  return spread * 8 <= interval;
}

Pacer::Step Pacer::Advance(int64_t nowUs) {
  sinceClockRead = 0;
  Step step;
  if (!started) {
    // The polls counted before the first clock read are due from now on.
    dueUs += nowUs;
    lastBoundaryUs = nowUs;
    started = true;
    step.boundary = true;
  }
  int64_t ahead = dueUs - nowUs;
  // Polls the process slept through are owed in full; time the game spent busy
  // only up to kMaxDebtUs.
  if (ahead < -kMaxDebtUs && dueUs >= owedUntilUs) {
    dueUs = nowUs - kMaxDebtUs;
    ahead = -kMaxDebtUs;
  }

  if (watchChanges) {
    const int64_t sinceBeat = polls - lastBeat;
    const bool foreseen = Foreseeable() && sinceBeat < interval;
    if (IdlePolls() >= kIdlePolls && !foreseen && !inputUnread) {
      // Neither a change nor work for longer than a waiting pass, nothing foreseen and no
      // input left to read: the game waits for input.
      step.boundary = true;
      step.sleepUs = kForeverUs;
      step.untilInput = true;
      dueUs = nowUs;
      lastBoundaryUs = nowUs;
      return step;
    }
    if (ahead >= 0 && foreseen && !inputUnread) {
      // Caught up with the schedule, and the next change is foreseen: a sleep until it is
      // due, longer than the usual lead. The poll that makes it is interval - sinceBeat polls
      // away.
      const int64_t sleep = ahead + (interval - sinceBeat - 1) * kPollUs;
      if (sleep > kAheadUs) {
        step.boundary = true;
        step.sleepUs = sleep;
        owedUntilUs = nowUs + sleep;
        lastBoundaryUs = nowUs + sleep;
        return step;
      }
    }
  }

  if (ahead > kAheadUs) {
    step.boundary = true;
    step.sleepUs = ahead;
    lastBoundaryUs = nowUs + ahead;
  } else if (nowUs - lastBoundaryUs >= kBurstUs) {
    step.boundary = true;
    lastBoundaryUs = nowUs;
  }
  return step;
}

void Pacer::Restart(int64_t nowUs) {
  dueUs = nowUs;
  lastBoundaryUs = nowUs;
  owedUntilUs = std::numeric_limits<int64_t>::min();
  sinceClockRead = 0;
  started = true;
}
