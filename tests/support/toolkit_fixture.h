// SPDX-License-Identifier: MIT
// Fixture for the toolkit tests: a fresh platform on the fake backend, the
// pointer visible, and a busy picture on the screen so that any pixel put back
// wrongly shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mouse/mouse.h"
#include "platform/backend.h"
#include "support/fake_backend.h"
#include "support/reset.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SetBackend(&fake);
    InitGraph();
    gMouse.hiddenSteps = 0;                   // visible, as in the main loop
    SetTextJustify(kLeftText, kVCenterText);  // as every toolkit operation leaves it
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        gPlatform.frame[y][x] = static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) & 15);
      }
    }
  }
  void TearDown() override { ResetAllState(); }

  std::vector<uint8_t> Frame() const {
    const auto* p = &gPlatform.frame[0][0];
    return {p, p + sizeof gPlatform.frame};
  }
  bool FrameIs(const std::vector<uint8_t>& copy) const {
    return std::memcmp(copy.data(), gPlatform.frame, sizeof gPlatform.frame) == 0;
  }
  static int Pixel(int x, int y) { return gPlatform.frame[y][x]; }

  FakeBackend fake;
};
