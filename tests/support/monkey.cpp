// SPDX-License-Identifier: MIT
#include "support/monkey.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "cpu/board.h"
#include "cpu/choice.h"
#include "cpu/runs.h"
#include "game/main_loop.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/backend.h"
#include "platform/font8x8.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

namespace {

// ---- Geometry of the screens ---------------------------------------------------------

// A rectangle with both ends included.
struct Rect {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  // Strictly inside, as the program's hit tests are.
  bool inside(int x, int y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

constexpr Rect kNoRect{0, 0, -1, -1};
constexpr Rect kOptionsRect{181, 64, 421, 266};
constexpr Rect kYesNoRect{260, 200, 365, 260};
constexpr Rect kYesButton{270, 230, 310, 250};
constexpr Rect kNoButton{315, 230, 355, 250};
constexpr Rect kNamePromptRect{250, 220, 400, 300};
constexpr Rect kCoordinatePromptRect{30, 300, 110, 360};
constexpr Rect kGrid{180, 45, 580, 445};
constexpr Rect kMenuRect{25, 48, 125, 177};
constexpr Rect kRestartButton{33, 77, 116, 97};
constexpr Rect kOptionsButton{33, 106, 116, 126};
constexpr Rect kQuitButton{33, 135, 116, 167};
constexpr Rect kMenuButton4{35, 55, 78, 69};
constexpr Rect kCounterRect{82, 55, 115, 70};
constexpr Rect kScoreBand{0, 0, 639, 29};
// Options panel buttons, in screen pixels.
constexpr Rect kPlayerNameButton{193, 78, 296, 98};
constexpr Rect kPlayerNameField{305, 78, 408, 98};
constexpr Rect kCpuNameButton{193, 107, 296, 127};
constexpr Rect kCpuNameField{305, 107, 408, 127};
constexpr Rect kOLabel{193, 143, 345, 164};
constexpr Rect kOSwatch{363, 143, 401, 164};
constexpr Rect kXLabel{193, 174, 345, 195};
constexpr Rect kXSwatch{363, 174, 401, 195};
constexpr Rect kOkButton{194, 237, 410, 257};

constexpr std::string_view kPlayerWonText = "  Nahodou si vyhral.  ";
constexpr std::string_view kCpuWonText = " Nic moc kamo, prehral si. ";

Rect MessageRect(int x, int y, std::string_view text) {
  return {x, y, x + 9 * static_cast<int>(text.size()) + 20, y + 70};
}
Rect MessageOk(int x, int y, std::string_view text) {
  return {x + 10, y + 36, x + 10 + 9 * static_cast<int>(text.size()), y + 56};
}
int ErrorX(std::string_view text) {
  return 310 - 5 * static_cast<int>(text.size());
}

bool IsTextEntry(int screen) {
  return screen == kOnNamePrompt || screen == kOnPlayerRename || screen == kOnCpuRename ||
         screen == kOnColumnPrompt || screen == kOnRowPrompt;
}

// ---- Recognising what is on the screen ---------------------------------------------------

// The text drawn centred on (cx, cy) in `colour`, as the platform lays it out.
bool ShowsText(int cx, int cy, std::string_view text, uint8_t colour) {
  const int left = cx - 4 * static_cast<int>(text.size());
  const int top = cy - 4;
  int lit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] & (0x80 >> col)) == 0) continue;
        const int x = left + 8 * static_cast<int>(i) + col, y = top + row;
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return false;
        if (gPlatform.frame[y][x] != colour) return false;
        ++lit;
      }
    }
  }
  return lit > 0;
}

struct Seen {
  int screen = kOnBoard;
  Rect dialog = kNoRect;  // the open dialog's rectangle
  bool dialogShown = false;
  bool optionsShown = false;
};

// Which dialog is open, from its title; false when none is recognised.
bool RecogniseDialog(bool optionsShown, Seen& seen) {
  struct Candidate {
    int screen;
    int cx, cy;
    std::string_view text;
    uint8_t colour;
    Rect rect;
  };
  const int px = 200, py = 10;
  const Candidate candidates[] = {
      {kOnQuit, 312, 215, "KONIEC", 14, kYesNoRect},
      {kOnNewGame, 312, 215, "NOVA HRA?", 14, kYesNoRect},
      {kOnPlayerWon, px + (9 * 22 + 20) / 2, py + 17, kPlayerWonText, 14,
       MessageRect(px, py, kPlayerWonText)},
      {kOnCpuWon, px + (9 * 27 + 20) / 2, py + 17, kCpuWonText, 14,
       MessageRect(px, py, kCpuWonText)},
      {optionsShown ? kOnPlayerRename : kOnNamePrompt, 325, 240,
       optionsShown ? "Meno Hraca" : "Tvoje Meno", 14, kNamePromptRect},
      {kOnCpuRename, 325, 240, "Meno CPU", 14, kNamePromptRect},
      {kOnColumnPrompt, 70, 315, "X", 14, kCoordinatePromptRect},
      {kOnRowPrompt, 70, 315, "Y", 14, kCoordinatePromptRect},
      {kOnNotNumber, ErrorX("Toto nie je cislo") + (9 * 17 + 20) / 2, 217, "Toto nie je cislo", 15,
       MessageRect(ErrorX("Toto nie je cislo"), 200, "Toto nie je cislo")},
      {kOnTooBig, ErrorX("Velke cislo") + (9 * 11 + 20) / 2, 217, "Velke cislo", 15,
       MessageRect(ErrorX("Velke cislo"), 200, "Velke cislo")},
      {kOnTaken, ErrorX("Chybny tah") + (9 * 10 + 20) / 2, 217, "Chybny tah", 15,
       MessageRect(ErrorX("Chybny tah"), 200, "Chybny tah")},
  };
  for (const Candidate& c : candidates) {
    if (ShowsText(c.cx, c.cy, c.text, c.colour)) {
      seen.screen = c.screen;
      seen.dialog = c.rect;
      seen.dialogShown = true;
      return true;
    }
  }
  return false;
}

int CountCells(const Board& b, uint8_t value) {
  int n = 0;
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) n += b.at(c, r) == value;
  return n;
}

// The board as 20 lines of '.', 'X' and 'O', columns left to right.
std::string BoardPicture(const Board& b) {
  std::string out;
  for (int r = 1; r <= kBoardSize; ++r) {
    out += "\n    ";
    for (int c = 1; c <= kBoardSize; ++c) {
      const uint8_t v = b.at(c, r);
      out += v == kCellX ? 'X' : v == kCellO ? 'O' : v == kEmpty ? '.' : '?';
    }
  }
  return out;
}

bool IsEmptyBoard(const Board& b) {
  return CountCells(b, kEmpty) == kBoardSize * kBoardSize;
}

// ---- Random numbers --------------------------------------------------------------------

struct Rng {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
};

// ---- The pipe to the parent ----------------------------------------------------------------

int gPipe = -1;

void WriteAll(const void* data, std::size_t size) {
  WriteAllOrExit(gPipe, data, size, 125);
}

void WriteRecord(char kind, int a, int b, std::string_view text) {
  const auto len = static_cast<uint32_t>(text.size());
  WriteAll(&kind, 1);
  WriteAll(&a, sizeof a);
  WriteAll(&b, sizeof b);
  WriteAll(&len, sizeof len);
  WriteAll(text.data(), text.size());
}

// ---- The checker (runs in the child) ----------------------------------------------------------

constexpr uint8_t kUnknown = 0xFF;
constexpr uint64_t kHangMicros = 300'000'000;  // virtual time without a waiting point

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

Checker* gCheck = nullptr;

[[noreturn]] void Fail(int kind, const std::string& what) {
  std::string text = std::string(MonkeyFailureName(kind)) + ": " + what;
  WriteRecord(
      'C', 0, 0,
      std::string_view(reinterpret_cast<const char*>(&gCheck->counters), sizeof gCheck->counters));
  WriteRecord('F', kind, gCheck->lastIndex, text);
  _exit(kMonkeyViolationBase + kind);
}

void Forget(uint8_t (&m)[kScreenHeight][kScreenWidth], Rect r) {
  r.x0 = std::max(r.x0, 0);
  r.y0 = std::max(r.y0, 0);
  r.x1 = std::min(r.x1, kScreenWidth - 1);
  r.y1 = std::min(r.y1, kScreenHeight - 1);
  for (int y = r.y0; y <= r.y1; ++y) std::memset(&m[y][r.x0], kUnknown, r.x1 - r.x0 + 1);
}

