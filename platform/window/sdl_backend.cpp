// SPDX-License-Identifier: MIT
#include "platform/window/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/announce.h"
#include "platform/backend_core.h"
#include "platform/cp437.h"
#include "platform/game_record.h"
#include "platform/platform.h"
#include "platform/viewport.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/sdl_speaker.h"
#include "platform/window/sdl_x11_put.h"

namespace {

// Video drivers that open no window anyone can see. Without a display the video library
// falls back to them, and the game would then wait for ever for input that cannot come.
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// True when SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool AskedFor(std::string_view driver) {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  if (env == nullptr) return false;
  for (std::string_view rest = env; !rest.empty();) {
    const size_t comma = rest.find(',');
    if (rest.substr(0, comma) == driver) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

// Without XDG_RUNTIME_DIR (an absolute path) a Wayland client cannot find the compositor's
// socket, unless it is named by an absolute path or handed over, and the Wayland library says
// so in a line of its own on the terminal. The video library is then not asked for its Wayland
// driver at all: left to choose, it gets its other drivers; asked for Wayland alone
// (SDL_VIDEODRIVER=wayland), the game says in its one line that it cannot be reached.
bool SkipUnreachableWayland(std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if ((runtime != nullptr && runtime[0] == '/') || std::getenv("WAYLAND_SOCKET") != nullptr ||
      (socket != nullptr && socket[0] == '/'))
    return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && !AskedFor("wayland")) return true;
  std::string drivers;
  const auto add = [&](std::string_view name) {
    if (name.empty() || name == "wayland") return;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  };
  if (asked == nullptr) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) add(SDL_GetVideoDriver(i));
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    return true;
  }
  for (std::string_view rest = asked; !rest.empty();) {
    const size_t comma = rest.find(',');
    add(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (drivers.empty()) {
    error =
        "wayland not available (XDG_RUNTIME_DIR is not set to an absolute path, so no "
        "compositor can be found)";
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  return true;
}

// The video library's own log lines (its warnings and errors, SDL_Log) never reach the
// terminal: what matters of them comes back through SDL_GetError into the game's one line.
void DropLibraryLog(void*, int, SDL_LogPriority, const char*) {}

// ---- The window -----------------------------------------------------------------------
class WindowBackend final : public BackendCore {
 public:
  explicit WindowBackend(const WindowOptions& options)
      : BackendCore(options.noMouse), options_(options) {}
  ~WindowBackend() override { Shutdown(); }

  bool OpenScreen(std::string& error) override {
    if (window_ != nullptr) {
      ShowWholeNextTime();
      return true;
    }
    // Scaling a 640 x 480 picture needs no GPU; SDL_RENDER_DRIVER in the
    // environment still wins over this default.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's surface; left alone, SDL
    // backs that surface with an OpenGL texture, which loads the whole GL stack
    // (and on a machine without a GPU, its many rasterizer threads).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // While a button is held the window keeps the pointer by itself on X11 (the server's own
    // grab from the press to the release); the video library's capture of the mouse would
    // grab it once more and wait for the server twice at the press and twice at the release.
    // The pointer outside the window is followed from the X events instead (TakeEvents).
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_AUTO_CAPTURE, "0", SDL_HINT_DEFAULT);
    SDL_LogSetOutputFunction(&DropLibraryLog, nullptr);
    if (!SkipUnreachableWayland(error)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view driverName = driver != nullptr ? driver : "";
    if (ShowsNothing(driverName) && !AskedFor(driverName)) {
      error = "no display (the only video driver left, " + std::string(driverName) +
              ", shows nothing; SDL_VIDEODRIVER=" + std::string(driverName) + " runs it anyway)";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    if (driverName == "x11") WatchXErrors(nullptr);
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
    const WindowSize size = FirstWindowSize(options_.scale, options_.scaling, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("gomoku20", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, flags);
    if (window_ == nullptr) {
      error = SDL_GetError();
      Shutdown();
      return false;
    }
    if (driverName == "x11") {
      WatchXErrors(window_);
      SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    if (!ChoosePresentation(driverName, error)) {
      Shutdown();
      return false;
    }
    windowedW_ = size.w;
    windowedH_ = size.h;
    if (options_.fullscreen) CoverScreenIfNobodyDid();
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // The sound device opens at the first tone, not here: audio libraries,
    // their configuration and the device cost memory and start-up time (where
    // there is no sound server, finding out that there is no card takes a
    // tenth of a second), and a game may never sound.
    if (!options_.mute) speaker_.Allow();
    UpdateViewport();
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    MovePointer(mx, my);
    ShowWholeNextTime();
    return true;
  }

  // How the picture reaches the window, the first way that works: sent in strips of image
  // requests on X11 when the window's visual takes the composed rows as they are; else
  // written into the window's surface; else drawn by SDL's renderer (its software renderer
  // first, which needs nothing more; then the others, which load a whole GL stack but can
  // serve a window whose surface SDL cannot make).
  // SDL_RENDER_DRIVER, when set, chooses the renderer, and only it is tried. False, and why,
  // when none works.
  bool ChoosePresentation(std::string_view driverName, std::string& error) {
    const bool rendererAskedFor = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    if (driverName == "x11") quickPut_.Bind(window_);
    std::string surfaceError;
    if (!rendererAskedFor) {
      if (quickPut_.TakesRows()) {
        presentation_ = Presentation::kStrips;
        return true;
      }
      if (SDL_GetWindowSurface(window_) != nullptr) {
        presentation_ = Presentation::kSurface;
        return true;
      }
      surfaceError = SDL_GetError();
    }
    if (MakeRenderer(rendererAskedFor)) {
      presentation_ = Presentation::kRenderer;
      // A renderer of another kind than the window was made for (OpenGL) makes the window
      // again, under a new X id.
      if (driverName == "x11") WatchXErrors(window_), quickPut_.Bind(window_);
      return true;
    }
    const std::string rendererError = SDL_GetError();
    // A palette visual (depth 8) or a pixel layout SDL does not know is one no way can draw.
    const Uint32 format = SDL_GetWindowPixelFormat(window_);
    int depth = 0;
    bool palette = false;
    if (quickPut_.VisualOf(depth, palette) && (palette || format == SDL_PIXELFORMAT_UNKNOWN)) {
      error = "the display (depth " + std::to_string(depth) + (palette ? ", a palette" : "") +
              ") is of a kind the video library cannot draw to; depth 16, 24 or 30 works";
    } else if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
      error = std::string("the display's pixels (") +
              (SDL_ISPIXELFORMAT_INDEXED(format) ? "a palette" : "an unknown layout") +
              ") are of a kind the video library cannot draw to";
    } else if (surfaceError.empty()) {
      error = "the renderer " + std::string(std::getenv("SDL_RENDER_DRIVER")) +
              " does not work: " + rendererError;
    } else {
      error = "neither the window's surface (" + surfaceError + ") nor a renderer (" +
              rendererError + ") works";
    }
    return false;
  }

  // A renderer and the picture's texture; with no driver asked for, the software renderer
  // first, then every other SDL has.
  bool MakeRenderer(bool askedFor) {
    const int software = SoftwareRendererIndex();
    std::vector<int> order;
    if (askedFor) {
      order.push_back(-1);  // SDL takes SDL_RENDER_DRIVER
    } else {
      if (software >= 0) order.push_back(software);
      for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        if (i != software) order.push_back(i);
      }
    }
    for (const int index : order) {
      renderer_ = SDL_CreateRenderer(window_, index, 0);
      if (renderer_ == nullptr) continue;
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
      if (texture_ != nullptr) return true;
      const std::string why = SDL_GetError();
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetError("%s", why.c_str());
    }
    return false;
  }

  static int SoftwareRendererIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") {
        return i;
      }
    }
    return -1;
  }

  // The window's title follows the game: the last moves, a win, what waits. It is set when
  // the game next shows its picture or waits (ShowTitle), once for all that was announced
  // meanwhile (a move and the computer's answer). The game record, when one is kept, follows
  // the announcements as they come.
  void Announce(const GameEvent& event) override {
    narration_.Apply(event);
    titleDue_ = true;
    record_.Apply(event, static_cast<uint64_t>(NowUs() / 1000));
  }

  // A record that could not be written fails the run, as the headless backend's outputs do.
  [[noreturn]] void End(int exitCode) override {
    const bool recorded = record_.Close();
    Shutdown();
    std::exit(recorded || exitCode != 0 ? exitCode : 2);
  }

  bool OpenRecord() {
    return options_.recordPath.empty() ||
           record_.Open(options_.recordPath, static_cast<uint64_t>(NowUs() / 1000));
  }

 private:
  void Shutdown() {
    speaker_.Close();
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    quickPut_.Unbind();
    presentation_ = Presentation::kStrips;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    sharp_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  // ---- The core's hooks ----
  int64_t NowUs() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }

  bool ScreenOpen() const override { return window_ != nullptr; }

  // The title as the announcements so far make it, when it changed: every title set is a
  // request to the window server, and its answer (the property changed) wakes the game.
  void ShowTitle() {
    if (!titleDue_ || window_ == nullptr) return;
    titleDue_ = false;
    std::string title = narration_.Title(options_.titleWords);
    if (title == shownTitle_) return;
    SDL_SetWindowTitle(window_, title.c_str());
    shownTitle_ = std::move(title);
  }

  // Sleeps until the time is up, or until input arrives: the game then sees it at once.
  bool WaitForInput(int64_t us) override {
    ShowTitle();
    if (us <= 0) return false;
    if (window_ == nullptr) {
      Sleep(us);
    } else {
      // Waiting for input with no timer wakes the process only when an event comes.
      const int64_t ms = (us - 1) / 1000 + 1;
      const int timeoutMs = us == Pacer::kForeverUs || ms > INT32_MAX ? -1 : static_cast<int>(ms);
      // On X11 the wait is on the connection itself. The video library's own wait, when an
      // event it takes in inside the wait wakes it, also sends the program a message to wake
      // it (meant for another thread waiting), which wakes the game a second time once it has
      // gone back to sleep. Events the library already queued are taken at once.
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE &&
          !quickPut_.WaitForEvent(timeoutMs)) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
      }
    }
    return true;
  }

  void Sleep(int64_t us) override {
    ShowTitle();
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
  }

  bool WakeSpeaker() override { return speaker_.Open(); }
  void PlayTone(Tone& tone, int64_t endUs) override { speaker_.Play(tone, endUs); }
  bool SpeakerAwake() const override { return speaker_.Awake(); }
  void RestSpeaker() override { speaker_.Rest(); }

  void Show(const ScreenArea& area, bool whole) override {
    switch (presentation_) {
      case Presentation::kStrips:
        PresentInStrips(area, whole);
        break;
      case Presentation::kSurface:
        PresentToSurface(area, whole);
        break;
      case Presentation::kRenderer:
        break;  // the whole picture, once the present is over
    }
  }

  void EndShow() override {
    // The title goes out with the picture.
    ShowTitle();
    switch (presentation_) {
      case Presentation::kStrips:
        quickPut_.Flush();
        break;
      case Presentation::kSurface:
        break;
      case Presentation::kRenderer:
        PresentWithRenderer();
        break;
    }
  }

  void TakeEvents() override {
    // One look at the display connection, then what it brought (SDL_PollEvent
    // would look again for every event).
    SDL_PumpEvents();
    SDL_Event e;
    // Fullscreen toggles are counted and applied once the events are taken in: a toggle takes
    // the window server a while (without a window manager up to a tenth of a second), and
    // toggles that came meanwhile fold into one, so that a storm of them builds no backlog.
    int toggles = 0;
    bool helpAsked = false;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      // The text a key already delivered as a key code (Alt+letter) follows
      // it directly; it is not typed a second time.
      const bool swallowText = swallowText_;
      swallowText_ = false;
      switch (e.type) {
        case SDL_QUIT:
          End(0);
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) End(0);
          // The pointer or the keyboard coming and going changes neither the window's size
          // nor what it shows.
          if (!AboutInputOnly(e.window.event)) {
            UpdateViewport();
            ShowWholeNextTime();
          }
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          ShowWholeNextTime();
          break;
        case SDL_KEYDOWN: {
          const SDL_Keysym& k = e.key.keysym;
          const KeyBytes kb = TranslateKey(KeyPressFromSdl(k.sym, k.scancode, k.mod));
          if (kb.action == KeyAction::kToggleFullscreen) {
            if (e.key.repeat == 0) ++toggles;
          } else if (kb.action == KeyAction::kBytes) {
            // The game gets its key as ever (F1 and ? do nothing at the board); the help
            // opens beside it.
            QueueKeys(kb.bytes, kb.count);
            swallowText_ = k.sym >= 32 && k.sym < 127;
            if (e.key.repeat == 0 && (k.sym == SDLK_F1 || IsHelpText(kb.bytes, kb.count))) {
              helpAsked = true;
            }
          }
          break;
        }
        case SDL_TEXTINPUT:
          if (!swallowText) {
            uint8_t bytes[sizeof(e.text.text)];
            const int count = Utf8ToCp437(e.text.text, bytes);
            QueueKeys(bytes, count);
            if (IsHelpText(bytes, count)) helpAsked = true;
          }
          break;
        case SDL_SYSWMEVENT: {
          // While a button is held the X server reports the pointer outside the window too,
          // and the video library, which keeps the pointer within the window's bounds, drops
          // those reports: the game's pointer follows them along the picture's edge.
          int x = 0;
          int y = 0;
          if (X11PointerMotion(e, x, y)) {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            pointerOutside_ = x < 0 || y < 0 || x >= w || y >= h;
            if (pointerOutside_) MovePointer(x, y);
          }
          break;
        }
        case SDL_MOUSEMOTION:
          MovePointer(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Outside the window the video library gives the place where the pointer left it;
          // the pointer is where the X server last reported it.
          if (!pointerOutside_) MovePointer(e.button.x, e.button.y);
          if (e.button.button == SDL_BUTTON_LEFT) {
            QueueButton(0, e.type == SDL_MOUSEBUTTONDOWN);
          } else if (e.button.button == SDL_BUTTON_RIGHT) {
            QueueButton(1, e.type == SDL_MOUSEBUTTONDOWN);
          }
          break;
        default:
          break;
      }
    }
    if (toggles % 2 != 0) ToggleFullscreen();
    if (helpAsked) ShowHelp();
  }

  static bool AboutInputOnly(Uint8 windowEvent) {
    switch (windowEvent) {
      case SDL_WINDOWEVENT_ENTER:
      case SDL_WINDOWEVENT_LEAVE:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_TAKE_FOCUS:
      case SDL_WINDOWEVENT_HIT_TEST:
        return true;
      default:
        return false;
    }
  }

  // A ? typed at the board asks for the help; in a dialog it is the dialog's (typed into a
  // text entry), and only F1 opens the help there.
  bool IsHelpText(const uint8_t* bytes, int count) const {
    return count == 1 && bytes[0] == '?' && narration_.AtTheBoard();
  }

  // The help, a page at a time, in a message box over the window: a button goes to its page,
  // Enter to the next one (and from the last closes), Esc and Close close it. The game waits
  // meanwhile; the picture is shown again whole when the box is gone.
  void ShowHelp() {
    const int pages = static_cast<int>(options_.help.size());
    if (pages == 0 || window_ == nullptr) return;
    int page = 0;
    while (page >= 0 && page < pages) {
      std::vector<SDL_MessageBoxButtonData> buttons;
      for (int i = 0; i < pages; ++i) {
        const Uint32 flags = i == page + 1 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        buttons.push_back({flags, i, options_.help[static_cast<std::size_t>(i)].label.c_str()});
      }
      Uint32 closeFlags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      if (page + 1 == pages) closeFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      buttons.push_back({closeFlags, pages, options_.helpClose.c_str()});
      const HelpPage& shown = options_.help[static_cast<std::size_t>(page)];
      const std::string title = options_.helpTitle + " - " + shown.label;
      const SDL_MessageBoxData box{
          SDL_MESSAGEBOX_INFORMATION,       window_,        title.c_str(), shown.text.c_str(),
          static_cast<int>(buttons.size()), buttons.data(), nullptr};
      int hit = -1;
      if (SDL_ShowMessageBox(&box, &hit) != 0) {
        if (!helpFailed_) {
          std::fprintf(stderr,
                       "gomoku20: the help cannot be shown in a window (%s); "
                       "gomoku20 --help prints it\n",
                       SDL_GetError());
        }
        helpFailed_ = true;
        break;
      }
      page = hit;
    }
    ShowWholeNextTime();
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!full) {
      CoverScreenIfNobodyDid();
    } else {
      // Without a window manager the video library can keep the fullscreen size as the
      // window's after leaving it; the size is then set again, so that the picture is laid out
      // for the window as it is, and a window the game spread over the screen itself goes back
      // where it was.
      if (windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
      if (coveredScreen_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
      coveredScreen_ = false;
    }
    UpdateViewport();
    ShowWholeNextTime();
  }

  // Without a window manager nobody carries out a fullscreen request (nor with one that
  // ignores it): the video library takes the screen's size for the window, which keeps its
  // own. On X11 the window is then moved over the whole screen by a request of the game's.
  void CoverScreenIfNobodyDid() {
    SDL_Rect screen;
    int w = 0;
    int h = 0;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0 ||
        !quickPut_.WindowSize(w, h) || (w == screen.w && h == screen.h)) {
      return;
    }
    coveredScreen_ = quickPut_.MoveResize(screen);
  }

  void UpdateViewport() {
    int outW = 0;
    int outH = 0;
    int winW = 0;
    int winH = 0;
    // The size of what is drawn into: the window, its surface, or the renderer's output.
    if (presentation_ == Presentation::kStrips) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
      SDL_GetWindowSizeInPixels(window_, &outW, &outH);
#else
      SDL_GetWindowSize(window_, &outW, &outH);
#endif
    } else if (presentation_ == Presentation::kSurface) {
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      if (surface != nullptr) outW = surface->w, outH = surface->h;
    } else {
      SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    }
    // SDL's idea of the window's size is not always the window's: without a window manager a
    // fullscreen request that nobody carries out still gives SDL the screen's size, while the
    // window keeps its own. On X11 the server's answer is the size that shows, and the picture
    // is laid out within it.
    int realW = 0;
    int realH = 0;
    if (quickPut_.WindowSize(realW, realH)) {
      if (presentation_ == Presentation::kStrips) {
        outW = realW, outH = realH;
      } else {
        outW = std::min(outW, realW), outH = std::min(outH, realH);
      }
    }
    // Events come in window coordinates, which are output pixels unless the window was made
    // for a high-density display (this one is not). The window's size and its output's are
    // told apart only then: while a resize is under way the two may briefly disagree, and a
    // click would be mapped through the wrong one.
    SDL_GetWindowSize(window_, &winW, &winH);
    const bool dense = (SDL_GetWindowFlags(window_) & SDL_WINDOW_ALLOW_HIGHDPI) != 0;
    outPerWinX_ = dense && winW > 0 ? static_cast<double>(outW) / winW : 1.0;
    outPerWinY_ = dense && winH > 0 ? static_cast<double>(outH) / winH : 1.0;
    outW_ = outW;
    outH_ = outH;
    viewport_ = FitViewport(outW, outH, options_.scaling);
    // At a whole factor each output pixel shows one screen pixel, found by a division; the
    // taps (tens of kilobytes at a large window) are made only for the other sizes.
    wholeFactor_ = IsWholeFactor(viewport_) ? viewport_.w / kScreenWidth : 0;
    columnTaps_ = wholeFactor_ > 0 ? std::vector<AxisTaps>() : ScaleAxis(kScreenWidth, viewport_.w);
    rowTaps_ = wholeFactor_ > 0 ? std::vector<AxisTaps>() : ScaleAxis(kScreenHeight, viewport_.h);
    if (texture_ != nullptr) MakeSharpTarget();
    MovePointer(windowX_, windowY_);
  }

  void MovePointer(int windowX, int windowY) {
    windowX_ = windowX;
    windowY_ = windowY;
    OutputToScreen(viewport_, (windowX + 0.5) * outPerWinX_, (windowY + 0.5) * outPerWinY_,
                   pointer_.x, pointer_.y);
  }

  // The output pixels (in the picture) that show the changed screen pixels, with one more on
  // each side for the pixel that mixes two of them. Empty (w or h 0) when none do.
  SDL_Rect ChangedOutput(const ScreenArea& area) const {
    const Viewport& v = viewport_;
    const int ox0 = std::clamp(area.x0 * v.w / kScreenWidth - 1, 0, v.w);
    const int ox1 = std::clamp(((area.x1 + 1) * v.w + kScreenWidth - 1) / kScreenWidth + 1, 0, v.w);
    const int oy0 = std::clamp(area.y0 * v.h / kScreenHeight - 1, 0, v.h);
    const int oy1 =
        std::clamp(((area.y1 + 1) * v.h + kScreenHeight - 1) / kScreenHeight + 1, 0, v.h);
    return {ox0, oy0, std::max(ox1 - ox0, 0), std::max(oy1 - oy0, 0)};
  }

  // Starts a present: no screen row is composed or scaled yet.
  void StartRows() {
    for (ScaledRow& row : scaledRows_) row.y = -1;
    composedY_ = -1;
  }

  // Output row j of the picture, columns ox0 .. ox0 + w - 1, scaled sharply (see ScaleAxis)
  // into dst. Rows are asked for down the picture: each screen row is composed and scaled once
  // into a few rows kept for the mixing of output rows (at a whole factor it is composed once
  // and its pixels repeated).
  void OutputRow(int j, int ox0, int w, uint32_t* dst) {
    if (wholeFactor_ > 0) {
      const int y = j / wholeFactor_;
      if (y != composedY_) {
        // Only the screen columns the output columns show (a move's cell, not its row).
        ComposeSpan(screenRow_, y, ox0 / wholeFactor_, (ox0 + w - 1) / wholeFactor_ + 1,
                    PointerShown(), pointer_.x, pointer_.y);
        composedY_ = y;
      }
      for (int i = 0; i < w; ++i) dst[i] = screenRow_[(ox0 + i) / wholeFactor_];
    } else {
      const AxisTaps& tap = rowTaps_[static_cast<size_t>(j)];
      const uint32_t* rows[AxisTaps::kMax];
      for (int k = 0; k < tap.count; ++k) {
        rows[k] = ScaledScreenRow(tap.first + k, tap.first, ox0, w);
      }
      MixRows(rows, tap, w, dst);
    }
  }

  // Sends a part of the picture (all of it, with the bars, after the window changed) to the X
  // server: the output rows are written into a strip of a few rows, and each strip goes as a
  // plain image request, flushed once the present's last area is put (EndShow) and answered
  // by nothing. No picture-sized buffer is kept, in the game or in the window.
  void PresentInStrips(const ScreenArea& area, bool full) {
    if (full) {
      for (const SDL_Rect& bar : Bars(outW_, outH_)) quickPut_.FillBlack(bar);
    }
    const Viewport& v = viewport_;
    const SDL_Rect out = ChangedOutput(area);
    if (out.w > 0 && out.h > 0) {
      const int rows = std::clamp(kStripPixels / out.w, 1, out.h);
      if (strip_.size() < static_cast<size_t>(rows) * out.w) {
        strip_.resize(static_cast<size_t>(rows) * out.w);
      }
      StartRows();
      for (int j0 = out.y; j0 < out.y + out.h; j0 += rows) {
        const int n = std::min(rows, out.y + out.h - j0);
        for (int k = 0; k < n; ++k) {
          OutputRow(j0 + k, out.x, out.w, strip_.data() + static_cast<size_t>(k) * out.w);
        }
        quickPut_.PutRows(strip_.data(), v.x + out.x, v.y + j0, out.w, n);
      }
    }
  }

  // Sends a part of the picture (all of it, with the bars, after the window changed) through
  // the window's surface: the output rows are written straight into it, with no picture-sized
  // buffer besides the surface itself.
  void PresentToSurface(const ScreenArea& area, bool full) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const Viewport& v = viewport_;
    const SDL_Rect out = ChangedOutput(area);
    const int w = out.w;
    if (w <= 0 || out.h <= 0) return;
    StartRows();
    // The surface takes the scaled pixels as they are when it is 32-bit XRGB;
    // any other format goes through one converted output row.
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    outputRow_.resize(static_cast<size_t>(w));
    if (full) FillBars(surface);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int j = out.y; j < out.y + out.h; ++j) {
      auto* target = static_cast<uint8_t*>(surface->pixels) +
                     static_cast<size_t>(v.y + j) * surface->pitch +
                     static_cast<size_t>(v.x + out.x) * surface->format->BytesPerPixel;
      uint32_t* dst = direct ? reinterpret_cast<uint32_t*>(target) : outputRow_.data();
      OutputRow(j, out.x, w, dst);
      if (!direct) {
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, dst, w * 4, surface->format->format, target,
                          surface->pitch);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (full) {
      SDL_UpdateWindowSurface(window_);
    } else {
      // A small part (a cursor's blink, the pointer moved) goes without waiting for the X
      // server's answer.
      const SDL_Rect rect{v.x + out.x, v.y + out.y, w, out.h};
      if (!quickPut_.Put(surface, rect)) SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
  }

  // Screen row y composed and scaled to output columns ox0 .. ox0 + w - 1,
  // where the rows from `needed` on are still to be mixed. Output rows go down
  // the picture, so a kept row above `needed` makes room for a new one, the
  // highest up first; a slot not used yet is taken only when none is free, so
  // that the rows kept are only as many as a tap mixes.
  const uint32_t* ScaledScreenRow(int y, int needed, int ox0, int w) {
    ScaledRow* slot = nullptr;
    for (ScaledRow& row : scaledRows_) {
      if (row.y == y) return row.pixels.data();
      if (row.y >= needed) continue;
      if (slot == nullptr || (slot->pixels.empty() && !row.pixels.empty()) ||
          (slot->pixels.empty() == row.pixels.empty() && row.y < slot->y)) {
        slot = &row;
      }
    }
    if (slot->pixels.size() < static_cast<size_t>(w)) slot->pixels.resize(static_cast<size_t>(w));
    // Only the screen columns the taps of these output columns mix (they go left to right).
    const AxisTaps& firstTap = columnTaps_[static_cast<size_t>(ox0)];
    const AxisTaps& lastTap = columnTaps_[static_cast<size_t>(ox0 + w - 1)];
    ComposeSpan(screenRow_, y, firstTap.first,
                std::min(lastTap.first + lastTap.count, kScreenWidth), PointerShown(), pointer_.x,
                pointer_.y);
    ScaleRow(screenRow_, &columnTaps_[static_cast<size_t>(ox0)], w, slot->pixels.data());
    slot->y = y;
    return slot->pixels.data();
  }

  // The black bars around the picture in the output, some of them empty.
  std::array<SDL_Rect, 4> Bars(int outW, int outH) const {
    const Viewport& v = viewport_;
    return {SDL_Rect{0, 0, outW, v.y}, SDL_Rect{0, v.y + v.h, outW, outH - v.y - v.h},
            SDL_Rect{0, v.y, v.x, v.h}, SDL_Rect{v.x + v.w, v.y, outW - v.x - v.w, v.h}};
  }

  // The bars in the surface; the picture itself is written over whole, so its pixels are not
  // cleared first (at the first present that would touch every page of a fresh surface twice).
  void FillBars(SDL_Surface* surface) const {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : Bars(surface->w, surface->h)) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
  }

  // With a renderer the picture is enlarged by the whole factor at or above
  // the target into a texture with nearest neighbour, and that texture is
  // drawn to the target with linear filtering. A whole factor, or a renderer
  // without target textures, draws the picture directly.
  void MakeSharpTarget() {
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    sharp_ = nullptr;
    const int n = PrescaleFactor(kScreenWidth, viewport_.w);
    const bool enlarged = viewport_.w > kScreenWidth;
    SDL_SetTextureScaleMode(texture_, enlarged ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (!enlarged || IsWholeFactor(viewport_)) return;
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * n, kScreenHeight * n);
    if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  }

  void PresentWithRenderer() {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < kScreenHeight; ++y) {
        ComposeRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                               static_cast<size_t>(y) * pitch),
                   y, PointerShown(), pointer_.x, pointer_.y);
      }
      SDL_UnlockTexture(texture_);
    }
    SDL_Texture* picture = texture_;
    if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      picture = sharp_;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderCopy(renderer_, picture, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  Narration narration_;
  GameRecordFile record_;
  bool titleDue_ = false;    // something was announced since the title was last looked at
  std::string shownTitle_;   // the title the window has
  bool helpFailed_ = false;  // the help's message box could not be shown, and it was said
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // How the picture reaches the window. The game scales it itself and sends only what
  // changed, in strips (X11) or through the window's surface; SDL's renderer is the last
  // resort, or the way SDL_RENDER_DRIVER asks for.
  enum class Presentation { kStrips, kSurface, kRenderer };
  Presentation presentation_ = Presentation::kStrips;
  // A strip holds this many pixels (64 KiB), or one output row when that is longer.
  static constexpr int kStripPixels = 16384;
  std::vector<uint32_t> strip_;  // the output rows of one strip
  int composedY_ = -1;           // the screen row in screenRow_, at a whole factor
  int outW_ = 0;                 // the size of the output, in pixels
  int outH_ = 0;
  uint32_t screenRow_[kScreenWidth] = {};  // one composed screen row
  std::vector<uint32_t> outputRow_;        // one scaled row, for a surface that is not XRGB
  struct ScaledRow {
    int y = -1;  // the screen row, -1 when none
    std::vector<uint32_t> pixels;
  };
  ScaledRow scaledRows_[AxisTaps::kMax];  // the rows that output rows mix
  std::vector<AxisTaps> columnTaps_;      // the screen columns of each output column
  std::vector<AxisTaps> rowTaps_;         // the screen rows of each output row
  SDL_Texture* sharp_ = nullptr;          // the renderer's picture enlarged by a whole factor
  Viewport viewport_ = FitViewport(kScreenWidth, kScreenHeight);
  int wholeFactor_ = 0;  // the viewport's whole factor, 0 when it has none
  double outPerWinX_ = 1.0;
  double outPerWinY_ = 1.0;
  int windowX_ = 0;
  int windowY_ = 0;
  int windowedW_ = 0;  // the window's size before it went fullscreen
  int windowedH_ = 0;
  int windowedX_ = SDL_WINDOWPOS_CENTERED;  // ... and its place
  int windowedY_ = SDL_WINDOWPOS_CENTERED;
  bool coveredScreen_ = false;  // the game itself spread the window over the screen
  bool swallowText_ = false;
  // The X server last reported the pointer outside the window (a button is held).
  bool pointerOutside_ = false;
  SdlSpeaker speaker_;
  X11Put quickPut_;
};

}  // namespace

Backend* MakeWindowBackend(const WindowOptions& options) {
  static std::unique_ptr<WindowBackend> backend;
  if (!backend) {
    backend = std::make_unique<WindowBackend>(options);
    if (!backend->OpenRecord()) {
      backend.reset();
      return nullptr;
    }
  }
  return backend.get();
}
