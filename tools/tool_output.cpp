// SPDX-License-Identifier: MIT
#include "tools/tool_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GOMOKU20_VERSION
#define GOMOKU20_VERSION "0"
#endif

void ReportClosedPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

void ExitOnWriteError(const char* program) {
  const int error = errno;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
               std::strerror(error != 0 ? error : EIO));
  std::_Exit(2);
}

void WriteOut(const char* program, const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    ExitOnWriteError(program);
}

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const char* program,
                                       const char* help) {
  if (argc < 2) return std::nullopt;
  const std::string arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    WriteOut(program, help);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    WriteOut(program, std::string(program) + " " GOMOKU20_VERSION "\n");
    return 0;
  }
  const std::string bad = arg == "--help" || arg == "-h" || arg == "--version" ? argv[2] : arg;
  std::fprintf(stderr, "%s: unknown option %s (see --help)\n", program, bad.c_str());
  return 2;
}
