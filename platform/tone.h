// SPDX-License-Identifier: MIT
// The square tone of the speaker, without a sound device: when to render a
// piece of it and its samples. The window's speaker (an SDL audio device) and
// the page's (Web Audio) each only hand the samples to their device.
#pragma once

#include <cstdint>
#include <vector>

// The tone is rendered ahead as whole segments and queued on the device, so a
// click of a few milliseconds plays in one piece however the device's buffers
// fall. The game sounds a tone as Sound, Delay, NoSound: at the Delay the
// length is known, and the segment for it is rendered there, faded in and out
// over kRampUs so that it does not pop. Whatever time the tone is on outside a
// Delay is rendered when it is noticed (at the next burst of polls, or at
// NoSound). Times are microseconds on the caller's clock.
//
// HoldUntil, Stop and Feed give the end of the segment to render now (how far
// from the tone's start it must reach), or 0 when nothing is to be rendered;
// Render renders it.
class Tone {
 public:
  static constexpr int64_t kRampUs = 1000;
  static constexpr int64_t kLateUs = 2000;  // NoSound this soon after the rendered end adds nothing
  static constexpr int64_t kFeedUs = 20000;
  static constexpr int64_t kIdleUs = 3000000;  // silence after which the device may rest

  bool On() const { return on_; }
  // Starts a tone; one that is on must be stopped first.
  void Start(unsigned frequency, int64_t nowUs);
  // The tone stays on until untilUs at least (a Delay has begun).
  int64_t HoldUntil(int64_t untilUs) const;
  // Turns the tone off.
  int64_t Stop(int64_t nowUs);
  // Keeps a tone that is on outside a Delay sounding.
  int64_t Feed(int64_t nowUs) const;
  // True when the tone has been off for longer than kIdleUs.
  bool Idle(int64_t nowUs) const { return !on_ && nowUs - stoppedUs_ > kIdleUs; }
  // When there is work next: a tone to keep sounding or, when deviceAwake, a
  // device to let rest. Far in the future when there is none.
  int64_t NextWorkUs(int64_t nowUs, bool deviceAwake) const;

  // Renders the tone from where it stands to endUs after its start: the
  // samples at rate (none when rate is 0: nothing can be heard), of
  // +-amplitude, faded in and out. The next segment goes on from there.
  void Render(int64_t endUs, int rate, double amplitude, std::vector<int16_t>& samples);
  void Render(int64_t endUs, int rate, double amplitude, std::vector<float>& samples);

 private:
  template <typename Sample>
  void RenderSamples(int64_t endUs, int rate, double amplitude, std::vector<Sample>& samples);

  bool on_ = false;
  unsigned frequency_ = 0;
  int64_t startUs_ = 0;
  int64_t stoppedUs_ = 0;
  int64_t renderedUs_ = 0;  // how much of the tone, from its start, is rendered
  double phase_ = 0;
};
