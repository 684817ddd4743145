// SPDX-License-Identifier: MIT
// An in-process backend for unit tests: input steps keyed by poll count, a
// virtual clock advanced only by Delay, and a record of every tone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

struct FakeStep {
  long atPoll;  // applied at the poll with this number (1 = the first poll)
  enum Kind { kKeys, kPointer, kLeft } kind;
  std::vector<uint8_t> keys;
  int x = 0, y = 0;
  bool down = false;
};

struct FakeTone {
  unsigned frequency;
  uint64_t startMs;
  uint64_t durationMs;  // set when the tone stops
};

struct FakeDelay {
  unsigned ms;
  uint64_t atMs;  // clock before the delay
  long atPoll;
};

struct FakeBackend : Backend {
  // Input.
  std::vector<FakeStep> steps;  // kept sorted by AddStep
  std::deque<uint8_t> keys;
  int pointerX = 0, pointerY = 0;
  bool left = false;
  bool pointerPresent = true;  // false: the pointing device has gone
  // What happened.
  long polls = 0;
  uint64_t nowMs = 0;
  std::vector<FakeTone> tones;
  std::vector<FakeDelay> delays;
  // Hooks: called at the start of a given poll, and at every Delay (before the clock moves).
  std::vector<std::pair<long, std::function<void()>>> pollHooks;
  std::function<void(unsigned)> delayHook;
  // Runaway guard: a loop that never returns aborts with a message.
  long pollLimit = 5'000'000;
  // For death tests: End exits with the code instead of aborting.
  bool exitOnEnd = false;

  void KeysAt(long poll, std::vector<uint8_t> bytes);
  void PointerAt(long poll, int x, int y);
  void LeftAt(long poll, bool down);
  void AtPoll(long poll, std::function<void()> hook);
  // Tones that ran with this frequency and duration.
  int CountTones(unsigned frequency, uint64_t durationMs) const;

  bool OpenScreen(std::string& error) override;
  void Poll() override;
  bool KeyAvailable() override;
  uint8_t TakeKey() override;
  bool PointerPresent() override { return pointerPresent; }
  int PointerX() override { return pointerX; }
  int PointerY() override { return pointerY; }
  bool ButtonDown(int button) override { return button == 0 && left; }
  void StartTone(unsigned frequency) override;
  void StopTone() override;
  void Delay(unsigned milliseconds) override;
  [[noreturn]] void End(int exitCode) override;

 private:
  void AddStep(FakeStep step);
  std::size_t nextStep_ = 0;
};
