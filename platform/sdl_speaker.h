// The speaker on an SDL audio device. Internal to the window backend.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

// The tone is rendered ahead as whole segments and queued on the audio device
// (SDL_QueueAudio), so a click of a few milliseconds plays in one piece however
// the device's buffers fall. The game sounds a tone as Sound, Delay, NoSound:
// at the Delay the length is known, and the segment for it is queued there,
// faded in and out over kRampUs so that it does not pop. Whatever time the
// tone is on outside a Delay is queued when it is noticed (at the next burst
// of polls, or at NoSound). Times are microseconds on the caller's clock.
class Speaker {
 public:
  static constexpr int64_t kRampUs = 1000;
  static constexpr int64_t kLateUs = 2000;  // NoSound this soon after the queued end adds nothing
  static constexpr int64_t kFeedUs = 20000;
  static constexpr int64_t kIdleCloseUs = 3000000;
  static constexpr double kAmplitude = 0.25 * 32767;

  // The speaker may be used from now on. The device opens at the first tone
  // and closes again after kIdleCloseUs of silence (an open device keeps SDL's
  // audio thread waking a hundred times a second); the next tone opens it
  // again. A device that could not be opened is not tried again.
  void Allow(int64_t nowUs);
  // Lets a click that is still queued be heard, then closes the device.
  void Close();

  bool On() const { return on_; }
  void Start(unsigned frequency, int64_t nowUs);
  // The tone stays on until untilUs at least (a Delay has begun).
  void HoldUntil(int64_t untilUs);
  void Stop(int64_t nowUs);
  // Keeps a tone that is on outside a Delay sounding, and closes a device
  // that has been silent for a while.
  void Feed(int64_t nowUs);
  // When Feed has work next (a tone to keep sounding, a device to close);
  // far in the future when there is none.
  int64_t NextWorkUs(int64_t nowUs) const;

 private:
  void OpenQuietly();
  void OpenDevice();
  // Queues the tone from where it stands to endUs after its start, faded in
  // and out.
  void QueueSegment(int64_t endUs);

  SDL_AudioDeviceID device_ = 0;
  bool wanted_ = false;   // not muted, and the window is open
  bool missing_ = false;  // opening failed: there is no device
  int64_t stoppedUs_ = 0;
  int rate_ = 48000;
  bool on_ = false;
  unsigned frequency_ = 0;
  int64_t startUs_ = 0;
  int64_t queuedUs_ = 0;  // how much of the tone, from its start, is queued
  double phase_ = 0;
  std::vector<int16_t> samples_;
};
