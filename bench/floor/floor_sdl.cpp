// SPDX-License-Identifier: MIT
// The SDL2 floor: the least an SDL2 program does to show a picture in a window of a given size,
// the way the game's window does it (the window's own surface, no renderer, the software
// framebuffer). It fills the surface with the floor picture, presents it once and waits for
// events without a timer. A click or a key is answered by drawing: a 20 x 20 block where the
// pointer is (a mark) for a press of a button, an 8 x 16 block for a key (a character), each
// presented alone. With --blink it also turns an 8 x 16 block on and off twice a second,
// presenting only that block, as the text cursor of a prompt does: the floor of a prompt.
//
//   gomoku20-floor-sdl [--blink] [WIDTH HEIGHT]     (default 640 x 480)
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "floor_picture.h"

namespace {

void Fill(SDL_Surface* surface, int scale) {
  SDL_LockSurface(surface);
  // The window surface is 32-bit XRGB on the displays the benchmarks use.
  for (int y = 0; y < surface->h; ++y) {
    FloorRow(
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch),
        surface->w, y, scale);
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
  bool blink = false;
  int width = kFloorWidth, height = kFloorHeight;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--blink") == 0) {
    blink = true;
    ++arg;
  }
  if (arg + 1 < argc) {
    width = std::atoi(argv[arg]);
    height = std::atoi(argv[arg + 1]);
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("gomoku20-floor-sdl: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("gomoku20-floor-sdl", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    SDL_Log("gomoku20-floor-sdl: %s", SDL_GetError());
    return 1;
  }
  const int scale = std::max(1, std::min(width / kFloorWidth, height / kFloorHeight));
  Fill(surface, scale);
  SDL_UpdateWindowSurface(window);

  const SDL_Rect block{300 * scale, 300 * scale, 8 * scale, 16 * scale};
  bool on = false;
  int marks = 0;
  Uint32 next = SDL_GetTicks() + 500;
  for (;;) {
    SDL_Event event;
    const bool got =
        blink ? SDL_WaitEventTimeout(
                    &event, static_cast<int>(std::max<Sint64>(0, Sint64(next) - SDL_GetTicks())))
              : SDL_WaitEvent(&event);
    if (got && (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))) {
      break;
    }
    if (got && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
    if (got && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_KEYDOWN)) {
      marks = (marks + 1) % 8;
      const SDL_Rect answer =
          event.type == SDL_MOUSEBUTTONDOWN
              ? SDL_Rect{event.button.x - 10 * scale, event.button.y - 10 * scale, 20 * scale,
                         20 * scale}
              : SDL_Rect{(100 + 8 * marks) * scale, 400 * scale, 8 * scale, 16 * scale};
      SDL_Rect shown = answer;
      SDL_Rect all{0, 0, surface->w, surface->h};
      if (SDL_IntersectRect(&answer, &all, &shown)) {
        SDL_FillRect(surface, &shown, 0x0000AA * (1 + marks % 2));
        SDL_UpdateWindowSurfaceRects(window, &shown, 1);
      }
    }
    if (blink && SDL_TICKS_PASSED(SDL_GetTicks(), next)) {
      on = !on;
      SDL_FillRect(surface, &block, on ? 0xFFFFFF : 0x000000);
      SDL_UpdateWindowSurfaceRects(window, &block, 1);
      next += 500;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
