// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <charconv>

ParseOutcome ParseOptions(const std::vector<std::string>& args, AppOptions& options,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") return ParseOutcome::kHelp;
    if (a == "--version") return ParseOutcome::kVersion;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--script") {
      if (!value(options.scriptPath)) return ParseOutcome::kError;
    } else if (a == "--sound-log") {
      if (!value(options.soundLogPath)) return ParseOutcome::kError;
    } else if (a == "--events") {
      if (!value(options.eventsPath)) return ParseOutcome::kError;
    } else if (a == "--no-mouse") {
      options.noMouse = true;
    } else if (a == "--mute") {
      options.mute = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--scale") {
      std::string s;
      if (!value(s)) return ParseOutcome::kError;
      int n = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
      if (ec != std::errc() || p != s.data() + s.size() || n < 1 || n > 16) {
        error = "--scale takes a whole number from 1 to 16";
        return ParseOutcome::kError;
      }
      options.scale = n;
    } else {
      error = "unknown option " + a + " (see --help)";
      return ParseOutcome::kError;
    }
  }
  if (options.headless && options.scriptPath.empty()) {
    error = "--headless needs --script FILE";
    return ParseOutcome::kError;
  }
  if (!options.scriptPath.empty()) options.headless = true;
  if (!options.soundLogPath.empty() && !options.headless) {
    error = "--sound-log works with --headless only";
    return ParseOutcome::kError;
  }
  if (!options.eventsPath.empty() && !options.headless) {
    error = "--events works with --headless only";
    return ParseOutcome::kError;
  }
  return ParseOutcome::kRun;
}

std::string HelpText() {
  return "Usage: gomoku20 [OPTION]...\n"
         "Five in a row on a 20 x 20 board against the computer.\n"
         "\n"
         "  --fullscreen         start in fullscreen (Alt+Enter or F11 toggles)\n"
         "  --scale N            window scale factor 1..16 (default: the largest that fits)\n"
         "  --mute               no sound\n"
         "  --no-mouse           play without a mouse: moves are typed as column and row\n"
         "  --headless           no window: run a script on an in-memory screen\n"
         "  --script FILE        the script for --headless (see docs/headless.md)\n"
         "  --sound-log FILE     with --headless: write every tone to FILE\n"
         "  --events FILE        with --headless: write what happens (moves, wins,\n"
         "                       questions) to FILE, one line each\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Exit status: 0 after the game is ended, 1 when no screen could be opened or\n"
         "the display was lost, 2 for a bad command line or a bad script (or, with\n"
         "--headless, a picture, sound log or events file that cannot be written), 203 when "
         "memory\n"
         "runs out.\n";
}
