// SPDX-License-Identifier: MIT
#include "platform/page/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend_core.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/viewport.h"

// ---- The page's side ---------------------------------------------------------------------
// The functions below are JavaScript, in web_backend.js beside this file (linked with
// --js-library): they install the page's listeners, hand over its queued events, size the
// canvas, put the picture on it, wait, sound the tone and pass on the game's announcements.
extern "C" {
void JsInstall(int mute);
void JsListen(int noMouse);
// The page's hooks: started once the screen is open, before its first fit; shown once the
// first picture is on the canvas.
void JsStarted();
void JsShown();
// The next queued event: its type (0 when none is left), its numbers and, for a key, its key
// and code names (typed text comes in key).
int JsNextEvent(double* nums, char* key, int keySize, char* code, int codeSize);
// The area the picture is fitted into, in CSS pixels, the device pixel ratio and whether the
// page asks for whole factors only.
void JsAreaSize(double* nums);
// The canvas's place and size in the game's area, and how it shows the picture (0 at a whole
// factor, 1 between whole factors, 2 shrunk).
void JsSetCanvasSize(double cssX, double cssY, double cssW, double cssH, int devW, int devH,
                     int factor, int mode);
void JsPutImage(const uint32_t* rgba, int x, int y, int w, int h);
int JsFrameShown();
// The backend's waits, all through one function (the build the browser suspends wraps each
// waiting import in a wrapper of its own, made as the module is instantiated): until an event
// arrives or ms pass (ms < 0: until an event arrives, with no timer), a yield to the page's
// tasks, or a sleep of ms.
void JsWait(int kind, double ms);
// Before the program's exit (see web_waits_asyncify.js and web_waits_jspi.js).
void JsLeaveForExit();
int JsAudioRate();
void JsPlaySamples(const float* samples, int count, int rate);
void JsQuietAudio();
void JsAnnounce(int kind, int who, int column, int row, int playerScore, int computerScore,
                const char* text, const char* keys);
void JsEnded(int code);
}

namespace {

// The kinds of JsWait.
constexpr int kWaitForInput = 0;
constexpr int kWaitYield = 1;
constexpr int kWaitSleep = 2;

// ---- Keys ---------------------------------------------------------------------------------
// KeyboardEvent.key names of the keys the game knows by what they do.
struct NamedKeyName {
  std::string_view name;
  NamedKey key;
};
constexpr NamedKeyName kNamedKeys[] = {
    {"Enter", NamedKey::kEnter},
    {"Escape", NamedKey::kEscape},
    {"Backspace", NamedKey::kBackspace},
    {"Tab", NamedKey::kTab},
    {"F1", NamedKey::kF1},
    {"F2", NamedKey::kF2},
    {"F3", NamedKey::kF3},
    {"F4", NamedKey::kF4},
    {"F5", NamedKey::kF5},
    {"F6", NamedKey::kF6},
    {"F7", NamedKey::kF7},
    {"F8", NamedKey::kF8},
    {"F9", NamedKey::kF9},
    {"F10", NamedKey::kF10},
    {"F11", NamedKey::kF11},
    {"F12", NamedKey::kF12},
    {"Home", NamedKey::kHome},
    {"ArrowUp", NamedKey::kUp},
    {"PageUp", NamedKey::kPageUp},
    {"ArrowLeft", NamedKey::kLeft},
    {"ArrowRight", NamedKey::kRight},
    {"End", NamedKey::kEnd},
    {"ArrowDown", NamedKey::kDown},
    {"PageDown", NamedKey::kPageDown},
    {"Insert", NamedKey::kInsert},
    {"Delete", NamedKey::kDelete},
};

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kAltGraph = 8;
constexpr int kNumLock = 16;
constexpr int kMeta = 32;

// The one character a key name stands for, or 0 when it names more (or nothing).
char32_t SingleCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length != utf8.size()) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  return c;
}

