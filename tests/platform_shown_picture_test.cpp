// SPDX-License-Identifier: MIT
// The area a backend sends again: what changed since the last present.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "mouse/mouse.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/shown_picture.h"
#include "support/fake_backend.h"
#include "support/reset.h"

namespace {

struct Rect {
  int x0, y0, x1, y1;
};

void ExpectAreas(const ScreenAreas& a, const std::vector<Rect>& want) {
  ASSERT_EQ(a.count, static_cast<int>(want.size()));
  for (int i = 0; i < a.count; ++i) {
    ASSERT_FALSE(a.area[i].empty);
    EXPECT_EQ(a.area[i].x0, want[i].x0) << i;
    EXPECT_EQ(a.area[i].y0, want[i].y0) << i;
    EXPECT_EQ(a.area[i].x1, want[i].x1) << i;
    EXPECT_EQ(a.area[i].y1, want[i].y1) << i;
  }
}

bool Covered(const ScreenAreas& a, int x, int y) {
  for (int i = 0; i < a.count; ++i) {
    const ScreenArea& r = a.area[i];
    if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
  }
  return false;
}

class ShownPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SetBackend(&fake);
    InitGraph();
    SetPointerOverlay(false, kArrowPointer.words, 1, 1);
    shown->Update(false, 0, 0);  // the black screen is on the window
  }
  void TearDown() override { SetBackend(nullptr); }
  FakeBackend fake;
  std::unique_ptr<ShownPicture> shown = std::make_unique<ShownPicture>();
};

TEST_F(ShownPictureTest, TheDrawnPixelsAndNothingWhenTheSameIsDrawnAgain) {
  // Two drawings far apart are two areas, not the one around both; a mark drawn line by line
  // next to itself is one.
  SetFillStyle(kSolidFill, 4);
  Bar(100, 50, 120, 60);
  SetColor(14);
  Line(10, 400, 30, 410);
  Line(10, 410, 30, 400);
  ExpectAreas(shown->Update(false, 0, 0), {{100, 50, 120, 60}, {10, 400, 30, 410}});
  EXPECT_TRUE(shown->Update(false, 0, 0).empty());
  // A loop that draws the same thing on every pass changes nothing.
  Bar(100, 50, 120, 60);
  EXPECT_TRUE(shown->Update(false, 0, 0).empty());
}

TEST_F(ShownPictureTest, MoreDrawingsThanAreasAreMergedAndAllCovered) {
  SetFillStyle(kSolidFill, 4);
  for (int i = 0; i < 3 * ScreenAreas::kMax; ++i) Bar(25 * i, 13 * i, 25 * i + 5, 13 * i + 5);
  const ScreenAreas a = shown->Update(false, 0, 0);
  EXPECT_EQ(a.count, ScreenAreas::kMax);
  for (int i = 0; i < 3 * ScreenAreas::kMax; ++i) {
    EXPECT_TRUE(Covered(a, 25 * i, 13 * i) && Covered(a, 25 * i + 5, 13 * i + 5)) << i;
  }
}

// Every pixel a drawing call changes lies in the area sent again, on the screen and partly off
// it; the same drawing again sends nothing.
TEST_F(ShownPictureTest, EveryChangedPixelIsInTheAreaSentAgain) {
  std::vector<uint8_t> image(ImageSize(0, 0, 9, 9));
  SetFillStyle(kSolidFill, 2);
  Bar(0, 0, 4, 9);
  GetImage(0, 0, 9, 9, image.data());
  shown->Update(false, 0, 0);
  const struct {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"bar", [] { SetFillStyle(kSolidFill, 4), Bar(600, 470, 700, 500); }},
      {"diagonal line", [] { SetColor(14), Line(-20, 300, 50, 250); }},
      {"rectangle", [] { SetColor(9), Rectangle(630, 10, 650, 40); }},
      {"circle", [] { SetColor(12), Circle(5, 5, 30); }},
      {"text", [] { SetColor(15), OutTextXY(300, 200, "Ahoj"); }},
      {"text off the edge", [] { SetColor(13), OutTextXY(-4, 476, "xy"); }},
      {"image", [&] { PutImage(635, 100, image.data()); }},
  };
  static uint8_t before[kScreenHeight][kScreenWidth];
  for (const auto& c : cases) {
    std::memcpy(before, gPlatform.frame, sizeof before);
    c.draw();
    const ScreenAreas a = shown->Update(false, 0, 0);
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (before[y][x] == gPlatform.frame[y][x]) continue;
        ++changed;
        if (!Covered(a, x, y)) ++outside;
      }
    }
    EXPECT_GT(changed, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
    c.draw();
    EXPECT_TRUE(shown->Update(false, 0, 0).empty()) << c.name << ", drawn again";
  }
}

TEST_F(ShownPictureTest, APointerThatMovesTakesItsOldAndItsNewPlace) {
  SetPointerOverlay(true, kArrowPointer.words, 1, 1);
  ExpectAreas(shown->Update(true, 200, 100), {{199, 99, 214, 114}});  // it appeared
  EXPECT_TRUE(shown->Update(true, 200, 100).empty());
  ExpectAreas(shown->Update(true, 300, 150), {{199, 99, 214, 114}, {299, 149, 314, 164}});
  ExpectAreas(shown->Update(true, 302, 151), {{299, 149, 316, 165}});   // a step: one area
  ExpectAreas(shown->Update(false, 302, 151), {{301, 150, 316, 165}});  // hidden
  EXPECT_TRUE(shown->Update(false, 10, 10).empty());  // moving a hidden pointer shows nothing
  // At the corner it is clipped to the screen, and kept on it as when composed.
  ExpectAreas(shown->Update(true, 700, 500), {{638, 478, 639, 479}});
}

TEST_F(ShownPictureTest, ANewPointerShapeIsSentWhereThePointerIs) {
  SetPointerOverlay(true, kArrowPointer.words, 1, 1);
  shown->Update(true, 50, 60);
  uint16_t other[32] = {};
  SetPointerOverlay(true, other, 0, 0);
  ExpectAreas(shown->Update(true, 50, 60), {{49, 59, 65, 75}});
}

}  // namespace
