// SPDX-License-Identifier: MIT
// Part of the window backend: small parts of the window's surface sent to the X server
// without waiting for its answer.
//
// SDL sends the window's surface through X shared memory and then waits for the server to
// answer (it must not write the shared pixels again before the server has read them): at a
// blinking cursor that is a second wake-up for every blink. A small part is sent here as a
// plain image request instead, whose pixels travel in the request itself, so nothing needs
// to wait: the request is flushed and the game goes back to sleep. The X library is reached
// through the one SDL has loaded, looked up at run time, as the game neither links nor loads
// it itself.
#pragma once

#include <SDL.h>

#include <memory>

class X11Put {
 public:
  X11Put();
  ~X11Put();
  X11Put(const X11Put&) = delete;
  X11Put& operator=(const X11Put&) = delete;

  // Takes the window when its video driver is X11; false otherwise (then nothing is put).
  bool Bind(SDL_Window* window);
  // Puts `rect` of `surface` (the window's surface) into the window and flushes. False when
  // it cannot, or the part is too large to be worth it without shared memory: the caller then
  // updates the window through SDL.
  bool Put(SDL_Surface* surface, const SDL_Rect& rect);
  // Forgets the window (before it is destroyed).
  void Unbind();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
