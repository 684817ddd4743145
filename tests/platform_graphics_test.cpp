// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/fake_backend.h"
#include "support/reset.h"

// A block the heap-exhaustion test keeps reachable to the end (external, so
// that the store is not optimised away and the leak checker sees it).
void* gKeptBlock = nullptr;

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SetBackend(&backend_);
    InitGraph();
  }
  void TearDown() override { SetBackend(nullptr); }
  FakeBackend backend_;
  static int Px(int x, int y) { return gPlatform.frame[y][x]; }
  static int CountColour(int colour) {
    int n = 0;
    for (auto& row : gPlatform.frame)
      for (uint8_t p : row) n += p == colour;
    return n;
  }
};

TEST_F(Graphics, InitGraphClearsAndResetsTheDrawingState) {
  SetColor(4);
  SetFillStyle(kSolidFill, 4);
  Bar(0, 0, 639, 479);
  SetTextJustify(kCenterText, kVCenterText);
  InitGraph();
  EXPECT_EQ(CountColour(0), 640 * 480);
  EXPECT_EQ(gPlatform.colour, 15);
  EXPECT_EQ(gPlatform.justifyH, kLeftText);
}

TEST_F(Graphics, LinesDrawBothEndsAndClipToTheScreen) {
  SetColor(9);
  Line(630, 470, 650, 490);  // runs off the bottom-right corner
  EXPECT_EQ(Px(630, 470), 9);
  EXPECT_EQ(Px(639, 479), 9);
  EXPECT_EQ(CountColour(9), 10);
  Line(5, 5, 5, 5);
  EXPECT_EQ(Px(5, 5), 9);
  SetColor(2);
  Line(-10, 100, 3, 100);
  EXPECT_EQ(CountColour(2), 4);
}

TEST_F(Graphics, BarFillsBothCornersAndRectangleOnlyTheOutline) {
  SetFillStyle(kSolidFill, 5);
  Bar(12, 20, 10, 22);  // corners in any order
  EXPECT_EQ(CountColour(5), 9);
  EXPECT_EQ(Px(10, 20), 5);
  EXPECT_EQ(Px(12, 22), 5);
  SetColor(6);
  Rectangle(100, 100, 104, 103);
  EXPECT_EQ(CountColour(6), 14);
  EXPECT_EQ(Px(102, 101), 0);
}

TEST_F(Graphics, CircleIsASymmetricOutline) {
  SetColor(11);
  Circle(50, 50, 8);
  EXPECT_EQ(Px(58, 50), 11);
  EXPECT_EQ(Px(42, 50), 11);
  EXPECT_EQ(Px(50, 42), 11);
  EXPECT_EQ(Px(50, 58), 11);
  EXPECT_EQ(Px(50, 50), 0);
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) EXPECT_EQ(Px(50 + dx, 50 + dy), Px(50 - dy, 50 - dx));
}

// Where the eight glyph rows of a text land for each justification.
TEST_F(Graphics, TextJustification) {
  struct Case {
    int horizontal, vertical;
    int left, top;  // of the text "II" drawn at (100, 100)
  } cases[] = {
      {kLeftText, kVCenterText, 100, 96},
      {kCenterText, kVCenterText, 92, 96},
      {kRightText, kVCenterText, 84, 96},
      {kLeftText, kTopText, 100, 100},
  };
  for (const Case& c : cases) {
    InitGraph();
    SetColor(15);
    SetTextJustify(c.horizontal, c.vertical);
    OutTextXY(100, 100, "\xDB\xDB");  // two full blocks: a 16 x 8 rectangle
    EXPECT_EQ(CountColour(15), 128);
    EXPECT_EQ(Px(c.left, c.top), 15) << c.horizontal << "," << c.vertical;
    EXPECT_EQ(Px(c.left + 15, c.top + 7), 15);
    EXPECT_EQ(Px(c.left - 1, c.top), 0);
    EXPECT_EQ(Px(c.left, c.top - 1), 0);
  }
}

TEST_F(Graphics, TextDrawsOnlyGlyphPixels) {
  SetFillStyle(kSolidFill, 4);
  Bar(0, 0, 100, 20);
  SetColor(14);
  OutTextXY(10, 10, "A");
  EXPECT_EQ(CountColour(4) + CountColour(14), 101 * 21);
  EXPECT_GT(CountColour(14), 0);
}

TEST_F(Graphics, SavedImagesComeBackBitExact) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      gPlatform.frame[y][x] = static_cast<uint8_t>((x * 7 + y * 3) & 15);
  std::vector<uint8_t> before(&gPlatform.frame[0][0], &gPlatform.frame[0][0] + 640 * 480);
  struct Rect {
    int x1, y1, x2, y2;
  } rects[] = {{181, 64, 421, 266}, {0, 0, 639, 479}, {630, 470, 639, 479}, {5, 5, 5, 5}};
  for (const Rect& r : rects) {
    std::vector<uint8_t> block(ImageSize(r.x1, r.y1, r.x2, r.y2));
    GetImage(r.x1, r.y1, r.x2, r.y2, block.data());
    SetFillStyle(kSolidFill, 1);
    Bar(r.x1, r.y1, r.x2, r.y2);
    PutImage(r.x1, r.y1, block.data());
    EXPECT_EQ(std::memcmp(before.data(), gPlatform.frame, before.size()), 0) << r.x1 << "," << r.y1;
  }
}

