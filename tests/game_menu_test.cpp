// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game_support.h"

namespace {

// Drives the name prompt and the menu buttons with scripts and compares snapshots taken before,
// during and after a dialog. Several tests first play kLose, a fixed game in which the computer's
// replies win and the final Enter confirms the message, so the score stands at 1 and a cleared
// score can be told from an untouched one. The moves work only while the computer answers them the
// same way each time. Equal frames and heap block counts show that a closed dialog left nothing
// behind.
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
  // The computer's name must still be there, so the zero above cannot come from a score line that
  // was not drawn at all.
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
  // The lost game was followed by a single move on the new board, hence one move and one win for
  // the computer.
  EXPECT_EQ(after.game.moveCounter, 1);
  EXPECT_EQ(after.game.cpuWins, 1);
  EXPECT_EQ(after.heapBlocks, before.heapBlocks);
}

TEST(Menu, RestartAnsweredAnoClearsTheScoreAndAsksTheName) {
  // The prompt is captured between the ANO and the new name, which shows that the restart asks for
  // the name before the fresh board is used.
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

// After a game the player won: ANO asks the name over the old board (it is drawn afresh only
// once the name is in), and the new board's score line is that of a fresh game, 0 : 0.
TEST(Menu, RestartAnsweredAnoAfterThePlayersWinAsksTheNameFirstAndShowsNoScore) {
  std::string win;
  for (auto [c, r] : std::initializer_list<std::pair<int, int>>{
           {10, 10}, {11, 11}, {9, 10}, {8, 10}, {10, 12}, {12, 10}, {9, 13}, {8, 14}})
    win += ClickCell(c, r);
  const PlayResult r =
      Play("key Enter\n" + win + "key Enter\n" + ClickCell(4, 4) + "mouse 5 5\nscreen before\n" +
           kClickRestart + "key a\nmouse 5 5\nscreen prompt\ntype Novy\nkey Enter\nscreen after\n");
  ASSERT_FALSE(r.crashed);
  ASSERT_EQ(r.shot("before").game.playerWins, 1) << "test bug: the player has not won";
  // Cell (4, 4) with its X, and the score line still as they were while the name is asked.
  EXPECT_TRUE(RegionsMatch(r.shot("prompt"), r.shot("before"), 240, 105, 20, 20))
      << "the board was drawn afresh before the name was asked";
  const Snapshot& after = r.shot("after");
  EXPECT_EQ(after.game.playerWins, 0);
  EXPECT_EQ(after.game.cpuWins, 0);
  EXPECT_TRUE(ScoreLinesMatch(after, Play("type Novy\nkey Enter\nscreen s\n").shot("s")))
      << "the score line after ANO is not a fresh game's";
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
  // Two C strings cannot be joined with +, so the first is made a std::string.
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
  // Searches the sound log of the whole run, so the count of 1 also shows that the cell click and
  // the counter make no such sound.
  for (std::size_t at = r.sounds.find(" 1000 2\n"); at != std::string::npos;
       at = r.sounds.find(" 1000 2\n", at + 1))
    ++clicks;
  EXPECT_EQ(clicks, 1);
}

// The counter button shows each reply's number as soon as the reply is made, and 0 again on a
// fresh board.
TEST(Menu, TheCounterIsRedrawnAfterEachReply) {
  const PlayResult r = Play("key Enter\nscreen r0\n" + kLose.substr(0, kLose.size() - 10) +
                            "screen r5\nkey Enter\nscreen fresh\n" + ClickCell(10, 10) +
                            "screen r1\n" + ClickCell(1, 20) + "screen r2\n");
  ASSERT_FALSE(r.crashed);
  // The counter button at (82, 55), 33 by 15.
  constexpr int kX = 82, kY = 55, kWidth = 33, kHeight = 15;
  const char* const names[] = {"r0", "r1", "r2", "r5"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    for (std::size_t j = i + 1; j < std::size(names); ++j)
      EXPECT_FALSE(RegionsMatch(r.shot(names[i]), r.shot(names[j]), kX, kY, kWidth, kHeight))
          << "the counter looks the same at " << names[i] << " and " << names[j];
  EXPECT_EQ(r.shot("r2").game.moveCounter, 2);
  EXPECT_TRUE(RegionsMatch(r.shot("fresh"), r.shot("r0"), kX, kY, kWidth, kHeight));
}

TEST(Menu, HoldingRestartAsksOnce) {
  // The button goes down once and is released only after the last snapshot, so it is held through
  // the question, the NIE and the 500 ms that follow.
  const PlayResult r = Play(
      "key Enter\nmouse 74 87\nscreen rest\ndown\nwait 300\nscreen asked\nkey n\nwait 500\n"
      "screen s\nup\n");
  const int atRest = r.shot("rest").heapBlocks;
  // An open question holds a saved screen on the heap, so a higher block count means a dialog is
  // up.
  EXPECT_GT(r.shot("asked").heapBlocks, atRest);
  // After NIE the held button does not ask again: the question's saved screen is freed and no
  // other dialog holds a block.
  EXPECT_EQ(r.shot("s").heapBlocks, atRest);
}

}  // namespace
