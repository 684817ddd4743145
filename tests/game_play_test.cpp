// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/board_screen.h"
#include "game/computer_turn.h"
#include "game_support.h"

namespace {

using Moves = std::vector<std::pair<int, int>>;

// Plays the moves, with a `screen` snapshot named mN after move N.
std::string PlayMoves(const Moves& moves) {
  std::string script = "key Enter\n";
  for (std::size_t i = 0; i < moves.size(); ++i) {
    script += ClickCell(moves[i].first, moves[i].second);
    script += "screen m" + std::to_string(i + 1) + "\n";
  }
  return script;
}

// The player wins with the fifth mark of a diagonal in the eighth move.
const Moves kPlayerWins = {{10, 10}, {11, 11}, {9, 10}, {8, 10},
                           {10, 12}, {12, 10}, {9, 13}, {8, 14}};
// The computer builds its own diagonal while the player plays along the bottom row.
const Moves kComputerWins = {{10, 10}, {1, 20}, {3, 20}, {5, 20}, {7, 20}};

TEST(Play, AWholeGameToThePlayersWin) {
  const PlayResult r = Play(PlayMoves(kPlayerWins) + "key Enter\nscreen after\n");
  ASSERT_FALSE(r.crashed);
  const std::vector<Board> expected = ExpectedBoards(kPlayerWins);
  for (std::size_t i = 0; i + 1 < kPlayerWins.size(); ++i) {
    const Snapshot& s = r.shot("m" + std::to_string(i + 1));
    EXPECT_EQ(BoardText(s.game.board), BoardText(expected[i])) << "after move " << i + 1;
    EXPECT_EQ(s.game.moveCounter, static_cast<int16_t>(i + 1));
  }
  // The message is up over the finished game, the counter shows the last reply.
  const Snapshot& won = r.shot("m8");
  EXPECT_EQ(BoardText(won.game.board), BoardText(expected[7]));
  EXPECT_EQ(won.game.moveCounter, 8);
  // The player's message box at (200, 10): 9 pixels a character of its 22, plus 20, by 70.
  EXPECT_TRUE(RegionMatchesGolden(won, "player-won", 200, 10, 9 * 22 + 20, 70));
  EXPECT_EQ(won.game.playerWins, 0) << "counted only once confirmed";

  const Snapshot& after = r.shot("after");
  EXPECT_EQ(after.game.playerWins, 1);
  EXPECT_EQ(after.game.cpuWins, 0);
  EXPECT_EQ(BoardText(after.game.board), BoardText(Board{}));
  EXPECT_EQ(after.game.moveCounter, 0);
  EXPECT_EQ(after.game.oColour, 11);
  EXPECT_EQ(after.game.xColour, 10);
  EXPECT_EQ(after.game.playerName, "Hrac");
  EXPECT_EQ(after.pixel(203, 13), 7) << "the fresh board has no message box";
  EXPECT_EQ(after.heapBlocks, r.shot("m1").heapBlocks) << "no saved image left over";
}

TEST(Play, AWholeGameToTheComputersWin) {
  const PlayResult r = Play(PlayMoves(kComputerWins) + "key Enter\nscreen after\n");
  ASSERT_FALSE(r.crashed);
  const std::vector<Board> expected = ExpectedBoards(kComputerWins);
  const Snapshot& lost = r.shot("m5");
  EXPECT_EQ(BoardText(lost.game.board), BoardText(expected[4]));
  // The computer's message box at (200, 10), for its text of 27 characters.
  EXPECT_TRUE(RegionMatchesGolden(lost, "computer-won", 200, 10, 9 * 27 + 20, 70));
  const Snapshot& after = r.shot("after");
  EXPECT_EQ(after.game.cpuWins, 1);
  EXPECT_EQ(after.game.playerWins, 0);
  EXPECT_EQ(after.game.moveCounter, 0);
  EXPECT_EQ(BoardText(after.game.board), BoardText(Board{}));
}

TEST(Play, TheScoreLineCountsGameAfterGame) {
  std::string script = "key Enter\n";
  for (int game = 0; game < 3; ++game) {
    for (auto [c, r] : kComputerWins) script += ClickCell(c, r);
    script += "key Enter\n";
  }
  for (auto [c, r] : kPlayerWins) script += ClickCell(c, r);
  script += "key Enter\nscreen s\n";
  const Snapshot& s = Play(script).shot("s");
  EXPECT_EQ(s.game.cpuWins, 3);
  EXPECT_EQ(s.game.playerWins, 1);
}

// The score is a byte: win 256 of a side shows 0 again, on the screen as in the state.
void TwoHundredAndFiftyFiveWinsEach() {
  gGame.playerWins = 255;
  gGame.cpuWins = 255;
}

TEST(Play, TheScoreWrapsToZeroAfter255Wins) {
  PlayOptions options;
  options.afterStartUp = TwoHundredAndFiftyFiveWinsEach;
  std::string script = "key Enter\n";
  for (auto [c, r] : kComputerWins) script += ClickCell(c, r);
  script += "key Enter\nscreen computer\n";
  for (auto [c, r] : kPlayerWins) script += ClickCell(c, r);
  script += "key Enter\nscreen both\n";
  const PlayResult r = Play(script, options);
  ASSERT_FALSE(r.crashed);
  EXPECT_EQ(r.shot("computer").game.cpuWins, 0);
  EXPECT_EQ(r.shot("computer").game.playerWins, 255);
  const Snapshot& both = r.shot("both");
  EXPECT_EQ(both.game.cpuWins, 0);
  EXPECT_EQ(both.game.playerWins, 0);
  EXPECT_TRUE(ScoreLinesMatch(both, Play("key Enter\nscreen s\n").shot("s")))
      << "the score line is not the one of a fresh game, 0 : 0";
}

TEST(Play, ClicksOnTheGridsOuterLinesPlaceNothing) {
  const PlayResult r = Play(
      "key Enter\nscreen before\nclick 180 100\nclick 580 100\nclick 300 45\nclick 300 445\n"
      "click 179 100\nscreen after\n");
  EXPECT_EQ(r.shot("after").frame, r.shot("before").frame);
  EXPECT_EQ(r.shot("after").game.moveCounter, 0);
}

TEST(Play, AClickOnAnInnerLineBelongsToTheCellRightOfAndBelowIt) {
  const Snapshot& s = Play("key Enter\nclick 200 65\nscreen s\n").shot("s");
  EXPECT_EQ(s.game.board.at(2, 2), kCellX);  // x = 200 is column 2's left edge, y = 65 row 2's top
  EXPECT_EQ(s.game.moveCounter, 1);
}

TEST(Play, AHeldButtonMakesOneMoveAndAnOccupiedCellNone) {
  const PlayResult r =
      Play("key Enter\nmouse 370 235\ndown\nwait 1000\nmouse 390 255\nwait 500\nup\nscreen held\n" +
           ClickCell(10, 10) + "screen again\n");
  const Snapshot& held = r.shot("held");
  EXPECT_EQ(held.game.moveCounter, 1);
  EXPECT_EQ(held.game.board.at(10, 10), kCellX);
  EXPECT_EQ(held.game.board.at(11, 11), kEmpty);
  EXPECT_EQ(r.shot("again").frame, held.frame);
  EXPECT_EQ(r.shot("again").game.moveCounter, 1);
}

}  // namespace

