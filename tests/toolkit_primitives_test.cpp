// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/toolkit_fixture.h"
#include "toolkit/primitives.h"

namespace {

using PrimitivesTest = ToolkitTest;

// Expected edge colours for one face colour and state: upperLeft covers the top and left edges,
// lowerRight the right and bottom ones. Where a face is listed in both states, the sunken row
// swaps the two values of the raised row.
struct EdgeCase {
  int face;
  bool sunken;
  int upperLeft;
  int lowerRight;
};

TEST_F(PrimitivesTest, FramedBoxEdgeColoursFollowFaceAndState) {
  const EdgeCase cases[] = {
      {7, false, 15, 8}, {7, true, 8, 15}, {2, false, 10, 8}, {4, false, 12, 8},  {8, false, 15, 0},
      {8, true, 0, 15},  {0, false, 8, 8}, {0, true, 8, 8},   {15, false, 15, 7}, {15, true, 7, 15},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "face " << c.face << " sunken " << c.sunken);
    // The box runs from x to x + width and from y to y + height inclusive, so 40 x 20 at (10, 10)
    // ends at column 50 and row 30.
    DrawFramedBox(10, 10, 40, 20, c.face, 0, "",
                  {.sunken = c.sunken, .shadow = false, .filled = true});
    EXPECT_EQ(Pixel(10, 10), c.upperLeft);   // outer outline, top left
    EXPECT_EQ(Pixel(11, 11), c.upperLeft);   // inner outline
    EXPECT_EQ(Pixel(12, 12), c.face);        // face
    EXPECT_EQ(Pixel(50, 10), c.lowerRight);  // right edge wins at the top-right corner
    EXPECT_EQ(Pixel(10, 30), c.lowerRight);  // bottom edge wins at the bottom-left corner
    EXPECT_EQ(Pixel(49, 29), c.lowerRight);  // second pixel of the bottom-right edges
    // One step past the corner the background pattern must survive: 357 + 403 + 1 = 761, whose low
    // four bits are 9.
    EXPECT_EQ(Pixel(51, 31), (51 * 7 + 31 * 13 + (51 * 31) % 5) & 15);  // nothing outside
  }
}

TEST_F(PrimitivesTest, UnfilledBoxIsBlackInsideWithEdgesOfItsFace) {
  // The interior is 0 although the face is 7; the face still picks the edge colours, 8 and 15 as
  // in the sunken row of the table above.
  DrawFramedBox(10, 10, 40, 20, 7, 0, "", {.sunken = true, .shadow = false, .filled = false});
  EXPECT_EQ(Pixel(10, 10), 8);
  EXPECT_EQ(Pixel(30, 20), 0);
  EXPECT_EQ(Pixel(50, 30), 15);
}

// Integer division would cut 83 / 2 to 41 and -3 / 2 to -1, where 42 and -2 are wanted.
TEST(HalfRoundedTest, HalvesGoAwayFromZero) {
  const int cases[][2] = {{83, 42}, {105, 53}, {619, 310}, {15, 8}, {20, 10}, {0, 0}, {-3, -2}};
  for (const auto& c : cases) EXPECT_EQ(HalfRounded(c[0]), c[1]) << c[0];
}

TEST_F(PrimitivesTest, CaptionIsCentredOnTheRoundedMiddle) {
  // Box at the origin, 83 x 15: the caption is centred on (42, 8).
  DrawFramedBox(0, 0, 83, 15, 7, 14, "Ab", kRaisedBox);
  const auto withCaption = Frame();
  DrawFramedBox(0, 0, 83, 15, 7, 14, "", {.sunken = false, .shadow = false, .filled = true});
  SetTextJustify(kCenterText, kVCenterText);
  // The shadow goes down first, one pixel right and below; drawn second, it would overwrite parts
  // of the caption.
  SetColor(0);
  OutTextXY(43, 9, "Ab");
  SetColor(14);
  OutTextXY(42, 8, "Ab");
  EXPECT_TRUE(FrameIs(withCaption));
}

TEST_F(PrimitivesTest, TextOperationsLeaveJustificationLeftCentre) {
  // The check ends by setting right and top again, so the next drawing call cannot pass on what
  // the one before it left behind.
  auto check = [](const char* what) {
    EXPECT_EQ(gPlatform.justifyH, kLeftText) << what;
    EXPECT_EQ(gPlatform.justifyV, kVCenterText) << what;
    SetTextJustify(kRightText, kTopText);
  };
  SetTextJustify(kRightText, kTopText);
  DrawFramedBox(10, 10, 40, 20, 7, 0, "", kRaisedBox);
  check("DrawFramedBox with empty caption");
  DrawCenteredLabel(100, 100, 14, "x", true);
  check("DrawCenteredLabel");
  AnimatePress(10, 10, 40, 20, 7, 0, "OK", true);
  check("AnimatePress");
}

TEST_F(PrimitivesTest, AnimatePressClicksPausesAndLeavesTheButtonRaised) {
  DrawFramedBox(10, 10, 40, 20, 2, 15, "OK", kSunkenBox);  // drawn sunken before
  AnimatePress(10, 10, 40, 20, 2, 15, "OK", true);
  // The frame is kept before the reference box is drawn over the same place.
  const auto after = Frame();
  DrawFramedBox(10, 10, 40, 20, 2, 15, "OK", kRaisedBox);
  EXPECT_TRUE(FrameIs(after));
  ASSERT_EQ(fake.tones.size(), 1u);
  EXPECT_EQ(fake.CountTones(1000, 2), 1);
  // The 2 ms tone and the 200 ms pause add up to at least 202 on the fake clock.
  EXPECT_GE(fake.nowMs, 202u);
  EXPECT_EQ(gMouse.hiddenSteps, 0);
}

TEST(PointInRectTest, StrictOnEverySide) {
  struct Case {
    int px, py;
    bool inside;
  };
  // The edges themselves are outside, so the points inside run from 11 to 49 across and from 11 to
  // 29 down.
  const Case cases[] = {{11, 11, true},  {49, 29, true},  {10, 15, false},
                        {50, 15, false}, {30, 10, false}, {30, 30, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(PointInRect(10, 10, 40, 20, c.px, c.py), c.inside) << c.px << "," << c.py;
  }
  // Width or height of 1 or less holds no point.
  for (int px = 8; px <= 12; ++px) {
    // With width 1, px would have to be above 10 and below 11, which no integer is.
    EXPECT_FALSE(PointInRect(10, 10, 1, 20, px, 15));
    EXPECT_FALSE(PointInRect(10, 10, 20, 1, 15, px));
    EXPECT_FALSE(PointInRect(10, 10, 0, 20, px, 15));
  }
}

TEST_F(PrimitivesTest, ReadKeyCodeFoldsOrdinaryAndExtendedKeys) {
  struct Case {
    std::vector<uint8_t> bytes;
    KeyCode code;
  };
  // An ordinary byte fills both halves of the code: 'a' is 97, and 97 * 257 = 24929. A leading 0
  // marks an extended key, whose second byte is the code itself, so {0, 75} gives 75.
  const Case cases[] = {{{'a'}, 24929}, {{'A'}, 16705},    {{13}, 3341},  {{27}, 6939},
                        {{8}, 2056},    {{0, 75}, 75},     {{0, 77}, 77}, {{0, 83}, 83},
                        {{0, 59}, 59},  {{200}, 200 * 257}};
  for (const Case& c : cases) {
    fake.keys.assign(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(ReadKeyCode(), c.code);
    // An extended key must take both of its bytes; one left in the queue would be read as the next
    // key.
    EXPECT_TRUE(fake.keys.empty());
  }
}

}  // namespace
