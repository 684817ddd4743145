// SPDX-License-Identifier: MIT
// The monkey's shrinker: delta debugging over the lines of a failing script.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/monkey.h"

namespace {

std::vector<std::string> ScriptLines(std::string_view script) {
  std::vector<std::string> lines;
  while (!script.empty()) {
    const auto nl = script.find('\n');
    std::string_view line = script.substr(0, nl);
    // npos has to be handled apart: npos + 1 wraps to 0, and the last line would be read again
    // without end.
    script = nl == std::string_view::npos ? std::string_view() : script.substr(nl + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

std::string ShrinkMonkeyScript(std::string_view script, bool noMouse, int failure, int* replays) {
  std::vector<std::string> lines = ScriptLines(script);
  int runs = 0;
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
  };
  // Only the same failure code counts, so a cut that breaks the game in another way is rejected.
  auto fails = [&](const std::vector<std::string>& v) {
    ++runs;
    return ReplayMonkeyScript(join(v), noMouse).failure == failure;
  };
  const auto start = std::chrono::steady_clock::now();
  auto outOfTime = [&] {
    // Checked between replays, so the last one may run past the limit. The best script so far is
    // still returned.
    return runs >= 3000 || std::chrono::steady_clock::now() - start > std::chrono::minutes(3);
  };
  std::size_t n = 2;
  while (lines.size() >= 2 && !outOfTime()) {
    // Rounded up so that n chunks cover the script. Five lines with n = 4 give chunks of 2
    // starting at 0, 2 and 4; the fourth would start at 6 and is skipped.
    const std::size_t chunk = (lines.size() + n - 1) / n;
    bool reduced = false;
    for (std::size_t i = 0; i < n && !outOfTime(); ++i) {
      const std::size_t from = i * chunk;
      if (from >= lines.size()) break;
      const std::size_t to = std::min(lines.size(), from + chunk);
      std::vector<std::string> rest(lines.begin(), lines.begin() + static_cast<long>(from));
      rest.insert(rest.end(), lines.begin() + static_cast<long>(to), lines.end());
      if (fails(rest)) {
        lines = std::move(rest);
        // One chunk is gone, so one fewer keeps the chunk size about the same.
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      // Chunks were single lines already and none could be dropped, so the script is minimal in
      // that sense.
      if (n >= lines.size()) break;
      n = std::min(lines.size(), 2 * n);
    }
  }
  if (replays != nullptr) *replays = runs;
  return join(lines);
}