// Compares row y, columns x0..x1 of the frame with the model where it is known, then
// learns them.
void CompareAndLearn(uint8_t (&m)[kScreenHeight][kScreenWidth], int y, int x0, int x1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, kScreenWidth - 1);
  if (x1 < x0) return;
  const uint8_t* f = &gPlatform.frame[y][x0];
  uint8_t* mm = &m[y][x0];
  const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
  if (std::memcmp(f, mm, n) != 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (mm[i] != kUnknown && mm[i] != f[i]) {
        if (gCheck->frameMismatches++ == 0) {
          gCheck->firstX = x0 + static_cast<int>(i);
          gCheck->firstY = y;
          gCheck->was = mm[i];
          gCheck->now = f[i];
        }
      }
    }
    std::memcpy(mm, f, n);
  }
}

// Row y outside the rectangles `holes` (at most two), compared and learnt.
void CompareRowOutside(uint8_t (&m)[kScreenHeight][kScreenWidth], int y, Rect a, Rect b, int x0,
                       int x1) {
  int spans[2][2];
  int count = 0;
  for (const Rect& r : {a, b}) {
    if (r.x1 >= r.x0 && y >= r.y0 && y <= r.y1) spans[count][0] = r.x0, spans[count++][1] = r.x1;
  }
  if (count == 2 && spans[1][0] < spans[0][0]) std::swap(spans[0], spans[1]);
  int x = x0;
  for (int i = 0; i < count; ++i) {
    if (spans[i][0] > x) CompareAndLearn(m, y, x, std::min(spans[i][0] - 1, x1));
    x = std::max(x, spans[i][1] + 1);
  }
  if (x <= x1) CompareAndLearn(m, y, x, x1);
}

void CheckFrame(const Seen& seen) {
  Checker& k = *gCheck;
  k.frameMismatches = 0;
  const Rect dialog = seen.dialogShown ? seen.dialog : kNoRect;
  const Rect options = seen.optionsShown ? kOptionsRect : kNoRect;
  for (int y = 0; y < kScreenHeight; ++y) {
    CompareRowOutside(k.model, y, dialog, options, 0, kScreenWidth - 1);
  }
  if (seen.optionsShown) {
    if (!k.optionsModelValid) Forget(k.optionsModel, kOptionsRect);
    k.optionsModelValid = true;
    for (int y = kOptionsRect.y0; y <= kOptionsRect.y1; ++y) {
      CompareRowOutside(k.optionsModel, y, dialog, kNoRect, kOptionsRect.x0, kOptionsRect.x1);
    }
  } else {
    k.optionsModelValid = false;
  }
  if (k.frameMismatches > 0) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "%d pixels differ from before (%s -> %s); first at (%d, %d): was %d, now %d",
                  k.frameMismatches, MonkeyScreenName(k.prev.screen), MonkeyScreenName(seen.screen),
                  k.firstX, k.firstY, k.was, k.now);
    Fail(kFrameChanged, text);
  }
}

