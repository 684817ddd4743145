// SPDX-License-Identifier: MIT
// What the monkey's parts share inside the child: the geometry of the screens, what a
// waiting point saw, and the checker's state. Not part of the monkey's public face
// (support/monkey.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cpu/board.h"
#include "game/state.h"
#include "platform/platform.h"
#include "support/monkey.h"

namespace monkey {

// ---- Geometry of the screens ---------------------------------------------------------

// A rectangle with both ends included.
struct Rect {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  // Strictly inside, as the program's hit tests are.
  bool inside(int x, int y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

inline constexpr Rect kNoRect{0, 0, -1, -1};
inline constexpr Rect kOptionsRect{181, 64, 421, 266};
inline constexpr Rect kYesNoRect{260, 200, 365, 260};
inline constexpr Rect kYesButton{270, 230, 310, 250};
inline constexpr Rect kNoButton{315, 230, 355, 250};
inline constexpr Rect kNamePromptRect{250, 220, 400, 300};
inline constexpr Rect kCoordinatePromptRect{30, 300, 110, 360};
inline constexpr Rect kGrid{180, 45, 580, 445};
inline constexpr Rect kMenuRect{25, 48, 125, 177};
inline constexpr Rect kRestartButton{33, 77, 116, 97};
inline constexpr Rect kOptionsButton{33, 106, 116, 126};
inline constexpr Rect kQuitButton{33, 135, 116, 167};
inline constexpr Rect kMenuButton4{35, 55, 78, 69};
inline constexpr Rect kCounterRect{82, 55, 115, 70};
inline constexpr Rect kScoreBand{0, 0, 639, 29};
// Options panel buttons, in screen pixels.
inline constexpr Rect kPlayerNameButton{193, 78, 296, 98};
inline constexpr Rect kPlayerNameField{305, 78, 408, 98};
inline constexpr Rect kCpuNameButton{193, 107, 296, 127};
inline constexpr Rect kCpuNameField{305, 107, 408, 127};
inline constexpr Rect kOLabel{193, 143, 345, 164};
inline constexpr Rect kOSwatch{363, 143, 401, 164};
inline constexpr Rect kXLabel{193, 174, 345, 195};
inline constexpr Rect kXSwatch{363, 174, 401, 195};
inline constexpr Rect kOkButton{194, 237, 410, 257};

inline constexpr std::string_view kPlayerWonText = "  Nahodou si vyhral.  ";
inline constexpr std::string_view kCpuWonText = " Nic moc kamo, prehral si. ";

inline Rect MessageRect(int x, int y, std::string_view text) {
  return {x, y, x + 9 * static_cast<int>(text.size()) + 20, y + 70};
}
inline Rect MessageOk(int x, int y, std::string_view text) {
  return {x + 10, y + 36, x + 10 + 9 * static_cast<int>(text.size()), y + 56};
}
inline int ErrorX(std::string_view text) {
  return 310 - 5 * static_cast<int>(text.size());
}

inline bool IsTextEntry(int screen) {
  return screen == kOnNamePrompt || screen == kOnPlayerRename || screen == kOnCpuRename ||
         screen == kOnColumnPrompt || screen == kOnRowPrompt;
}

struct Seen {
  int screen = kOnBoard;
  Rect dialog = kNoRect;  // the open dialog's rectangle
  bool dialogShown = false;
  bool optionsShown = false;
};

// ---- The checker (runs in the child) ----------------------------------------------------------

inline constexpr uint64_t kHangMicros = 300'000'000;  // virtual time without a waiting point

struct Checker {
  bool noMouse = false;
  // The script's commands, as far as they were applied: only the latest is kept, so that a
  // replay of any length takes the memory of a short one. A replay reads them from its text or
  // its file (next to the headless backend, which reads its own copy); generated runs push them.
  std::string lastLine;
  int lineCount = 0;
  std::string_view replayText;
  std::FILE* replayFile = nullptr;
  MonkeyCounters counters;
  int lastIndex = -1;  // command index of the latest check
  bool first = true;
  Seen prev;
  GameState prevGame{};
  Board prevBoard{};
  bool prevFull = false;
  bool held = false;   // the left button, as the commands left it
  bool trace = false;  // GOMOKU20_MONKEY_TRACE set: one line a waiting point on stderr
  Board winBoard{};    // the board the computer's win message is about
  uint64_t lastIdleMicros = 0;
  // The screen as it must look under the dialogs (model) and under dialogs over the
  // options panel (optionsModel); kUnknown where nothing is known yet.
  uint8_t model[kScreenHeight][kScreenWidth];
  uint8_t optionsModel[kScreenHeight][kScreenWidth];
  bool optionsModelValid = false;
  int frameMismatches = 0;
  int firstX = 0, firstY = 0, was = 0, now = 0;
};

extern Checker* gCheck;

// The record of one event for the parent, on the pipe to it (runner).
void WriteRecord(char kind, int a, int b, std::string_view text);

// Invariants: a failed check ends the child with its kind and what broke.
[[noreturn]] void Fail(int kind, const std::string& what);
// Everything checked at a waiting point; runs once for each command index.
void Observe(int index);
// Reads a replayed script on to its command number `count` (1-based).
void ReadLinesUpTo(int count);
// Whether a command feeds several keys at once.
bool IsBurst(std::string_view line);

// Generator: starts a generated run, then gives its commands one by one (the closing quit
// included); false when the run is over.
void StartGenerator(uint64_t seed, int events, bool quitAtEnd, bool noMouse, bool fillBoard);
bool GenerateCommand(std::string& line);

}  // namespace monkey
