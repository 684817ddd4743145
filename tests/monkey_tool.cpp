// SPDX-License-Identifier: MIT
// gomoku20-monkey: plays the game with long random input and checks its invariants.
//
//   gomoku20-monkey [--seed N] [--events N] [--seeds N] [--no-mouse | --fill] [--print-script]
//   gomoku20-monkey --replay FILE [--no-mouse]
//   gomoku20-monkey --help
//
// Runs seeds N, N+1, ... (--seeds of them), each for --events commands and a closing
// KONIEC answered ANO; with --fill only whole games, each to a full board or a win. On the first
// failure it prints the seed, the command and what broke,
// shrinks the script and prints the shortest one that still fails; exit code 1. With
// --print-script the script of every run is printed as well. --replay plays a saved script
// under the same checks. A report that cannot be written to standard output ends the tool with
// one line on standard error and exit code 2.
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "support/monkey.h"
#include "tools/tool_output.h"

namespace {

bool ParseNumber(const char* text, uint64_t& out) {
  const std::string_view s(text);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

constexpr const char* kUsage =
    "usage: gomoku20-monkey [--seed N] [--events N] [--seeds N] [--no-mouse | --fill] "
    "[--print-script]\n       gomoku20-monkey --replay FILE [--no-mouse]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The lines of the script around `index`, numbered from 0.
void PrintAround(const std::string& script, int index) {
  int n = 0;
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t nl = script.find('\n', at);
    const std::string line = script.substr(at, nl - at);
    if (n >= index - 5 && n <= index) std::fprintf(stdout, "  %6d  %s\n", n, line.c_str());
    ++n;
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
}

int Run(int argc, char** argv) {
  uint64_t seed = 1, events = 10000, seeds = 1;
  bool noMouse = false, printScript = false, fill = false;
  const char* replay = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "--seed" || a == "--events" || a == "--seeds") && i + 1 < argc) {
      uint64_t& v = a == "--seed" ? seed : a == "--events" ? events : seeds;
      if (!ParseNumber(argv[++i], v)) return Usage();
    } else if (a == "--replay" && i + 1 < argc) {
      replay = argv[++i];
    } else if (a == "--no-mouse") {
      noMouse = true;
    } else if (a == "--fill") {
      fill = true;
    } else if (a == "--print-script") {
      printScript = true;
    } else if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Usage();
    }
  }
  if (fill && (noMouse || replay != nullptr)) return Usage();
  if (replay != nullptr) {
    std::FILE* f = std::fopen(replay, "rb");
    if (f == nullptr) {
      std::fprintf(stderr, "gomoku20-monkey: cannot read %s: %s\n", replay, std::strerror(errno));
      return 2;
    }
    std::fclose(f);
    const MonkeyResult r = ReplayMonkeyScriptFile(replay, noMouse);
    if (r.failed()) {
      std::printf("FAILED at command %d: %s\n%s", r.commandIndex, r.message.c_str(), r.log.c_str());
    } else {
      std::printf("ok\n");
    }
    std::fputs(MonkeyCountersText(r.counters).c_str(), stdout);
    return r.failed() ? 1 : 0;
  }
  MonkeyCounters total;
  const auto start = std::chrono::steady_clock::now();
  for (uint64_t s = seed; s < seed + seeds; ++s) {
    MonkeyOptions options;
    options.seed = s;
    options.events = static_cast<int>(events);
    options.noMouse = noMouse;
    options.fillBoard = fill;
    const MonkeyResult r = RunMonkey(options);
    if (printScript) {
      std::printf("# seed %llu%s\n%s", static_cast<unsigned long long>(s),
                  noMouse ? " --no-mouse" : "", r.script.c_str());
    }
    AddMonkeyCounters(total, r.counters);
    if (!r.failed()) {
      std::printf("seed %llu: ok, %lld events, %lld games\n", static_cast<unsigned long long>(s),
                  static_cast<long long>(r.counters.events),
                  static_cast<long long>(r.counters.games));
      std::fflush(stdout);
      continue;
    }
    std::printf("seed %llu%s: FAILED at command %d: %s\n", static_cast<unsigned long long>(s),
                noMouse ? " (--no-mouse)" : "", r.commandIndex, r.message.c_str());
    PrintAround(r.script, r.commandIndex);
    if (!r.log.empty()) {
      const std::size_t from = r.log.size() > 6000 ? r.log.size() - 6000 : 0;
      std::printf("--- what the game wrote to stderr:\n%s\n---\n", r.log.substr(from).c_str());
    }
    // Commands after the failing point play no part.
    std::string prefix;
    int n = 0;
    std::size_t at = 0;
    while (at < r.script.size() && (r.commandIndex < 0 || n <= r.commandIndex)) {
      const std::size_t nl = r.script.find('\n', at);
      prefix += r.script.substr(at, nl - at) + "\n";
      ++n;
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    int replays = 0;
    const std::string shortest = ShrinkMonkeyScript(prefix, noMouse, r.failure, &replays);
    const MonkeyResult again = ReplayMonkeyScript(shortest, noMouse);
    std::printf("shortest script found (%d replays; replayed: %s):\n%s", replays,
                again.message.c_str(), shortest.c_str());
    std::fputs(MonkeyCountersText(total).c_str(), stdout);
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("all %llu seeds passed in %.1f s\n%s", static_cast<unsigned long long>(seeds),
              seconds, MonkeyCountersText(total).c_str());
  return 0;
}

}  // namespace

// A report that could not be written is a failure of its own, whatever the runs found.
int main(int argc, char** argv) {
  ReportClosedPipes();
  const int exitCode = Run(argc, argv);
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) ExitOnWriteError("gomoku20-monkey");
  return exitCode;
}
