// SPDX-License-Identifier: MIT
#include "platform/page/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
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
// Listeners queue the page's events in Module.gomoku.events; the backend takes
// them in at its burst boundaries, as the window takes in SDL's events. A wait
// for input is a promise that the next event (or its timeout) settles.

// clang-format off
EM_JS(void, JsInstall, (int noMouse, int mute), {
  const canvas = document.getElementById('screen');
  const area = document.getElementById('game');
  // The game draws into a 640 x 480 canvas of its own; the page's canvas shows it scaled
  // (see JsSetCanvasSize).
  const source = document.createElement('canvas');
  source.width = 640;
  source.height = 480;
  const g = {
    canvas: canvas, area: area, ctx: canvas.getContext('2d', {alpha: false}),
    source: source, sourceCtx: source.getContext('2d', {alpha: false}), factor: 1, mode: 0,
    big: null, bigCtx: null,
    wholePixels: false,
    events: [], wake: null, ended: false, muted: !!mute, audio: null, toneEnd: 0,
    frameShown: false, firstFrameMs: -1, channel: new MessageChannel(), yielded: null,
    awaitingText: null
  };
  Module.gomoku = g;
  // Shows the rectangle x, y, w, h of the game's picture on the page's canvas (see
  // JsSetCanvasSize for the three ways).
  g.paint = (x, y, w, h) => {
    const ctx = g.ctx;
    const cw = g.canvas.width;
    const ch = g.canvas.height;
    if (g.mode === 0) {
      ctx.drawImage(g.source, x, y, w, h, x, y, w, h);
    } else if (g.mode === 2) {
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'medium';
      ctx.drawImage(g.source, 0, 0, 640, 480, 0, 0, cw, ch);
    } else {
      const f = g.factor;
      g.bigCtx.imageSmoothingEnabled = false;
      g.bigCtx.drawImage(g.source, x, y, w, h, x * f, y * f, w * f, h * f);
      // The output pixels that the change reaches, drawn from a margin around it, so that
      // the filter sees the same neighbours as when the whole picture is drawn.
      const sx = cw / 640;
      const sy = ch / 480;
      const x0 = Math.max(0, x - 2);
      const y0 = Math.max(0, y - 2);
      const x1 = Math.min(640, x + w + 2);
      const y1 = Math.min(480, y + h + 2);
      const clipX = Math.max(0, Math.floor(x * sx) - 1);
      const clipY = Math.max(0, Math.floor(y * sy) - 1);
      ctx.save();
      ctx.beginPath();
      ctx.rect(clipX, clipY, Math.min(cw, Math.ceil((x + w) * sx) + 1) - clipX,
               Math.min(ch, Math.ceil((y + h) * sy) + 1) - clipY);
      ctx.clip();
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      ctx.drawImage(g.big, x0 * f, y0 * f, (x1 - x0) * f, (y1 - y0) * f,
                    x0 * sx, y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy);
      ctx.restore();
    }
  };
  g.channel.port1.onmessage = () => { const r = g.yielded; g.yielded = null; if (r) r(); };
  const push = (event) => {
    if (g.ended) return;
    g.events.push(event);
    if (g.wake) { const w = g.wake; g.wake = null; w(); }
  };
  // Sound may start only in answer to a gesture: the first one makes the context.
  g.unlockAudio = () => {
    if (g.muted) return;
    if (!g.audio) {
      try { g.audio = new AudioContext(); } catch (e) { g.audio = null; }
    } else if (g.audio.state === 'suspended') {
      g.audio.resume().catch(() => {});
    }
  };
  g.toggleFullscreen = () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (area.requestFullscreen) area.requestFullscreen().catch(() => {});
  };
  const mods = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) |
      (e.altKey && !e.getModifierState('AltGraph') ? 4 : 0) |
      (e.getModifierState('AltGraph') ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0) |
      (e.metaKey ? 32 : 0);
  window.addEventListener('keydown', (e) => {
    if (g.ended) return;
    g.unlockAudio();
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) g.toggleFullscreen();
      return;
    }
    // A virtual keyboard's keys arrive as text in the typing field below.
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
    // Browser shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's; the rest is the game's.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    push({type: 1, key: e.key, code: e.code, mods: mods(e)});
  });
  // The page's typing field: where a touch screen's virtual keyboard types. Its
  // text goes to the game as it is typed (a word being composed is followed
  // letter by letter), and the field is emptied again; a blank kept in it lets
  // Backspace always have something to delete.
  const typing = document.getElementById('typing');
  if (typing) {
    const key = (name) => push({type: 1, key: name, code: name, mods: 0});
    const reset = () => { typing.value = ' '; typing.setSelectionRange(1, 1); };
    let composed = "";
    reset();
    typing.addEventListener('input', (e) => {
      if (e.isComposing || e.inputType === 'insertCompositionText') {
        const now = e.data || "";
        let same = 0;
        while (same < composed.length && same < now.length && composed[same] === now[same]) ++same;
        for (let i = same; i < composed.length; ++i) key('Backspace');
        if (now.length > same) push({type: 5, text: now.slice(same)});
        composed = now;
        return;
      }
      if (e.inputType === 'insertText' && e.data) push({type: 5, text: e.data});
      else if (e.inputType === 'deleteContentBackward') key('Backspace');
      else if (e.inputType === 'insertLineBreak') key('Enter');
      reset();
    });
    typing.addEventListener('compositionend', () => { composed = ""; reset(); });
  }
  const where = (e) => {
    const r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top, r.width, r.height];
  };
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A finger: nothing reaches the game while it is down (the page may show where it would
  // land: Module.gomokuPage.touch); its press and release are queued together where it lifts,
  // so a tap lands where the player saw it land. A touch takes the game's pointer away until
  // a mouse moves. When the game waits for typed text, a tap brings up the virtual keyboard.
  const finger = (kind, e) => {
    if (Module.gomokuPage && Module.gomokuPage.touch) Module.gomokuPage.touch(kind, e, where(e));
  };
  g.finger = null;
  if (!noMouse) {
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerType !== 'touch') push({type: 2, at: where(e)});
      else if (e.pointerId === g.finger) finger('move', e);
    });
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      g.unlockAudio();
      if (e.button !== 0 && e.button !== 2) return;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      if (e.pointerType === 'touch') {
        if (g.finger !== null) return;  // a second finger changes nothing
        g.finger = e.pointerId;
        push({type: 6});
        finger('down', e);
        return;
      }
      push({type: 3, at: where(e), button: e.button === 0 ? 0 : 1, down: 1});
    });
    const release = (e) => {
      if (e.pointerType === 'touch') {
        if (e.pointerId !== g.finger) return;
        g.finger = null;
        finger('up', e);
        if (e.type === 'pointercancel') return;
        push({type: 7, at: where(e)});
        if (g.awaitingText !== null && typing) typing.focus({preventScroll: true});
        return;
      }
      if (e.button !== 0 && e.button !== 2 && e.type === 'pointerup') return;
      const button = e.type === 'pointercancel' ? 0 : (e.button === 0 ? 0 : 1);
      push({type: 3, at: where(e), button: button, down: 0});
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
  }
  const resized = () => push({type: 4});
  // The page calls this when its setting of whole factors changes.
  g.refit = resized;
  window.addEventListener('resize', resized);
  document.addEventListener('fullscreenchange', resized);
  if (Module.gomokuPage && Module.gomokuPage.started) Module.gomokuPage.started(g);
});

