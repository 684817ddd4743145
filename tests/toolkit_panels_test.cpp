// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/toolkit_fixture.h"
#include "toolkit/panels.h"
#include "toolkit/primitives.h"

namespace {

// Panel 1: a grey menu at (100, 100), 100 x 129, with a plain button, a sunken
// display field and a third button overlapping the field's right half.
// Panel 2: a blue panel at (150, 150), 100 x 100, overlapping panel 1's lower right.
// Panel 3: no background, one button at (300, 300).
class PanelsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // clang-format off
    DefinePanel(3, 100, 100, 100, 129, kLightGrey, false);
    DefineButton(1, 1, {.x = 10, .y = 10, .width = 80, .height = 20,
        .faceColour = kLightGrey, .captionColour = kBlack, .caption = "RESTART", .shadow = true});
    DefineButton(1, 2, {.x = 10, .y = 40, .width = 80, .height = 20,
        .faceColour = kBlack, .captionColour = kYellow, .caption = "0", .shadow = true,
        .sunken = true});
    DefineButton(1, 3, {.x = 50, .y = 40, .width = 40, .height = 20,
        .faceColour = kGreen, .captionColour = kWhite, .caption = "", .shadow = true});
    DefinePanel(1, 150, 150, 100, 100, kBlue, false);
    DefineButton(2, 1, {.x = 10, .y = 10, .width = 40, .height = 20,
        .faceColour = kLightGrey, .captionColour = kBlack, .caption = "OK", .shadow = true});
    DefinePanel(1, 300, 300, 50, 30, kBlack, false);  // no background
    DefineButton(3, 1, {.x = 0, .y = 0, .width = 50, .height = 30,
        .faceColour = kRed, .captionColour = kWhite, .caption = "X", .shadow = true});
    // clang-format on
    definedBlocks = HeapBlocksInUse();
  }
  std::vector<int> Order() const {
    return {gPanels.order + 1, gPanels.order + 1 + gPanels.panelCount};
  }
  int definedBlocks = 0;
};

TEST_F(PanelsTest, DefinitionsMakeOneRecordEachAndStartAtTheBack) {
  EXPECT_EQ(definedBlocks, 3 + 5);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(gPanels.panels[1]->shown);
  EXPECT_FALSE(gPanels.panels[3]->hasBackground);
  // A button number above the count makes no record.
  // clang-format off
  DefineButton(2, 2, {.x = 0, .y = 0, .width = 10, .height = 10,
      .faceColour = kLightGrey, .captionColour = kBlack, .caption = "no"});
  // clang-format on
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
  EXPECT_EQ(gPanels.panels[2]->buttons[2], nullptr);
}

TEST_F(PanelsTest, ShowAndHideRestoreTheScreenAndBalanceTheBlocks) {
  const auto original = Frame();
  ShowPanel(1);
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks + 1);
  EXPECT_EQ(Pixel(100, 100), 15);  // raised grey frame
  EXPECT_EQ(Pixel(200, 229), 8);
  EXPECT_EQ(Pixel(110, 110), 15);  // button 1's outline
  const auto withOne = Frame();
  ShowPanel(2);
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks + 2);
  EXPECT_EQ(Pixel(150, 150), 9);
  const auto withTwo = Frame();

  ShowPanel(2);  // already shown: nothing at all
  EXPECT_TRUE(FrameIs(withTwo));
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks + 2);

  HidePanel(2);
  EXPECT_TRUE(FrameIs(withOne));
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks + 1);
  HidePanel(1);
  EXPECT_TRUE(FrameIs(original));
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
  EXPECT_EQ(gMouse.hiddenSteps, 0);

  // Hiding a panel that is not shown does nothing.
  HidePanel(1);
  EXPECT_TRUE(FrameIs(original));
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
  EXPECT_EQ(gMouse.hiddenSteps, 0);

  // Shown again after a hide: a fresh save, the same picture.
  ShowPanel(1);
  EXPECT_TRUE(FrameIs(withOne));
  HidePanel(1);
  EXPECT_TRUE(FrameIs(original));
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
}

