// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "support/fake_backend.h"
#include "support/reset.h"

namespace {

// A light grey screen with the arrow pointer shown, hot spot (1, 1).
class Compose : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SetBackend(&backend_);
    InitGraph();
    SetFillStyle(kSolidFill, 7);
    Bar(0, 0, 639, 479);
    SetPointerOverlay(true, kArrowPointer.words, 1, 1);
  }
  void TearDown() override { SetBackend(nullptr); }

  FakeBackend backend_;
};

TEST_F(Compose, PointerIsAndThenXorOverTheScreen) {
  std::vector<uint32_t> out(640 * 480);
  ComposeScreen(out.data(), true, 100, 100);
  // Row 0: columns 0 and 1 are black (mask 0/0), column 2 shows the screen (1/0).
  EXPECT_EQ(out[99 * 640 + 99], kPalette[0]);
  EXPECT_EQ(out[99 * 640 + 100], kPalette[0]);
  EXPECT_EQ(out[99 * 640 + 101], kPalette[7]);
  // Row 1 col 0: mask 0/0: black outline.
  EXPECT_EQ(out[100 * 640 + 99], kPalette[0]);
  // Row 1 col 1: 0/1: white.
  EXPECT_EQ(out[100 * 640 + 100], kPalette[15]);
  // Far away: untouched.
  EXPECT_EQ(out[300 * 640 + 300], kPalette[7]);
  ComposeScreen(out.data(), false, 100, 100);
  EXPECT_EQ(out[100 * 640 + 100], kPalette[7]);
}

// A position off the screen draws the pointer where the mouse services would put it: at the
// nearest edge, hot spot (1, 1) on the edge pixel. The extremes must not overflow either.
TEST_F(Compose, PointerOffTheScreenIsDrawnAtTheEdge) {
  std::vector<uint32_t> atEdge(640 * 480), off(640 * 480);
  const struct {
    int x, y, edgeX, edgeY;
  } cases[] = {
      {INT_MIN, INT_MIN, 0, 0},     {-5, 200, 0, 200},       {700, 200, 639, 200},
      {INT_MAX, INT_MAX, 639, 479}, {300, 100000, 300, 479},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ComposeScreen(atEdge.data(), true, c.edgeX, c.edgeY);
    ComposeScreen(off.data(), true, c.x, c.y);
    EXPECT_EQ(off, atEdge);
  }
}

// A pointer that covers its whole box in white, over a screen of stripes: at every edge and
// corner, with the hot spot at each corner of the box and in its middle, the box's pixels on
// the screen are white and every other pixel is the screen's own.
TEST_F(Compose, ThePointerChangesOnlyTheScreenInsideItsBox) {
  uint16_t solid[32];
  for (int i = 0; i < 16; ++i) solid[i] = 0x0000, solid[16 + i] = 0xFFFF;
  for (int y = 0; y < kScreenHeight; ++y) {
    SetFillStyle(kSolidFill, static_cast<uint8_t>(1 + y % 7));
    Bar(0, y, kScreenWidth - 1, y);
  }
  // The picture between two guards of a row each, which the pointer must leave alone.
  constexpr uint32_t kGuard = 0x123456;
  std::vector<uint32_t> bare(kScreenWidth * kScreenHeight);
  std::vector<uint32_t> guarded(bare.size() + 2 * kScreenWidth, kGuard);
  uint32_t* const out = guarded.data() + kScreenWidth;
  ComposeScreen(bare.data(), false, 0, 0);
  const int xs[] = {0, 1, 320, 638, 639};
  const int ys[] = {0, 1, 240, 478, 479};
  const int hots[] = {0, 8, 15};
  for (int hot : hots) {
    SetPointerOverlay(true, solid, hot, hot);
    for (int px : xs)
      for (int py : ys) {
        ComposeScreen(out, true, px, py);
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kScreenHeight; ++y)
          for (int x = 0; x < kScreenWidth; ++x) {
            const bool inBox =
                x >= px - hot && x < px - hot + 16 && y >= py - hot && y < py - hot + 16;
            const uint32_t want = inBox ? kPalette[15] : bare[y * kScreenWidth + x];
            if (out[y * kScreenWidth + x] == want) continue;
            if (wrong++ == 0) firstX = x, firstY = y;
          }
        int guardsHit = 0;
        for (int i = 0; i < kScreenWidth; ++i)
          guardsHit += (guarded[i] != kGuard) + (guarded[guarded.size() - 1 - i] != kGuard);
        EXPECT_EQ(guardsHit, 0) << "pointer at " << px << "," << py << ", hot spot " << hot
                                << ": drawn outside the picture";
        EXPECT_EQ(wrong, 0) << "pointer at " << px << "," << py << ", hot spot " << hot << ","
                            << hot << ": the first wrong pixel at " << firstX << "," << firstY;
      }
  }
}

}  // namespace
