// SPDX-License-Identifier: MIT
// The speaker on an SDL audio device. Internal to the window backend.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

#include "platform/tone.h"

// The tone's segments (see Tone) are queued on the device with SDL_QueueAudio.
class Speaker {
 public:
  static constexpr double kAmplitude = 0.25 * 32767;

  // The speaker may be used from now on. The device opens at the first tone
  // and closes again after Tone::kIdleUs of silence (an open device keeps
  // SDL's audio thread waking a hundred times a second); the next tone opens
  // it again. A device that could not be opened is not tried again.
  void Allow();
  // Lets a click that is still queued be heard, then closes the device.
  void Close();

  bool On() const { return tone_.On(); }
  void Start(unsigned frequency, int64_t nowUs);
  // The tone stays on until untilUs at least (a Delay has begun).
  void HoldUntil(int64_t untilUs) { Queue(tone_.HoldUntil(untilUs)); }
  void Stop(int64_t nowUs) { Queue(tone_.Stop(nowUs)); }
  // Keeps a tone that is on outside a Delay sounding, and closes a device
  // that has been silent for a while.
  void Feed(int64_t nowUs);
  // When Feed has work next (a tone to keep sounding, a device to close);
  // far in the future when there is none.
  int64_t NextWorkUs(int64_t nowUs) const { return tone_.NextWorkUs(nowUs, device_ != 0); }

 private:
  void OpenQuietly();
  void OpenDevice();
  // Renders the tone up to endUs after its start and queues it (0: nothing).
  void Queue(int64_t endUs);

  SDL_AudioDeviceID device_ = 0;
  bool wanted_ = false;   // not muted, and the window is open
  bool missing_ = false;  // opening failed: there is no device
  int rate_ = 48000;
  Tone tone_;
  std::vector<int16_t> samples_;
};
