// SPDX-License-Identifier: MIT
// Internal to the platform: what the backends and the tests need and the game
// does not. The game includes platform/platform.h only.
//
// The backend is the one seam with several implementations: where the
// platform meets the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/shown_picture.h"

struct Backend {
  virtual ~Backend() = default;
  // Called by InitGraph. Opens the screen the first time; later calls reuse it.
  virtual bool OpenScreen(std::string& error) = 0;
  // Called before every input query (and while ReadChar waits): events are
  // taken in, the screen is presented when due, and the polling loops of the
  // game are paced so that they do not burn a core.
  virtual void Poll() = 0;
  virtual bool KeyAvailable() = 0;
  virtual uint8_t TakeKey() = 0;  // only after KeyAvailable() said true
  virtual bool PointerPresent() = 0;
  virtual int PointerX() = 0;
  virtual int PointerY() = 0;
  virtual bool ButtonDown(int button) = 0;
  virtual void StartTone(unsigned frequency) = 0;
  virtual void StopTone() = 0;
  // Shows what was drawn, then waits.
  virtual void Delay(unsigned milliseconds) = 0;
  [[noreturn]] virtual void End(int exitCode) = 0;
  // What just happened, in words (see Announce). A backend that shows no
  // words leaves it alone.
  virtual void Announce(const GameEvent& /*event*/) {}
};

void SetBackend(Backend* backend);
Backend& CurrentBackend();

// The screen as the user sees it: the framebuffer with the pointer composited
// over it when visible, as 0xRRGGBB pixels (640 x 480, row by row).
void ComposeScreen(uint32_t* out, bool withPointer, int pointerX, int pointerY);
// Row y (0..479) of that picture, 640 pixels, without composing the rest.
void ComposeRow(uint32_t* out, int y, bool withPointer, int pointerX, int pointerY);
// Only columns x0 .. x1 - 1 of row y, into out[x0] .. out[x1 - 1] (a present of a small area).
void ComposeSpan(uint32_t* out, int y, int x0, int x1, bool withPointer, int pointerX,
                 int pointerY);
// The row of the pointer's 16 x 16 shape that screen row y shows (0..15), with the pointer
// at pointerY; -1 when y shows none of it.
int PointerShapeRow(int y, int pointerY);

// ---- State --------------------------------------------------------------------
struct PlatformState {
  uint8_t frame[kScreenHeight][kScreenWidth];
  bool graphicsOpen;  // InitGraph succeeded
  int colour;
  int fillPattern;
  int fillColour;
  int justifyH;
  int justifyV;
  bool dirty;          // the picture changed since it was last presented
  bool pixelsChanged;  // a pixel changed value since the backend last looked
  bool drawn;          // a drawing call ran since the backend last looked, changing a pixel or not
  // Where pixels changed value since the picture was last presented: the drawing calls'
  // rectangles, in a few separate areas.
  ScreenAreas changedAreas;
  bool pointerVisible;
  uint16_t pointerShape[32];
  int pointerHotX;
  int pointerHotY;
  int heapBlocks;
  std::size_t heapBytes;
  std::size_t heapLimit;
  bool soundOn;
  unsigned soundFrequency;
  uint64_t keysDropped;           // key bytes the window or the page had no room for
  const uint64_t* headlessClock;  // the headless backend's virtual time, while there is one
};

extern PlatformState gPlatform;

// Back to the state at program start (the screen closed, nothing allocated, no backend).
void ResetPlatformState();