// Drawing that the state change from the previous waiting point explains.
void ForgetChangedParts(const GameState& g, const Seen& seen) {
  Checker& k = *gCheck;
  if (k.first) {
    Forget(k.model, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
    Forget(k.optionsModel, kOptionsRect);
    return;
  }
  const GameState& p = k.prevGame;
  const bool cleared = !IsEmptyBoard(k.prevBoard) && IsEmptyBoard(g.board);
  if (cleared) {
    Forget(k.model, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
    Forget(k.optionsModel, kOptionsRect);
  } else {
    for (int c = 1; c <= kBoardSize; ++c) {
      for (int r = 1; r <= kBoardSize; ++r) {
        if (g.board.at(c, r) == k.prevBoard.at(c, r)) continue;
        const int x = kOriginX + 20 * (c - 1), y = kOriginY + 20 * (r - 1);
        const Rect cell{x - 1, y - 1, x + 21, y + 22};
        Forget(k.model, cell);
        Forget(k.optionsModel, cell);
      }
    }
  }
  if (g.playerName != p.playerName || g.cpuName != p.cpuName || g.playerWins != p.playerWins ||
      g.cpuWins != p.cpuWins || k.prev.screen == kOnNamePrompt) {
    Forget(k.model, kScoreBand);
    Forget(k.optionsModel, kOptionsRect);
  }
  if (g.moveCounter != p.moveCounter) {
    Forget(k.model,
           {kCounterRect.x0 - 1, kCounterRect.y0 - 1, kCounterRect.x1 + 1, kCounterRect.y1 + 1});
  }
  if (g.oColour != p.oColour || g.xColour != p.xColour) Forget(k.optionsModel, kOptionsRect);
  (void)seen;
}

int RecordsAndShownPanels() {
  int blocks = 0;
  for (int p = 1; p <= gPanels.panelCount; ++p) {
    const Panel* panel = gPanels.panels[p];
    if (panel == nullptr) continue;
    ++blocks;
    for (int b = 1; b <= kMaxButtons; ++b) blocks += panel->buttons[b] != nullptr;
    if (panel->shown && panel->hasBackground) ++blocks;
  }
  return blocks;
}

bool OptionsShown() {
  return gPanels.panelCount >= 2 && gPanels.panels[2] != nullptr && gPanels.panels[2]->shown;
}

// Keys commands that feed several keys at once: in between the program may pass through
// screens that no waiting point sees, so the checks that compare neighbouring waiting
// points are lenient after them.
bool IsBurst(std::string_view line) {
  if (line.rfind("type ", 0) == 0) return line.size() > 6;
  if (line.rfind("bytes ", 0) != 0) return false;
  int count = 0;
  bool extended = false;
  std::size_t i = 6;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    if (count == 0) extended = line[i] == '0' && (i + 1 == line.size() || line[i + 1] == ' ');
    ++count;
    while (i < line.size() && line[i] != ' ') ++i;
  }
  return count > 2 || (count == 2 && !extended);
}

void CheckName(const Text& name, const char* which) {
  std::string problem;
  if (name.length > 11) problem = "longer than 11 bytes";
  if (name.view() == kCancelText) problem = "the cancel text";
  for (int i = 0; i < name.length; ++i) {
    const auto c = static_cast<uint8_t>(name.chars[i]);
    if (c == 0 || c == 8 || c == 13 || c == 27) problem = "holds control byte " + std::to_string(c);
  }
  if (!problem.empty()) {
    Fail(kBadName, std::string(which) + " name '" + std::string(name.view()) + "' is " + problem);
  }
}

// One command line of a replayed script (blank and comment lines skipped, blanks trimmed);
// false at its end.
bool NextReplayLine(Checker& k, std::string& out) {
  std::string raw;
  while (true) {
    raw.clear();
    if (k.replayFile != nullptr) {
      int ch = std::getc(k.replayFile);
      if (ch == EOF) return false;
      for (; ch != EOF && ch != '\n'; ch = std::getc(k.replayFile)) raw += static_cast<char>(ch);
    } else {
      if (k.replayText.empty()) return false;
      const auto nl = k.replayText.find('\n');
      raw = k.replayText.substr(0, nl);
      k.replayText =
          nl == std::string_view::npos ? std::string_view() : k.replayText.substr(nl + 1);
    }
    std::string_view line = raw;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    out = std::string(line);
    return true;
  }
}

// Reads a replayed script on to its command number `count` (1-based).
void ReadLinesUpTo(int count) {
  Checker& k = *gCheck;
  while (k.lineCount < count && NextReplayLine(k, k.lastLine)) ++k.lineCount;
}

// Everything checked at a waiting point. Runs once for each command index.
void Observe(int index) {
  Checker& k = *gCheck;
  if (index == k.lastIndex) return;
  k.lastIndex = index;
  k.lastIdleMicros = HeadlessTimeMicros();
  ++k.counters.checks;
  const GameState& g = gGame;
  // The command just applied, and whether the program may have passed through screens
  // that no waiting point saw: several keys at once, or anything done with the left button
  // held (a held press answers a dialog as soon as the pointer is on its button, and on a
  // taken cell the click handler runs again on every pass).
  bool lenient = false;
  if (index > 0) {
    ReadLinesUpTo(index);
    const std::string& line = k.lastLine;
    const bool wasHeld = k.held;
    if (line == "down") k.held = true;
    if (line == "up" || line.rfind("click", 0) == 0) k.held = false;
    lenient = IsBurst(line) || line == "down" || wasHeld;
  }

  // What is on the screen.
  Seen seen;
  seen.optionsShown = OptionsShown();
  const int extra = HeapBlocksInUse() - RecordsAndShownPanels();
  if (extra < 0 || extra > 1) {
    Fail(kLeftoverBlock, std::to_string(HeapBlocksInUse()) + " heap blocks for " +
                             std::to_string(RecordsAndShownPanels()) +
                             " panel records and shown panels");
  }
  const bool recognised = RecogniseDialog(seen.optionsShown, seen);
  if (extra == 1 && !recognised) {
    Fail(kLeftoverBlock, "a saved-image block is held and no dialog is on the screen");
  }
  if (extra == 0 && recognised) {
    Fail(kLeftoverBlock, std::string(MonkeyScreenName(seen.screen)) +
                             " is on the screen without its saved-image block");
  }
  if (!recognised) seen.screen = seen.optionsShown ? kOnOptions : kOnBoard;

  // The pointer: hidden for the whole of a text entry, shown everywhere else.
  const int wantHidden = IsTextEntry(seen.screen) ? 1 : 0;
  if (gMouse.hiddenSteps != wantHidden) {
    Fail(kPointerCount, "hide count " + std::to_string(gMouse.hiddenSteps) + " on " +
                            MonkeyScreenName(seen.screen) + ", expected " +
                            std::to_string(wantHidden));
  }

  // The board. The computer answers every X before any dialog can open, so at every
  // waiting point there are as many O as X, and the move counter counts them.
  int xs = 0, os = 0;
  for (int c = 1; c <= kBoardSize; ++c) {
    for (int r = 1; r <= kBoardSize; ++r) {
      const uint8_t v = g.board.at(c, r);
      if (v != kEmpty && v != kCellO && v != kCellX) {
        Fail(kBadCell, "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") holds " +
                           std::to_string(v));
      }
      xs += v == kCellX;
      os += v == kCellO;
    }
  }
  if (xs != os || g.moveCounter != os) {
    Fail(kMarkCount, std::to_string(xs) + " X, " + std::to_string(os) + " O, move counter " +
                         std::to_string(g.moveCounter));
  }
  const bool full = xs + os == kBoardSize * kBoardSize;
  if (full && seen.screen == kOnBoard) seen.screen = kOnFullBoard;

  CheckName(g.playerName, "player");
  CheckName(g.cpuName, "computer");
  if (g.oColour < 1 || g.oColour > 15 || g.xColour < 1 || g.xColour > 15) {
    Fail(kBadColour,
         "O colour " + std::to_string(g.oColour) + ", X colour " + std::to_string(g.xColour));
  }

  // Wins: announced only over five in a row, and no five stays unannounced.
  const bool xFive = BoardHasFive(g.board, kCellX), oFive = BoardHasFive(g.board, kCellO);
  if (seen.screen == kOnPlayerWon) {
    if (!xFive) {
      Fail(kFalseWin,
           "the player's win is announced without five X in a row; board:" + BoardPicture(g.board));
    }
  } else if (seen.screen == kOnCpuWon) {
    // After both sides won in one turn, the computer's message comes on the fresh board.
    if (k.first || k.prev.screen != kOnCpuWon) {
      const bool afterPlayer = !k.first && k.prev.screen == kOnPlayerWon;
      k.winBoard = IsEmptyBoard(g.board) && afterPlayer ? k.prevBoard : g.board;
    }
    const Board& shown = k.winBoard;
    if (!BoardHasFive(shown, kCellO) && !(lenient && IsEmptyBoard(g.board))) {
      Fail(kFalseWin, "the computer's win is announced without five O in a row; board:" +
                          BoardPicture(shown) + "\n  at the waiting point before, on " +
                          MonkeyScreenName(k.prev.screen) + ":" + BoardPicture(k.prevBoard));
    }
    if (xFive) Fail(kMissedWin, "five X in a row, and only the computer's win is announced");
  } else if (xFive || oFive) {
    Fail(kMissedWin, std::string("five ") + (xFive ? "X" : "O") + " in a row on " +
                         MonkeyScreenName(seen.screen) + " without an announcement");
  }

  if (!k.first) {
    const GameState& p = k.prevGame;
    const int prevScreen = k.prev.screen;
    // Marks stay until a new board clears them all; a new board starts empty, except after
    // a lenient step, which may already have made moves on it.
    bool kept = true;
    int newX = 0;
    for (int c = 1; c <= kBoardSize; ++c) {
      for (int r = 1; r <= kBoardSize; ++r) {
        const uint8_t was = k.prevBoard.at(c, r), is = g.board.at(c, r);
        if (was != kEmpty && is != was) kept = false;
        newX += was == kEmpty && is == kCellX;
      }
    }
    if (kept) {
      if (!lenient && newX > 1) Fail(kMarkChanged, std::to_string(newX) + " moves for one input");
      k.counters.playerMoves += newX;
    } else {
      const bool newBoardDue =
          prevScreen == kOnPlayerWon || prevScreen == kOnCpuWon || prevScreen == kOnNamePrompt;
      if (!lenient && !IsEmptyBoard(g.board)) {
        for (int c = 1; c <= kBoardSize; ++c) {
          for (int r = 1; r <= kBoardSize; ++r) {
            const uint8_t was = k.prevBoard.at(c, r), is = g.board.at(c, r);
            if (was != kEmpty && is != was) {
              Fail(kMarkChanged, "cell (" + std::to_string(c) + ", " + std::to_string(r) +
                                     ") changed from " + std::to_string(was) + " to " +
                                     std::to_string(is) + " after " + MonkeyScreenName(prevScreen));
            }
          }
        }
      }
      if (!lenient && !newBoardDue) {
        Fail(kBoardCleared,
             std::string("the board was cleared after ") + MonkeyScreenName(prevScreen));
      }
    }
    // Win counts: +1 (wrapping) after the side's message, both 0 after NOVA HRA? ANO.
    if (!lenient) {
      const int dp = (g.playerWins - p.playerWins) & 0xFF, dc = (g.cpuWins - p.cpuWins) & 0xFF;
      const bool reset = g.playerWins == 0 && g.cpuWins == 0 && (dp != 0 || dc != 0);
      bool ok = dp == 0 && dc == 0;
      if (dp == 1 && dc == 0 && prevScreen == kOnPlayerWon) ok = true;
      if (dp == 0 && dc == 1 && prevScreen == kOnCpuWon) ok = true;
      if (reset && prevScreen == kOnNewGame) ok = true;
      if (!ok) {
        Fail(kWinCount, "wins " + std::to_string(p.playerWins) + ":" + std::to_string(p.cpuWins) +
                            " -> " + std::to_string(g.playerWins) + ":" +
                            std::to_string(g.cpuWins) + " after " + MonkeyScreenName(prevScreen));
      }
    }
  }

  if (k.trace) {
    std::fprintf(stderr, "monkey: %d %s blocks %d X %d O %d wins %d:%d\n", index,
                 MonkeyScreenName(seen.screen), HeapBlocksInUse(), xs, os, g.playerWins, g.cpuWins);
  }
  ForgetChangedParts(g, seen);
  CheckFrame(seen);

  // Counters.
  ++k.counters.screens[seen.screen];
  const bool changed = k.first || seen.screen != k.prev.screen;
  if (changed && seen.screen != kOnBoard && seen.screen != kOnFullBoard) ++k.counters.dialogs;
  if (changed && seen.screen == kOnPlayerWon) ++k.counters.playerWins, ++k.counters.games;
  if (changed && seen.screen == kOnCpuWon) {
    ++k.counters.cpuWins;
    if (!k.first && k.prev.screen == kOnPlayerWon) {
      ++k.counters.bothWins;
    } else {
      ++k.counters.games;
    }
  }
  if (!k.first && seen.screen == kOnNamePrompt && k.prev.screen == kOnNewGame) {
    ++k.counters.newGames;
  }
  k.prev = seen;
  k.prevGame = g;
  k.prevBoard = g.board;
  k.prevFull = full;
  k.first = false;
}

