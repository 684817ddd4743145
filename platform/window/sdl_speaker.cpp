// SPDX-License-Identifier: MIT
#include "platform/window/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

// Sounds tones by queueing 16-bit mono samples on an SDL audio device opened on demand. Open does
// nothing until Allow has been called, and Play needs an Open that returned true, because it
// queues without checking. A device_ of 0 means closed throughout.
void SdlSpeaker::Allow() {
  wanted_ = true;
}

void SdlSpeaker::OpenQuietly() {
  // Without a sound card the audio libraries under SDL complain on stderr;
  // no speaker is no error here, so they are kept quiet while it opens.
  const int savedStderr = dup(STDERR_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  // Redirects only when both descriptors were obtained, so stderr can be put back afterwards.
  if (savedStderr >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  OpenDevice();
  if (savedStderr >= 0 && devNull >= 0) dup2(savedStderr, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
  if (savedStderr >= 0) close(savedStderr);
}

void SdlSpeaker::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    missing_ = true;
    return;
  }
  // SDL may grant another frequency than the one asked for; Play renders at this rate to keep the
  // pitch right.
  rate_ = have.freq;
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  // Waits at most 20 times 5 ms, about 100 ms, for the queue to empty.
  for (int i = 0; i < 20 && SDL_GetQueuedAudioSize(device_) > 0; ++i) SDL_Delay(5);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

bool SdlSpeaker::Open() {
  if (device_ == 0 && wanted_ && !missing_) OpenQuietly();
  return device_ != 0;
}

void SdlSpeaker::Rest() {
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) == 0) Close();
}

void SdlSpeaker::Play(Tone& tone, int64_t endUs) {
  tone.Render(endUs, rate_, kAmplitude, samples_);
  if (!samples_.empty()) {
    // SDL copies the samples, so the buffer can be reused at once.
    SDL_QueueAudio(device_, samples_.data(),
                   static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
  }
}