// The next queued event: its type (0 when none is left), its numbers and, for
// a key, its key and code names (typed text comes in key).
EM_JS(int, JsNextEvent, (double* nums, char* key, int keySize, char* code, int codeSize), {
  const g = Module.gomoku;
  const e = g.events.shift();
  if (!e) return 0;
  if (e.type === 1) {
    HEAPF64[nums >> 3] = e.mods;
    stringToUTF8(e.key, key, keySize);
    stringToUTF8(e.code, code, codeSize);
  } else if (e.type === 5) {
    stringToUTF8(e.text, key, keySize);
  } else if (e.type === 2 || e.type === 3 || e.type === 7) {
    for (let i = 0; i < 4; ++i) HEAPF64[(nums >> 3) + i] = e.at[i];
    if (e.type === 3) {
      HEAPF64[(nums >> 3) + 4] = e.button;
      HEAPF64[(nums >> 3) + 5] = e.down;
    }
  }
  return e.type;
});

// The area the picture is fitted into, in CSS pixels, the device pixel ratio and whether
// the page asks for whole factors only.
EM_JS(void, JsAreaSize, (double* nums), {
  const g = Module.gomoku;
  HEAPF64[nums >> 3] = g.area.clientWidth;
  HEAPF64[(nums >> 3) + 1] = g.area.clientHeight;
  HEAPF64[(nums >> 3) + 2] = window.devicePixelRatio || 1;
  HEAPF64[(nums >> 3) + 3] = g.wholePixels ? 1 : 0;
});