// ---- The generator (runs in the child) ----------------------------------------------------------

enum Goal { kChaos, kPlay, kRestartNo, kRestartYes, kOptionsGoal, kQuitNo, kOddClicks, kGoalCount };
enum Style { kToWin, kToLose, kToBothWin, kToFullBoard, kAnyhow, kStyleCount };

struct Generator {
  Rng rng{1};
  int target = 0;
  bool quitAtEnd = true;
  bool noMouse = false;
  int emitted = 0;
  int px = 320, py = 240;  // where the pointer was sent
  bool held = false;       // left button
  bool rightHeld = false;
  Goal goal = kChaos;
  Style style = kAnyhow;
  int goalSteps = 0;
  bool restartWanted = false;
  Cell intended{0, 0};     // the cell a typed move is after
  bool pressNext = false;  // a hold on the cell the pointer was just moved to
  int closing = 0;         // commands spent on the closing quit
  int lastGames = 0;
};

Generator* gGen = nullptr;

std::string Num(int v) {
  return std::to_string(v);
}

// Points beyond the screen (a mouse pushed against its edge) are sent as the edge pixel: the
// mouse services clamp the position there, and scripts take only on-screen coordinates.
std::string MouseLine(int x, int y) {
  gGen->px = std::clamp(x, 0, kScreenWidth - 1);
  gGen->py = std::clamp(y, 0, kScreenHeight - 1);
  return "mouse " + Num(gGen->px) + " " + Num(gGen->py);
}

std::string ClickLine(int x, int y) {
  gGen->held = false;  // a click ends with the button up
  gGen->px = std::clamp(x, 0, kScreenWidth - 1);
  gGen->py = std::clamp(y, 0, kScreenHeight - 1);
  return "click " + Num(gGen->px) + " " + Num(gGen->py);
}

std::string BytesLine(const std::vector<int>& bytes) {
  std::string s = "bytes";
  for (int b : bytes) s += " " + Num(b);
  return s;
}

// A point strictly inside r.
void PointIn(const Rect& r, int& x, int& y) {
  x = gGen->rng.Between(r.x0 + 1, std::max(r.x0 + 1, r.x1 - 1));
  y = gGen->rng.Between(r.y0 + 1, std::max(r.y0 + 1, r.y1 - 1));
}

std::string ClickIn(const Rect& r) {
  int x, y;
  PointIn(r, x, y);
  return ClickLine(x, y);
}

// A point on the outline of r (outside for the program's strict hit tests).
std::string ClickOnOutline(const Rect& r) {
  Rng& g = gGen->rng;
  const int side = g.Below(4);
  const int x = side < 2 ? (side == 0 ? r.x0 : r.x1) : g.Between(r.x0, r.x1);
  const int y = side >= 2 ? (side == 2 ? r.y0 : r.y1) : g.Between(r.y0, r.y1);
  return ClickLine(x, y);
}

// With the left button held the main loop reads no key: keys sent then stay queued and are
// read after the release. Half of them are sent that way; the other half release the button
// first, and so does every key that could end the game unseen: Escape (read after the release
// it opens the quit question), and Enter or `a`, which answer that question with ANO when the
// held press was on KONIEC.
bool MustRelease(const std::vector<int>& bytes) {
  Generator& gen = *gGen;
  if (!gen.held) return false;
  for (int b : bytes)
    if (b == 27 || b == 13 || b == 10 || b == 'a' || b == 'A') return true;
  if (gen.rng.Chance(50)) return true;
  ++gCheck->counters.heldKeys;
  return false;
}

std::string Release() {
  gGen->held = false;
  return "up";
}

std::string KeysLine(const std::vector<int>& bytes) {
  if (MustRelease(bytes)) return Release();
  // An Escape that opens the quit question while the pointer rests on ANO would have the
  // next key answer yes.
  if (bytes.size() > 1 && std::find(bytes.begin(), bytes.end(), 27) != bytes.end() &&
      kYesButton.inside(gGen->px, gGen->py)) {
    if (gGen->held) return Release();
    return MouseLine(gGen->rng.Between(0, 250), gGen->rng.Between(0, 479));
  }
  // A win message closed by a key goes on to the menu part of the click that won, which
  // reads the pointer afresh: resting on KONIEC, it opens the quit question, and the rest
  // of a burst would answer it.
  const int screen = gCheck->prev.screen;
  if (bytes.size() > 1 && (screen == kOnPlayerWon || screen == kOnCpuWon) &&
      kQuitButton.inside(gGen->px, gGen->py)) {
    if (gGen->held) return Release();
    return MouseLine(gGen->rng.Between(200, 600), gGen->rng.Between(100, 479));
  }
  return BytesLine(bytes);
}

std::string NamedKey(std::string_view name) {
  const int byte = name == "Esc" ? 27 : name == "Enter" ? 13 : name.size() == 1 ? name[0] : 0;
  if (MustRelease({byte})) return Release();
  return "key " + std::string(name);
}

// ---- Moves ----

// Sum over the 5-cell windows free of the other side: own count to the fourth power.
long Threat(const Board& b, uint8_t own, uint8_t other) {
  static constexpr int kDirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  long total = 0;
  for (const auto& d : kDirs) {
    for (int c = 1; c <= kBoardSize; ++c) {
      for (int r = 1; r <= kBoardSize; ++r) {
        const int ec = c + 4 * d[0], er = r + 4 * d[1];
        if (ec < 1 || ec > kBoardSize || er < 1 || er > kBoardSize) continue;
        int n = 0;
        bool blocked = false;
        for (int i = 0; i < 5 && !blocked; ++i) {
          const uint8_t v = b.at(c + i * d[0], r + i * d[1]);
          blocked = v == other;
          n += v == own;
        }
        if (!blocked && n > 0) total += static_cast<long>(n) * n * n * n;
      }
    }
  }
  return total;
}

// The player's next cell for the style, found by playing the computer's answer to each
// candidate on a copy of the board.
Cell ChooseCell(const Board& board, Style style) {
  Rng& g = gGen->rng;
  std::vector<Cell> candidates;
  bool any = false;
  for (int c = 1; c <= kBoardSize; ++c) {
    for (int r = 1; r <= kBoardSize; ++r) {
      if (board.at(c, r) != kEmpty) {
        any = true;
        continue;
      }
      bool near = false;
      for (int dc = -2; dc <= 2 && !near; ++dc)
        for (int dr = -2; dr <= 2 && !near; ++dr) {
          const int nc = c + dc, nr = r + dr;
          near = nc >= 1 && nc <= kBoardSize && nr >= 1 && nr <= kBoardSize &&
                 board.at(nc, nr) != kEmpty;
        }
      if (near || style == kAnyhow || style == kToLose || style == kToFullBoard)
        candidates.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(r)});
    }
  }
  if (!any) return {static_cast<uint8_t>(g.Between(6, 15)), static_cast<uint8_t>(g.Between(6, 15))};
  if (candidates.empty())
    return {static_cast<uint8_t>(g.Between(1, 20)), static_cast<uint8_t>(g.Between(1, 20))};
  if (style == kAnyhow)
    return candidates[static_cast<std::size_t>(g.Below(static_cast<int>(candidates.size())))];
  // The simulation is the expensive part: keep the cells with the most marks around them
  // (and a few others at random).
  const std::size_t limit = style == kToWin ? 40 : style == kToFullBoard ? 14 : 18;
  if (candidates.size() > limit) {
    std::vector<std::pair<int, Cell>> ranked;
    for (const Cell& c : candidates) {
      int around = g.Below(3);
      for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr) {
          const int nc = c.column + dc, nr = c.row + dr;
          if (nc >= 1 && nc <= kBoardSize && nr >= 1 && nr <= kBoardSize)
            around += board.at(nc, nr) == kCellX ? 4 : board.at(nc, nr) == kCellO ? 3 : 0;
        }
      ranked.push_back({around, c});
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    candidates.clear();
    for (std::size_t i = 0; i < ranked.size() && candidates.size() < limit; ++i) {
      if (i < limit - 4 || g.Chance(10)) candidates.push_back(ranked[i].second);
    }
  }
  static CpuState scratch;  // the trial turns leave the game's own state alone
  Cell best = candidates.front();
  double bestScore = -1e18;
  for (const Cell& c : candidates) {
    Board b = board;
    b.at(c.column, c.row) = kCellX;
    const bool xFive = BoardHasFive(b, kCellX);
    PlayComputerTurn(b, c, scratch);
    const bool oFive = BoardHasFive(b, kCellO);
    double score = 0;
    const double tx = static_cast<double>(Threat(b, kCellX, kCellO));
    const double to = static_cast<double>(Threat(b, kCellO, kCellX));
    switch (style) {
      case kToWin:
        score = xFive ? 1e12 : oFive ? -1e12 : tx - 3 * to;
        break;
      case kToBothWin:
        score = (xFive && oFive) ? 1e12 : xFive ? -1e9 : oFive ? -1e10 : tx + to;
        break;
      case kToFullBoard:
        score = (xFive || oFive) ? -1e12 : -(tx + 3 * to);
        break;
      case kToLose:
        score = xFive ? -1e12 : to - tx;
        break;
      default:
        break;
    }
    score += static_cast<double>(g.Below(1000)) * (style == kToFullBoard ? 0.01 : 1.0);
    if (score > bestScore) bestScore = score, best = c;
  }
  return best;
}

