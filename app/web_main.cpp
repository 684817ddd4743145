// gomoku20 in a web page: the page passes its options (?mute, ?nomouse) as
// the command line.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/options.h"
#include "game/main_loop.h"
#include "platform/platform.h"
#include "platform/web_backend.h"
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
  if (options.headless) {
    std::fputs("gomoku20: the page has no headless mode\n", stderr);
    return 2;
  }
  std::set_new_handler(OutOfMemory);
  WebOptions web;
  web.mute = options.mute;
  web.noMouse = options.noMouse;
  SetBackend(MakeWebBackend(web));
  RunGame();
}