// The canvas's place and size in the game's area, and how it shows the picture:
//  0 at a whole factor: the canvas holds the picture itself and the browser enlarges it by
//    nearest neighbour, every screen pixel a whole block of device pixels;
//  1 between whole factors: the picture is enlarged `factor` times (the whole factor above)
//    by nearest neighbour into a canvas of its own, and brought down to the canvas's
//    device pixels (devW x devH, shown one to one) with linear filtering: sharp blocks,
//    their edges mixed over one device pixel at most;
//  2 shrunk: the picture is averaged down to the canvas's device pixels.
EM_JS(void, JsSetCanvasSize, (double cssX, double cssY, double cssW, double cssH, int devW,
                               int devH, int factor, int mode), {
  const g = Module.gomoku;
  const s = g.canvas.style;
  s.position = 'absolute';
  s.left = cssX + 'px';
  s.top = cssY + 'px';
  s.width = cssW + 'px';
  s.height = cssH + 'px';
  s.imageRendering = 'pixelated';
  g.mode = mode;
  g.factor = factor;
  const w = mode === 0 ? 640 : devW;
  const h = mode === 0 ? 480 : devH;
  if (g.canvas.width !== w || g.canvas.height !== h) {
    g.canvas.width = w;
    g.canvas.height = h;
  }
  if (mode === 1) {
    if (!g.big) g.big = document.createElement('canvas');
    if (g.big.width !== 640 * factor || g.big.height !== 480 * factor) {
      g.big.width = 640 * factor;
      g.big.height = 480 * factor;
    }
    g.bigCtx = g.big.getContext('2d', {alpha: false});
  } else {
    g.big = null;
    g.bigCtx = null;
  }
  // Before the game's first picture there is nothing to show: a canvas starts black.
  if (g.image) g.paint(0, 0, 640, 480);
});

// Puts the changed rectangle of the RGBA picture on the canvas.
EM_JS(void, JsPutImage, (const uint32_t* rgba, int x, int y, int w, int h), {
  const g = Module.gomoku;
  if (!g.image || g.imagePtr !== rgba || g.image.data.buffer !== HEAPU8.buffer) {
    g.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    g.imagePtr = rgba;
  }
  g.sourceCtx.putImageData(g.image, 0, 0, x, y, w, h);
  g.paint(x, y, w, h);
  if (g.firstFrameMs < 0) {
    g.firstFrameMs = performance.now();
    if (Module.gomokuPage && Module.gomokuPage.shown) Module.gomokuPage.shown();
  }
  if (!g.frameShown) {
    g.frameShown = true;
    requestAnimationFrame(() => { g.frameShown = false; });
  }
});