namespace {

// The player's five in row 10 is closed by O at both ends, so the computer
// looks past it and completes its own four in row 14.
void BothFivesInOneTurn() {
  for (auto [c, r] : {std::pair{4, 10}, {5, 10}, {7, 10}, {8, 10}, {15, 1}, {17, 1}})
    DrawMark(static_cast<uint8_t>(c - 1), static_cast<uint8_t>(r - 1), MarkKind::kX);
  for (auto [c, r] : {std::pair{3, 10}, {9, 10}, {3, 14}, {4, 14}, {5, 14}, {6, 14}})
    DrawMark(static_cast<uint8_t>(c - 1), static_cast<uint8_t>(r - 1), MarkKind::kO);
  gGame.currentColumn = 5;
  gGame.currentRow = 9;
  DrawMark(5, 9, MarkKind::kX);
  ComputerTurn();
}

TEST(Play, BothWinsInOneTurnAreAnnouncedPlayerFirst) {
  PlayOptions options;
  options.afterStartUp = BothFivesInOneTurn;
  const PlayResult r =
      Play("key Enter\nscreen first\nkey Enter\nscreen second\nkey Enter\nscreen after\n", options);
  ASSERT_FALSE(r.crashed);
  const Snapshot first = r.shot("first");
  EXPECT_TRUE(RegionMatchesGolden(first, "both-won", 200, 10, 9 * 22 + 20, 70))
      << "the player's message first";
  EXPECT_EQ(first.game.board.at(2, 14), kCellO) << "the computer still moves first";
  const Snapshot second = r.shot("second");
  EXPECT_TRUE(RegionMatchesGolden(second, "both-won-second", 200, 10, 9 * 27 + 20, 70));
  EXPECT_EQ(second.game.playerWins, 1);
  EXPECT_EQ(BoardText(second.game.board), BoardText(Board{})) << "a new board after each";
  const Snapshot after = r.shot("after");
  EXPECT_EQ(after.game.playerWins, 1);
  EXPECT_EQ(after.game.cpuWins, 1);
  EXPECT_EQ(after.heapBlocks, first.heapBlocks - 1) << "each message's block freed";
}

}  // namespace

namespace {

// A board with no five anywhere: X where (column + 2 row) mod 4 is 0 or 1, O elsewhere
// (runs of at most two in every direction). Cells (1, 1) and (3, 1) stay free: the first is
// an X cell, the second an O cell.
bool IsXCell(int c, int r) {
  return (c + 2 * r) % 4 < 2;
}

void AllButTwoCellsTaken() {
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) {
      if (r == 1 && (c == 1 || c == 3)) continue;
      DrawMark(static_cast<uint8_t>(c - 1), static_cast<uint8_t>(r - 1),
               IsXCell(c, r) ? MarkKind::kX : MarkKind::kO);
    }
}