std::string CoordinateText(int v) {
  Rng& g = gGen->rng;
  switch (g.Below(8)) {
    case 0:
      if (v < 10) return "+" + Num(v);
      break;
    case 1:
      if (v < 10) return "-" + Num(v);
      break;
    case 2:
      if (v < 16) return std::string("$") + "0123456789ABCDEF"[v];
      break;
    case 3:
      if (v < 10) return " " + Num(v);
      break;
    case 4:
      if (v < 10) return "0" + Num(v);
      break;
    case 5:
      if (v >= 10 && v < 16) return std::string("$") + "0123456789abcdef"[v];
      break;
    default:
      break;
  }
  return Num(v);
}

std::vector<int> TextBytes(std::string_view s) {
  std::vector<int> out;
  for (char c : s) out.push_back(static_cast<uint8_t>(c));
  return out;
}

// ---- Random input ----

const int kHotX[] = {0,   1,   24,  25,  26,  33,  34,  75,  116, 117, 125, 126, 179,
                     180, 181, 200, 260, 261, 270, 271, 309, 310, 315, 316, 354, 355,
                     365, 380, 410, 421, 422, 579, 580, 581, 639, -5,  700};
const int kHotY[] = {0,   1,   10,  45,  46,  47,  48,  49,  64,  65,  77,  78,  97,
                     106, 126, 135, 167, 177, 178, 200, 201, 229, 230, 231, 240, 249,
                     250, 260, 266, 300, 360, 444, 445, 446, 479, -5,  600};

void RandomPoint(int& x, int& y) {
  Rng& g = gGen->rng;
  switch (g.Below(6)) {
    case 0:
      x = g.Pick(kHotX);
      y = g.Pick(kHotY);
      break;
    case 1:
      x = g.Between(-40, 680);
      y = g.Between(-40, 520);
      break;
    case 2:
      x = g.Between(181, 579);
      y = g.Between(46, 444);
      break;
    default:
      x = g.Between(0, 639);
      y = g.Between(0, 479);
      break;
  }
}

// A byte sequence as a keyboard could send it; an Escape inside a burst is followed by
// NIE for the quit question it may open (and one more key the main loop may take first).
std::vector<int> RandomKeys(bool burst) {
  Rng& g = gGen->rng;
  std::vector<int> out;
  const int n = burst ? g.Between(2, 12) : 1;
  for (int i = 0; i < n; ++i) {
    switch (g.Below(10)) {
      case 0:
        out.push_back(0);  // an extended key: Alt combinations, function keys, arrows
        out.push_back(g.Chance(50) ? g.Between(1, 166) : g.Pick({59, 72, 75, 77, 80, 83, 71, 79}));
        break;
      case 1:
        out.push_back(g.Pick({8, 9, 13, 27}));
        break;
      case 2:
        out.push_back(g.Between(1, 31));
        break;
      case 3:
        out.push_back(g.Between(128, 255));
        break;
      default:
        out.push_back(g.Between(32, 127));
        break;
    }
  }
  if (!burst) return out;
  std::vector<int> safe;
  for (std::size_t i = 0; i < out.size(); ++i) {
    safe.push_back(out[i]);
    if (out[i] == 27 && i + 1 < out.size()) {
      safe.push_back('n');
      safe.push_back('n');
    }
  }
  return safe;
}

// One command of pure chaos. Never answers the quit question with ANO: the quit question
// is answered before chaos gets the next turn (see NextCommand).
std::string ChaosCommand(int screen) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  const bool options = screen == kOnOptions || screen == kOnPlayerRename || screen == kOnCpuRename;
  int x, y;
  switch (g.Below(gen.noMouse ? 4 : 12)) {
    case 0:
    case 1:
      return KeysLine(RandomKeys(false));
    case 2:
      return KeysLine(RandomKeys(true));
    case 3:
      if (g.Chance(70)) return "wait " + Num(g.Pick({0, 1, 16, 100, 250, 600, 1100, 2500}));
      return NamedKey(
          g.Pick({"Enter", "Esc", "Backspace", "Tab",  "Delete", "Left", "Right", "Up",  "Down",
                  "Home",  "End", "PgUp",      "PgDn", "Insert", "F1",   "F5",    "F10", "F12",
                  "Space", "a",   "n",         "x",    "o",      "h",    "c"}));
    case 4:
    case 5:
      RandomPoint(x, y);
      // Holding the button over an options button keeps it animating, which the
      // headless script cannot wait out; keep held moves clear of both panels.
      if (gen.held && (kOptionsButton.contains(x, y) || options)) return Release();
      return MouseLine(x, y);
    case 6:
    case 7:
      RandomPoint(x, y);
      return ClickLine(x, y);
    case 8:
      if (gen.held) return Release();
      if (options || kOptionsButton.contains(gen.px, gen.py)) return ClickLine(gen.px, gen.py);
      gen.held = true;
      return "down";
    case 9:
      gen.rightHeld = !gen.rightHeld;
      return gen.rightHeld ? "rdown" : "rup";
    case 10:
      if (gen.held) return Release();
      return g.Chance(50) ? ClickIn(g.Pick({kRestartButton, kQuitButton, kMenuButton4, kCounterRect,
                                            kYesButton, kNoButton, kOSwatch, kXSwatch, kOkButton,
                                            kPlayerNameButton, kCpuNameButton}))
                          : ClickOnOutline(
                                g.Pick({kGrid, kMenuRect, kRestartButton, kQuitButton, kOptionsRect,
                                        kYesButton, kNoButton, kOkButton, kOSwatch}));
    default:
      RandomPoint(x, y);
      return ClickLine(x, y);
  }
}

// ---- Answers for each screen ----

std::string AnswerQuitNo() {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (gen.held) return Release();
  // With a key, the question first looks where the pointer is: resting on ANO, any key
  // answers yes.
  if (!gen.noMouse && kYesButton.inside(gen.px, gen.py))
    return MouseLine(g.Between(0, 250), g.Between(0, 479));
  switch (g.Below(9)) {
    case 0:
      return KeysLine({'N'});
    case 1:
      return NamedKey("Esc");
    case 2:
      return gen.noMouse ? KeysLine({'n'}) : ClickIn(kNoButton);
    case 3:
      return KeysLine({0, 110});  // Alt+F7: its scan code reads as 'n'
    case 4: {
      // Something that does not answer: a key outside a/A/n/N/Enter/Esc, or a click beside.
      int b = g.Between(1, 255);
      while (b == 'a' || b == 'A' || b == 'n' || b == 'N' || b == 13 || b == 27)
        b = g.Between(1, 255);
      return KeysLine({b});
    }
    case 5:
      if (gen.noMouse) return KeysLine({'n'});
      return g.Chance(50) ? ClickOnOutline(kNoButton)
                          : ClickLine(g.Between(0, 250), g.Between(0, 479));
    default:
      return KeysLine({'n'});
  }
}

