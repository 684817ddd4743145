// SPDX-License-Identifier: MIT
#include "platform/pacer.h"

#include <algorithm>

void Pacer::NoteChange() {
  const int64_t since = polls - lastChange;
  if (since == 0) return;
  previousInterval = interval;
  interval = since;
  lastChange = polls;
  idleUs = kFirstIdleUs;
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

  if (watchChanges && ahead >= 0) {
    // Caught up with the schedule: a sleep longer than the usual lead when the
    // game only waits.
    const int64_t quiet = polls - lastChange;
    int64_t sleep = 0;
    bool untilInput = false;
    if (Foreseeable() && quiet < interval) {
      // Until the next change is due: the poll that makes it is
      // interval - quiet polls away.
      sleep = ahead + (interval - quiet - 1) * kPollUs;
    } else if (quiet >= kQuietPolls) {
      sleep = std::max(ahead, idleUs);
      untilInput = true;
    }
    if (sleep > kAheadUs) {
      sleep = std::min(sleep, kMaxIdleUs);
      if (untilInput) idleUs = std::min(2 * idleUs, kMaxIdleUs);
      step.boundary = true;
      step.sleepUs = sleep;
      step.untilInput = untilInput;
      owedUntilUs = nowUs + sleep;
      lastBoundaryUs = nowUs + sleep;
      return step;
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
