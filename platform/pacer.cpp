#include "platform/pacer.h"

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
  const int64_t ahead = dueUs - nowUs;
  if (ahead < -kMaxDebtUs) dueUs = nowUs - kMaxDebtUs;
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
  sinceClockRead = 0;
  started = true;
}
