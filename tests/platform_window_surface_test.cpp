// SPDX-License-Identifier: MIT
// The window backend under SDL's dummy video driver, which keeps the window's pixels in
// memory: what the backend presents is read back (the window's surface; with a renderer,
// SDL_RenderReadPixels) and held against the composed screen, at the screen's size, at a whole
// factor and between whole factors.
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

// XRGB pixels read back from the window, rows `pitch` bytes apart.
struct ReadBack {
  std::vector<uint32_t> pixels;
  int pitch = 0;
};

// Pixels inside the block of a screen pixel that differ from it, and the first of them.
int WrongPixels(const ReadBack& out, const Viewport& v, const std::vector<uint32_t>& screen,
                std::string& first) {
  const auto columns = InsideSpans(v.w, kScreenWidth);
  const auto rows = InsideSpans(v.h, kScreenHeight);
  const size_t perRow = static_cast<size_t>(out.pitch) / 4;
  int wrong = 0;
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const uint32_t want = screen[static_cast<size_t>(sy) * kScreenWidth + sx];
      for (int j = rows[sy].first; j < rows[sy].second; ++j) {
        for (int i = columns[sx].first; i < columns[sx].second; ++i) {
          const uint32_t got =
              out.pixels[static_cast<size_t>(v.y + j) * perRow + v.x + i] & 0xffffff;
          if (got == want) continue;
          if (wrong++ == 0) {
            char text[120];
            std::snprintf(text, sizeof text, "window %d,%d in screen pixel %d,%d: %06x, not %06x",
                          v.x + i, v.y + j, sx, sy, got, want);
            first = text;
          }
        }
      }
    }
  }
  return wrong;
}

// The window's pixels: its surface's, or the renderer's output read back.
bool Read(SDL_Window* window, int w, int h, ReadBack& out) {
  if (SDL_Renderer* renderer = SDL_GetRenderer(window); renderer != nullptr) {
    out.pitch = w * 4;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, out.pixels.data(),
                                out.pitch) == 0;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w != w || surface->h != h ||
      surface->format->format != SDL_PIXELFORMAT_RGB888) {
    return false;
  }
  out.pitch = surface->pitch;
  const auto* first = static_cast<const uint32_t*>(surface->pixels);
  out.pixels.assign(first, first + static_cast<size_t>(surface->pitch / 4) * h);
  return true;
}

// Opens the window, draws colours, lines, a circle and text (something in every palette
// entry) and compares what the window shows at each size. Returns the number of sizes that
// came out wrong, each reported.
int PresentedPicturesThatDiffer() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  options.mute = true;
  options.noMouse = true;
  options.scale = 1;
  Backend* window = MakeWindowBackend(options);
  SetBackend(window);
  InitGraph();
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(1, c);
    Bar(40 * c, 0, 40 * c + 39, 479);
  }
  SetColor(kWhite);
  Line(0, 0, 639, 479);
  Circle(320, 240, 100);
  OutTextXY(200, 200, "Tvoje Meno");
  std::vector<uint32_t> screen(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  ComposeScreen(screen.data(), false, 0, 0);
  SDL_Window* sdlWindow = TheWindow();
  if (sdlWindow == nullptr) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  // A renderer exactly when one is asked for.
  if ((std::getenv("SDL_RENDER_DRIVER") != nullptr) != (SDL_GetRenderer(sdlWindow) != nullptr)) {
    std::fprintf(stderr, "a renderer only when SDL_RENDER_DRIVER asks for one\n");
    return 1;
  }
  const struct Size { int w, h; } sizes[] = {{640, 480}, {1280, 960}, {1000, 700}, {1300, 1000}};
  int differ = 0;
  for (const Size& size : sizes) {
    SDL_SetWindowSize(sdlWindow, size.w, size.h);
    window->Delay(1);  // takes the resize in and presents the whole picture again
    ReadBack out;
    std::string first;
    if (!Read(sdlWindow, size.w, size.h, out)) {
      std::fprintf(stderr, "%d x %d: the window cannot be read: %s\n", size.w, size.h,
                   SDL_GetError());
      ++differ;
    } else if (const int wrong = WrongPixels(out, FitViewport(size.w, size.h), screen, first)) {
      std::fprintf(stderr, "%d x %d: %d pixels wrong, the first %s\n", size.w, size.h, wrong,
                   first.c_str());
      ++differ;
    }
  }
  return differ;
}

TEST(WindowSurface, WhatIsPresentedIsTheComposedScreenAtEverySize) {
  EXPECT_EQ(PresentedPicturesThatDiffer(), 0);
  unsetenv("SDL_VIDEODRIVER");
}

// The renderer is chosen when the window opens, so it gets a process of its own.
TEST(WindowSurfaceDeathTest, TheSoftwareRendererShowsTheSamePicture) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::exit(PresentedPicturesThatDiffer() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
