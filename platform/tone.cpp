// SPDX-License-Identifier: MIT
#include "platform/tone.h"

#include <algorithm>
#include <limits>

// Clears the rendered length and the phase, so each tone begins at the start of a cycle and its
// segment ends count from startUs_.
void Tone::Start(unsigned frequency, int64_t nowUs) {
  on_ = true;
  frequency_ = frequency;
  startUs_ = nowUs;
  renderedUs_ = 0;
  phase_ = 0;
}

int64_t Tone::HoldUntil(int64_t untilUs) const {
  if (!on_) return 0;
  const int64_t target = untilUs - startUs_;
  return target > renderedUs_ ? target : 0;
}

int64_t Tone::Stop(int64_t nowUs) {
  if (!on_) return 0;
  on_ = false;
  stoppedUs_ = nowUs;
  const int64_t target = nowUs - startUs_;
  // With 50000 us rendered, a stop 51500 us after the start gives 0, within kLateUs; one at 53000
  // gives 53000.
  return target > renderedUs_ + kLateUs ? target : 0;
}

int64_t Tone::Feed(int64_t nowUs) const {
  if (on_ && nowUs - startUs_ >= renderedUs_) return HoldUntil(nowUs + kFeedUs);
  return 0;
}

int64_t Tone::NextWorkUs(int64_t nowUs, bool deviceAwake) const {
  if (on_) return std::max(nowUs, startUs_ + renderedUs_);
  // Idle wants strictly more than kIdleUs, so the extra millisecond lets it hold at this time.
  if (deviceAwake) return std::max(nowUs, stoppedUs_ + kIdleUs + 1000);
  return std::numeric_limits<int64_t>::max();
}

void Tone::Render(int64_t endUs, int rate, double amplitude, std::vector<int16_t>& samples) {
  RenderSamples(endUs, rate, amplitude, samples);
}

void Tone::Render(int64_t endUs, int rate, double amplitude, std::vector<float>& samples) {
  RenderSamples(endUs, rate, amplitude, samples);
}

template <typename Sample>
void Tone::RenderSamples(int64_t endUs, int rate, double amplitude, std::vector<Sample>& samples) {
  const int64_t count = rate > 0 ? (endUs - renderedUs_) * rate / 1000000 : 0;
  samples.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
  // Moves on even when rate is 0, so an unheard stretch counts as rendered and NextWorkUs does not
  // ask for it again.
  renderedUs_ = endUs;
  if (count <= 0) return;
  const int64_t ramp = std::max<int64_t>(1, kRampUs * rate / 1000000);
  const double step = static_cast<double>(frequency_) / rate;
  for (int64_t i = 0; i < count; ++i) {
    // At 48000 samples a second the ramp is 48: the first and last samples get 1/48 of the
    // amplitude, and a 60-sample segment peaks at 30/48.
    const double envelope =
        std::min({1.0, static_cast<double>(i + 1) / ramp, static_cast<double>(count - i) / ramp});
    samples[static_cast<size_t>(i)] =
        static_cast<Sample>((phase_ < 0.5 ? amplitude : -amplitude) * envelope);
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}
