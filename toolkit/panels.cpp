// SPDX-License-Identifier: MIT
#include "toolkit/panels.h"

#include <cstring>

#include "mouse/mouse.h"
#include "platform/platform.h"
#include "toolkit/primitives.h"

// Keeps panels and their buttons as heap records, draws them, and turns a click position into a
// panel number and a button number. Numbers start at 1, and 0 stands for none. A panel is defined
// first, then its buttons, and each button up to its buttonCount has to exist before the panel is
// shown, because drawing and hit-testing read every one of them. Showing moves a panel to the
// front of gPanels.order and saves what it covers, hiding puts that back, and clicks search the
// same order from the front.
PanelState gPanels;

namespace {

// The records on the heap, changed where they live.
Panel& PanelRecord(uint8_t p) {
  return *gPanels.panels[p];
}
PanelButton& ButtonRecord(uint8_t p, uint8_t b) {
  return *gPanels.panels[p]->buttons[b];
}

std::string_view CutCaption(std::string_view caption) {
  return caption.substr(0, kMaxCaption);
}

// Screen position of a button: the panel's corner plus the button's offset, in 16 bits.
int16_t ButtonLeft(const Panel& panel, const PanelButton& button) {
  return static_cast<int16_t>(panel.x + button.x);
}
int16_t ButtonTop(const Panel& panel, const PanelButton& button) {
  return static_cast<int16_t>(panel.y + button.y);
}

uint16_t PanelRight(const Panel& panel) {
  return static_cast<uint16_t>(panel.x + panel.width);
}
uint16_t PanelBottom(const Panel& panel) {
  return static_cast<uint16_t>(panel.y + panel.height);
}

}  // namespace

void ResetPanelState() {
  for (int p = 1; p <= gPanels.panelCount; ++p) {
    Panel* panel = gPanels.panels[p];
    if (panel == nullptr) continue;
    for (int b = 1; b <= kMaxButtons; ++b) HeapFree(panel->buttons[b], sizeof(PanelButton));
    // A saved image exists only while a panel with a background is shown; HidePanel frees it. The
    // image is dropped here without being put back on the screen.
    if (panel->shown && panel->hasBackground) HeapFree(panel->savedImage, panel->savedSize);
    HeapFree(panel, sizeof(Panel));
  }
  gPanels = PanelState{};
}

void DefinePanel(uint8_t buttonCount, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                 int16_t faceColour, bool sunken) {
  const uint8_t n = ++gPanels.panelCount;
  // A new panel joins at the back of the order and stays hidden until ShowPanel.
  gPanels.order[n] = n;
  auto* record = static_cast<Panel*>(HeapAlloc(sizeof(Panel)));
  // Makes the slots of buttons not yet defined null. DefineButton and ResetPanelState hand slots
  // to HeapFree whether they were defined or not.
  std::memset(record, 0, sizeof(Panel));
  gPanels.panels[n] = record;
  Panel& work = *record;
  work.buttonCount = buttonCount;
  work.x = x;
  work.y = y;
  work.width = width;
  work.height = height;
  work.faceColour = faceColour;
  work.sunken = sunken;
  work.shown = false;
  // With face colour 0 the panel has no box of its own: ShowPanel saves nothing and draws only the
  // buttons, and HidePanel leaves their pixels on the screen.
  work.hasBackground = faceColour != 0;
}

void DefineButton(int16_t panel, int16_t button, const ButtonSpec& shape) {
  const auto p = static_cast<uint8_t>(panel);
  Panel& pn = PanelRecord(p);
  // Checked before the number is cut to 8 bits; otherwise button 257 would become button 1.
  if (button < 1 || button > pn.buttonCount) return;
  const auto b = static_cast<uint8_t>(button);
  // A button defined again replaces its old record.
  HeapFree(pn.buttons[b], sizeof(PanelButton));
  pn.buttons[b] = static_cast<PanelButton*>(HeapAlloc(sizeof(PanelButton)));
  PanelButton& work = *pn.buttons[b];
  work = PanelButton{};
  work.x = shape.x;
  work.y = shape.y;
  work.width = shape.width;
  work.height = shape.height;
  work.faceColour = shape.faceColour;
  work.captionColour = shape.captionColour;
  work.caption.assign(CutCaption(shape.caption));
  work.shadow = shape.shadow;
  work.sunken = shape.sunken;
}

// Draws from the record whether or not the panel is marked as shown.
void DrawButton(uint8_t panel, uint8_t button) {
  const Panel& pn = PanelRecord(panel);
  const PanelButton& bt = *pn.buttons[button];
  MouseHide();
  DrawFramedBox(ButtonLeft(pn, bt), ButtonTop(pn, bt), bt.width, bt.height, bt.faceColour,
                bt.captionColour, bt.caption,
                {.sunken = bt.sunken, .shadow = bt.shadow, .filled = true});
  MouseShow();
}

