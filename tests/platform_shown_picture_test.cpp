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

void ExpectArea(const ScreenArea& a, const Rect& want) {
  ASSERT_FALSE(a.empty);
  EXPECT_EQ(a.x0, want.x0);
  EXPECT_EQ(a.y0, want.y0);
  EXPECT_EQ(a.x1, want.x1);
  EXPECT_EQ(a.y1, want.y1);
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
  SetFillStyle(kSolidFill, 4);
  Bar(100, 50, 120, 60);
  SetColor(14);
  Line(10, 400, 30, 410);
  ExpectArea(shown->Update(false, 0, 0), {10, 50, 120, 410});
  EXPECT_TRUE(shown->Update(false, 0, 0).empty);
  // A loop that draws the same thing on every pass changes nothing.
  Bar(100, 50, 120, 60);
  EXPECT_TRUE(shown->Update(false, 0, 0).empty);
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
    const ScreenArea a = shown->Update(false, 0, 0);
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (before[y][x] == gPlatform.frame[y][x]) continue;
        ++changed;
        if (a.empty || x < a.x0 || x > a.x1 || y < a.y0 || y > a.y1) ++outside;
      }
    }
    EXPECT_GT(changed, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
    c.draw();
    EXPECT_TRUE(shown->Update(false, 0, 0).empty) << c.name << ", drawn again";
  }
}

TEST_F(ShownPictureTest, APointerThatMovesTakesItsOldAndItsNewPlace) {
  SetPointerOverlay(true, kArrowPointer.words, 1, 1);
  ExpectArea(shown->Update(true, 200, 100), {199, 99, 214, 114});  // it appeared
  EXPECT_TRUE(shown->Update(true, 200, 100).empty);
  ExpectArea(shown->Update(true, 300, 150), {199, 99, 314, 164});    // moved
  ExpectArea(shown->Update(false, 300, 150), {299, 149, 314, 164});  // hidden
  EXPECT_TRUE(shown->Update(false, 10, 10).empty);  // moving a hidden pointer shows nothing
  // At the corner it is clipped to the screen, and kept on it as when composed.
  ExpectArea(shown->Update(true, 700, 500), {638, 478, 639, 479});
}

TEST_F(ShownPictureTest, ANewPointerShapeIsSentWhereThePointerIs) {
  SetPointerOverlay(true, kArrowPointer.words, 1, 1);
  shown->Update(true, 50, 60);
  uint16_t other[32] = {};
  SetPointerOverlay(true, other, 0, 0);
  ExpectArea(shown->Update(true, 50, 60), {49, 59, 65, 75});
}

}  // namespace
