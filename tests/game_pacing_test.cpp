// SPDX-License-Identifier: MIT
// The pacing of the game's loops as the window and the page run them, counted on the headless
// backend's virtual clock, and long waits that pass at once there.
#include <gtest/gtest.h>

#include <random>

#include "game_support.h"
#include "platform/headless/headless.h"

namespace {

TEST(Pacing, AMoveAndAKeyCostAFewPollsAndWakeUpsAndNoTail) {
  // Each move: the pointer comes, the click, then the game waits a second; each key at the
  // name prompt likewise.
  std::string script = "type a\nwait 1000\nscreen k0\n";
  for (int i = 1; i <= 4; ++i) script += "type b\nwait 1000\nscreen k" + std::to_string(i) + "\n";
  script += "key Enter\nwait 1000\nscreen m0\n";
  const std::pair<int, int> moves[] = {{10, 10}, {11, 11}, {9, 10}, {8, 10}, {10, 12}, {12, 10}};
  for (int i = 0; i < 6; ++i) {
    const auto [column, row] = moves[i];
    script += "mouse " + std::to_string(190 + 20 * (column - 1) - 30) + " 300\n";
    script += ClickCell(column, row) + "wait 1000\nscreen m" + std::to_string(i + 1) + "\n";
  }
  const PlayResult r = Play(script);
  ASSERT_FALSE(r.crashed);
  const auto per = [&](const char* prefix, int count, uint64_t Snapshot::*field) {
    const Snapshot first = r.shot(prefix + std::string("0"));
    const Snapshot last = r.shot(prefix + std::to_string(count));
    return static_cast<double>(last.*field - first.*field) / count;
  };
  // A move draws and answers in some forty polls, then the game sleeps until the next
  // input: no schedule of a second's polls, no burst of quiet ones. Two sleeps: while the
  // press is held, and at the board after the release.
  EXPECT_LE(per("m", 6, &Snapshot::pacerPolls), 100);
  EXPECT_LE(per("m", 6, &Snapshot::pacerWakeups), 2);
  // A key at the prompt: the cursor keeps blinking on schedule (two thousand polls a
  // second) and the key leaves its beat foreseen, so a second of it costs its polls and a
  // sleep until each of its two blinks.
  EXPECT_NEAR(per("k", 4, &Snapshot::pacerPolls), 2000, 100);
  EXPECT_LE(per("k", 4, &Snapshot::pacerWakeups), 2);
}

// A script with waits longer than the headless backend's idle limit between moves, menus,
// dialogs and keys.
std::string LongWaitScript(unsigned seed) {
  std::mt19937 rng(seed);
  const auto roll = [&](unsigned n) { return static_cast<int>(rng() % n); };
  const char* keys[] = {"Enter", "Esc", "a", "n", "o", "c", "x", "Tab", "Backspace", "z"};
  std::string script = roll(2) ? "key Enter\n" : "type Jano\nkey Enter\n";
  for (int i = 0; i < 6; ++i) {
    switch (roll(5)) {
      case 0:
        script += ClickCell(1 + roll(20), 1 + roll(20));
        break;
      case 1:
        script += "click " + std::to_string(roll(640)) + " " + std::to_string(roll(480)) + "\n";
        break;
      case 2:
        script += std::string("key ") + keys[roll(std::size(keys))] + "\n";
        break;
      case 3:
        script += "mouse " + std::to_string(roll(640)) + " " + std::to_string(roll(480)) + "\n";
        break;
      default:
        script += kClickOptions;
        break;
    }
    script += "wait " + std::to_string(10'000 + roll(20'000)) + "\n";
  }
  return script + "screen end\n";
}

TEST(Pacing, ALongWaitGivesTheTimesOfEveryPollRun) {
  std::vector<std::string> scripts = {"key Enter\nwait 20001\nclick 64 63\nscreen end\n"};
  for (unsigned seed = 1; seed <= 60; ++seed) scripts.push_back(LongWaitScript(seed));
  for (const std::string& script : scripts) {
    const PlayResult jumped = Play(script);
    const PlayResult polled = Play(script, {.pollThrough = true});
    ASSERT_FALSE(jumped.crashed) << script;
    ASSERT_FALSE(polled.crashed) << script;
    EXPECT_EQ(jumped.sounds, polled.sounds) << script;
    EXPECT_EQ(jumped.exitCode, polled.exitCode) << script;
    ASSERT_EQ(jumped.shots.size(), polled.shots.size()) << script;
    for (std::size_t i = 0; i < jumped.shots.size(); ++i) {
      EXPECT_EQ(jumped.shots[i].timeMicros, polled.shots[i].timeMicros) << script;
      EXPECT_EQ(jumped.shots[i].frame, polled.shots[i].frame) << script;
    }
  }
  // The example's click on RESTART beeps at 20021 ms either way.
  EXPECT_EQ(Play(scripts[0]).sounds.substr(0, 6), "20021 ");
}

TEST(Pacing, ALoopThatCountsPassesWithoutDrawingEndsTheRun) {
  // The window would have put such a loop to sleep until input, and it would wait there for
  // ever; drawn on every pass, it keeps to the schedule.
  struct Case {
    void (*loop)();
    int exitCode;
  };
  const Case cases[] = {
      {[] {
         for (int pass = 0; pass < 100; ++pass) (void)KeyWaiting();
         Bar(0, 0, 10, 10);
       },
       kMissedWakeExit},
      {[] {
         for (int pass = 0; pass < 100; ++pass) {
           OutTextXY(0, 470, " ");  // drawn over itself on every pass but the first
           (void)KeyWaiting();
         }
         Bar(0, 0, 10, 10);
       },
       0},
  };
  for (const Case& c : cases) {
    const PlayResult r = Play("key Enter\nwait 100\nkey Esc\nkey a\n", {.afterStartUp = c.loop});
    EXPECT_EQ(r.exitCode, c.exitCode);
  }
}

}  // namespace