// Changes the record only; the screen follows when the button is next drawn. A longer caption is
// cut to kMaxCaption characters.
void SetButtonCaption(uint8_t panel, uint8_t button, std::string_view caption) {
  ButtonRecord(panel, button).caption.assign(CutCaption(caption));
}

void SetButtonColours(uint8_t panel, uint8_t button, uint8_t faceColour, uint8_t captionColour) {
  PanelButton& bt = ButtonRecord(panel, button);
  bt.faceColour = faceColour;
  bt.captionColour = captionColour;
}

// Moves the panels in front of this one back by a place and puts it at position 1: with the order
// 1, 2, 3, panel 3 gives 3, 1, 2.
void BringToFront(uint8_t panel) {
  int k = 1;
  for (int i = 1; i <= gPanels.panelCount; ++i) {
    if (gPanels.order[i] == panel) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 1; --i) gPanels.order[i] = gPanels.order[i - 1];
  gPanels.order[1] = panel;
}

// The saved image holds whatever lay there at this moment, other panels included. Overlapping
// panels therefore have to be hidden in reverse order, the last shown first.
void ShowPanel(uint8_t panel) {
  Panel& work = PanelRecord(panel);
  // A second call would save the panel's own picture as its background. It also leaves the order
  // as it is.
  if (work.shown) return;
  BringToFront(panel);
  MouseHide();
  work.shown = true;
  if (work.hasBackground) {
    const uint16_t right = PanelRight(work);
    const uint16_t bottom = PanelBottom(work);
    work.savedSize = ImageSize(work.x, work.y, right, bottom);
    work.savedImage = HeapAlloc(work.savedSize);
    GetImage(work.x, work.y, right, bottom, work.savedImage);
    DrawFramedBox(work.x, work.y, work.width, work.height, work.faceColour, kBlack, "",
                  {.sunken = work.sunken, .shadow = true, .filled = true});
  }
  const uint8_t count = work.buttonCount;
  // Ascending order puts a higher-numbered button on top where two overlap; PanelClick picks the
  // same one.
  for (int b = 1; b <= count; ++b) DrawButton(panel, static_cast<uint8_t>(b));
  MouseShow();
}

void HidePanel(uint8_t panel) {
  Panel& work = PanelRecord(panel);
  // Only a shown panel is taken off; only a panel with a background has a saved image.
  if (!work.shown) return;
  MouseHide();
  // The panel keeps its place in the order; HitPanel passes over it because of this flag.
  work.shown = false;
  if (work.hasBackground) {
    PutImage(work.x, work.y, work.savedImage);
    HeapFree(work.savedImage, work.savedSize);
    work.savedImage = nullptr;
    work.savedSize = 0;
  }
  MouseShow();
}

uint8_t HitPanel(int16_t x, int16_t y) {
  for (int i = 1; i <= gPanels.panelCount; ++i) {
    const uint8_t p = gPanels.order[i];
    const Panel& work = PanelRecord(p);
    // The border lines do not count: a panel at x = 100 with width 50 is hit from 101 to 149. A
    // panel without a background still catches clicks in its whole rectangle.
    if (work.shown && x > work.x && x < PanelRight(work) && y > work.y && y < PanelBottom(work)) {
      return p;
    }
  }
  return 0;
}

ClickResult PanelClick(int16_t x, int16_t y) {
  gPanels.click = {0, 0};
  const uint8_t r = HitPanel(x, y);
  gPanels.click.panel = r;
  uint8_t found = 0;
  if (r > 0) {
    // Only the buttons of the front panel hit are tried, so a part of a button outside its panel's
    // rectangle cannot be clicked through this panel.
    const Panel& pn = PanelRecord(r);
    for (int k = 1; k <= pn.buttonCount; ++k) {
      const PanelButton& bt = *pn.buttons[k];
      if (PointInRect(ButtonLeft(pn, bt), ButtonTop(pn, bt), bt.width, bt.height, x, y)) {
        // The search goes on after a match, so the last one, drawn on top, wins.
        found = static_cast<uint8_t>(k);
      }
    }
    if (found > 0) {
      const PanelButton& bt = *pn.buttons[found];
      MouseHide();
      // AnimatePress ends with a raised box, which would change the look of a sunken button. The
      // sunken button is still reported.
      if (!bt.sunken) {
        AnimatePress(ButtonLeft(pn, bt), ButtonTop(pn, bt), bt.width, bt.height, bt.faceColour,
                     bt.captionColour, bt.caption, true);
      }
      MouseShow();
    }
  }
  gPanels.click.button = found;
  return gPanels.click;
}

ClickResult KeyChoice(ClickResult click, uint8_t panel, uint8_t button) {
  click.panel = panel;
  if (button != 0) click.button = button;
  return click;
}
