// SPDX-License-Identifier: MIT
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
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

TEST_F(Mouse, APresentFlagOnceSetStaysSet) {
  EXPECT_TRUE(gMouse.present);  // the default backend has a pointer
  MouseReset();
  EXPECT_TRUE(gMouse.present);
}

}  // namespace
