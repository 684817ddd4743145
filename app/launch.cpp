// SPDX-License-Identifier: MIT
#include "app/launch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// One line on standard error, "gomoku20: " and the message (put together here rather than
// formatted, so that the page's module links no printf).
void PrintError(const std::string& message) {
  std::fputs(("gomoku20: " + message + "\n").c_str(), stderr);
}

// Prints `text` on standard output: 0, or 2 with one line on standard error when it cannot be
// written (a full disk, a closed descriptor), so that no failed output is taken for success.
int PrintOut(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  PrintError(std::string("cannot write standard output: ") +
             std::strerror(errno != 0 ? errno : EIO));
  return 2;
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, AppOptions& options,
                                   std::string (*helpText)()) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  switch (ParseOptions(args, options, error)) {
    case ParseOutcome::kHelp:
      return PrintOut(helpText());
    case ParseOutcome::kVersion:
      return PrintOut(std::string("gomoku20 ") + GOMOKU20_VERSION + "\n");
    case ParseOutcome::kError:
      PrintError(error);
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
