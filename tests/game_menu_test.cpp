// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game_support.h"

namespace {

const std::string kLose = ClickCell(10, 10) + ClickCell(1, 20) + ClickCell(3, 20) +
                          ClickCell(5, 20) + ClickCell(7, 20) + "key Enter\n";

TEST(NamePrompt, WhatTheTypedNameBecomes) {
  struct Case {
    const char* keys;
    const char* name;
  } cases[] = {
      {"key Esc\n", "Hrac"},
      {"key Enter\n", "Hrac"},
      {"type esc\nkey Enter\n", "Hrac"},
      {"type ESC\nkey Enter\n", "ESC"},
      {"type Jozef\nkey Enter\n", "Jozef"},
      {"key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\n", ""},
      {"type abcdefghijklmnop\nkey Enter\n", "abcdefghijk"},
      {"key Left\ntype X\nkey Enter\n", "HraXc"},
      // `type` takes one blank as its separator and types the rest, blanks and all.
      {"type  GD\nkey Enter\n", " GD"},
      {"type   G D\nkey Enter\n", "  G D"},
  };
  for (const Case& c : cases) {
    const Snapshot& s = Play(std::string(c.keys) + "screen s\n").shot("s");
    EXPECT_EQ(s.game.playerName.view(), c.name) << c.keys;
  }
}

TEST(NamePrompt, AnEmptyNameShowsNoName) {
  const PlayResult r =
      Play("key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\nscreen s\n");
  EXPECT_EQ(CountColourIn(r.shot("s"), 240, 3, 300, 15, 10), 0);
  EXPECT_GT(CountColourIn(r.shot("s"), 338, 3, 402, 15, 10), 0);
}

TEST(Menu, RestartAnsweredNieChangesNothing) {
  const PlayResult r = Play("key Enter\n" + kLose + ClickCell(4, 4) + "mouse 5 5\nscreen before\n" +
                            kClickRestart + "screen question\nkey n\nmouse 5 5\nscreen after\n");
  const Snapshot& before = r.shot("before");
  const Snapshot& after = r.shot("after");
  EXPECT_EQ(r.shot("question").pixel(263, 212), 7);
  EXPECT_TRUE(after.frame == before.frame);
  EXPECT_EQ(BoardText(after.game.board), BoardText(before.game.board));
  EXPECT_EQ(after.game.moveCounter, 1);
  EXPECT_EQ(after.game.cpuWins, 1);
  EXPECT_EQ(after.heapBlocks, before.heapBlocks);
}

TEST(Menu, RestartAnsweredAnoClearsTheScoreAndAsksTheName) {
  const PlayResult r = Play("key Enter\n" + kLose + ClickCell(4, 4) + kClickRestart +
                            "key a\nscreen prompt\ntype Novy\nkey Enter\nscreen after\n");
  EXPECT_EQ(r.shot("prompt").pixel(255, 225), 1);
  const Snapshot& after = r.shot("after");
  EXPECT_EQ(after.game.cpuWins, 0);
  EXPECT_EQ(after.game.playerWins, 0);
  EXPECT_EQ(after.game.playerName, "Novy");
  EXPECT_EQ(after.game.moveCounter, 0);
  EXPECT_EQ(BoardText(after.game.board), BoardText(Board{}));
  // Escape in the name prompt keeps the name, and the score is still cleared.
  const Snapshot& esc =
      Play("key Enter\n" + kLose + kClickRestart + "key a\nkey Esc\nscreen s\n").shot("s");
  EXPECT_EQ(esc.game.cpuWins, 0);
  EXPECT_EQ(esc.game.playerName, "Hrac");
}

TEST(Menu, KoniecAndEscapeAnsweredNieLeaveEverythingAsItWas) {
  for (const char* ask : {kClickQuit, "key Esc\n"}) {
    const PlayResult r =
        Play("key Enter\n" + kLose + ClickCell(4, 4) + ClickCell(6, 6) + "mouse 5 5\n" +
             "screen before\n" + ask + "screen question\nkey n\nmouse 5 5\nscreen after\n");
    ASSERT_FALSE(r.crashed);
    const Snapshot& before = r.shot("before");
    const Snapshot& after = r.shot("after");
    EXPECT_EQ(r.shot("question").pixel(263, 212), 7) << ask;
    EXPECT_TRUE(after.frame == before.frame) << ask;
    EXPECT_EQ(BoardText(after.game.board), BoardText(before.game.board));
    EXPECT_EQ(after.game.moveCounter, 2);
    EXPECT_EQ(after.game.cpuWins, 1);
    EXPECT_FALSE(after.game.quit);
  }
  EXPECT_EQ(Play(std::string("key Enter\n") + kClickQuit + "key a\n").exitCode, 0);
}

TEST(Menu, TheCounterCountsRepliesAndButtonFourOnlyAnimates) {
  const PlayResult r = Play("key Enter\n" + ClickCell(10, 10) + "screen one\nclick 50 62\n" +
                            "screen four\nclick 97 62\nclick 30 130\nscreen face\n");
  EXPECT_EQ(r.shot("one").game.moveCounter, 1);
  // The counter caption "1" in colour 15 on button 5 at (82, 55).
  EXPECT_GT(CountColourIn(r.shot("one"), 96, 58, 110, 68, 15), 0);
  EXPECT_TRUE(r.shot("four").frame == r.shot("one").frame);
  EXPECT_TRUE(r.shot("face").frame == r.shot("one").frame);
  EXPECT_EQ(r.shot("face").game.moveCounter, 1);
  // Button 4 clicks (1000 Hz, 2 ms); the sunken counter and the panel face do not.
  int clicks = 0;
  for (std::size_t at = r.sounds.find(" 1000 2\n"); at != std::string::npos;
       at = r.sounds.find(" 1000 2\n", at + 1))
    ++clicks;
  EXPECT_EQ(clicks, 1);
}

TEST(Menu, HoldingRestartAsksOnce) {
  const PlayResult r = Play(
      "key Enter\nmouse 74 87\nscreen rest\ndown\nwait 300\nscreen asked\nkey n\nwait 500\n"
      "screen s\nup\n");
  const int atRest = r.shot("rest").heapBlocks;
  EXPECT_GT(r.shot("asked").heapBlocks, atRest);
  // After NIE the held button does not ask again: the question's saved screen is freed and no
  // other dialog holds a block.
  EXPECT_EQ(r.shot("s").heapBlocks, atRest);
}

}  // namespace
