// SPDX-License-Identifier: MIT
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/fake_backend.h"
#include "support/reset.h"

namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SetBackend(&backend_);
    InitGraph();
    MouseReset();
    MouseSetPointer(1, 1, kArrowPointer);
  }
  void TearDown() override { SetBackend(nullptr); }
  FakeBackend backend_;
};

// Each case: the calls after a reset, and whether the pointer is then visible.
TEST_F(Mouse, HideAndShowNestLikeTheDriverCountsThem) {
  struct Case {
    const char* calls;  // s = show, h = hide, r = reset
    bool visible;
  } cases[] = {
      {"", false},    {"s", true},     {"hs", false},   {"hss", true},  {"ss", true},
      {"ssh", false}, {"shhs", false}, {"shhss", true}, {"ssr", false}, {"srs", true},
  };
  for (const Case& c : cases) {
    MouseReset();
    for (const char* p = c.calls; *p; ++p) {
      if (*p == 's') MouseShow();
      if (*p == 'h') MouseHide();
      if (*p == 'r') MouseReset();
    }
    EXPECT_EQ(gMouse.hiddenSteps == 0, c.visible) << c.calls;
    EXPECT_EQ(gPlatform.pointerVisible, c.visible) << c.calls;
  }
}

TEST_F(Mouse, TheArrowComesFromItsMasks) {
  MouseShow();
  EXPECT_EQ(gPlatform.pointerHotX, 1);
  EXPECT_EQ(gPlatform.pointerHotY, 1);
  EXPECT_EQ(gPlatform.pointerShape[0], 0x3FFF);
  EXPECT_EQ(gPlatform.pointerShape[16 + 12], 0x4038);
  // The pointer is composited when presented, never drawn into the framebuffer.
  for (auto& row : gPlatform.frame)
    for (uint8_t p : row) ASSERT_EQ(p, 0);
}

// The arrow as the player sees it over a light grey screen, hot spot on the pixel at (1, 1):
// '#' black, 'o' white, '.' the screen.
TEST_F(Mouse, TheArrowAsItIsSeen) {
  const char* const kArrow[16] = {
      "##..............", "#o#.............", "#oo#............", "#ooo#...........",
      "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
      "#oooooooo#......", "#ooooooooo#.....", "#ooo##ooooo#....", "#oo#..##oooo#...",
      "#o#.....##ooo#..", "##........##oo#.", "............##o#", "..............##",
  };
  SetFillStyle(kSolidFill, kLightGrey);
  Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  MouseShow();
  std::vector<uint32_t> out(kScreenWidth * kScreenHeight);
  ComposeScreen(out.data(), true, 101, 101);
  for (int row = 0; row < 16; ++row) {
    std::string seen;
    for (int col = 0; col < 16; ++col) {
      const uint32_t p = out[(100 + row) * kScreenWidth + 100 + col];
      seen += p == kPalette[kBlack]       ? '#'
              : p == kPalette[kWhite]     ? 'o'
              : p == kPalette[kLightGrey] ? '.'
                                          : '?';
    }
    EXPECT_EQ(seen, kArrow[row]) << "row " << row << " of the arrow";
  }
}

// The flag says a pointer was found once: a later reset that finds none keeps it.
TEST_F(Mouse, APresentFlagOnceSetStaysSet) {
  EXPECT_TRUE(gMouse.present);
  backend_.pointerPresent = false;
  MouseReset();
  EXPECT_TRUE(gMouse.present) << "a reset without a pointer cleared the flag";
  // Without a pointer at the first reset the flag stays clear until one is found.
  ResetMouseState();
  MouseReset();
  EXPECT_FALSE(gMouse.present);
  backend_.pointerPresent = true;
  MouseReset();
  EXPECT_TRUE(gMouse.present);
}

}  // namespace
