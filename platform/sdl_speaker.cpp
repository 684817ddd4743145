#include "platform/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

void Speaker::Allow(int64_t nowUs) {
  wanted_ = true;
  stoppedUs_ = nowUs;
}

void Speaker::OpenQuietly() {
  // Without a sound card the audio libraries under SDL complain on stderr;
  // no speaker is no error here, so they are kept quiet while it opens.
  const int savedStderr = dup(STDERR_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  if (savedStderr >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
  OpenDevice();
  if (savedStderr >= 0 && devNull >= 0) dup2(savedStderr, STDERR_FILENO);
  if (devNull >= 0) close(devNull);
  if (savedStderr >= 0) close(savedStderr);
}

void Speaker::OpenDevice() {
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
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
}

void Speaker::Close() {
  if (device_ == 0) return;
  for (int i = 0; i < 20 && SDL_GetQueuedAudioSize(device_) > 0; ++i) SDL_Delay(5);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void Speaker::Start(unsigned frequency, int64_t nowUs) {
  if (device_ == 0 && wanted_ && !missing_) OpenQuietly();
  if (device_ == 0) return;
  if (on_) Stop(nowUs);
  on_ = true;
  frequency_ = frequency;
  startUs_ = nowUs;
  queuedUs_ = 0;
  phase_ = 0;
}

void Speaker::HoldUntil(int64_t untilUs) {
  if (!on_) return;
  const int64_t target = untilUs - startUs_;
  if (target > queuedUs_) QueueSegment(target);
}

void Speaker::Stop(int64_t nowUs) {
  if (!on_) return;
  const int64_t target = nowUs - startUs_;
  if (target > queuedUs_ + kLateUs) QueueSegment(target);
  on_ = false;
  stoppedUs_ = nowUs;
}

void Speaker::Feed(int64_t nowUs) {
  if (on_ && nowUs - startUs_ >= queuedUs_) HoldUntil(nowUs + kFeedUs);
  if (device_ != 0 && !on_ && nowUs - stoppedUs_ > kIdleCloseUs &&
      SDL_GetQueuedAudioSize(device_) == 0) {
    Close();
  }
}

int64_t Speaker::NextWorkUs(int64_t nowUs) const {
  if (on_) return std::max(nowUs, startUs_ + queuedUs_);
  if (device_ != 0) return std::max(nowUs, stoppedUs_ + kIdleCloseUs + 1000);
  return std::numeric_limits<int64_t>::max();
}

void Speaker::QueueSegment(int64_t endUs) {
  const int64_t count = (endUs - queuedUs_) * rate_ / 1000000;
  const int64_t ramp = std::max<int64_t>(1, kRampUs * rate_ / 1000000);
  samples_.resize(static_cast<size_t>(count));
  const double step = static_cast<double>(frequency_) / rate_;
  for (int64_t i = 0; i < count; ++i) {
    const double envelope =
        std::min({1.0, static_cast<double>(i + 1) / ramp, static_cast<double>(count - i) / ramp});
    samples_[static_cast<size_t>(i)] =
        static_cast<int16_t>((phase_ < 0.5 ? kAmplitude : -kAmplitude) * envelope);
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  if (count > 0) {
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(count * sizeof(int16_t)));
  }
  queuedUs_ = endUs;
}