// The pacer takes a pixel that changed value as a sign that the game is busy, so a call
// that redraws what is already there must not count as a change.
TEST_F(Graphics, OnlyADrawingThatChangesAPixelCountsAsAChange) {
  std::vector<uint8_t> block(ImageSize(0, 0, 9, 9));
  GetImage(0, 0, 9, 9, block.data());
  std::fill(block.end() - 10 * 10, block.end(), 13);  // the pixels; the size before them stays
  struct Case {
    const char* name;
    void (*draw)(const uint8_t* block);
  } cases[] = {
      {"bar", [](const uint8_t*) { Bar(-5, 300, 700, 310); }},
      {"row", [](const uint8_t*) { Line(3, 200, 630, 200); }},
      {"column", [](const uint8_t*) { Line(40, -3, 40, 478); }},
      {"slope", [](const uint8_t*) { Line(50, 50, 90, 70); }},
      {"rectangle", [](const uint8_t*) { Rectangle(-5, -5, 645, 100); }},
      {"text", [](const uint8_t*) { OutTextXY(-4, 120, "Ahoj"); }},
      {"image", [](const uint8_t* b) { PutImage(635, 476, b); }},
  };
  SetColor(12);
  SetFillStyle(kSolidFill, 12);
  for (const Case& c : cases) {
    gPlatform.pixelsChanged = gPlatform.dirty = false;
    c.draw(block.data());
    EXPECT_TRUE(gPlatform.pixelsChanged && gPlatform.dirty) << c.name;
    gPlatform.pixelsChanged = gPlatform.dirty = false;
    c.draw(block.data());
    EXPECT_FALSE(gPlatform.pixelsChanged || gPlatform.dirty) << c.name << ", drawn again";
  }
}

TEST_F(Graphics, ShapesAndImagesReachingOffTheScreenKeepOnlyWhatIsOnIt) {
  SetColor(6);
  Rectangle(-5, -5, 10, 10);  // the right side and the bottom are on the screen
  EXPECT_EQ(CountColour(6), 21);
  EXPECT_EQ(Px(10, 0), 6);
  EXPECT_EQ(Px(0, 10), 6);
  SetColor(14);
  OutTextXY(636, 300, "\xDB");  // a full block, half of it past the right edge
  EXPECT_EQ(CountColour(14), 32);

  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) gPlatform.frame[y][x] = static_cast<uint8_t>(1 + (x + y) % 15);
  std::vector<uint8_t> block(ImageSize(-3, -2, 4, 5));
  GetImage(-3, -2, 4, 5, block.data());
  const uint8_t* pixels = block.data() + block.size() - 8 * 8;
  for (int y = -2; y <= 5; ++y)
    for (int x = -3; x <= 4; ++x) {
      const int expected = x < 0 || y < 0 ? 0 : gPlatform.frame[y][x];
      EXPECT_EQ(pixels[(y + 2) * 8 + x + 3], expected) << x << "," << y;
    }
  std::vector<uint8_t> before(&gPlatform.frame[0][0], &gPlatform.frame[0][0] + 640 * 480);
  PutImage(636, 476, block.data());  // four columns and four rows land on the screen
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool put = x >= 636 && y >= 476;
      const int expected = put ? pixels[(y - 476) * 8 + x - 636] : before[y * 640 + x];
      ASSERT_EQ(Px(x, y), expected) << x << "," << y;
    }
}

TEST_F(Graphics, HeapCountsBlocks) {
  void* a = HeapAlloc(100);
  void* b = HeapAlloc(4);
  EXPECT_EQ(HeapBlocksInUse(), 2);
  HeapFree(a, 100);
  HeapFree(b, 4);
  EXPECT_EQ(HeapBlocksInUse(), 0);
}

TEST(GraphicsDeath, HeapExhaustionEndsWith203) {
  EXPECT_EXIT(
      {
        ResetAllState();
        static FakeBackend backend;
        backend.exitOnEnd = true;
        SetBackend(&backend);
        SetHeapLimit(1000);
        gKeptBlock = HeapAlloc(600);  // still reachable when the program ends
        HeapAlloc(600);
      },
      ::testing::ExitedWithCode(203), "heap overflow");
}

// A program that forgets to choose a backend stops at its first platform call and says so,
// instead of running on nothing.
TEST(GraphicsDeath, NoBackendIsALoudFailure) {
  EXPECT_DEATH(
      {
        ResetAllState();
        SetBackend(nullptr);
        InitGraph();
      },
      "SetBackend was not called");
}

TEST(GraphicsDeath, DrawingWithoutAScreenEndsWith1) {
  struct NoScreen : Backend {
    bool OpenScreen(std::string& error) override {
      error = "no display";
      return false;
    }
    void Poll() override {}
    bool KeyAvailable() override { return false; }
    uint8_t TakeKey() override { return 0; }
    bool PointerPresent() override { return false; }
    int PointerX() override { return 0; }
    int PointerY() override { return 0; }
    bool ButtonDown(int) override { return false; }
    void StartTone(unsigned) override {}
    void StopTone() override {}
    void Delay(unsigned) override {}
    [[noreturn]] void End(int code) override { std::exit(code); }
  };
  // A screen that failed to open is reported once, by the line that says why; drawing with no
  // screen asked for at all is the program's own error.
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened ? "InitGraph failed" : "no InitGraph");
    EXPECT_EXIT(
        {
          static NoScreen backend;
          ResetAllState();
          SetBackend(&backend);
          if (opened) InitGraph();
          SetColor(7);
        },
        ::testing::ExitedWithCode(1),
        opened ? "^gomoku20: cannot open the screen: no display\n$"
               : "^BGI Error: Graphics not initialized \\(use InitGraph\\)\n$");
  }
}

}  // namespace
