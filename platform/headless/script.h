// SPDX-License-Identifier: MIT
// The headless backend's script language, parsed into commands. The lines
// themselves are listed in headless.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
  enum Kind { kMouse, kDown, kUp, kRightDown, kRightUp, kClick, kKeys, kWait, kShot, kScreen };
  Kind kind;
  int x = 0, y = 0;
  std::vector<uint8_t> keys;
  std::string file;
  int line = 0;
};

enum class LineResult { kCommand, kNothing, kError };

// One line (without its newline): kCommand with the command filled in (its
// line set to lineNo), kNothing for a blank or comment line, kError with the
// reason in error.
LineResult ParseScriptLine(std::string_view raw, int lineNo, ScriptCommand& command,
                           std::string& error);

// Parses a whole script, appending to commands; on a bad line returns false
// with "LINE: reason" in error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);