TEST(Play, OnAFullBoardNoClickMakesAMoveAndTheMenuStillWorks) {
  ASSERT_FALSE(IsXCell(1, 1) == IsXCell(3, 1));
  PlayOptions options;
  options.afterStartUp = AllButTwoCellsTaken;
  const int xCell = IsXCell(1, 1) ? 1 : 3;
  const PlayResult r = Play("key Enter\n" + ClickCell(xCell, 1) + "screen full\n" +
                                ClickCell(10, 10) + ClickCell(xCell, 1) + "screen again\n" +
                                kClickRestart + "key a\nkey Enter\nscreen fresh\n",
                            options);
  ASSERT_FALSE(r.crashed);
  const Snapshot full = r.shot("full");
  int empty = 0, xs = 0, os = 0;
  for (int c = 1; c <= kBoardSize; ++c)
    for (int row = 1; row <= kBoardSize; ++row) {
      const uint8_t v = full.game.board.at(c, row);
      empty += v == kEmpty;
      xs += v == kCellX;
      os += v == kCellO;
    }
  EXPECT_EQ(empty, 0) << "the computer took the last free cell";
  EXPECT_EQ(xs, 200);
  EXPECT_EQ(os, 200);
  EXPECT_EQ(full.game.moveCounter, 1);
  EXPECT_EQ(full.game.playerWins + full.game.cpuWins, 0);
  const Snapshot again = r.shot("again");
  EXPECT_TRUE(again.frame == full.frame);
  EXPECT_EQ(again.game.moveCounter, 1);
  EXPECT_EQ(BoardText(r.shot("fresh").game.board), BoardText(Board{}));
}

}  // namespace

namespace {

// The first X on cell (10, 10) and the computer's O beside it on (9, 9), as the player sees
// them with the grid's lines around them: '.' black, '+' light grey, 'x' light green, 'o' light
// cyan. The X's strokes reach onto the lines beside and below its cell.
TEST(Play, TheMarksAsTheyAreSeen) {
  const char* const kMarks[] = {
      "+++++++++++++++++++++++++++++++++++++++++", "+...................+...................+",
      "+.......ooooo.......+...................+", "+.....ooooooooo.....+...................+",
      "+....ooo.....ooo....+...................+", "+...oo.........oo...+...................+",
      "+..oo...........oo..+...................+", "+..oo...........oo..+...................+",
      "+.oo.............oo.+...................+", "+.oo.............oo.+...................+",
      "+.oo.............oo.+...................+", "+.oo.............oo.+...................+",
      "+.oo.............oo.+...................+", "+..oo...........oo..+...................+",
      "+..oo...........oo..+...................+", "+...oo.........oo...+...................+",
      "+....ooo.....ooo....+...................+", "+.....ooooooooo.....+...................+",
      "+.......ooooo.......+...................+", "+...................+...................+",
      "++++++++++++++++++++++++++++++++++++++xx+", "+...................+................xx.+",
      "+...................+.xx............xx..+", "+...................+..xx...........xx..+",
      "+...................+...xx.........xx...+", "+...................+....xx.......xx....+",
      "+...................+.....xx.....xx.....+", "+...................+......xx...xx......+",
      "+...................+.......xx..xx......+", "+...................+........xxxx.......+",
      "+...................+.........xx........+", "+...................+........xxxx.......+",
      "+...................+.......xx..xx......+", "+...................+.......x....xx.....+",
      "+...................+......xx.....xx....+", "+...................+.....xx.......xx...+",
      "+...................+....xx.........xx..+", "+...................+...xx...........xx.+",
      "+...................+...x.............x.+", "+...................+..xx...............+",
      "++++++++++++++++++++++xx+++++++++++++++++", "+...................+.x.................+",
  };
  const PlayResult r = Play("key Enter\n" + ClickCell(10, 10) + "mouse 5 5\nscreen s\n");
  ASSERT_FALSE(r.crashed);
  const Snapshot& s = r.shot("s");
  ASSERT_EQ(s.game.board.at(9, 9), kCellO) << "test bug: the computer's answer moved";
  constexpr int kLeft = 180 + 20 * 8, kTop = 45 + 20 * 8;
  for (int row = 0; row < static_cast<int>(std::size(kMarks)); ++row) {
    std::string seen;
    for (int col = 0; kMarks[row][col] != '\0'; ++col) {
      const uint8_t p = s.pixel(kLeft + col, kTop + row);
      seen += p == kBlack        ? '.'
              : p == kLightGrey  ? '+'
              : p == kLightGreen ? 'x'
              : p == kLightCyan  ? 'o'
                                 : '?';
    }
    EXPECT_EQ(seen, kMarks[row]) << "row " << kTop + row << " of the screen";
  }
}

}  // namespace
