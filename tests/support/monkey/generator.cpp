// SPDX-License-Identifier: MIT
// The monkey's generator: at every waiting point it looks at what the screen shows and picks
// the next command (runs in the child).
#include <algorithm>
#include <vector>

#include "cpu/choice.h"
#include "support/monkey/internal.h"

namespace monkey {
namespace {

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
  bool fillBoard = false;  // only whole games to a full board (see FillCommand)
  // How the fill mode weighs the player's own threats, chosen for each game: shunning them
  // fills boards, seeking them a little ends games on their last free cells.
  double fillOwnWeight = -1.0;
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
  // The fill mode weighs every free cell: a full board needs each move to keep the
  // computer from five.
  const std::size_t limit = style == kToWin                            ? 40
                            : style == kToFullBoard && gGen->fillBoard ? candidates.size()
                            : style == kToFullBoard                    ? 14
                                                                       : 18;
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
        score = (xFive || oFive)  ? -1e12
                : gGen->fillBoard ? gGen->fillOwnWeight * tx - 3 * to
                                  : -(tx + 3 * to);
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

// The fill mode's command: games to a full board or a win, moves that keep both sides from
// five, messages confirmed, RESTART answered ANO once the board is full.
std::string FillCommand(int screen, const Board& board) {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  switch (screen) {
    case kOnQuit:
      return AnswerQuitNo();
    case kOnNewGame:
      return AnswerYes(kYesButton);
    case kOnNamePrompt:
      return NamedKey("Enter");
    case kOnBoard: {
      if (gGame.moveCounter == 0) gen.fillOwnWeight = g.Chance(50) ? -1.0 : 0.5;
      const Cell c = ChooseCell(board, kToFullBoard);
      const int x0 = kOriginX + 20 * (c.column - 1), y0 = kOriginY + 20 * (c.row - 1);
      return ClickLine(g.Between(x0 + 1, x0 + 19), g.Between(y0 + 1, y0 + 19));
    }
    case kOnFullBoard:
      return ClickIn(kRestartButton);
    default:
      return CloseMessage(screen);
  }
}

std::string NextCommand() {
  Generator& gen = *gGen;
  Rng& g = gen.rng;
  const int screen = gCheck->prev.screen;
  const Board& board = gGame.board;
  if (gen.fillBoard) return FillCommand(screen, board);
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

}  // namespace

void StartGenerator(uint64_t seed, int events, bool quitAtEnd, bool noMouse, bool fillBoard) {
  static Generator gen;
  gGen = &gen;
  gen.rng.state = seed * 0x2545F4914F6CDD1Dull + 1;
  gen.target = events;
  gen.quitAtEnd = quitAtEnd;
  gen.noMouse = noMouse;
  gen.fillBoard = fillBoard && !noMouse;
}

bool GenerateCommand(std::string& line) {
  Generator& gen = *gGen;
  if (gen.emitted >= gen.target) {
    if (!gen.quitAtEnd || !ClosingCommand(line)) return false;
  } else {
    line = NextCommand();
    ++gen.emitted;
  }
  return true;
}

}  // namespace monkey
