// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/options.h"
#include "game_support.h"

namespace {

// Opens the options panel by script and checks colour steps, renaming and closing. The two
// swatches are read at one fixed point each, and those pixels are compared with the colours held
// in the game state. A colour change shows in the swatch at once but touches only marks drawn
// later, and a new board resets both colours. The same points also tell whether the panel is open,
// since they read 0 on the bare screen.
constexpr int kOSwatchX = 370, kOSwatchY = 150;
constexpr int kXSwatchX = 370, kXSwatchY = 180;

TEST(Options, SwatchesOpenAtTheBoardColoursAndStepThroughOneToFifteen) {
  std::string script = std::string("key Enter\n") + kClickOptions + "mouse 5 5\nscreen open\n";
  for (int i = 1; i <= 5; ++i) script += "key o\nscreen o" + std::to_string(i) + "\n";
  script += "key Enter\n";
  const PlayResult r = Play(script);
  EXPECT_EQ(r.shot("open").pixel(kOSwatchX, kOSwatchY), 11);
  EXPECT_EQ(r.shot("open").pixel(kXSwatchX, kXSwatchY), 10);
  // O starts at 11, so four presses reach 15 and the fifth wraps to 1, leaving out 0.
  const int expected[] = {12, 13, 14, 15, 1};
  for (int i = 1; i <= 5; ++i) {
    const Snapshot s = r.shot("o" + std::to_string(i));
    EXPECT_EQ(s.game.oColour, expected[i - 1]);
    EXPECT_EQ(s.pixel(kOSwatchX, kOSwatchY), expected[i - 1]);
  }
  // Covers all 16 colours, including 0, which steps to 1.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(StepColour(static_cast<uint8_t>(c)), c >= 15 ? 1 : c + 1);
}

TEST(Options, AChangedColourAppliesOnlyToMarksDrawnAfterwards) {
  const PlayResult r = Play("key Enter\n" + ClickCell(3, 15) + kClickOptions +
                            "key x\nkey x\nkey Enter\n" + ClickCell(15, 3) + "screen s\n");
  const Snapshot& s = r.shot("s");
  EXPECT_EQ(s.game.xColour, 12);
  // Column 3 starts at 180 + 2 * 20 and row 15 at 45 + 14 * 20. This X was drawn before the two
  // steps from 10 to 12 and must keep its colour.
  EXPECT_EQ(s.pixel(180 + 40 + 10, 45 + 280 + 10), 10);  // the first X, centre of its strokes
  EXPECT_EQ(s.pixel(180 + 280 + 10, 45 + 40 + 10), 12);  // the X drawn after the change
}

TEST(Options, AKeyOutsideTheTableWithThePointerOnOkClosesThePanel) {
  const PlayResult r = Play("key Enter\n" + ClickCell(10, 10) + "screen before\n" + kClickOptions +
                            "screen open\nmouse 302 247\nkey q\nscreen after\n");
  EXPECT_EQ(r.shot("open").pixel(kOSwatchX, kOSwatchY), 11);
  EXPECT_TRUE(r.shot("after").frame == r.shot("before").frame);
  EXPECT_EQ(r.shot("after").heapBlocks, r.shot("before").heapBlocks);
}

TEST(Options, TheUpArrowActsAsH) {
  // The pointer is moved away from OK, so the prompt can come only from the key. The first Enter
  // after the name ends the prompt, the second closes the panel.
  const PlayResult r = Play(std::string("key Enter\n") + kClickOptions +
                            "mouse 5 5\nkey Up\nscreen prompt\ntype Fero\nkey Enter\nscreen "
                            "renamed\nkey Enter\nscreen closed\n");
  EXPECT_EQ(r.shot("prompt").pixel(255, 225), 1);
  EXPECT_EQ(r.shot("renamed").game.playerName, "Fero");
  EXPECT_EQ(r.shot("closed").game.playerName, "Fero");
  EXPECT_EQ(r.shot("closed").pixel(kOSwatchX, kOSwatchY), 0);
}

TEST(Options, RenamingTheComputerRedrawsTheScoreLineAtOnce) {
  const PlayResult r = Play(std::string("key Enter\n") + kClickOptions +
                            "mouse 5 5\nscreen before\nkey c\ntype Stroj\nkey Enter\nscreen "
                            "after\nkey C\ntype esc\nkey Enter\nscreen kept\nkey Enter\n");
  // Both snapshots are taken with the panel still open, so the redraw cannot be a side effect of
  // closing it. The wins stay equal, which leaves the name as the reason for changed pixels.
  const Snapshot before = r.shot("before");
  const Snapshot after = r.shot("after");
  EXPECT_EQ(after.game.cpuName, "Stroj");
  int changed = 0;
  for (int y = 3; y <= 15; ++y)
    for (int x = 330; x <= 410; ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  EXPECT_GT(changed, 0);
  EXPECT_EQ(after.game.cpuWins, before.game.cpuWins);
  EXPECT_EQ(r.shot("kept").game.cpuName, "Stroj");
}

TEST(Options, ANewBoardBringsBackElevenAndTen) {
  // Both colours are stepped first, to 12 and 11, so reading 11 and 10 later proves a reset.
  const PlayResult r =
      Play(std::string("key Enter\n") + kClickOptions + "key o\nkey x\nkey Enter\n" +
           kClickRestart + "key a\nkey Enter\n" + kClickOptions + "mouse 5 5\nscreen open\n");
  const Snapshot& s = r.shot("open");
  EXPECT_EQ(s.game.oColour, 11);
  EXPECT_EQ(s.game.xColour, 10);
  EXPECT_EQ(s.pixel(kOSwatchX, kOSwatchY), 11);
  EXPECT_EQ(s.pixel(kXSwatchX, kXSwatchY), 10);
}

}  // namespace

namespace {

TEST(Options, HoldingTheButtonOnASwatchStepsItOncePerPress) {
  const PlayResult r = Play(std::string("key Enter\n") + kClickOptions +
                            "mouse 370 150\ndown\nscreen held\nwait 1000\nscreen later\nup\n"
                            "mouse 5 5\nkey Enter\n");
  ASSERT_FALSE(r.crashed);
  const Snapshot held = r.shot("held");
  const Snapshot later = r.shot("later");
  // Every pass with the button down animates the swatch (a click and 200 ms) and steps it.
  const auto steps = [](const Snapshot& s) { return (s.game.oColour - 11 + 15) % 15; };
  // Uses the measured span instead of the scripted 1000 ms, because the last pass may run past the
  // wait.
  const uint64_t ms = (later.timeMicros - held.timeMicros) / 1000;
  EXPECT_GE(ms, 1000u);
  // One pass takes 200 ms plus a 2 ms click, so 1000 ms gives about 5 steps; the tolerance of 1
  // allows for a pass cut by either snapshot. Steps are counted modulo 15, so the wait must stay
  // well under 15 passes, about 3 seconds.
  EXPECT_NEAR(steps(later) - steps(held), static_cast<double>(ms) / 202, 1.0);
  EXPECT_GE(steps(held), 1);
}

}  // namespace