TEST_F(PanelsTest, PanelWithoutBackgroundDrawsOnlyItsButtonsAndSavesNothing) {
  const int behindCorner = Pixel(300, 300);
  ShowPanel(3);
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
  EXPECT_EQ(Pixel(300, 300), 12);  // the button's outline, red face
  EXPECT_EQ(HitPanel(310, 310), 3);
  const auto shown = Frame();
  HidePanel(3);
  EXPECT_TRUE(FrameIs(shown));  // nothing to put back
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);
  EXPECT_EQ(HitPanel(310, 310), 0);
  EXPECT_NE(behindCorner, 12);
  EXPECT_EQ(gMouse.hiddenSteps, 0);
}

TEST_F(PanelsTest, ShowBringsToFrontAndHideKeepsTheOrder) {
  struct Step {
    bool show;
    uint8_t panel;
    std::vector<int> order;
  };
  const Step steps[] = {
      {true, 2, {2, 1, 3}},  {true, 3, {3, 2, 1}}, {false, 2, {3, 2, 1}},
      {true, 1, {1, 3, 2}},  {true, 3, {1, 3, 2}},  // shown already: no change
      {false, 1, {1, 3, 2}}, {true, 2, {2, 1, 3}},
  };
  for (const Step& s : steps) {
    if (s.show) {
      ShowPanel(s.panel);
    } else {
      HidePanel(s.panel);
    }
    EXPECT_EQ(Order(), s.order) << (s.show ? "show " : "hide ") << int(s.panel);
  }
}

TEST_F(PanelsTest, HitPanelIsStrictAndFindsOnlyShownPanelsFrontFirst) {
  EXPECT_EQ(HitPanel(150, 150), 0);  // nothing shown
  ShowPanel(1);
  struct Case {
    int16_t x, y;
    uint8_t panel;
  };
  const Case alone[] = {{101, 101, 1}, {199, 228, 1}, {100, 150, 0}, {200, 150, 0},
                        {150, 100, 0}, {150, 229, 0}, {-1, 150, 0},  {150, -5, 0}};
  for (const Case& c : alone) EXPECT_EQ(HitPanel(c.x, c.y), c.panel) << c.x << "," << c.y;

  ShowPanel(2);  // in front, over panel 1's lower right
  EXPECT_EQ(HitPanel(175, 175), 2);
  EXPECT_EQ(HitPanel(120, 120), 1);
  EXPECT_EQ(HitPanel(240, 240), 2);
  HidePanel(2);
  EXPECT_EQ(HitPanel(175, 175), 1);
  EXPECT_EQ(HitPanel(240, 240), 0);
  ShowPanel(2);
  ShowPanel(1);  // shown already: panel 2 stays in front
  EXPECT_EQ(HitPanel(175, 175), 2);
}

