// The one seam with two implementations: where the platform meets the world.
#pragma once

#include <cstdint>
#include <string>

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
};

void SetBackend(Backend* backend);
Backend& CurrentBackend();

// The screen as the user sees it: the framebuffer with the pointer composited
// over it when visible, as 0xRRGGBB pixels (640 x 480, row by row).
void ComposeScreen(uint32_t* out, bool withPointer, int pointerX, int pointerY);
