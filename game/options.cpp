// SPDX-License-Identifier: MIT
#include "game/options.h"

#include "game/board_screen.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/platform.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

namespace {

// Lets the player change both names and both mark colours in a panel that keeps control until OK.
// OptionsPanel copies the current settings from gGame into the panel, then turns clicks and keys
// into button numbers and acts on them. Changes go straight into gGame as they are made, so there
// is nothing to apply at the end and OK undoes nothing. The buttons are known by the numbers
// below, which the definitions, the key table and the switch share.
constexpr int kPlayerNameButton = 1;
constexpr int kPlayerNameField = 2;
constexpr int kCpuNameButton = 3;
constexpr int kCpuNameField = 4;
constexpr int kOLabel = 5;
constexpr int kOSwatch = 6;
constexpr int kXLabel = 7;
constexpr int kXSwatch = 8;
constexpr int kOkButton = 9;

// The button a key stands for, or 0 for a key outside the table.
uint8_t ButtonForKey(uint8_t c) {
  // 0 can stand for no button because the panel's numbers start at 1.
  switch (c) {
    case kEnterChar:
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

// Takes the name by reference, so an accepted entry changes gGame at once. The field and the score
// line are redrawn either way, as both show the name.
void EditName(std::string_view title, Text& name, int field) {
  const Text r = TextEntry(250, 220, 150, 80, kBlue, kYellow, kWhite, title, name, kMaxNameLength);
  // Cancelling is reported as a special text in place of a name, so it must be tested before the
  // old name is overwritten.
  if (r.view() != kCancelText) name = r;
  SetButtonCaption(kOptionsPanel, static_cast<uint8_t>(field), name);
  DrawButton(kOptionsPanel, static_cast<uint8_t>(field));
  DrawScoreLine();
}

// The panel told: open with its keys, or closed.
void AnnouncePanel(bool open) {
  GameEvent panel;
  panel.kind = EventKind::kPanel;
  // A closing event is sent with text and keys left at their defaults.
  if (open) {
    panel.text = "OPTIONS";
    panel.keys = "h c o x Enter=OK";
  }
  Announce(panel);
}

// Steps the colour in gGame and repaints its swatch. Marks on the board are not redrawn here;
// DrawMark reads the colour at each draw, so the next mark uses the new one. DrawBoardScreen sets
// both colours back to their defaults.
void StepSwatch(uint8_t& colour, int swatch, Who whose) {
  colour = StepColour(colour);
  SetButtonColours(kOptionsPanel, static_cast<uint8_t>(swatch), colour, kWhite);
  DrawButton(kOptionsPanel, static_cast<uint8_t>(swatch));
  GameEvent stepped;
  stepped.kind = EventKind::kColour;
  stepped.who = whose;
  stepped.colour = colour;
  Announce(stepped);
}

}  // namespace

// Cycles from kBlue up to kWhite: the colour just below kWhite gives kWhite, and kWhite gives
// kBlue. Values below kBlue are never stepped to from inside that range.
uint8_t StepColour(uint8_t colour) {
  return colour >= kWhite ? kBlue : static_cast<uint8_t>(colour + 1);
}

// Must run before OptionsPanel. The empty captions and blue swatches are only starting values,
// replaced each time the panel opens.
void DefineOptionsPanel() {
  DefinePanel(9, 181, 64, 240, 202, kGreen, false);
  // clang-format off
  DefineButton(kOptionsPanel, kPlayerNameButton, {.x = 12, .y = 14, .width = 103, .height = 20,
      .faceColour = kGreen, .captionColour = kYellow, .caption = "Meno Hraca", .shadow = true});
  DefineButton(kOptionsPanel, kPlayerNameField, {.x = 124, .y = 14, .width = 103, .height = 20,
      .faceColour = kGreen, .captionColour = kLightCyan, .caption = "", .shadow = true,
      .sunken = true});
  DefineButton(kOptionsPanel, kCpuNameButton, {.x = 12, .y = 43, .width = 103, .height = 20,
      .faceColour = kGreen, .captionColour = kYellow, .caption = "Meno CPU", .shadow = true});
  DefineButton(kOptionsPanel, kCpuNameField, {.x = 124, .y = 43, .width = 103, .height = 20,
      .faceColour = kGreen, .captionColour = kLightCyan, .caption = "", .shadow = true,
      .sunken = true});
  DefineButton(kOptionsPanel, kOLabel, {.x = 12, .y = 79, .width = 152, .height = 21,
      .faceColour = kGreen, .captionColour = kWhite, .caption = "Farba O", .shadow = true});
  DefineButton(kOptionsPanel, kOSwatch, {.x = 182, .y = 79, .width = 38, .height = 21,
      .faceColour = kBlue, .captionColour = kYellow, .caption = "", .shadow = true});
  DefineButton(kOptionsPanel, kXLabel, {.x = 12, .y = 110, .width = 152, .height = 21,
      .faceColour = kGreen, .captionColour = kWhite, .caption = "Farba X", .shadow = true});
  DefineButton(kOptionsPanel, kXSwatch, {.x = 182, .y = 110, .width = 38, .height = 21,
      .faceColour = kBlue, .captionColour = kYellow, .caption = "", .shadow = true});
  DefineButton(kOptionsPanel, kOkButton, {.x = 13, .y = 173, .width = 216, .height = 20,
      .faceColour = kRed, .captionColour = kYellow, .caption = "OK", .shadow = true});
  // clang-format on
}

void OptionsPanel() {
  // Names and colours may have changed since the panel was last open, so they are copied in before
  // it is shown.
  SetButtonCaption(kOptionsPanel, kPlayerNameField, gGame.playerName);
  SetButtonCaption(kOptionsPanel, kCpuNameField, gGame.cpuName);
  SetButtonColours(kOptionsPanel, kOSwatch, gGame.oColour, kWhite);
  SetButtonColours(kOptionsPanel, kXSwatch, gGame.xColour, kWhite);
  ShowPanel(kOptionsPanel);
  AnnouncePanel(true);
  bool done = false;
  while (!done) {
    if (!MouseLeftDown() && !KeyWaiting()) continue;
    const int16_t px = MouseX();
    const int16_t py = MouseY();
    ClickResult click = PanelClick(px, py);
    // A waiting key is read here and combined with the click result, so keys and mouse share the
    // switch below.
    if (KeyWaiting()) click = KeyChoice(click, kOptionsPanel, ButtonForKey(ReadChar()));
    // Results for another panel or for none are dropped, which keeps the player here until OK.
    if (click.panel != kOptionsPanel) continue;
    switch (click.button) {
      case kPlayerNameButton:
        EditName("Meno Hraca", gGame.playerName, kPlayerNameField);
        break;
      case kCpuNameButton:
        EditName("Meno CPU", gGame.cpuName, kCpuNameField);
        break;
      case kOSwatch:
        StepSwatch(gGame.oColour, kOSwatch, Who::kComputer);
        break;
      case kXSwatch:
        StepSwatch(gGame.xColour, kXSwatch, Who::kPlayer);
        break;
      case kOkButton:
        done = true;
        break;
      default:
        break;
    }
  }
  HidePanel(kOptionsPanel);
  AnnouncePanel(false);
}