std::string AnswerYes(const Rect& okButton) {
  Generator& gen = *gGen;
  if (gen.held) return Release();
  switch (gen.rng.Below(5)) {
    case 0:
      return KeysLine({'a'});
    case 1:
      return KeysLine({'A'});
    case 2:
      return NamedKey("Enter");
    default:
      return gen.noMouse ? NamedKey("Enter") : ClickIn(okButton);
  }
}

std::string AnswerNo() {
  Generator& gen = *gGen;
  if (gen.held) return Release();
  switch (gen.rng.Below(4)) {
    case 0:
      return KeysLine({'n'});
    case 1:
      return NamedKey("Esc");
    case 2:
      return KeysLine({'N'});
    default:
      return gen.noMouse ? KeysLine({'n'}) : ClickIn(kNoButton);
  }
}

std::string CloseMessage(int screen) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (gen.held) return Release();
  const std::string_view text = screen == kOnPlayerWon ? kPlayerWonText : kCpuWonText;
  if (g.Chance(15)) {
    // Ignored: keys other than Enter, a click on the OK outline.
    if (!gen.noMouse && g.Chance(50)) return ClickOnOutline(MessageOk(200, 10, text));
    int b = g.Between(1, 255);
    if (b == 13) b = 14;
    return KeysLine({b});
  }
  if (screen == kOnPlayerWon || screen == kOnCpuWon) {
    if (!gen.noMouse && g.Chance(60)) return ClickIn(MessageOk(200, 10, text));
  }
  return g.Chance(80) ? NamedKey("Enter") : KeysLine({13});
}

std::string NameInput() {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (gen.held) return Release();
  if (g.Chance(20)) return NamedKey(g.Chance(50) ? "Esc" : "Enter");
  std::vector<int> bytes;
  if (g.Chance(10)) {
    bytes = TextBytes(g.Chance(50) ? "esc" : "ESC");
  } else {
    const int n = g.Between(0, 15);
    for (int i = 0; i < n; ++i) {
      const int kind = g.Below(12);
      if (kind == 0) {
        bytes.push_back(0);
        bytes.push_back(g.Pick({75, 77, 83, 71, 79, 72, 80, 59, 30, 16}));
      } else if (kind == 1) {
        bytes.push_back(8);
      } else if (kind == 2) {
        int b = g.Between(1, 255);
        if (b == 13 || b == 27) b = 9;
        bytes.push_back(b);
      } else {
        bytes.push_back(g.Pick({97, 101, 111, 77, 75, 32, 122, 49, 0x8E, 0x99}));
      }
    }
  }
  bytes.push_back(g.Chance(85) ? 13 : 27);
  return KeysLine(bytes);
}

std::string OptionsAction() {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (gen.held) return Release();
  switch (g.Below(14)) {
    case 0:
      return ClickIn(kOSwatch);
    case 1:
      return ClickIn(kXSwatch);
    case 2:
      return KeysLine({g.Pick({'o', 'O', 'x', 'X'})});
    case 3:
      return KeysLine({0, g.Pick({79, 88, 72, 67})});  // End = O, Shift+F5 = X, Up = H, F9 = C
    case 4:
      return g.Chance(50) ? ClickIn(kPlayerNameButton) : KeysLine({g.Pick({'h', 'H'})});
    case 5:
      return g.Chance(50) ? ClickIn(kCpuNameButton) : KeysLine({g.Pick({'c', 'C'})});
    case 6:
      return ClickIn(g.Pick({kOLabel, kXLabel, kPlayerNameField, kCpuNameField, kOptionsRect}));
    case 7:
      return ClickOnOutline(
          g.Pick({kOSwatch, kXSwatch, kOkButton, kPlayerNameButton, kOptionsRect}));
    case 8:
      // Behind the panel: the menu's buttons are found and animated, but do nothing.
      return ClickIn(g.Pick({kRestartButton, kQuitButton, kOptionsButton, kMenuButton4}));
    case 9: {
      // A key outside the table acts as the button under the pointer.
      int x, y;
      PointIn(g.Pick({kOSwatch, kXSwatch, kOLabel, kOptionsRect, kQuitButton}), x, y);
      return MouseLine(x, y);
    }
    case 10:
      return KeysLine({g.Pick({113, 32, 110, 1, 200})});
    default:
      return KeysLine({g.Pick({'o', 'x'})});
  }
}

std::string CloseOptions() {
  Generator& gen = *gGen;
  if (gen.held) return Release();
  return gen.rng.Chance(50) ? NamedKey("Enter") : ClickIn(kOkButton);
}

std::string PlayMove(const Board& board) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (gen.held) return Release();
  Style style = gen.style;
  if (g.Chance(8)) style = kAnyhow;
  const Cell c = ChooseCell(board, style);
  const int x0 = kOriginX + 20 * (c.column - 1), y0 = kOriginY + 20 * (c.row - 1);
  // Anywhere in the cell, its left and top lines included (the first ones are the grid's edge).
  const int x = g.Between(c.column == 1 ? x0 + 1 : x0, x0 + 19);
  const int y = g.Between(c.row == 1 ? y0 + 1 : y0, y0 + 19);
  if (g.Chance(10)) {
    gen.pressNext = true;
    return MouseLine(x, y);  // followed by a hold: see NextCommand
  }
  return ClickLine(x, y);
}

std::string TypedCoordinate(int screen, const Board& board) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  if (screen == kOnColumnPrompt) gen.intended = ChooseCell(board, gen.style);
  if (gen.intended.none()) gen.intended = ChooseCell(board, kAnyhow);
  const int v = screen == kOnColumnPrompt ? gen.intended.column : gen.intended.row;
  if (g.Chance(6)) {
    // Refused entries: not a number, too big, zero, empty; or a taken cell.
    switch (g.Below(5)) {
      case 0:
        return KeysLine(TextBytes(g.Chance(50) ? "ab\r" : "$\r"));
      case 1:
        return KeysLine(TextBytes(g.Pick({"99\r", "21\r", "-21\r"})));
      case 2:
        return KeysLine(TextBytes(g.Pick({"0\r", "+0\r", "$0\r"})));
      case 3:
        return KeysLine({0, 77, 8, 13});  // Right, Backspace: the initial 0 is gone
      default:
        for (int c = 1; c <= kBoardSize; ++c)
          for (int r = 1; r <= kBoardSize; ++r)
            if (board.at(c, r) != kEmpty && g.Chance(5)) {
              gen.intended = {static_cast<uint8_t>(c), static_cast<uint8_t>(r)};
            }
        break;
    }
  }
  const int value = screen == kOnColumnPrompt ? gen.intended.column : gen.intended.row;
  (void)v;
  std::vector<int> bytes = TextBytes(CoordinateText(value));
  if (g.Chance(70)) bytes.push_back(13);
  return KeysLine(bytes);
}

void PickGoal(int screen) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  static constexpr int kMouseWeights[kGoalCount] = {22, 34, 6, 7, 16, 8, 7};
  static constexpr int kKeyWeights[kGoalCount] = {25, 75, 0, 0, 0, 0, 0};
  const int* w = gen.noMouse ? kKeyWeights : kMouseWeights;
  int total = 0;
  for (int i = 0; i < kGoalCount; ++i) total += w[i];
  int pick = g.Below(total);
  int goal = 0;
  while (pick >= w[goal]) pick -= w[goal++];
  gen.goal = static_cast<Goal>(goal);
  gen.restartWanted = false;
  switch (gen.goal) {
    case kChaos:
      gen.goalSteps = g.Between(3, 60);
      break;
    case kPlay: {
      static constexpr Style kStyles[] = {kToWin,     kToWin,     kToWin,       kToLose, kToBothWin,
                                          kToBothWin, kToBothWin, kToFullBoard, kAnyhow};
      gen.style = g.Pick(kStyles);
      gen.goalSteps = gen.style == kToFullBoard ? 700 : 160;
      // A fresh board for the long games (RESTART needs the mouse).
      gen.restartWanted =
          !gen.noMouse && screen == kOnBoard && (gen.style == kToFullBoard || g.Chance(20));
      gen.lastGames = static_cast<int>(gCheck->counters.games);
      break;
    }
    case kOptionsGoal:
      gen.goalSteps = g.Between(3, 25);
      break;
    default:
      gen.goalSteps = 6;
      break;
  }
}

