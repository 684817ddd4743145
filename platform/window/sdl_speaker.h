// SPDX-License-Identifier: MIT
// The speaker on an SDL audio device. Internal to the window backend.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

#include "platform/tone.h"

// The tone's segments (see Tone; the backend core keeps the tone) are queued on the device
// with SDL_QueueAudio.
class SdlSpeaker {
 public:
  static constexpr double kAmplitude = 0.25 * 32767;

  // The speaker may be used from now on. The device opens at the first tone
  // and closes again after Tone::kIdleUs of silence (an open device keeps
  // SDL's audio thread waking a hundred times a second); the next tone opens
  // it again. A device that could not be opened is not tried again.
  void Allow();
  // Lets a click that is still queued be heard, then closes the device.
  void Close();

  // Opens the device for a tone when it is allowed and not open yet; false when there is
  // none to sound it.
  bool Open();
  bool Awake() const { return device_ != 0; }
  // Renders the tone up to endUs after its start and queues it.
  void Play(Tone& tone, int64_t endUs);
  // After a while of silence: closes the device once it has played what it holds.
  void Rest();

 private:
  void OpenQuietly();
  void OpenDevice();

  SDL_AudioDeviceID device_ = 0;
  bool wanted_ = false;   // not muted, and the window is open
  bool missing_ = false;  // opening failed: there is no device
  int rate_ = 48000;
  std::vector<int16_t> samples_;
};
