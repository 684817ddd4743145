// SPDX-License-Identifier: MIT
// The monkey inside the suite: a bounded run with and without a mouse. The long runs are
// tests/monkey_ci.sh and docs/monkey.md.
#include <gtest/gtest.h>

#include "support/monkey.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
// Lets seeded random input play the game and fails when a run breaks an invariant. Play turns a
// seed and a mouse setting into a run, and Report turns a failed result into text with the place
// and log needed to follow it. A run without failure is not enough: the tests also check the
// counters, so a monkey that got stuck on a few screens does not pass.
constexpr int kEvents = 4000;
#else
// AddressSanitizer slows the program down, so its build plays a fifth as many events.
constexpr int kEvents = 20000;
#endif

MonkeyResult Play(uint64_t seed, bool noMouse) {
  MonkeyOptions options;
  options.seed = seed;
  options.events = kEvents;
  options.noMouse = noMouse;
  return RunMonkey(options);
}

std::string Report(const MonkeyResult& r) {
  return r.message + "\nat command " + std::to_string(r.commandIndex) + "\n" + r.log;
}

TEST(Monkey, MousePlayKeepsEveryInvariant) {
  MonkeyCounters total;
  for (uint64_t seed : {11u, 12u}) {
    const MonkeyResult r = Play(seed, false);
    ASSERT_FALSE(r.failed()) << "seed " << seed << ": " << Report(r);
    EXPECT_EQ(r.exitCode, 0) << "the run ends with KONIEC answered ANO";
    // Counters are summed over both seeds, so a screen needs to be reached by only one of them.
    AddMonkeyCounters(total, r.counters);
  }
  // The bias reaches the screens that random clicks alone would not.
  for (int screen :
       {kOnNamePrompt, kOnNewGame, kOnQuit, kOnCpuWon, kOnOptions, kOnPlayerRename, kOnCpuRename}) {
    EXPECT_GT(total.screens[screen], 0) << MonkeyScreenName(screen);
  }
  EXPECT_GT(total.games, 10);
  EXPECT_GT(total.newGames, 0);
}

TEST(Monkey, KeyboardPlayKeepsEveryInvariant) {
  const MonkeyResult r = Play(21, true);
  ASSERT_FALSE(r.failed()) << Report(r);
  EXPECT_EQ(r.exitCode, 0);
  for (int screen :
       {kOnColumnPrompt, kOnRowPrompt, kOnNotNumber, kOnTooBig, kOnTaken, kOnQuit, kOnCpuWon}) {
    EXPECT_GT(r.counters.screens[screen], 0) << MonkeyScreenName(screen);
  }
}

TEST(Monkey, FillModePlaysGamesToTheLastFreeCell) {
  MonkeyOptions options;
  options.seed = 3;
  options.events = 600;
  options.fillBoard = true;
  const MonkeyResult r = RunMonkey(options);
  ASSERT_FALSE(r.failed()) << Report(r);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_GE(r.counters.fullBoards, 1);
  EXPECT_GT(r.counters.screens[kOnFullBoard], 0);
  EXPECT_GE(r.counters.lastCellWins, 1) << "a win on the board's last free cell";
  // Each turn fills two of the 400 cells, one X and one O, so 200 turns is the longest game
  // possible.
  EXPECT_EQ(r.counters.longestGame, 200);
  EXPECT_GE(r.counters.longGames, 2);
}

TEST(Monkey, ASeedGivesOneScriptAndTheScriptReplaysCleanly) {
  MonkeyOptions options;
  options.seed = 5;
  options.events = 600;
  const MonkeyResult a = RunMonkey(options);
  const MonkeyResult b = RunMonkey(options);
  ASSERT_FALSE(a.failed()) << Report(a);
  // Equal seeds must give equal scripts, or a reported seed could not bring a failure back.
  EXPECT_EQ(a.script, b.script);
  const MonkeyResult replay = ReplayMonkeyScript(a.script, false);
  EXPECT_FALSE(replay.failed()) << Report(replay);
  EXPECT_EQ(replay.counters.games, a.counters.games);
  EXPECT_EQ(replay.exitCode, 0);
}

}  // namespace
