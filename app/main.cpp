// SPDX-License-Identifier: MIT
// gomoku20: five in a row against the computer.
#include <csignal>

#include "app/charset.h"
#include "app/launch.h"
#include "platform/headless/headless.h"
#include "platform/window/sdl_backend.h"

namespace {

// The help in the charset the terminal is set up for, as the locale gives it.
std::string ForTerminal(std::string_view text) {
  return InCharset(text, LocaleCharset());
}

}  // namespace

int main(int argc, char** argv) {
  // A write into a closed pipe (`gomoku20 --help | head -1`, an events file that is a pipe)
  // fails with EPIPE and is reported in one line with exit code 2, instead of ending the game
  // silently by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  AppOptions options;
  if (const auto exitCode = ReadCommandLine(argc, argv, options, &ForTerminal)) return *exitCode;

  Backend* backend = nullptr;
  if (options.headless) {
    HeadlessOptions h;
    h.scriptPath = options.scriptPath;
    h.scriptName = options.scriptPath;
    h.soundLogPath = options.soundLogPath;
    h.eventsPath = options.eventsPath;
    h.noMouse = options.noMouse;
    h.recordPath = options.recordPath;
    backend = MakeHeadlessBackend(h);
    if (backend == nullptr) return 2;
  } else {
    WindowOptions w;
    w.scale = options.scale;
    w.scaling = options.integerScale ? Scaling::kWhole : Scaling::kBest;
    w.fullscreen = options.fullscreen;
    w.mute = options.mute;
    w.noMouse = options.noMouse;
    w.recordPath = options.recordPath;
    backend = MakeWindowBackend(w);
    if (backend == nullptr) return 2;
  }
  RunOn(backend);
}
