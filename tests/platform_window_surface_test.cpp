// SPDX-License-Identifier: MIT
// The window backend under SDL's dummy video driver, which keeps the window's surface in
// memory: what the backend presents is read back from that surface and held against the
// composed screen, at the screen's size, at a whole factor and between whole factors.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/viewport.h"
#include "platform/window/sdl_backend.h"

namespace {

SDL_Window* TheWindow() {
  for (Uint32 id = 0; id < 16; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id); window != nullptr) return window;
  }
  return nullptr;
}

// The output pixels wholly inside the span of each of srcSize source pixels shown on outSize.
std::vector<std::pair<int, int>> InsideSpans(int outSize, int srcSize) {
  std::vector<std::pair<int, int>> spans;
  for (int s = 0; s < srcSize; ++s) {
    spans.emplace_back((s * outSize + srcSize - 1) / srcSize, (s + 1) * outSize / srcSize);
  }
  return spans;
}

// Surface pixels inside the block of a screen pixel that differ from it, and the first of them.
int WrongPixels(SDL_Surface* surface, const Viewport& v, const std::vector<uint32_t>& screen,
                std::string& first) {
  EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);
  const auto columns = InsideSpans(v.w, kScreenWidth);
  const auto rows = InsideSpans(v.h, kScreenHeight);
  int wrong = 0;
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const uint32_t want = screen[static_cast<size_t>(sy) * kScreenWidth + sx];
      for (int j = rows[sy].first; j < rows[sy].second; ++j) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<size_t>(v.y + j) * surface->pitch);
        for (int i = columns[sx].first; i < columns[sx].second; ++i) {
          const uint32_t got = row[v.x + i] & 0xffffff;
          if (got == want) continue;
          if (wrong++ == 0) {
            char text[120];
            std::snprintf(text, sizeof text, "surface %d,%d in screen pixel %d,%d: %06x, not %06x",
                          v.x + i, v.y + j, sx, sy, got, want);
            first = text;
          }
        }
      }
    }
  }
  return wrong;
}

TEST(WindowSurface, WhatIsPresentedIsTheComposedScreenAtEverySize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  options.mute = true;
  options.noMouse = true;
  options.scale = 1;
  Backend* window = MakeWindowBackend(options);
  SetBackend(window);
  InitGraph();
  // Colours, lines, a circle and text: something in every palette entry.
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(1, c);
    Bar(40 * c, 0, 40 * c + 39, 479);
  }
  SetColor(kWhite);
  Line(0, 0, 639, 479);
  Circle(320, 240, 100);
  OutTextXY(200, 200, "Tvoje Meno");
  std::vector<uint32_t> screen(kScreenWidth * kScreenHeight);
  ComposeScreen(screen.data(), false, 0, 0);
  SDL_Window* sdlWindow = TheWindow();
  ASSERT_NE(sdlWindow, nullptr);
  const struct { int w, h; } sizes[] = {{640, 480}, {1280, 960}, {1000, 700}, {1300, 1000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    SDL_SetWindowSize(sdlWindow, size.w, size.h);
    window->Delay(1);  // takes the resize in and presents the whole picture again
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, size.w);
    ASSERT_EQ(surface->h, size.h);
    const Viewport v = FitViewport(size.w, size.h);
    std::string first;
    EXPECT_EQ(WrongPixels(surface, v, screen, first), 0) << first;
  }
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
