// gomoku20: five in a row against the computer.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/options.h"
#include "game/main_loop.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "version.h"

namespace {

void OutOfMemory() {
  HeapOverflow();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  std::string error;
  switch (ParseOptions(args, options, error)) {
    case ParseOutcome::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case ParseOutcome::kVersion:
      std::printf("gomoku20 %s\n", GOMOKU20_VERSION);
      return 0;
    case ParseOutcome::kError:
      std::fprintf(stderr, "gomoku20: %s\n", error.c_str());
      return 2;
    case ParseOutcome::kRun:
      break;
  }
  std::set_new_handler(OutOfMemory);

  Backend* backend = nullptr;
  if (options.headless) {
    HeadlessOptions h;
    h.scriptPath = options.scriptPath;
    h.scriptName = options.scriptPath;
    h.soundLogPath = options.soundLogPath;
    h.noMouse = options.noMouse;
    backend = MakeHeadlessBackend(h);
    if (backend == nullptr) return 2;
  } else {
    WindowOptions w;
    w.scale = options.scale;
    w.fullscreen = options.fullscreen;
    w.mute = options.mute;
    w.noMouse = options.noMouse;
    backend = MakeWindowBackend(w);
  }
  SetBackend(backend);
  RunGame();
}