std::string NextCommand() {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  const int screen = gCheck->prev.screen;
  const Board& board = gGame.board;
  // The quit question is always answered NIE at once.
  if (screen == kOnQuit) return AnswerQuitNo();
  if (gen.goalSteps <= 0) PickGoal(screen);
  --gen.goalSteps;
  if (gen.goal == kPlay && gCheck->counters.games != gen.lastGames && g.Chance(40))
    gen.goalSteps = 0;
  if (gen.goal == kChaos) return ChaosCommand(screen);
  // A hold started by PlayMove: press, linger, maybe move, release.
  if (gen.pressNext) {
    gen.pressNext = false;
    if (!kOptionsButton.contains(gen.px, gen.py) && screen != kOnOptions) {
      gen.held = true;
      return "down";
    }
  }
  if (gen.held) {
    if (g.Chance(30)) return "wait " + Num(g.Pick({50, 300, 1200}));
    if (g.Chance(25)) return KeysLine(RandomKeys(g.Chance(30)));
    if (g.Chance(30)) {
      int x, y;
      RandomPoint(x, y);
      if (!kOptionsButton.contains(x, y) && !kOptionsRect.contains(x, y)) return MouseLine(x, y);
    }
    return Release();
  }
  switch (screen) {
    case kOnNewGame:
      if (gen.goal == kRestartYes || gen.restartWanted) {
        gen.restartWanted = false;
        return AnswerYes(kYesButton);
      }
      return AnswerNo();
    case kOnPlayerWon:
    case kOnCpuWon:
    case kOnNotNumber:
    case kOnTooBig:
    case kOnTaken:
      return CloseMessage(screen);
    case kOnNamePrompt:
    case kOnPlayerRename:
    case kOnCpuRename:
      return NameInput();
    case kOnColumnPrompt:
    case kOnRowPrompt:
      if (g.Chance(2)) return NamedKey("Esc");
      return TypedCoordinate(screen, board);
    case kOnOptions:
      if (gen.goal == kOptionsGoal && gen.goalSteps > 0) return OptionsAction();
      return CloseOptions();
    default:
      break;
  }
  // On the board.
  switch (gen.goal) {
    case kPlay:
      if (gen.restartWanted) return ClickIn(kRestartButton);
      if (screen == kOnFullBoard) {
        gen.goalSteps = std::min(gen.goalSteps, 3);
        return PlayMove(board);
      }
      return PlayMove(board);
    case kRestartNo:
    case kRestartYes:
      gen.goalSteps = std::min(gen.goalSteps, 3);
      if (g.Chance(20)) return ClickOnOutline(kRestartButton);
      return ClickIn(kRestartButton);
    case kOptionsGoal:
      return ClickIn(kOptionsButton);
    case kQuitNo:
      gen.goalSteps = std::min(gen.goalSteps, 2);
      if (g.Chance(30)) return NamedKey("Esc");
      if (g.Chance(15)) return KeysLine({0, 27});  // Alt+]: its scan code reads as Escape
      return ClickIn(kQuitButton);
    case kOddClicks:
      switch (g.Below(5)) {
        case 0:
          return ClickIn(kMenuButton4);
        case 1:
          return ClickIn(kCounterRect);
        case 2:
          return ClickIn({25, 48, 125, 76});  // the panel's face above the buttons
        case 3:
          return ClickOnOutline(
              g.Pick({kGrid, kMenuRect, kRestartButton, kQuitButton, kOptionsButton}));
        default:
          gen.rightHeld = !gen.rightHeld;
          return gen.rightHeld ? "rdown" : "rup";
      }
    default:
      return ChaosCommand(screen);
  }
}

// The closing quit: to the board, Escape, then ANO.
bool ClosingCommand(std::string& line) {
  Generator& gen = *gGen;
  const int screen = gCheck->prev.screen;
  if (++gen.closing > 60) return false;
  if (gen.held) {
    line = Release();
    return true;
  }
  switch (screen) {
    case kOnQuit:
      line = AnswerYes(kYesButton);
      return true;
    case kOnBoard:
    case kOnFullBoard:
    case kOnColumnPrompt:
    case kOnRowPrompt:
    case kOnNamePrompt:
    case kOnPlayerRename:
    case kOnCpuRename:
    case kOnNewGame:
      line = "key Esc";
      return true;
    default:
      line = "key Enter";
      return true;
  }
}

// ---- Child hooks
// ----------------------------------------------------------------------------------

void SendCounters() {
  WriteRecord(
      'C', 0, 0,
      std::string_view(reinterpret_cast<const char*>(&gCheck->counters), sizeof gCheck->counters));
}

void OnIdle(int index) {
  Observe(index);
  ++gCheck->counters.events;
}

bool OnMore(std::string& text) {
  const int index = gCheck->lineCount;
  Observe(index);
  std::string line;
  Generator& gen = *gGen;
  if (gen.emitted >= gen.target) {
    if (!gen.quitAtEnd || !ClosingCommand(line)) return false;
  } else {
    line = NextCommand();
    ++gen.emitted;
  }
  gCheck->lastLine = line;
  ++gCheck->lineCount;
  WriteRecord('L', 0, 0, line);
  text = line + "\n";
  return true;
}

// A replayed script has run out: the final waiting point is checked too.
bool OnScriptOut(std::string&) {
  ReadLinesUpTo(INT_MAX);
  Observe(gCheck->lineCount);
  return false;
}

void OnEnd(int exitCode, bool scriptEnded) {
  Checker& k = *gCheck;
  if (!scriptEnded) {
    // The only way out is KONIEC answered ANO, exit code 0.
    // Several keys at once may open the question and answer it.
    const bool asked = k.prev.screen == kOnQuit || (k.lineCount > 0 && IsBurst(k.lastLine));
    if (exitCode != 0 || !asked) {
      k.lastIndex = k.lineCount;
      Fail(kBadEnd, "the program ended with exit code " + std::to_string(exitCode) + " after " +
                        MonkeyScreenName(k.prev.screen));
    }
  }
  SendCounters();
  WriteRecord('E', exitCode, scriptEnded ? 1 : 0, "");
  close(gPipe);
  std::fflush(stderr);
  // Back to the backend, which exits: the leak check runs at exit.
}

// Forwards to the headless backend and watches for stretches without a waiting point.
struct Watchdog final : Backend {
  Backend* inner;
  explicit Watchdog(Backend* b) : inner(b) {}
  bool OpenScreen(std::string& error) override { return inner->OpenScreen(error); }
  void Poll() override {
    inner->Poll();
    if (HeadlessTimeMicros() - gCheck->lastIdleMicros > kHangMicros) {
      gCheck->lastIndex = gCheck->lineCount;
      Fail(kHang, "no waiting point for " + std::to_string(kHangMicros / 1'000'000) +
                      " s of virtual time");
    }
  }
  bool KeyAvailable() override { return inner->KeyAvailable(); }
  uint8_t TakeKey() override { return inner->TakeKey(); }
  bool PointerPresent() override { return inner->PointerPresent(); }
  int PointerX() override { return inner->PointerX(); }
  int PointerY() override { return inner->PointerY(); }
  bool ButtonDown(int button) override { return inner->ButtonDown(button); }
  void StartTone(unsigned frequency) override { inner->StartTone(frequency); }
  void StopTone() override { inner->StopTone(); }
  void Delay(unsigned milliseconds) override { inner->Delay(milliseconds); }
  [[noreturn]] void End(int exitCode) override {
    inner->End(exitCode);
    std::exit(exitCode);  // not reached: the headless backend exits
  }
};

