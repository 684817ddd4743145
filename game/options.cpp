// SPDX-License-Identifier: MIT
#include "game/options.h"

#include "game/board_screen.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/platform.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

namespace {

constexpr int kPlayerNameButton = 1;
constexpr int kPlayerNameField = 2;
constexpr int kCpuNameButton = 3;
constexpr int kCpuNameField = 4;
constexpr int kOSwatch = 6;
constexpr int kXSwatch = 8;
constexpr int kOkButton = 9;

// The button a key stands for, or 0 for a key outside the table.
uint8_t ButtonForKey(uint8_t c) {
  switch (c) {
    case 13:
      return kOkButton;
    case 'h':
    case 'H':
      return kPlayerNameButton;
    case 'c':
    case 'C':
      return kCpuNameButton;
    case 'o':
    case 'O':
      return kOSwatch;
    case 'x':
    case 'X':
      return kXSwatch;
    default:
      return 0;
  }
}

void EditName(std::string_view title, Text& name, int field) {
  const Text r = TextEntry(250, 220, 150, 80, 1, 14, 15, title, name, 11);
  if (r.view() != kCancelText) name = r;
  SetButtonCaption(kOptionsPanel, static_cast<uint8_t>(field), name);
  DrawButton(kOptionsPanel, static_cast<uint8_t>(field));
  DrawScoreLine();
}

void StepSwatch(uint8_t& colour, int swatch) {
  colour = StepColour(colour);
  SetButtonColours(kOptionsPanel, static_cast<uint8_t>(swatch), colour, 15);
  DrawButton(kOptionsPanel, static_cast<uint8_t>(swatch));
}

}  // namespace

uint8_t StepColour(uint8_t colour) {
  return colour >= 15 ? 1 : static_cast<uint8_t>(colour + 1);
}

void DefineOptionsPanel() {
  DefinePanel(9, 181, 64, 240, 202, 2, false);
  DefineButton(kOptionsPanel, 1, 12, 14, 103, 20, 2, 14, "Meno Hraca", true, false);
  DefineButton(kOptionsPanel, 2, 124, 14, 103, 20, 2, 11, "", true, true);
  DefineButton(kOptionsPanel, 3, 12, 43, 103, 20, 2, 14, "Meno CPU", true, false);
  DefineButton(kOptionsPanel, 4, 124, 43, 103, 20, 2, 11, "", true, true);
  DefineButton(kOptionsPanel, 5, 12, 79, 152, 21, 2, 15, "Farba O", true, false);
  DefineButton(kOptionsPanel, 6, 182, 79, 38, 21, 1, 14, "", true, false);
  DefineButton(kOptionsPanel, 7, 12, 110, 152, 21, 2, 15, "Farba X", true, false);
  DefineButton(kOptionsPanel, 8, 182, 110, 38, 21, 1, 14, "", true, false);
  DefineButton(kOptionsPanel, 9, 13, 173, 216, 20, 4, 14, "OK", true, false);
}

void OptionsPanel() {
  SetButtonCaption(kOptionsPanel, kPlayerNameField, gGame.playerName);
  SetButtonCaption(kOptionsPanel, kCpuNameField, gGame.cpuName);
  SetButtonColours(kOptionsPanel, kOSwatch, gGame.oColour, 15);
  SetButtonColours(kOptionsPanel, kXSwatch, gGame.xColour, 15);
  ShowPanel(kOptionsPanel);
  bool done = false;
  while (!done) {
    if (!MouseLeftDown() && !KeyWaiting()) continue;
    const int16_t px = MouseX();
    const int16_t py = MouseY();
    ClickResult click = PanelClick(px, py);
    if (KeyWaiting()) click = KeyChoice(click, kOptionsPanel, ButtonForKey(ReadChar()));
    if (click.panel != kOptionsPanel) continue;
    switch (click.button) {
      case kPlayerNameButton:
        EditName("Meno Hraca", gGame.playerName, kPlayerNameField);
        break;
      case kCpuNameButton:
        EditName("Meno CPU", gGame.cpuName, kCpuNameField);
        break;
      case kOSwatch:
        StepSwatch(gGame.oColour, kOSwatch);
        break;
      case kXSwatch:
        StepSwatch(gGame.xColour, kXSwatch);
        break;
      case kOkButton:
        done = true;
        break;
      default:
        break;
    }
  }
  HidePanel(kOptionsPanel);
}
