// SPDX-License-Identifier: MIT
// The monkey's invariants: what is checked at every waiting point of the game (runs in the
// child).
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "cpu/choice.h"
#include "mouse/mouse.h"
#include "platform/font8x8.h"
#include "platform/headless/headless.h"
#include "support/monkey/internal.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

namespace monkey {

Checker* gCheck = nullptr;

[[noreturn]] void Fail(int kind, const std::string& what) {
  std::string text = std::string(MonkeyFailureName(kind)) + ": " + what;
  WriteRecord(
      'C', 0, 0,
      std::string_view(reinterpret_cast<const char*>(&gCheck->counters), sizeof gCheck->counters));
  WriteRecord('F', kind, gCheck->lastIndex, text);
  _exit(kMonkeyViolationBase + kind);
}

namespace {

constexpr uint8_t kUnknown = 0xFF;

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

}  // namespace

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

// Reads a replayed script on to its command number `count` (1-based).
void ReadLinesUpTo(int count) {
  Checker& k = *gCheck;
  while (k.lineCount < count && NextReplayLine(k, k.lastLine)) ++k.lineCount;
}

namespace {

// What is on the screen: the dialog recognised by its title, checked against the saved-image
// blocks held and the pointer's hide count.
Seen ReadScreen() {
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

  return seen;
}

// The board. The computer answers every X before any dialog can open, so at every waiting
// point there are as many O as X, and the move counter counts them. True when it is full.
bool CheckBoard(const GameState& g, int& xs, int& os) {
  xs = 0;
  os = 0;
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
  return xs + os == kBoardSize * kBoardSize;
}

void CheckNamesAndColours(const GameState& g) {
  CheckName(g.playerName, "player");
  CheckName(g.cpuName, "computer");
  if (g.oColour < 1 || g.oColour > 15 || g.xColour < 1 || g.xColour > 15) {
    Fail(kBadColour,
         "O colour " + std::to_string(g.oColour) + ", X colour " + std::to_string(g.xColour));
  }
}

// Wins: announced only over five in a row, and no five stays unannounced.
void CheckWins(const GameState& g, const Seen& seen, bool lenient) {
  Checker& k = *gCheck;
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
}

// What changed since the waiting point before: marks kept until a new board, win counts.
void CheckSincePrevious(const GameState& g, bool lenient) {
  Checker& k = *gCheck;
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
                          " -> " + std::to_string(g.playerWins) + ":" + std::to_string(g.cpuWins) +
                          " after " + MonkeyScreenName(prevScreen));
    }
  }
}

}  // namespace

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

  Seen seen = ReadScreen();
  int xs = 0, os = 0;
  const bool full = CheckBoard(g, xs, os);
  if (full && seen.screen == kOnBoard) seen.screen = kOnFullBoard;
  CheckNamesAndColours(g);
  CheckWins(g, seen, lenient);
  if (!k.first) CheckSincePrevious(g, lenient);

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
  if (full && !k.prevFull && seen.screen == kOnFullBoard) ++k.counters.fullBoards;
  // A game ends on a full board or at its first win message.
  const bool gameEnds = (full && !k.prevFull && seen.screen == kOnFullBoard) ||
                        (changed && (seen.screen == kOnPlayerWon || seen.screen == kOnCpuWon) &&
                         (k.first || k.prev.screen != kOnPlayerWon));
  if (gameEnds && g.moveCounter >= 150) ++k.counters.longGames;
  if (full && changed && (seen.screen == kOnPlayerWon || seen.screen == kOnCpuWon) &&
      (k.first || k.prev.screen != kOnPlayerWon)) {
    ++k.counters.lastCellWins;
  }
  k.counters.longestGame = std::max<int64_t>(k.counters.longestGame, g.moveCounter);
  k.prev = seen;
  k.prevGame = g;
  k.prevBoard = g.board;
  k.prevFull = full;
  k.first = false;
}

}  // namespace monkey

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
