// SPDX-License-Identifier: MIT
#include "game/menu.h"

#include "game/state.h"
#include "mouse/mouse.h"
#include "toolkit/dialogs.h"
#include "toolkit/panels.h"

void DefineMenuPanel() {
  DefinePanel(5, 25, 48, 100, 129, 2, false);
  DefineButton(kMenuPanel, 1, 8, 29, 83, 20, 2, 14, "RESTART", true, false);
  DefineButton(kMenuPanel, 2, 8, 58, 83, 20, 1, 14, "OPTIONS", true, false);
  DefineButton(kMenuPanel, 3, 8, 87, 83, 32, 4, 14, "KONIEC", true, false);
  DefineButton(kMenuPanel, 4, 10, 7, 43, 14, 2, 15, "", true, false);
  DefineButton(kMenuPanel, 5, 57, 7, 33, 15, 2, 15, "0", true, true);
}

void ShowMenuPanel() {
  SetButtonCaption(kMenuPanel, kCounterButton, NumberText(gGame.moveCounter));
  ShowPanel(kMenuPanel);
}

void HideMenuPanel() {
  HidePanel(kMenuPanel);
}

void CountComputerReply() {
  gGame.moveCounter = static_cast<int16_t>(gGame.moveCounter + 1);
  SetButtonCaption(kMenuPanel, kCounterButton, NumberText(gGame.moveCounter));
  DrawButton(kMenuPanel, kCounterButton);
}

uint8_t MenuClick() {
  const int16_t x = MouseX();  // x first, then y, as the pointer is read everywhere
  const int16_t y = MouseY();
  const ClickResult click = PanelClick(x, y);
  return click.panel == kMenuPanel ? click.button : 0;
}

bool QuitQuestion() {
  return YesNo(260, 200, 7, 2, 14, 15, "KONIEC");
}
