// SPDX-License-Identifier: MIT
// Part of the window backend: all it does through Xlib itself, when SDL's video driver is X11.
// The game links libX11 (SDL has its own connection open through it; the game uses SDL's).
//
// Pixels are sent to the X server as plain image requests, without waiting for its answer.
// SDL sends the window's surface through X shared memory and then waits for the server to
// answer (it must not write the shared pixels again before the server has read them): at a
// blinking cursor that is a second wake-up for every blink, and the surface is a 32-bit copy
// of the whole window. Pixels sent here as a plain image request travel in the request
// itself, so nothing needs to wait: the requests are flushed and the game goes back to sleep.
//
// The connection's errors are handled here too: a broken connection ends the process with one
// line; a refused request ends it only when it names the game's own window (another client
// destroyed it); any other refusal (a window manager's frame that went away with its manager)
// is logged once and survived.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

// Installs the handlers of the X connection's errors (a broken connection, a refused request).
// Called once SDL's X11 driver is up and again with the game's window once it exists (nullptr
// before): a refused request that names that window is fatal, any other is survived.
void WatchXErrors(SDL_Window* window);

// The pointer's position in the game's window (x, y) when `event` is an X motion event SDL
// passed on as it came (SDL_SYSWMEVENT, taken in on X11); false for any other event.
bool X11PointerMotion(const SDL_Event& event, int& x, int& y);

class X11Put {
 public:
  X11Put();
  ~X11Put();
  X11Put(const X11Put&) = delete;
  X11Put& operator=(const X11Put&) = delete;

  // Takes the window when its video driver is X11; false otherwise (then nothing is put).
  bool Bind(SDL_Window* window);
  // True when the window's visual takes the composed rows: a true- or direct-colour visual of
  // 32 bits a pixel with at least 8 bits a channel (depth 24 or 30). Rows of 32-bit XRGB
  // pixels are sent as they are to a 24-bit visual with red in the third byte, and to any
  // other such visual converted a pixel at a time; the window then needs no surface.
  bool TakesRows() const;
  // The window's size as the X server has it, which is what is drawn into (SDL's own idea of
  // it can differ, without a window manager after a fullscreen request nobody carried out).
  // False when it is not bound or the server does not answer.
  bool WindowSize(int& w, int& h) const;
  // Moves the window to `rect` and gives it that size, as a request of its own (a window
  // manager may redirect it). False when it is not bound.
  bool MoveResize(const SDL_Rect& rect);
  // The window visual's depth, and whether its colours come from a palette (a pseudo-colour,
  // static-colour or grey visual). False when it is not bound.
  bool VisualOf(int& depth, bool& palette) const;

  // Puts `rect` of `surface` (the window's surface) into the window and flushes. False when
  // it cannot, or the part is too large to be worth it without shared memory: the caller then
  // updates the window through SDL.
  bool Put(SDL_Surface* surface, const SDL_Rect& rect);

  // Puts w x h XRGB pixels (rows w pixels apart) at x, y of the window. Needs TakesRows; the
  // pixels are copied into the request, so the buffer may be written again at once.
  void PutRows(const uint32_t* pixels, int x, int y, int w, int h);
  // Fills `rect` of the window with black.
  void FillBlack(const SDL_Rect& rect);
  // Sends what was put to the server, without waiting for it.
  void Flush();

  // Waits until the X connection has an event, at most `timeoutMs` (-1: without a limit), or
  // until a signal comes; what was put is sent first. False when it is not bound (nothing
  // was waited for).
  bool WaitForEvent(int timeoutMs);

  // Forgets the window (before it is destroyed).
  void Unbind();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
