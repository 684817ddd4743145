// SPDX-License-Identifier: MIT
// Panels: framed rectangles with numbered buttons, kept in a front-to-back
// order, shown over the screen with what they cover saved, hidden with it put
// back, and hit-tested by clicks.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/text.h"

inline constexpr int kMaxPanels = 20;
inline constexpr int kMaxButtons = 30;
inline constexpr int kMaxCaption = 40;

struct PanelButton {
  int16_t x, y;  // offset from the panel's top-left corner
  int16_t width, height;
  int16_t faceColour;
  int16_t captionColour;
  Text caption;  // at most 40 characters
  bool shadow;
  bool sunken;  // drawn pressed in, never animated
};

struct Panel {
  uint8_t buttonCount;
  PanelButton* buttons[kMaxButtons + 1];  // 1-based
  uint16_t x, y;
  uint16_t width, height;
  int16_t faceColour;  // 0: no background
  bool sunken;
  void* savedImage;  // what the panel covers, while shown
  uint32_t savedSize;
  bool shown;
  bool hasBackground;
};

struct ClickResult {
  uint8_t panel;
  uint8_t button;
};

struct PanelState {
  uint8_t panelCount;
  Panel* panels[kMaxPanels + 1];  // 1-based
  uint8_t order[kMaxPanels + 1];  // front-to-back; position 1 is the front
  ClickResult click;
};

extern PanelState gPanels;
// Frees every record and starts again with no panel (for tests).
void ResetPanelState();

void DefinePanel(uint8_t buttonCount, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                 int16_t faceColour, bool sunken);
// A button as it is defined: where it sits on its panel and how it looks.
struct ButtonSpec {
  int16_t x, y;  // offset from the panel's top-left corner
  int16_t width, height;
  int16_t faceColour;
  int16_t captionColour;
  std::string_view caption;  // at most 40 characters are kept
  bool shadow = false;       // the caption has a drop shadow
  bool sunken = false;       // drawn pressed in, never animated
};

void DefineButton(int16_t panel, int16_t button, const ButtonSpec& shape);
void DrawButton(uint8_t panel, uint8_t button);
void SetButtonCaption(uint8_t panel, uint8_t button, std::string_view caption);
void SetButtonColours(uint8_t panel, uint8_t button, uint8_t faceColour, uint8_t captionColour);
void ShowPanel(uint8_t panel);
void HidePanel(uint8_t panel);
uint8_t HitPanel(int16_t x, int16_t y);
// Hit-tests the shown panels at (x, y), front first, and animates the button found unless it
// is sunken. The result, (0, 0) outside every panel and (panel, 0) between its buttons, is
// returned and kept in gPanels.click.
ClickResult PanelClick(int16_t x, int16_t y);
// A key that stands for a button of `panel`, after the pointer's click `click`: the result
// names `panel`, and `button` unless that is 0, when the button the click found stays.
ClickResult KeyChoice(ClickResult click, uint8_t panel, uint8_t button);
void BringToFront(uint8_t panel);
