/*
 * Runs the game in an SDL2 window through one backend object that owns the window, renderer,
 * texture, input queues and speaker. Poll lets a pacer decide when to act; at its boundaries SDL
 * events are drained into the queues, a sounding tone is topped up, and the picture is composed
 * and presented if something changed. Delay pumps events itself until its deadline and then
 * restarts the pacer. Until OpenScreen has succeeded there is no window, and taking events or
 * presenting does nothing. The free functions at the end do the arithmetic between window, output
 * and screen pixels.
 */
#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "platform/keymap.h"
#include "platform/pacer.h"
#include "platform/platform.h"

namespace {

// The steady clock does not jump when the system time is set, so deadlines and tone lengths hold.
int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepUs(int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// ---- Speaker ------------------------------------------------------------------------
// The tone is rendered ahead as whole segments and queued on the audio device
// (SDL_QueueAudio), so a click of a few milliseconds plays in one piece however
// the device's buffers fall. The game sounds a tone as Sound, Delay, NoSound:
// at the Delay the length is known, and the segment for it is queued there,
// faded in and out over kRampUs so that it does not pop. Whatever time the
// tone is on outside a Delay is queued when it is noticed (at the next burst
// of polls, or at NoSound).
class Speaker {
 public:
  static constexpr int64_t kRampUs = 1000;
  static constexpr int64_t kLateUs = 2000;  // NoSound this soon after the queued end adds nothing
  static constexpr int64_t kFeedUs = 20000;
  static constexpr double kAmplitude = 0.25 * 32767;

  // Failure is not reported: device_ stays 0, Start then returns before setting on_, and the other
  // methods find nothing to do, so the game runs on in silence.
  void Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so rate_ takes the device's own value and
    // the sample counts are worked out from that.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    rate_ = have.freq;
    // SDL opens a device paused; nothing would be heard without this.
    SDL_PauseAudioDevice(device_, 0);
  }

  void Close() {
    if (device_ == 0) return;
    // Let a click that is still queued be heard.
    for (int i = 0; i < 20 && SDL_GetQueuedAudioSize(device_) > 0; ++i) SDL_Delay(5);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }

  bool On() const { return on_; }

  void Start(unsigned frequency, int64_t nowUs) {
    if (device_ == 0) return;
    // Closes off the old tone while its start and queued length are still known; the lines below
    // reset them.
    if (on_) Stop(nowUs);
    on_ = true;
    frequency_ = frequency;
    startUs_ = nowUs;
    queuedUs_ = 0;
    phase_ = 0;
  }

  // The tone stays on until untilUs at least (a Delay has begun).
  void HoldUntil(int64_t untilUs) {
    if (!on_) return;
    const int64_t target = untilUs - startUs_;
    // Only the stretch beyond queuedUs_ is added, so what is already queued is not sounded twice.
    if (target > queuedUs_) QueueSegment(target);
  }

  void Stop(int64_t nowUs) {
    if (!on_) return;
    const int64_t target = nowUs - startUs_;
    // After a 10 ms Delay queuedUs_ is 10000; a NoSound at 10300 us is within 12000 and adds no
    // stub. A tone that was never held has queuedUs_ 0 and gets its whole length here if that is
    // over 2 ms.
    if (target > queuedUs_ + kLateUs) QueueSegment(target);
    on_ = false;
  }

  // Keeps a tone that is on outside a Delay sounding.
  void Feed(int64_t nowUs) {
    // Waits until the clock has caught up with the queued part, then reaches kFeedUs past now: a
    // first feed 5 ms after the start queues 25 ms.
    if (on_ && nowUs - startUs_ >= queuedUs_) HoldUntil(nowUs + kFeedUs);
  }

 private:
  // Queues the tone from where it stands to endUs after its start, faded in
  // and out.
  void QueueSegment(int64_t endUs) {
    // At 48000 Hz a 10 ms segment is 10000 * 48000 / 1000000 = 480 samples, with a ramp of 48.
    // Multiplying before dividing keeps the fraction from being lost.
    const int64_t count = (endUs - queuedUs_) * rate_ / 1000000;
    const int64_t ramp = std::max<int64_t>(1, kRampUs * rate_ / 1000000);
    samples_.resize(static_cast<size_t>(count));
    // The share of one wave a sample covers: 1000 Hz at 48000 gives 1/48. The first half of the
    // wave is high, the second low.
    const double step = static_cast<double>(frequency_) / rate_;
    for (int64_t i = 0; i < count; ++i) {
      // The smallest of full level, the rise and the fall. With a ramp of 48 the first and the
      // last sample both get 1/48; a segment shorter than two ramps does not reach full level for
      // long, if at all.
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

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  bool on_ = false;
  unsigned frequency_ = 0;
  int64_t startUs_ = 0;
  int64_t queuedUs_ = 0;  // how much of the tone, from its start, is queued
  double phase_ = 0;
  std::vector<int16_t> samples_;
};

// ---- The window -----------------------------------------------------------------------
class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const WindowOptions& options) : options_(options) {}
  ~WindowBackend() override { Shutdown(); }

  bool OpenScreen(std::string& error) override {
    // A repeated InitGraph keeps the window and only asks for the cleared picture to be shown.
    if (window_ != nullptr) {
      needPresent_ = true;
      return true;
    }
    // Scaling a 640 x 480 picture needs no GPU; SDL_RENDER_DRIVER in the
    // environment still wins over this default.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    // The fallback is the size of one picture, which makes the automatic scale 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
    const int scale = ChooseScale(options_.scale, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("gomoku20", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenWidth * scale, kScreenHeight * scale, flags);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
    }
    // Each object is made only when the one before it exists, so this one test catches a failure
    // of any of the three. The error text is fetched before Shutdown, whose SDL calls could
    // replace it.
    if (texture_ == nullptr) {
      error = SDL_GetError();
      Shutdown();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    pixels_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    if (!options_.mute) speaker_.Open();
    // Must come before the mouse position is converted below, since that conversion uses the
    // viewport and the window-to-output factors.
    UpdateViewport();
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    MovePointer(mx, my);
    needPresent_ = true;
    return true;
  }

  void Poll() override {
    // The game polls in tight loops; when the pacer says no, the call ends without even reading
    // the clock.
    if (!pacer_.Count()) return;
    const int64_t now = NowUs();
    const Pacer::Step step = pacer_.Advance(now);
    if (step.boundary) {
      TakeEvents();
      speaker_.Feed(now);
      if (PresentDue()) Present();
    }
    if (step.sleepUs > 0) {
      SleepUs(step.sleepUs);
      // Events are taken again so that a key that arrived during the sleep is seen by the
      // KeyAvailable that follows.
      TakeEvents();
    }
  }

  bool KeyAvailable() override { return !keys_.empty(); }

  // The queue must not be empty; ReadChar polls until KeyAvailable is true before it calls this.
  uint8_t TakeKey() override {
    const uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool PointerPresent() override { return !options_.noMouse; }
  int PointerX() override { return options_.noMouse ? 0 : pointerX_; }
  int PointerY() override { return options_.noMouse ? 0 : pointerY_; }

  bool ButtonDown(int button) override {
    if (options_.noMouse || button < 0 || button > 1) return false;
    return buttons_[button].Query();
  }

  void StartTone(unsigned frequency) override { speaker_.Start(frequency, NowUs()); }
  void StopTone() override { speaker_.Stop(NowUs()); }

  void Delay(unsigned milliseconds) override {
    const int64_t start = NowUs();
    const int64_t deadline = start + static_cast<int64_t>(milliseconds) * 1000;
    // Comes before the events and the presenting, which take time, so the tone's segment is queued
    // without waiting for them.
    speaker_.HoldUntil(deadline);
    if (window_ != nullptr) {
      TakeEvents();
      // Presents without asking PresentDue, so whatever was drawn before the pause is visible
      // during it.
      Present();
    }
    for (int64_t now = NowUs(); now < deadline; now = NowUs()) {
      // Sleeping in slices of at most kBurstUs keeps the window responsive and the input queued
      // during a long Delay.
      SleepUs(std::min<int64_t>(deadline - now, Pacer::kBurstUs));
      TakeEvents();
    }
    pacer_.Restart(NowUs());
  }

  [[noreturn]] void End(int exitCode) override {
    Shutdown();
    std::exit(exitCode);
  }

 private:
  static constexpr size_t kMaxQueuedKeys = 4096;

  // Releases in the reverse order of creation and copes with a half-built window after a failed
  // OpenScreen. It can run twice, from End and again from the destructor at exit; the cleared
  // pointers and device_ leave the second pass nothing to destroy.
  void Shutdown() {
    speaker_.Close();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  void PushKeys(const uint8_t* bytes, int count) {
    // With 4095 bytes queued, a two-byte key is dropped while a single byte still fits.
    if (keys_.size() + count > kMaxQueuedKeys) return;  // an extended key stays whole
    keys_.insert(keys_.end(), bytes, bytes + count);
  }

  void TakeEvents() {
    if (window_ == nullptr) return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // The text a key already delivered as a key code (Alt+letter) follows
      // it directly; it is not typed a second time.
      const bool swallowText = swallowText_;
      // Cleared at each event, so the flag affects only the event directly after the key; text
      // that comes later is typed normally.
      swallowText_ = false;
      switch (e.type) {
        case SDL_QUIT:
          // End does not return, so this case needs no break.
          End(0);
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) End(0);
          UpdateViewport();
          needPresent_ = true;
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          needPresent_ = true;
          break;
        case SDL_KEYDOWN: {
          const SDL_Keysym& k = e.key.keysym;
          const KeyBytes kb = TranslateKeyDown(k.sym, k.scancode, k.mod);
          if (kb.action == KeyAction::kToggleFullscreen) {
            // Repeats of a held key are ignored, or the window would flip back and forth.
            if (e.key.repeat == 0) ToggleFullscreen();
          } else if (kb.action == KeyAction::kBytes) {
            PushKeys(kb.bytes, kb.count);
            // These are the printable ASCII key codes, the ones a text event may follow.
            swallowText_ = k.sym >= 32 && k.sym < 127;
          }
          break;
        }
        case SDL_TEXTINPUT:
          if (!swallowText) {
            uint8_t bytes[sizeof(e.text.text)];
            PushKeys(bytes, Utf8ToCp437(e.text.text, bytes));
          }
          break;
        case SDL_MOUSEMOTION:
          MovePointer(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // The event's own position is taken first, so the pointer is where the press happened
          // when the transition is queued.
          MovePointer(e.button.x, e.button.y);
          if (e.button.button == SDL_BUTTON_LEFT) {
            buttons_[0].Push(e.type == SDL_MOUSEBUTTONDOWN);
          } else if (e.button.button == SDL_BUTTON_RIGHT) {
            buttons_[1].Push(e.type == SDL_MOUSEBUTTONDOWN);
          }
          break;
        default:
          break;
      }
    }
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateViewport();
    needPresent_ = true;
  }

  void UpdateViewport() {
    int outW = 0;
    int outH = 0;
    int winW = 0;
    int winH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    // Mouse positions come in window units, the viewport is in output pixels: an output 1280 wide
    // on a window 640 wide gives 2.0. A window of size 0 falls back to 1.0 rather than dividing by
    // it.
    outPerWinX_ = winW > 0 ? static_cast<double>(outW) / winW : 1.0;
    outPerWinY_ = winH > 0 ? static_cast<double>(outH) / winH : 1.0;
    viewport_ = FitViewport(outW, outH);
    // The mouse has not moved, but the same window position may now lie on another pixel of the
    // picture.
    MovePointer(windowX_, windowY_);
  }

  void MovePointer(int windowX, int windowY) {
    windowX_ = windowX;
    windowY_ = windowY;
    // Half a unit is added to aim at the middle of the window pixel: at scale 2 with no border,
    // window x 7 gives 7.5 / 2 = 3.75, so screen x 3.
    OutputToScreen(viewport_, (windowX + 0.5) * outPerWinX_, (windowY + 0.5) * outPerWinY_,
                   pointerX_, pointerY_);
  }

  bool PointerShown() const { return gPlatform.pointerVisible && !options_.noMouse; }

  bool PresentDue() const {
    if (needPresent_ || gPlatform.dirty) return true;
    // Movement alone calls for a new picture only while the pointer is shown in it.
    return PointerShown() && (pointerX_ != presentedX_ || pointerY_ != presentedY_);
  }

  void Present() {
    if (texture_ == nullptr) return;
    ComposeScreen(pixels_.data(), PointerShown(), pointerX_, pointerY_);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * sizeof(uint32_t));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Paints the border around the viewport black; the copy covers only dst.
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    gPlatform.dirty = false;
    needPresent_ = false;
    presentedX_ = pointerX_;
    presentedY_ = pointerY_;
  }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> pixels_;
  Viewport viewport_ = FitViewport(kScreenWidth, kScreenHeight);
  double outPerWinX_ = 1.0;
  double outPerWinY_ = 1.0;
  int windowX_ = 0;
  int windowY_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  // Lies off the screen, so it differs from any clamped pointer position until the first Present.
  int presentedX_ = -1;
  int presentedY_ = -1;
  bool needPresent_ = false;
  bool swallowText_ = false;
  std::deque<uint8_t> keys_;
  ButtonQueue buttons_[2];
  Pacer pacer_;
  Speaker speaker_;
};

}  // namespace

// There is one window backend for the whole process: the first call's options count and later ones
// are ignored. The static pointer keeps ownership, so callers must not delete the result.
Backend* MakeWindowBackend(const WindowOptions& options) {
  static std::unique_ptr<WindowBackend> backend;
  if (!backend) backend = std::make_unique<WindowBackend>(options);
  return backend.get();
}

// Prefers a whole multiple, so that all picture pixels are equally large: 1500 x 1000 gives 2, a
// 1280 x 960 area at (110, 20). Smaller outputs shrink at 4:3 by the tighter side: 500 x 480 gives
// 500 x 375 at (0, 52). The sides stay at least 1 because OutputToScreen divides by them.
Viewport FitViewport(int outW, int outH) {
  Viewport v;
  const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
  if (whole >= 1) {
    v.w = kScreenWidth * whole;
    v.h = kScreenHeight * whole;
  } else if (outW * kScreenHeight <= outH * kScreenWidth) {
    v.w = std::max(outW, 1);
    v.h = std::max(outW * kScreenHeight / kScreenWidth, 1);
  } else {
    v.h = std::max(outH, 1);
    v.w = std::max(outH * kScreenWidth / kScreenHeight, 1);
  }
  v.x = (outW - v.w) / 2;
  v.y = (outH - v.h) / 2;
  return v;
}

// Points in the border go to the nearest edge pixel: with the viewport at x 110 and 1280 wide,
// outX 50 gives -30 and so 0. Clamping before the cast keeps the value within int.
void OutputToScreen(const Viewport& v, double outX, double outY, int& screenX, int& screenY) {
  const double sx = std::floor((outX - v.x) * kScreenWidth / v.w);
  const double sy = std::floor((outY - v.y) * kScreenHeight / v.h);
  screenX = static_cast<int>(std::clamp(sx, 0.0, kScreenWidth - 1.0));
  screenY = static_cast<int>(std::clamp(sy, 0.0, kScreenHeight - 1.0));
}

// A requested scale is taken as it is, even if it exceeds the display. Otherwise 1920 x 1040 gives
// min(3, 2) = 2, and a display smaller than the picture gives 1 instead of 0.
int ChooseScale(int requested, int usableW, int usableH) {
  if (requested > 0) return requested;
  return std::max(1, std::min(usableW / kScreenWidth, usableH / kScreenHeight));
}
