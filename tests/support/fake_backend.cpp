// SPDX-License-Identifier: MIT
#include "support/fake_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Plays scripted input to the code under test and records what that code does. Helpers queue steps
// by poll number, Poll applies those that are due to the keys, pointer and button, and the getters
// read that state. Time is a counter that Delay moves on, and tone lengths are measured by it, so
// results do not hang on the real clock.
void FakeBackend::AddStep(FakeStep step) {
  // Stable: steps for the same poll apply in the order they were added.
  auto at =
      std::upper_bound(steps.begin() + static_cast<long>(nextStep_), steps.end(), step,
                       [](const FakeStep& a, const FakeStep& b) { return a.atPoll < b.atPoll; });
  // The search began at nextStep_, so steps already applied stay put, and one added for a past
  // poll lands at the front and applies on the next Poll.
  steps.insert(at, std::move(step));
}

void FakeBackend::KeysAt(long poll, std::vector<uint8_t> bytes) {
  FakeStep s{poll, FakeStep::kKeys, std::move(bytes)};
  AddStep(std::move(s));
}

void FakeBackend::PointerAt(long poll, int x, int y) {
  FakeStep s{poll, FakeStep::kPointer, {}};
  s.x = x;
  s.y = y;
  AddStep(std::move(s));
}

void FakeBackend::LeftAt(long poll, bool down) {
  FakeStep s{poll, FakeStep::kLeft, {}};
  s.down = down;
  AddStep(std::move(s));
}

void FakeBackend::AtPoll(long poll, std::function<void()> hook) {
  pollHooks.emplace_back(poll, std::move(hook));
}

int FakeBackend::CountTones(unsigned frequency, uint64_t durationMs) const {
  return static_cast<int>(std::count_if(tones.begin(), tones.end(), [&](const FakeTone& t) {
    return t.frequency == frequency && t.durationMs == durationMs;
  }));
}

bool FakeBackend::OpenScreen(std::string& /*error*/) {
  return true;
}

void FakeBackend::Poll() {
  ++polls;
  if (polls > pollLimit) {
    std::fprintf(stderr, "FakeBackend: %ld polls and the code under test is still polling\n",
                 pollLimit);
    std::abort();
  }
  while (nextStep_ < steps.size() && steps[nextStep_].atPoll <= polls) {
    const FakeStep& s = steps[nextStep_++];
    switch (s.kind) {
      case FakeStep::kKeys:
        keys.insert(keys.end(), s.keys.begin(), s.keys.end());
        break;
      case FakeStep::kPointer:
        pointerX = s.x;
        pointerY = s.y;
        break;
      case FakeStep::kLeft:
        left = s.down;
        break;
    }
  }
  // Hooks run after the steps, so they see this poll's input; a step that a hook adds for this
  // same poll waits for the next one.
  for (auto& [poll, hook] : pollHooks) {
    if (poll == polls) hook();
  }
}

bool FakeBackend::KeyAvailable() {
  return !keys.empty();
}

uint8_t FakeBackend::TakeKey() {
  // Needs a key in the queue: front on an empty deque is undefined, so callers ask KeyAvailable
  // first.
  const uint8_t k = keys.front();
  keys.pop_front();
  return k;
}

void FakeBackend::StartTone(unsigned frequency) {
  tones.push_back({frequency, nowMs, 0});
}

void FakeBackend::StopTone() {
  // A duration of 0 means still sounding, so a repeated stop leaves a finished tone's length
  // alone.
  if (!tones.empty() && tones.back().durationMs == 0) {
    tones.back().durationMs = nowMs - tones.back().startMs;
  }
}

void FakeBackend::Delay(unsigned milliseconds) {
  if (delayHook) delayHook(milliseconds);
  delays.push_back({milliseconds, nowMs, polls});
  nowMs += milliseconds;
}

void FakeBackend::End(int exitCode) {
  if (exitOnEnd) std::_Exit(exitCode);
  std::fprintf(stderr, "FakeBackend: the program ended with exit code %d\n", exitCode);
  std::abort();
}
