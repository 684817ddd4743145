// SPDX-License-Identifier: MIT
// The speaker's tone without a sound device: which segments are rendered when,
// and their samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/tone.h"

namespace {

constexpr int64_t kT0 = 1'000'000;  // the clock when the tone starts
constexpr int kRate = 48000;
constexpr unsigned kFrequency = 1000;

TEST(Tone, SegmentsAreRenderedWhenTheirLengthIsKnown) {
  // Each step happens at atMs after the start and gives the end (from the
  // start, in ms) of the segment to render then; 0: nothing.
  struct Step {
    char op;  // H: HoldUntil (a Delay begins), F: Feed, X: Stop
    int64_t atMs;
    int64_t endMs;
  };
  struct Case {
    const char* name;
    bool on;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a click of 30 ms is one segment", true, {{'H', 30, 30}, {'X', 30, 0}}},
      {"a tone left on is fed in pieces",
       true,
       {{'F', 0, 20}, {'F', 5, 0}, {'F', 20, 40}, {'X', 30, 0}}},
      {"a stop just after the rendered end adds nothing", true, {{'H', 10, 10}, {'X', 11, 0}}},
      {"a stop well after the rendered end adds the rest", true, {{'H', 10, 10}, {'X', 13, 13}}},
      {"a short tone outside a Delay is too short to sound", true, {{'X', 1, 0}}},
      {"a Delay shorter than what is rendered adds nothing", true, {{'F', 0, 20}, {'H', 15, 0}}},
      {"no tone renders nothing", false, {{'H', 10, 0}, {'F', 10, 0}, {'X', 10, 0}}},
  };
  for (const Case& c : cases) {
    Tone tone;
    if (c.on) tone.Start(kFrequency, kT0);
    std::vector<int16_t> samples;
    for (const Step& s : c.steps) {
      const int64_t at = kT0 + s.atMs * 1000;
      const int64_t end = s.op == 'H'   ? tone.HoldUntil(at)
                          : s.op == 'F' ? tone.Feed(at)
                                        : tone.Stop(at);
      EXPECT_EQ(end, s.endMs * 1000) << c.name << ", " << s.op << " at " << s.atMs << " ms";
      if (end != 0) tone.Render(end, kRate, 1000, samples);
    }
    EXPECT_FALSE(c.on && c.steps.back().op == 'X' && tone.On()) << c.name;
  }
}

TEST(Tone, AClickIsRenderedWholeAndFadedInAndOut) {
  Tone tone;
  tone.Start(kFrequency, kT0);
  std::vector<float> samples;
  tone.Render(tone.HoldUntil(kT0 + 10'000), kRate, 1.0, samples);
  ASSERT_EQ(samples.size(), 480u);  // 10 ms at 48 kHz
  const int ramp = static_cast<int>(Tone::kRampUs * kRate / 1'000'000);
  EXPECT_FLOAT_EQ(samples[0], 1.0f / ramp);
  EXPECT_FLOAT_EQ(std::fabs(samples[ramp - 1]), 1.0f);  // faded in fully over the ramp
  EXPECT_FLOAT_EQ(samples[240 + 12], 1.0f);             // the high half of a period
  EXPECT_FLOAT_EQ(samples[240 + 36], -1.0f);            // the low half
  EXPECT_FLOAT_EQ(samples[479], -1.0f / ramp);          // the last one, fading out
}

TEST(Tone, AToneFedInPiecesGoesOnWhereItLeftOff) {
  // The same wave as one segment, apart from the fades at the joins.
  Tone whole;
  whole.Start(730, kT0);
  std::vector<float> once;
  whole.Render(60'000, kRate, 1.0, once);
  Tone pieces;
  pieces.Start(730, kT0);
  std::vector<float> fed;
  std::vector<float> piece;
  for (int64_t end = 20'000; end <= 60'000; end += 20'000) {
    pieces.Render(end, kRate, 1.0, piece);
    fed.insert(fed.end(), piece.begin(), piece.end());
  }
  ASSERT_EQ(fed.size(), once.size());
  for (size_t i = 0; i < once.size(); ++i) {
    ASSERT_EQ(std::signbit(fed[i]), std::signbit(once[i])) << "sample " << i;
  }
}

TEST(Tone, SilentRenderingStillMovesOn) {
  Tone tone;
  tone.Start(kFrequency, kT0);
  std::vector<int16_t> samples{1, 2, 3};
  tone.Render(tone.HoldUntil(kT0 + 50'000), 0, 1000, samples);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(tone.Stop(kT0 + 51'000), 0);  // the 50 ms count as rendered
}

// The speaker driven as the backends drive it, by a tone left on for 100 ms outside a Delay:
// a loop that wakes when the tone says there is work (a millisecond later at the soonest),
// stops the tone when its time is up, feeds it and queues what it renders, and lets the device
// rest once it is idle. Judged by what is heard: the queue never runs dry while the tone is on,
// the 100 ms are heard whole, and the device rests soon after kIdleUs of silence, without
// waking meanwhile.
TEST(Tone, AToneLeftOnSoundsWithoutAGapAndTheDeviceRestsAfterTheSilence) {
  constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
  constexpr int64_t kOnUs = 100'000;
  Tone tone;
  EXPECT_EQ(tone.NextWorkUs(kT0, false), kNever) << "no tone, no device: no work";
  tone.Start(kFrequency, kT0);
  std::vector<int16_t> piece;
  int64_t queued = 0;  // samples queued on the device since the tone started
  auto queue = [&](int64_t end) {
    if (end == 0) return;
    tone.Render(end, kRate, 1000, piece);
    queued += static_cast<int64_t>(piece.size());
  };
  bool awake = true;
  int64_t restedAt = 0;
  int wakesOn = 0, wakesSilent = 0;
  for (int64_t now = kT0;;) {
    if (tone.On()) {
      ++wakesOn;
      EXPECT_GE(queued * 1'000'000 / kRate, now - kT0)
          << "the device ran dry " << (now - kT0) / 1000 << " ms after the start";
      if (now - kT0 >= kOnUs) queue(tone.Stop(now));
    } else {
      ++wakesSilent;
    }
    queue(tone.Feed(now));
    if (awake && tone.Idle(now)) {
      awake = false;
      restedAt = now;
    }
    const int64_t due = tone.NextWorkUs(now, awake);
    if (due == kNever) break;
    ASSERT_LT(wakesOn + wakesSilent, 1000) << "the loop never settles";
    now = std::max(due, now + 1000);
  }
  EXPECT_EQ(queued, kOnUs * kRate / 1'000'000) << "the 100 ms heard whole, nothing more";
  EXPECT_LE(wakesOn, kOnUs / Tone::kFeedUs + 1) << "fed in pieces, not at every millisecond";
  EXPECT_GE(restedAt - kT0 - kOnUs, Tone::kIdleUs) << "rested too early";
  EXPECT_LE(restedAt - kT0 - kOnUs, Tone::kIdleUs + 10'000) << "rested late";
  EXPECT_LE(wakesSilent, 2) << "woken during the silence";
}

}  // namespace
