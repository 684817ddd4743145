// SPDX-License-Identifier: MIT
#include "app/launch.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "version.h"

namespace {

void OutOfMemory() {
  HeapOverflow();
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, AppOptions& options) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
  return std::nullopt;
}

void RunOn(Backend* backend) {
  std::set_new_handler(OutOfMemory);
  SetBackend(backend);
  RunGame();
}