TEST_F(PanelsTest, PanelClickReportsTheButtonAndAnimatesUnlessSunken) {
  ShowPanel(1);
  struct Case {
    int16_t x, y;
    uint8_t panel, button;
    bool animated;
  };
  const Case cases[] = {
      {150, 120, 1, 1, true},   // plain button
      {110, 120, 1, 0, false},  // on button 1's outline
      {190, 120, 1, 0, false},  // on button 1's outline
      {150, 110, 1, 0, false},  // on button 1's outline
      {150, 135, 1, 0, false},  // face between the buttons
      {130, 150, 1, 2, false},  // sunken field: reported, never animated
      {170, 150, 1, 3, true},   // buttons 2 and 3 overlap: the higher number wins
      {150, 300, 0, 0, false},  // outside every panel
      {100, 120, 0, 0, false},  // on the panel's outline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const auto before = Frame();
    fake.tones.clear();
    int hiddenDuringPause = -1;
    fake.delayHook = [&](unsigned ms) {
      if (ms == 200) hiddenDuringPause = gMouse.hiddenSteps;
    };
    gPanels.click = {9, 9};
    const ClickResult got = PanelClick(c.x, c.y);
    EXPECT_EQ(got.panel, c.panel);
    EXPECT_EQ(got.button, c.button);
    EXPECT_EQ(gPanels.click.panel, c.panel);
    EXPECT_EQ(gPanels.click.button, c.button);
    EXPECT_EQ(fake.CountTones(1000, 2), c.animated ? 1 : 0);
    EXPECT_EQ(fake.tones.size(), c.animated ? 1u : 0u);
    if (c.animated) {
      EXPECT_GE(hiddenDuringPause, 1);
    }
    EXPECT_TRUE(FrameIs(before));  // the press animation ends with the button as it was
    EXPECT_EQ(gMouse.hiddenSteps, 0);
  }
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(PanelsTest, ClickOnAPanelBehindAnotherIsFoundAndAnimated) {
  ShowPanel(1);
  ShowPanel(2);
  PanelClick(150, 120);  // panel 1's button 1, clear of panel 2
  EXPECT_EQ(gPanels.click.panel, 1);
  EXPECT_EQ(gPanels.click.button, 1);
  EXPECT_EQ(fake.CountTones(1000, 2), 1);
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
  PanelClick(170, 170);  // panel 2's button, over panel 1
  EXPECT_EQ(gPanels.click.panel, 2);
  EXPECT_EQ(gPanels.click.button, 1);
}

TEST_F(PanelsTest, CaptionsAreCutToFortyCharacters) {
  const std::string longCaption(45, 'x');
  // clang-format off
  DefineButton(2, 1, {.x = 10, .y = 10, .width = 40, .height = 20,
      .faceColour = kLightGrey, .captionColour = kBlack, .caption = longCaption, .shadow = true});
  // clang-format on
  EXPECT_EQ(HeapBlocksInUse(), definedBlocks);  // the old record was replaced
  EXPECT_EQ(gPanels.panels[2]->buttons[1]->caption.view(), std::string(40, 'x'));
  SetButtonCaption(2, 1, std::string(40, 'y') + "z");
  EXPECT_EQ(gPanels.panels[2]->buttons[1]->caption.view(), std::string(40, 'y'));
  SetButtonCaption(2, 1, "");
  EXPECT_EQ(gPanels.panels[2]->buttons[1]->caption.length, 0);
}

TEST_F(PanelsTest, SetButtonCaptionAndColoursDrawNothingUntilDrawButton) {
  ShowPanel(1);
  const auto shown = Frame();
  SetButtonCaption(1, 2, "42");
  SetButtonColours(1, 2, 4, 15);
  EXPECT_TRUE(FrameIs(shown));
  DrawButton(1, 2);
  const auto redrawn = Frame();
  EXPECT_FALSE(FrameIs(shown));
  DrawFramedBox(110, 140, 80, 20, 4, 15, "42", kSunkenBox);
  EXPECT_TRUE(FrameIs(redrawn));
  EXPECT_EQ(gMouse.hiddenSteps, 0);
}

TEST_F(PanelsTest, PointerNestingIsKeptInsideAHiddenCaller) {
  gMouse.hiddenSteps = 2;
  ShowPanel(1);
  DrawButton(1, 1);
  PanelClick(150, 120);
  HidePanel(1);
  HidePanel(1);
  EXPECT_EQ(gMouse.hiddenSteps, 2);
}

TEST_F(PanelsTest, ResetFreesEveryRecordAndSavedImage) {
  ShowPanel(1);
  ShowPanel(2);
  ResetPanelState();
  EXPECT_EQ(HeapBlocksInUse(), 0);
  EXPECT_EQ(gPanels.panelCount, 0);
}

TEST_F(PanelsTest, HeapExhaustionWhileShowingEndsWith203) {
  fake.exitOnEnd = true;
  SetHeapLimit(gPlatform.heapBytes + 100);
  EXPECT_EXIT(ShowPanel(1), testing::ExitedWithCode(203), "heap overflow");
}

}  // namespace
