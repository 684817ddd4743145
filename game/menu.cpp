// SPDX-License-Identifier: MIT
#include "game/menu.h"

#include "game/state.h"
#include "mouse/mouse.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

// Lays out the menu panel and keeps it in step with the game. The buttons are defined under fixed
// panel and button numbers, and the other functions reach them by those numbers. The counter
// button's caption is rewritten from gGame.moveCounter when the panel is shown and after a
// computer reply. A click comes back as a plain button number, which leaves the action to the
// caller.
void DefineMenuPanel() {
  DefinePanel(5, 25, 48, 100, 129, kGreen, false);
  // clang-format off
  DefineButton(kMenuPanel, kRestartButton, {.x = 8, .y = 29, .width = 83, .height = 20,
      .faceColour = kGreen, .captionColour = kYellow, .caption = "RESTART", .shadow = true});
  DefineButton(kMenuPanel, kOptionsButton, {.x = 8, .y = 58, .width = 83, .height = 20,
      .faceColour = kBlue, .captionColour = kYellow, .caption = "OPTIONS", .shadow = true});
  DefineButton(kMenuPanel, kQuitButton, {.x = 8, .y = 87, .width = 83, .height = 32,
      .faceColour = kRed, .captionColour = kYellow, .caption = "KONIEC", .shadow = true});
  DefineButton(kMenuPanel, kBlankButton, {.x = 10, .y = 7, .width = 43, .height = 14,
      .faceColour = kGreen, .captionColour = kWhite, .caption = "", .shadow = true});
  DefineButton(kMenuPanel, kCounterButton, {.x = 57, .y = 7, .width = 33, .height = 15,
      .faceColour = kGreen, .captionColour = kWhite, .caption = "0", .shadow = true,
      .sunken = true});
  // clang-format on
}

void ShowMenuPanel() {
  // Set before the panel is shown, so a counter that changed while the panel was hidden is already
  // current when it appears.
  SetButtonCaption(kMenuPanel, kCounterButton, NumberText(gGame.moveCounter));
  ShowPanel(kMenuPanel);
}

void HideMenuPanel() {
  HidePanel(kMenuPanel);
}

void CountComputerReply() {
  // The sum is an int and is narrowed back to 16 bits, so 32767 is followed by -32768.
  gGame.moveCounter = static_cast<int16_t>(gGame.moveCounter + 1);
  SetButtonCaption(kMenuPanel, kCounterButton, NumberText(gGame.moveCounter));
  DrawButton(kMenuPanel, kCounterButton);
}

uint8_t MenuClick() {
  const int16_t x = MouseX();  // x first, then y, as the pointer is read everywhere
  const int16_t y = MouseY();
  const ClickResult click = PanelClick(x, y);
  // Button numbers repeat from panel to panel, so the panel is checked first: button 1 of the
  // options panel must not pass for RESTART.
  return click.panel == kMenuPanel ? click.button : 0;
}

bool QuitQuestion() {
  return YesNo(260, 200, kQuestionColours, "KONIEC");
}
