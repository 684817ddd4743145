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

TEST(Tone, TheNextWorkAndTheIdleDevice) {
  constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
  Tone tone;
  EXPECT_EQ(tone.NextWorkUs(kT0, false), kNever);
  tone.Start(kFrequency, kT0);
  std::vector<int16_t> samples;
  tone.Render(tone.Feed(kT0), kRate, 1000, samples);
  EXPECT_EQ(tone.NextWorkUs(kT0 + 5'000, false), kT0 + Tone::kFeedUs);  // more tone is due then
  EXPECT_EQ(tone.NextWorkUs(kT0 + 25'000, false), kT0 + 25'000);        // overdue: now
  const int64_t stop = kT0 + 30'000;
  tone.Render(tone.Stop(stop), kRate, 1000, samples);
  EXPECT_EQ(tone.NextWorkUs(stop, true), stop + Tone::kIdleUs + 1000);
  EXPECT_EQ(tone.NextWorkUs(stop, false), kNever);
  EXPECT_FALSE(tone.Idle(stop + Tone::kIdleUs));
  EXPECT_TRUE(tone.Idle(stop + Tone::kIdleUs + 1));
}

}  // namespace
