// SPDX-License-Identifier: MIT
// The monkey: plays the real game on the headless backend with long random
// input, in a forked child, and checks the game's invariants every time the
// program waits for input.
//
// A run generates its script on the fly: at every waiting point the generator
// looks at what the screen shows and picks the next command, biased towards
// the screens that random input would rarely reach (whole games to a win for
// either side, both wins in one turn, the full board, every dialog, the options
// panel, typed moves without a mouse). The commands are recorded, so a seed
// always gives the same script and a failing script can be replayed and
// shrunk to the shortest one that still fails the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the screen shows when the program waits, as the checker recognises it.
enum MonkeyScreen : int {
  kOnBoard,         // the main loop, no dialog, no options panel
  kOnNamePrompt,    // "Tvoje Meno"
  kOnNewGame,       // "NOVA HRA?"
  kOnQuit,          // "KONIEC"
  kOnPlayerWon,     // the player's win message
  kOnCpuWon,        // the computer's win message
  kOnOptions,       // the options panel
  kOnPlayerRename,  // "Meno Hraca"
  kOnCpuRename,     // "Meno CPU"
  kOnColumnPrompt,  // "X"
  kOnRowPrompt,     // "Y"
  kOnNotNumber,     // "Toto nie je cislo"
  kOnTooBig,        // "Velke cislo"
  kOnTaken,         // "Chybny tah"
  kOnFullBoard,     // the main loop with all 400 cells taken
  kMonkeyScreenCount
};

const char* MonkeyScreenName(int screen);

// Why a run failed. A violating child exits with kMonkeyViolationBase + kind.
enum MonkeyFailure : int {
  kNoFailure = 0,
  kBadCell,        // a cell holds something other than 0, 20 or 30
  kMarkCount,      // #O differs from #X, or the move counter from #O
  kMarkChanged,    // a mark vanished or changed without a new board, or several moves at once
  kBoardCleared,   // the board was emptied without a win or a confirmed new game
  kFalseWin,       // a win announced without five in a row of that side
  kMissedWin,      // five in a row on the board and no announcement
  kWinCount,       // a win count changed other than by a confirmed win or new game
  kFrameChanged,   // the screen under a dialog or panel was not put back bit for bit
  kLeftoverBlock,  // saved-image blocks beyond those of the shown panels and one dialog
  kPointerCount,   // the pointer's hide count is not where it belongs
  kBadName,        // a name longer than 11 bytes, "esc", or holding a control byte
  kBadColour,      // a mark colour outside 1..15
  kBadEnd,         // the program ended other than by KONIEC answered ANO
  kHang,           // no waiting point for a long stretch of virtual time
  kCrash,          // a signal, a sanitizer report or another unexpected exit
  kMonkeyFailureCount
};

inline constexpr int kMonkeyViolationBase = 100;

const char* MonkeyFailureName(int failure);

struct MonkeyCounters {
  int64_t events = 0;  // script commands applied
  int64_t games = 0;   // games finished by a win
  int64_t playerWins = 0;
  int64_t cpuWins = 0;
  int64_t bothWins = 0;  // turns in which both sides won
  int64_t newGames = 0;  // RESTART answered ANO
  int64_t dialogs = 0;   // dialogs and panels opened
  int64_t playerMoves = 0;
  int64_t checks = 0;                        // waiting points checked
  int64_t heldKeys = 0;                      // key commands sent with the left button held
  int64_t fullBoards = 0;                    // boards filled to the last cell without a win
  int64_t lastCellWins = 0;                  // wins announced over a board with no free cell
  int64_t longestGame = 0;                   // the most moves one game reached
  int64_t longGames = 0;                     // games that reached 150 moves or more
  int64_t screens[kMonkeyScreenCount] = {};  // waiting points seen on each screen
};

struct MonkeyOptions {
  uint64_t seed = 1;
  int events = 10000;     // commands to generate before the closing quit
  bool noMouse = false;   // play with the keyboard alone
  bool quitAtEnd = true;  // finish with KONIEC answered ANO (exit code 0)
  // Only whole games, each played to a full board or a win with the player's moves chosen to
  // keep both sides from five, and RESTART after a full board (needs the mouse).
  bool fillBoard = false;
};

struct MonkeyResult {
  int failure = kNoFailure;
  std::string message;    // what broke, for a failure
  int commandIndex = -1;  // the command about to be applied when it broke (-1: unknown)
  int exitCode = -1;      // the game's exit code when it ended by itself
  std::string script;     // every command generated (or replayed), one a line
  MonkeyCounters counters;
  std::string log;  // what the child wrote to stderr (sanitizer reports land here)

  bool failed() const { return failure != kNoFailure; }
};

// Generates and plays one run.
MonkeyResult RunMonkey(const MonkeyOptions& options);

// Plays a fixed script under the same checks.
MonkeyResult ReplayMonkeyScript(std::string_view script, bool noMouse);
// The same for a script file, read as the run goes: memory does not grow with its length.
MonkeyResult ReplayMonkeyScriptFile(const char* path, bool noMouse);

// The shortest script found (by delta debugging over its lines) that still fails with
// `failure`. `replays` receives the number of runs it took.
std::string ShrinkMonkeyScript(std::string_view script, bool noMouse, int failure, int* replays);

// The counters as "name value" lines.
std::string MonkeyCountersText(const MonkeyCounters& counters);
void AddMonkeyCounters(MonkeyCounters& total, const MonkeyCounters& add);