KeyPress ToKeyPress(std::string_view key, std::string_view code, int mods) {
  KeyPress k;
  for (const NamedKeyName& n : kNamedKeys) {
    if (key == n.name) k.named = n.key;
  }
  if (k.named == NamedKey::kEnter && code == "NumpadEnter") k.named = NamedKey::kKeypadEnter;
  const char32_t c = SingleCharacter(key);
  k.character = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    k.place = KeyPlace::kLetter;
    k.placeIndex = code[3] - 'A';
  } else if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    k.place = KeyPlace::kDigit;
    k.placeIndex = code[5] == '0' ? 9 : code[5] - '1';
  } else if (code == "Minus") {
    k.place = KeyPlace::kMinus;
  } else if (code == "Equal") {
    k.place = KeyPlace::kEquals;
  }
  k.shift = (mods & kShift) != 0;
  k.ctrl = (mods & kCtrl) != 0;
  k.leftAlt = (mods & kAlt) != 0;
  k.rightAlt = (mods & kAltGraph) != 0;
  k.numLock = (mods & kNumLock) != 0;
  return k;
}

// 0x00RRGGBB as ImageData's bytes R, G, B, 255 (a little-endian word: 0xFFBBGGRR).
constexpr uint32_t ToRgba(uint32_t c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr std::array<uint32_t, 16> kRgbaPalette = [] {
  std::array<uint32_t, 16> rgba{};
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = ToRgba(kPalette[i]);
  return rgba;
}();

// The screen pixel under the point (x, y) of a canvas shown w x h, in CSS pixels: where the
// game's pointer goes for a pointer event there.
void PixelUnder(double x, double y, double w, double h, int& screenX, int& screenY) {
  const Viewport v{0, 0, std::max(1, static_cast<int>(std::lround(w))),
                   std::max(1, static_cast<int>(std::lround(h)))};
  OutputToScreen(v, x * v.w / std::max(w, 1.0), y * v.h / std::max(h, 1.0), screenX, screenY);
}

// ---- The page ---------------------------------------------------------------------------------
class WebBackend final : public BackendCore {
 public:
  // What a point of the canvas plays (see gomoku20_cell_at): found (1 or 0), the screen pixel
  // under it, and the cell's column, row, x, y and side.
  const int32_t* CellAt(double x, double y, double w, double h) {
    int screenX = 0;
    int screenY = 0;
    PixelUnder(x, y, w, h, screenX, screenY);
    BoardCell cell;
    const bool found = options_.cellAt != nullptr && options_.cellAt(screenX, screenY, cell);
    cellAnswer_ = {found ? 1 : 0, screenX, screenY, cell.column,
                   cell.row,      cell.x,  cell.y,  cell.size};
    return cellAnswer_.data();
  }

  explicit WebBackend(const WebOptions& options) : BackendCore(options.noMouse), options_(options) {
    for (size_t i = 0; i < rgbaPairs_.size(); ++i) {
      rgbaPairs_[i] = kRgbaPalette[i & 15] | uint64_t{kRgbaPalette[i >> 4]} << 32;
    }
  }

  bool OpenScreen(std::string& /*error*/) override {
    if (open_) {
      ShowWholeNextTime();
      return true;
    }
    JsInstall(options_.mute ? 1 : 0);
    JsStarted();
    FitCanvas();
    open_ = true;
    ShowWholeNextTime();
    return true;
  }

  void Announce(const GameEvent& event) override {
    const std::string text(event.text);
    const std::string keys(event.keys);
    // A stepped colour goes where a move's column goes (the page reads it as the colour).
    const int column = event.kind == EventKind::kColour ? event.colour : event.column;
    JsAnnounce(static_cast<int>(event.kind), event.who == Who::kPlayer ? 0 : 1, column, event.row,
               event.playerScore, event.computerScore, text.c_str(), keys.c_str());
  }

  [[noreturn]] void End(int exitCode) override {
    if (open_) Present();
    JsEnded(exitCode);
    JsLeaveForExit();
    emscripten_force_exit(exitCode);
  }

 private:
  static constexpr int64_t kFrameUs = 16000;
  static constexpr double kAmplitude = 0.25;

  // ---- The core's hooks ----
  int64_t NowUs() override { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }

  bool ScreenOpen() const override { return open_; }

  // At most one picture an animation frame: one that has to wait for the next frame cuts
  // the sleep short.
  bool CanShowNow(int64_t& retryUs) override {
    retryUs = kFrameUs;
    return JsFrameShown() == 0;
  }

  // A busy game (no time to wait) still lets the page take its events and paint.
  bool WaitForInput(int64_t us) override {
    if (us > 0) {
      JsWait(kWaitForInput, us == Pacer::kForeverUs ? -1.0 : static_cast<double>(us) / 1000.0);
    } else {
      JsWait(kWaitYield, 0.0);
    }
    return true;
  }

  void Sleep(int64_t us) override { JsWait(kWaitSleep, static_cast<double>(us) / 1000.0); }

  // The tone's segments go to Web Audio; after a while of silence the audio context is
  // suspended.
  bool WakeSpeaker() override {
    quieted_ = false;
    return true;
  }
  void PlayTone(Tone& tone, int64_t endUs) override {
    const int rate = JsAudioRate();
    tone.Render(endUs, rate, kAmplitude, samples_);
    if (!samples_.empty()) JsPlaySamples(samples_.data(), static_cast<int>(samples_.size()), rate);
  }
  bool SpeakerAwake() const override { return !quieted_; }
  void RestSpeaker() override {
    JsQuietAudio();
    quieted_ = true;
  }

  // Only the changed rectangle is converted and put on the canvas. The rows the pointer
  // covers (as ComposeRow places it) are composed with it; the others come straight from
  // the frame through the palette.
  void Show(const ScreenArea& area, bool /*whole*/) override {
    const bool withPointer = PointerShown() && gPlatform.pointerVisible;
    uint32_t row[kScreenWidth];
    for (int y = area.y0; y <= area.y1; ++y) {
      uint32_t* out = &rgba_[static_cast<size_t>(y) * kScreenWidth];
      if (withPointer && PointerShapeRow(y, pointer_.y) >= 0) {
        ComposeRow(row, y, true, pointer_.x, pointer_.y);
        for (int x = area.x0; x <= area.x1; ++x) out[x] = ToRgba(row[x]);
      } else {
        FromFrame(&gPlatform.frame[y][area.x0], area.x1 - area.x0 + 1, out + area.x0);
      }
    }
    JsPutImage(rgba_.data(), area.x0, area.y0, area.x1 - area.x0 + 1, area.y1 - area.y0 + 1);
  }

  // Once the first picture is on the canvas, fitted: the page's listeners (no event could
  // reach them sooner, as the page runs its events only while the game waits) and its shown
  // hook, which brings the rest of the page.
  void EndShow() override {
    if (shown_) return;
    shown_ = true;
    JsListen(options_.noMouse ? 1 : 0);
    JsShown();
  }

  // The entry of rgbaPairs_ for the pixels in bytes at and at + 1 of four pixels of the frame.
  static uint64_t Pair(const uint64_t* pairs, uint32_t four, int at) {
    const int bit = 8 * at;
    return pairs[((four >> bit) & 0x0F) | ((four >> (bit + 4)) & 0xF0)];
  }

  // Converts count pixels of a row of the frame through the palette, four at a time: two
  // entries of two pixels each (the first present converts the whole picture, 300,000 pixels,
  // in the browser's first, plain compile of this code). Eight pixels of colour 0 in a row, as
  // most of a picture's black lies, take one test and the stores of the pair of them.
  void FromFrame(const uint8_t* in, int count, uint32_t* out) const {
    const uint64_t* pairs = rgbaPairs_.data();
    for (; count >= 8; count -= 8, in += 8, out += 8) {
      uint64_t eight = 0;
      std::memcpy(&eight, in, sizeof eight);
      if (eight == 0) {
        const uint64_t pixels[4] = {pairs[0], pairs[0], pairs[0], pairs[0]};
        std::memcpy(out, pixels, sizeof pixels);
        continue;
      }
      const auto four = static_cast<uint32_t>(eight);
      const auto next = static_cast<uint32_t>(eight >> 32);
      const uint64_t pixels[4] = {Pair(pairs, four, 0), Pair(pairs, four, 2), Pair(pairs, next, 0),
                                  Pair(pairs, next, 2)};
      std::memcpy(out, pixels, sizeof pixels);
    }
    for (; count >= 4; count -= 4, in += 4, out += 4) {
      uint32_t four = 0;
      std::memcpy(&four, in, sizeof four);
      const uint64_t pixels[2] = {Pair(pairs, four, 0), Pair(pairs, four, 2)};
      std::memcpy(out, pixels, sizeof pixels);
    }
    const uint32_t* palette = kRgbaPalette.data();
    for (int x = 0; x < count; ++x) out[x] = palette[in[x] & 15];
  }

  void TakeEvents() override {
    double nums[6] = {};
    char key[256];
    char code[64];
    for (;;) {
      const int type = JsNextEvent(nums, key, sizeof key, code, sizeof code);
      if (type == 0) break;
      switch (type) {
        case 1:
          TakeKeyEvent(key, code, static_cast<int>(nums[0]));
          break;
        case 2:
          SetPointerAway(false);
          MovePointer(nums);
          break;
        case 3:
          SetPointerAway(false);
          MovePointer(nums);
          QueueButton(static_cast<int>(nums[4]), nums[5] != 0);
          break;
        case 6:  // a finger touched the picture
          SetPointerAway(true);
          break;
        case 7:  // and lifted here: a tap
          MovePointer(nums);
          QueueButton(0, true);
          QueueButton(0, false);
          break;
        case 4:
          FitCanvas();
          break;
        case 5: {
          const std::string_view text(key);
          uint8_t bytes[sizeof key];
          QueueKeys(bytes, Utf8ToCp437(text, bytes));
          break;
        }
        default:
          break;
      }
    }
  }

  void TakeKeyEvent(std::string_view key, std::string_view code, int mods) {
    const KeyBytes kb = TranslateKey(ToKeyPress(key, code, mods));
    if (kb.action == KeyAction::kBytes) {
      QueueKeys(kb.bytes, kb.count);
      return;
    }
    if (kb.action != KeyAction::kNone) return;  // fullscreen is the page's own
    // A printable key types its character, as the window's text input does;
    // with Ctrl alone (or the system key) it types nothing.
    const bool ctrlOnly = (mods & kCtrl) != 0 && (mods & (kAlt | kAltGraph)) == 0;
    if (ctrlOnly || (mods & kMeta) != 0 || SingleCharacter(key) == 0) return;
    uint8_t bytes[8];
    QueueKeys(bytes, Utf8ToCp437(key, bytes));
  }

  // nums: the position in the canvas and the canvas's size, in CSS pixels.
  void MovePointer(const double* nums) {
    PixelUnder(nums[0], nums[1], nums[2], nums[3], pointer_.x, pointer_.y);
  }

  // The picture fills the area as FitPageCanvas places it (the page's setting may ask for
  // whole factors only); JsSetCanvasSize says how it is scaled there.
  void FitCanvas() {
    double nums[4] = {};
    JsAreaSize(nums);
    const Scaling scaling = nums[3] != 0 ? Scaling::kWhole : Scaling::kBest;
    const PageCanvas c = FitPageCanvas(nums[0], nums[1], nums[2], scaling);
    JsSetCanvasSize(c.cssX, c.cssY, c.cssW, c.cssH, c.deviceW, c.deviceH, c.factor,
                    static_cast<int>(c.mode));
  }

  WebOptions options_;
  bool open_ = false;
  bool shown_ = false;   // the first picture is on the canvas
  bool quieted_ = true;  // the audio context is suspended (or was never made)
  std::vector<float> samples_;
  std::array<int32_t, 8> cellAnswer_{};
  // The canvas's copy, as ImageData wants its bytes. It is left as it comes: the first
  // present after the screen opens shows the whole picture, and so writes every pixel.
  std::array<uint32_t, static_cast<size_t>(kScreenWidth) * kScreenHeight> rgba_;
  // Two pixels of the frame, the first in the low four bits of the index, as ImageData's bytes
  // (made as the backend is, rather than stored in the program).
  std::array<uint64_t, 256> rgbaPairs_;
};

}  // namespace

namespace {
std::unique_ptr<WebBackend> gWebBackend;
}  // namespace

Backend* MakeWebBackend(const WebOptions& options) {
  if (!gWebBackend) gWebBackend = std::make_unique<WebBackend>(options);
  return gWebBackend.get();
}

// The page asks which cell a point of its canvas plays (Module.gomoku.cellAt): the point and
// the canvas's size in CSS pixels; the answer is eight numbers, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* gomoku20_cell_at(double x, double y, double w,
                                                                double h) {
  static constexpr int32_t kNone[8] = {};
  return gWebBackend ? gWebBackend->CellAt(x, y, w, h) : kNone;
}