// True when something was put on the canvas since the last animation frame.
EM_JS(int, JsFrameShown, (), { return Module.gomoku.frameShown ? 1 : 0; });

// Waits until an event arrives or ms pass (ms < 0: until an event arrives, with no timer).
EM_ASYNC_JS(void, JsWaitForInput, (double ms), {
  const g = Module.gomoku;
  if (g.events.length > 0) return;
  await new Promise((resolve) => {
    const timer = ms < 0 ? null : setTimeout(() => { g.wake = null; resolve(); }, ms);
    g.wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
  });
});

// Lets the browser run its tasks (events, painting) and comes back at once.
EM_ASYNC_JS(void, JsYield, (), {
  const g = Module.gomoku;
  await new Promise((resolve) => { g.yielded = resolve; g.channel.port2.postMessage(0); });
});

EM_ASYNC_JS(void, JsSleep, (double ms), {
  await new Promise((resolve) => setTimeout(resolve, ms));
});

// The sample rate of the page's audio, 0 when it makes no sound (muted, or no
// gesture has allowed sound yet).
EM_JS(int, JsAudioRate, (), {
  const g = Module.gomoku;
  if (!g || g.muted || !g.audio) return 0;
  return g.audio.sampleRate;
});

// Plays count samples of the tone at rate after what is already queued.
EM_JS(void, JsPlaySamples, (const float* samples, int count, int rate), {
  const g = Module.gomoku;
  if (!g || g.muted || !g.audio) return;
  const ctx = g.audio;
  if (ctx.state === 'suspended') ctx.resume().catch(() => {});
  const buffer = ctx.createBuffer(1, count, rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  const start = Math.max(ctx.currentTime, g.toneEnd);
  source.start(start);
  g.toneEnd = start + count / rate;
});

// After a while of silence the audio context is suspended: a running one
// keeps the browser's audio thread busy.
EM_JS(void, JsQuietAudio, (), {
  const g = Module.gomoku;
  if (g && g.audio && g.audio.state === 'running' && g.audio.currentTime >= g.toneEnd) {
    g.audio.suspend().catch(() => {});
  }
});

// An announcement of the game (see Announce), handed to the page's announce
// hook and sent as a "gomoku20-event" event on the document. While typed text
// is awaited, Module.gomoku.awaitingText holds the entry's title (null otherwise).
EM_JS(void, JsAnnounce, (int kind, int who, int column, int row, int playerScore,
                         int computerScore, const char* text, const char* keys), {
  const g = Module.gomoku;
  const kinds = ['board', 'move', 'win', 'message', 'question', 'entry', 'answered'];
  const e = {kind: kinds[kind], who: who === 0 ? 'player' : 'computer', column: column, row: row,
             score: [playerScore, computerScore], text: UTF8ToString(text),
             keys: UTF8ToString(keys)};
  if (g) {
    if (e.kind === 'entry') g.awaitingText = e.text;
    else if (e.kind === 'answered') g.awaitingText = null;
  }
  if (Module.gomokuPage && Module.gomokuPage.announce) Module.gomokuPage.announce(e);
  document.dispatchEvent(new CustomEvent('gomoku20-event', {detail: e}));
});

EM_JS(void, JsEnded, (int code), {
  const g = Module.gomoku;
  if (g) {
    g.ended = true;
    g.events.length = 0;
    if (g.audio) g.audio.close().catch(() => {});
  }
  if (Module.gomokuPage && Module.gomokuPage.ended) Module.gomokuPage.ended(code);
});
// clang-format on

namespace {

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

// ---- The page ---------------------------------------------------------------------------------
class WebBackend final : public BackendCore {
 public:
  explicit WebBackend(const WebOptions& options)
      : BackendCore(options.noMouse), options_(options) {}

  bool OpenScreen(std::string& /*error*/) override {
    if (open_) {
      ShowWholeNextTime();
      return true;
    }
    JsInstall(options_.noMouse ? 1 : 0, options_.mute ? 1 : 0);
    FitCanvas();
    open_ = true;
    ShowWholeNextTime();
    return true;
  }

  void Announce(const GameEvent& event) override {
    const std::string text(event.text);
    const std::string keys(event.keys);
    JsAnnounce(static_cast<int>(event.kind), event.who == Who::kPlayer ? 0 : 1, event.column,
               event.row, event.playerScore, event.computerScore, text.c_str(), keys.c_str());
  }

  [[noreturn]] void End(int exitCode) override {
    if (open_) Present();
    JsEnded(exitCode);
    // The exit unwinds through the runtime's own timer callback, which takes
    // it as the end of the program rather than as an error of the page.
    emscripten_sleep(0);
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
      JsWaitForInput(us == Pacer::kForeverUs ? -1.0 : static_cast<double>(us) / 1000.0);
    } else {
      JsYield();
    }
    return true;
  }

  void Sleep(int64_t us) override { JsSleep(static_cast<double>(us) / 1000.0); }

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
        const uint8_t* frame = gPlatform.frame[y];
        for (int x = area.x0; x <= area.x1; ++x) out[x] = kRgbaPalette[frame[x] & 15];
      }
    }
    JsPutImage(rgba_.data(), area.x0, area.y0, area.x1 - area.x0 + 1, area.y1 - area.y0 + 1);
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
    const Viewport v{0, 0, std::max(1, static_cast<int>(std::lround(nums[2]))),
                     std::max(1, static_cast<int>(std::lround(nums[3])))};
    OutputToScreen(v, nums[0] * v.w / std::max(nums[2], 1.0),
                   nums[1] * v.h / std::max(nums[3], 1.0), pointer_.x, pointer_.y);
  }

  // The picture fills the area, in device pixels, as FitViewport places it (the page's
  // setting may ask for whole factors only); JsSetCanvasSize says how it is scaled there.
  // Its place and its size on the page are whole CSS pixels, which layout keeps exactly (it
  // keeps 64ths of a CSS pixel, and would round a size between device pixels either way);
  // the canvas between whole factors then has as many pixels as the device shows.
  void FitCanvas() {
    double nums[4] = {};
    JsAreaSize(nums);
    const double ratio = nums[2] > 0 ? nums[2] : 1.0;
    const int deviceW = std::max(1, static_cast<int>(nums[0] * ratio));
    const int deviceH = std::max(1, static_cast<int>(nums[1] * ratio));
    const Scaling scaling = nums[3] != 0 ? Scaling::kWhole : Scaling::kBest;
    const Viewport v = FitViewport(deviceW, deviceH, scaling);
    const double cssW = std::max(1.0, std::floor(v.w / ratio));
    const double cssH = std::max(1.0, std::floor(v.h / ratio));
    const Viewport shown{v.x, v.y, std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                         std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
    // A whole factor that whole CSS pixels cannot hold (twice the picture is 426 2/3 CSS
    // pixels at three device pixels to one) is shown as the nearest size between.
    const int mode = IsWholeFactor(shown) ? 0 : shown.w > kScreenWidth ? 1 : 2;
    JsSetCanvasSize(std::floor(v.x / ratio), std::floor(v.y / ratio), cssW, cssH, shown.w, shown.h,
                    PrescaleFactor(kScreenWidth, shown.w), mode);
  }

  WebOptions options_;
  bool open_ = false;
  bool quieted_ = true;  // the audio context is suspended (or was never made)
  std::vector<float> samples_;
  // The canvas's copy, as ImageData wants its bytes. It is left as it comes: the first
  // present after the screen opens shows the whole picture, and so writes every pixel.
  std::array<uint32_t, static_cast<size_t>(kScreenWidth) * kScreenHeight> rgba_;
};

}  // namespace

Backend* MakeWebBackend(const WebOptions& options) {
  static std::unique_ptr<WebBackend> backend;
  if (!backend) backend = std::make_unique<WebBackend>(options);
  return backend.get();
}
