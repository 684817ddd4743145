#include <gtest/gtest.h>

#include <vector>

#include "mouse/mouse.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

TEST(Compose, PointerIsAndThenXorOverTheScreen) {
  ResetPlatformState();
  InitGraph(kVga, kVgaHi, "");
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 479);
  SetPointerOverlay(true, kArrowPointer.words, 1, 1);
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

}  // namespace
