// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <charconv>

// Turns the arguments into AppOptions in one pass from left to right, then checks the
// combinations, so the order of the options does not matter to those checks. Fields are written as
// they are read, so after any outcome but kRun `options` may be half filled. `error` is set only
// together with kError. --help and --version end the pass at once, before later arguments are
// looked at.
ParseOutcome ParseOptions(const std::vector<std::string>& args, AppOptions& options,
                          std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // The next argument is taken as it stands, even if it looks like an option: `--script
      // --mute` names a script "--mute". Moving `i` on keeps the loop from reading it again.
      out = args[++i];
      return true;
    };
    // A file's name: an empty one names no file and is refused, not taken for no file.
    auto file = [&](std::string& out) {
      if (!value(out)) return false;
      if (!out.empty()) return true;
      error = "option " + a + " needs a file name, not an empty one";
      return false;
    };
    if (a == "--help" || a == "-h") return ParseOutcome::kHelp;
    if (a == "--version") return ParseOutcome::kVersion;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--script") {
      if (!file(options.scriptPath)) return ParseOutcome::kError;
    } else if (a == "--sound-log") {
      if (!file(options.soundLogPath)) return ParseOutcome::kError;
    } else if (a == "--events") {
      if (!file(options.eventsPath)) return ParseOutcome::kError;
    } else if (a == "--record") {
      if (!file(options.recordPath)) return ParseOutcome::kError;
    } else if (a == "--no-mouse") {
      options.noMouse = true;
    } else if (a == "--mute") {
      options.mute = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--integer-scale") {
      options.integerScale = true;
    } else if (a == "--scale") {
      std::string s;
      if (!value(s)) return ParseOutcome::kError;
      int n = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
      // The whole string must be the number: "4x" stops before its end, while an empty string or a
      // number too large for int sets `ec`.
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
  // A script alone implies headless mode. This has to come before the two checks below, or
  // `--script FILE --events FILE` would be refused.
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
