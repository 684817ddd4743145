// SPDX-License-Identifier: MIT
// Command-line options of the executable. They belong to the platform (like
// the settings of an emulator); the game itself has no configuration.
#pragma once

#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;
  std::string scriptPath;
  std::string soundLogPath;
  std::string eventsPath;
  std::string recordPath;  // the game record, a position file of the tournament tools
  bool noMouse = false;
  bool mute = false;
  int scale = 0;              // 0: the largest picture that fits the desktop (FirstWindowSize)
  bool integerScale = false;  // the picture only ever at whole factors
  bool fullscreen = false;
};

enum class ParseOutcome { kRun, kHelp, kVersion, kError };

ParseOutcome ParseOptions(const std::vector<std::string>& args, AppOptions& options,
                          std::string& error);