std::vector<std::string> ScriptLines(std::string_view script) {
  std::vector<std::string> lines;
  while (!script.empty()) {
    const auto nl = script.find('\n');
    std::string_view line = script.substr(0, nl);
    script = nl == std::string_view::npos ? std::string_view() : script.substr(nl + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    lines.emplace_back(line);
  }
  return lines;
}

[[noreturn]] void ChildMain(const MonkeyOptions* generate, std::string_view script,
                            const char* scriptPath, bool noMouse, int events) {
  ResetPlatformState();
  ResetMouseState();
  ResetPanelState();
  ResetDialogState();
  ResetCpuState();
  ResetGameState();
  static auto check = std::make_unique<Checker>();
  gCheck = check.get();
  gCheck->noMouse = noMouse;
  gCheck->trace = std::getenv("GOMOKU20_MONKEY_TRACE") != nullptr;
  static Generator gen;
  gGen = &gen;
  HeadlessOptions h;
  h.scriptName = "monkey";
  h.noMouse = noMouse;
  h.hooks.idle = OnIdle;
  h.hooks.end = OnEnd;
  if (generate != nullptr) {
    gen.rng.state = generate->seed * 0x2545F4914F6CDD1Dull + 1;
    gen.target = generate->events;
    gen.quitAtEnd = generate->quitAtEnd;
    gen.noMouse = noMouse;
    h.hooks.more = OnMore;
  } else {
    h.hooks.more = OnScriptOut;
    if (scriptPath != nullptr) {
      h.scriptPath = scriptPath;
      gCheck->replayFile = std::fopen(scriptPath, "rb");
      if (gCheck->replayFile == nullptr) _exit(124);
    } else {
      h.scriptText = std::string(script);
      gCheck->replayText = script;
    }
  }
  // A wall-clock limit for loops that never poll.
  alarm(static_cast<unsigned>(120 + events / 40));
  Backend* backend = MakeHeadlessBackend(h);
  if (backend == nullptr) _exit(124);
  static std::unique_ptr<Watchdog> dog;
  dog = std::make_unique<Watchdog>(backend);
  SetBackend(dog.get());
  RunGame();
}

// ---- Parent
// ------------------------------------------------------------------------------------------

std::string ReadFileText(const char* path) {
  std::string out;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

MonkeyResult RunChild(const MonkeyOptions* generate, std::string_view script,
                      const char* scriptPath, bool noMouse, int events) {
  MonkeyResult result;
  char logPath[] = "/tmp/gomoku20-monkey-XXXXXX";
  const int logFd = mkstemp(logPath);
  int fds[2];
  if (logFd < 0 || pipe(fds) != 0) {
    result.failure = kCrash;
    result.message = "cannot start a run";
    return result;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    gPipe = fds[1];
    dup2(logFd, 2);
    close(logFd);
    ChildMain(generate, script, scriptPath, noMouse, events);
  }
  close(fds[1]);
  close(logFd);
  int status = 0;
  const std::string data = DrainChild(fds[0], pid, status);
  result.log = ReadFileText(logPath);
  std::remove(logPath);

  bool ended = false;
  std::size_t at = 0;
  std::vector<std::string> lines;
  while (at + 13 <= data.size()) {
    const char kind = data[at];
    int a, b;
    uint32_t len;
    std::memcpy(&a, data.data() + at + 1, 4);
    std::memcpy(&b, data.data() + at + 5, 4);
    std::memcpy(&len, data.data() + at + 9, 4);
    if (at + 13 + len > data.size()) break;
    const std::string text = data.substr(at + 13, len);
    at += 13 + len;
    if (kind == 'L') {
      result.script += text + "\n";
    } else if (kind == 'C' && text.size() == sizeof(MonkeyCounters)) {
      std::memcpy(&result.counters, text.data(), sizeof(MonkeyCounters));
    } else if (kind == 'F') {
      result.failure = a;
      result.commandIndex = b;
      result.message = text;
    } else if (kind == 'E') {
      result.exitCode = a;
      ended = true;
    }
  }
  if (generate == nullptr) result.script = std::string(script);
  if (result.failure != kNoFailure) return result;
  if (WIFSIGNALED(status)) {
    result.failure = kCrash;
    result.message = std::string(MonkeyFailureName(kCrash)) + ": killed by signal " +
                     std::to_string(WTERMSIG(status)) +
                     (WTERMSIG(status) == SIGALRM ? " (wall-clock limit)" : "");
  } else if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != result.exitCode) {
    result.failure = kCrash;
    result.message = std::string(MonkeyFailureName(kCrash)) + ": exit status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                     (ended ? " after the program ended" : " before the program ended");
  }
  if (result.failure == kCrash) {
    // The last command streamed is the one in progress.
    int n = 0;
    for (char c : result.script) n += c == '\n';
    result.commandIndex = n - 1;
  }
  return result;
}

}  // namespace

const char* MonkeyScreenName(int screen) {
  static constexpr const char* kNames[kMonkeyScreenCount] = {
      "board",        "name prompt",       "NOVA HRA?",   "KONIEC",     "player won",
      "computer won", "options",           "Meno Hraca",  "Meno CPU",   "X prompt",
      "Y prompt",     "Toto nie je cislo", "Velke cislo", "Chybny tah", "full board"};
  return screen >= 0 && screen < kMonkeyScreenCount ? kNames[screen] : "?";
}

const char* MonkeyFailureName(int failure) {
  static constexpr const char* kNames[kMonkeyFailureCount] = {
      "none",       "bad cell",  "mark count",    "mark changed",   "board cleared", "false win",
      "missed win", "win count", "frame changed", "leftover block", "pointer count", "bad name",
      "bad colour", "bad end",   "hang",          "crash"};
  return failure >= 0 && failure < kMonkeyFailureCount ? kNames[failure] : "?";
}

MonkeyResult RunMonkey(const MonkeyOptions& options) {
  return RunChild(&options, {}, nullptr, options.noMouse, options.events);
}

MonkeyResult ReplayMonkeyScript(std::string_view script, bool noMouse) {
  const int events = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  return RunChild(nullptr, script, nullptr, noMouse, events);
}

MonkeyResult ReplayMonkeyScriptFile(const char* path, bool noMouse) {
  long events = 0;
  if (std::FILE* f = std::fopen(path, "rb"); f != nullptr) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      events += std::count(buffer, buffer + n, '\n');
    std::fclose(f);
  }
  return RunChild(nullptr, {}, path, noMouse, static_cast<int>(std::min<long>(events, INT_MAX)));
}

std::string ShrinkMonkeyScript(std::string_view script, bool noMouse, int failure, int* replays) {
  std::vector<std::string> lines = ScriptLines(script);
  int runs = 0;
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
  };
  auto fails = [&](const std::vector<std::string>& v) {
    ++runs;
    return ReplayMonkeyScript(join(v), noMouse).failure == failure;
  };
  const auto start = std::chrono::steady_clock::now();
  auto outOfTime = [&] {
    return runs >= 3000 || std::chrono::steady_clock::now() - start > std::chrono::minutes(3);
  };
  std::size_t n = 2;
  while (lines.size() >= 2 && !outOfTime()) {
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
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (n >= lines.size()) break;
      n = std::min(lines.size(), 2 * n);
    }
  }
  if (replays != nullptr) *replays = runs;
  return join(lines);
}

void AddMonkeyCounters(MonkeyCounters& total, const MonkeyCounters& add) {
  total.events += add.events;
  total.games += add.games;
  total.playerWins += add.playerWins;
  total.cpuWins += add.cpuWins;
  total.bothWins += add.bothWins;
  total.newGames += add.newGames;
  total.dialogs += add.dialogs;
  total.playerMoves += add.playerMoves;
  total.checks += add.checks;
  total.heldKeys += add.heldKeys;
  for (int i = 0; i < kMonkeyScreenCount; ++i) total.screens[i] += add.screens[i];
}

std::string MonkeyCountersText(const MonkeyCounters& c) {
  std::string s;
  auto line = [&](const char* name, int64_t v) {
    s += std::string(name) + " " + std::to_string(v) + "\n";
  };
  line("events", c.events);
  line("checks", c.checks);
  line("keys sent with the button held", c.heldKeys);
  line("player moves", c.playerMoves);
  line("games finished", c.games);
  line("player wins", c.playerWins);
  line("computer wins", c.cpuWins);
  line("both won in one turn", c.bothWins);
  line("new games (RESTART ANO)", c.newGames);
  line("dialogs and panels opened", c.dialogs);
  int reached = 0;
  for (int i = 0; i < kMonkeyScreenCount; ++i) reached += c.screens[i] > 0;
  s += "screens reached " + std::to_string(reached) + " of " + std::to_string(kMonkeyScreenCount) +
       ":";
  for (int i = 0; i < kMonkeyScreenCount; ++i) {
    s += std::string(" [") + MonkeyScreenName(i) + " " + std::to_string(c.screens[i]) + "]";
  }
  s += "\n";
  return s;
}
