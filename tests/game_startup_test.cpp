// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/board_screen.h"
#include "game_support.h"

namespace {

TEST(StartUp, TheBoardScreenIsDrawnWhereItsGeometrySays) {
  const PlayResult r = Play("screen prompt\nkey Enter\nscreen board\n");
  ASSERT_FALSE(r.crashed);
  EXPECT_TRUE(r.scriptEnded);
  const Snapshot& s = r.shot("board");

  struct Pixel {
    int x, y, colour;
    const char* what;
  } pixels[] = {
      {0, 0, 15, "outer frame, upper-left edge"},
      {1, 1, 15, "outer frame, second outline"},
      {639, 0, 8, "outer frame, right edge wins at the top-right corner"},
      {0, 479, 8, "outer frame, bottom edge wins at the bottom-left corner"},
      {638, 478, 8, "outer frame, inner shade"},
      {5, 240, 7, "outer frame face"},
      {10, 30, 8, "sunken area, upper-left edge"},
      {629, 465, 15, "sunken area, lower-right edge"},
      {628, 100, 15, "sunken area, inner right edge"},
      {150, 300, 0, "sunken area interior is black"},
      {180, 45, 7, "grid top-left"},
      {580, 445, 7, "grid bottom-right"},
      {200, 300, 7, "inner grid line"},
      {190, 55, 0, "inside a cell"},
      {581, 300, 0, "right of the grid"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(s.pixel(p.x, p.y), p.colour) << p.what;

  // Coordinate labels in colour 3 on all four sides, none elsewhere near the grid.
  EXPECT_GT(CountColourIn(s, 186, 35, 193, 42, 3), 0);    // "1" above column 1
  EXPECT_GT(CountColourIn(s, 559, 448, 582, 455, 3), 0);  // "20" below column 20
  EXPECT_GT(CountColourIn(s, 159, 51, 175, 58, 3), 0);    // "1" left of row 1
  EXPECT_GT(CountColourIn(s, 586, 431, 602, 438, 3), 0);  // "20" right of row 20
  EXPECT_EQ(CountColourIn(s, 181, 46, 579, 444, 3), 0);

  // Score line: names in colour 10 around y 9, the counts in colour 14 around y 21.
  EXPECT_GT(CountColourIn(s, 254, 5, 286, 12, 10), 0);   // "Hrac"
  EXPECT_GT(CountColourIn(s, 338, 5, 402, 12, 10), 0);   // "Computer"
  EXPECT_GT(CountColourIn(s, 270, 17, 370, 24, 14), 0);  // "0     :     0"
  // The credit line in black in the bottom band, inside the frame.
  EXPECT_GT(CountColourIn(s, 410, 468, 625, 475, 0), 0);
  EXPECT_EQ(CountColourIn(s, 626, 466, 637, 477, 0), 0);

  // The menu panel stands left of the board with the counter at "0".
  EXPECT_EQ(s.pixel(30, 60), 2);
  EXPECT_EQ(s.game.moveCounter, 0);
  EXPECT_EQ(s.game.oColour, 11);
  EXPECT_EQ(s.game.xColour, 10);
  EXPECT_EQ(s.hiddenSteps, 0);
  EXPECT_TRUE(s.mousePresent);
}

TEST(StartUp, TheNamePromptComesFirst) {
  const PlayResult r = Play("screen prompt\nkey Enter\n");
  const Snapshot& s = r.shot("prompt");
  EXPECT_EQ(s.pixel(255, 225), 1);  // the blue prompt box at (250, 220)
  EXPECT_EQ(s.hiddenSteps, 1);      // the text entry keeps the pointer hidden
  EXPECT_EQ(CountColourIn(s, 200, 3, 500, 15, 10), 0) << "no score line before the name";
}

TEST(StartUp, EscapeAsksKoniecAndAnoEndsWithZero) {
  const PlayResult r = Play("key Enter\nkey Esc\nscreen question\nkey a\n");
  EXPECT_FALSE(r.crashed);
  EXPECT_FALSE(r.scriptEnded);
  EXPECT_EQ(r.exitCode, 0);
  // The question box at (260, 200), 105 x 60, as the golden screen shows it.
  EXPECT_TRUE(RegionMatchesGolden(r.shot("question"), "quit-question", 260, 200, 105, 60));
}

TEST(StartUp, TheRightButtonDoesNothing) {
  const PlayResult r =
      Play("key Enter\nscreen before\nmouse 300 300\nrdown\nwait 300\nrup\nscreen after\n");
  EXPECT_EQ(r.shot("before").frame, r.shot("after").frame);
  EXPECT_EQ(r.shot("after").game.moveCounter, 0);
}

TEST(Marks, AnXReachesIntoTheCellBelowAndOneUnderTheLastRow) {
  // X at column 1, row 20: the stroke from (x + 2, y + 21) starts one pixel below the grid.
  const PlayResult r = Play("key Enter\n" + ClickCell(1, 20) + ClickCell(5, 5) + "screen s\n");
  const Snapshot& s = r.shot("s");
  EXPECT_EQ(s.pixel(182, 446), 10);  // 45 + 19 * 20 + 21 = 446
  // Row 5's X puts the same pixel on the first row of the cell below.
  EXPECT_EQ(s.pixel(262, 146), 10);
  // The O is two circles, radius 8 and 7, in colour 11.
  const Board& b = s.game.board;
  for (int c = 1; c <= 20; ++c)
    for (int r2 = 1; r2 <= 20; ++r2)
      if (b.at(c, r2) == kCellO) {
        const int cx = 180 + 20 * (c - 1) + 10, cy = 45 + 20 * (r2 - 1) + 10;
        EXPECT_EQ(s.pixel(cx + 8, cy), 11);
        EXPECT_EQ(s.pixel(cx + 7, cy), 11);
        EXPECT_EQ(s.pixel(cx, cy), 0);
      }
}

}  // namespace
