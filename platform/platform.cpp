// SPDX-License-Identifier: MIT
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/font8x8.h"
#include "platform/headless.h"

PlatformState gPlatform;

namespace {

Backend* gBackend = nullptr;
bool gReportedScreenError = false;

[[noreturn]] void GraphicsNotInitialized() {
  std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stderr);
  EndProgram(1);
}

void RequireGraphics() {
  if (!gPlatform.graphicsOpen) GraphicsNotInitialized();
}

inline void Plot(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  uint8_t& p = gPlatform.frame[y][x];
  if (p != colour) {
    p = colour;
    gPlatform.dirty = true;
    gPlatform.pixelsChanged = true;
  }
}

inline uint8_t CurrentColour() {
  return static_cast<uint8_t>(gPlatform.colour & 15);
}

void HorizontalRun(int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  for (int x = x1; x <= x2; ++x) Plot(x, y, colour);
}

void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (y1 == y2) {
    HorizontalRun(x1, x2, y1, colour);
    return;
  }
  // Bresenham; both end points drawn, every pixel clipped to the screen.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    Plot(x, y, colour);
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

struct ImageHeader {
  uint16_t width;
  uint16_t height;
};

}  // namespace

void SetBackend(Backend* backend) {
  gBackend = backend;
}

Backend& CurrentBackend() {
  // A program that never chose a backend has no screen, no input and no clock; going on
  // would only spin, so it stops here and says why.
  if (gBackend == nullptr) {
    std::fputs(
        "gomoku20: no platform backend: SetBackend was not called before the first "
        "platform call\n",
        stderr);
    std::abort();
  }
  return *gBackend;
}

void ResetPlatformState() {
  std::memset(&gPlatform, 0, sizeof gPlatform);
  gReportedScreenError = false;
}

// ---- Graphics ---------------------------------------------------------------

void InitGraph(int /*driver*/, int /*mode*/, std::string_view /*driverPath*/) {
  std::string error;
  if (!CurrentBackend().OpenScreen(error)) {
    gPlatform.graphicsOpen = false;
    if (!gReportedScreenError) {
      std::fprintf(stderr, "gomoku20: cannot open the screen: %s\n", error.c_str());
      gReportedScreenError = true;
    }
    return;
  }
  gPlatform.graphicsOpen = true;
  std::memset(gPlatform.frame, 0, sizeof gPlatform.frame);
  gPlatform.dirty = true;
  gPlatform.pixelsChanged = true;
  gPlatform.colour = 15;
  gPlatform.fillPattern = kSolidFill;
  gPlatform.fillColour = 15;
  gPlatform.justifyH = kLeftText;
  gPlatform.justifyV = kTopText;
}

void SetColor(int colour) {
  RequireGraphics();
  gPlatform.colour = colour & 15;
}

void Line(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  DrawLine(x1, y1, x2, y2, CurrentColour());
}

void Rectangle(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  const uint8_t c = CurrentColour();
  DrawLine(x1, y1, x2, y1, c);
  DrawLine(x2, y1, x2, y2, c);
  DrawLine(x2, y2, x1, y2, c);
  DrawLine(x1, y2, x1, y1, c);
}

void Circle(int cx, int cy, int radius) {
  RequireGraphics();
  const uint8_t c = CurrentColour();
  if (radius <= 0) {
    Plot(cx, cy, c);
    return;
  }
  // Midpoint circle: one-pixel outline, eight-way symmetric.
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    Plot(cx + x, cy + y, c);
    Plot(cx - x, cy + y, c);
    Plot(cx + x, cy - y, c);
    Plot(cx - x, cy - y, c);
    Plot(cx + y, cy + x, c);
    Plot(cx - y, cy + x, c);
    Plot(cx + y, cy - x, c);
    Plot(cx - y, cy - x, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void SetFillStyle(int pattern, int colour) {
  RequireGraphics();
  gPlatform.fillPattern = pattern;
  gPlatform.fillColour = colour & 15;
}

void Bar(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  // Only the solid pattern is used; the empty pattern fills with the background.
  const uint8_t c = gPlatform.fillPattern == 0 ? 0 : static_cast<uint8_t>(gPlatform.fillColour);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  for (int y = y1; y <= y2; ++y) HorizontalRun(x1, x2, y, c);
}

void SetTextJustify(int horizontal, int vertical) {
  RequireGraphics();
  gPlatform.justifyH = horizontal;
  gPlatform.justifyV = vertical;
}

void OutTextXY(int x, int y, std::string_view text) {
  RequireGraphics();
  const int width = 8 * static_cast<int>(text.size());
  int left = x;
  if (gPlatform.justifyH == kCenterText) left = x - width / 2;
  if (gPlatform.justifyH == kRightText) left = x - width;
  int top = y;
  if (gPlatform.justifyV == kVCenterText) top = y - 4;
  if (gPlatform.justifyV == kBottomText) top = y - 7;
  const uint8_t c = CurrentColour();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    const int gx = left + 8 * static_cast<int>(i);
    if (gx > kScreenWidth || gx + 8 < 0) continue;
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (bits & (0x80 >> col)) Plot(gx + col, top + row, c);
      }
    }
  }
}

uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  const uint32_t w = static_cast<uint32_t>(std::abs(x2 - x1)) + 1;
  const uint32_t h = static_cast<uint32_t>(std::abs(y2 - y1)) + 1;
  return static_cast<uint32_t>(sizeof(ImageHeader)) + w * h;
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ImageHeader header{static_cast<uint16_t>(x2 - x1 + 1), static_cast<uint16_t>(y2 - y1 + 1)};
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memcpy(bytes, &header, sizeof header);
  uint8_t* out = bytes + sizeof header;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
      *out++ = inside ? gPlatform.frame[y][x] : 0;
    }
  }
}

void PutImage(int x, int y, const void* buffer, int mode) {
  RequireGraphics();
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  ImageHeader header;
  std::memcpy(&header, bytes, sizeof header);
  const uint8_t* in = bytes + sizeof header;
  for (int row = 0; row < header.height; ++row) {
    for (int col = 0; col < header.width; ++col) {
      const uint8_t src = *in++;
      const int px = x + col, py = y + row;
      if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
      const uint8_t dst = gPlatform.frame[py][px];
      uint8_t v = src;
      switch (mode) {
        case 1:
          v = dst ^ src;
          break;
        case 2:
          v = dst | src;
          break;
        case 3:
          v = dst & src;
          break;
        case 4:
          v = static_cast<uint8_t>(~src & 15);
          break;
        default:
          break;
      }
      Plot(px, py, v);
    }
  }
}

// ---- Keyboard -----------------------------------------------------------------

bool KeyWaiting() {
  Backend& b = CurrentBackend();
  b.Poll();
  return b.KeyAvailable();
}

uint8_t ReadChar() {
  Backend& b = CurrentBackend();
  while (!b.KeyAvailable()) b.Poll();
  return b.TakeKey();
}

// ---- Speaker and clock ----------------------------------------------------------

void Sound(unsigned frequency) {
  gPlatform.soundOn = true;
  gPlatform.soundFrequency = frequency;
  CurrentBackend().StartTone(frequency);
}

void NoSound() {
  gPlatform.soundOn = false;
  CurrentBackend().StopTone();
}

void Delay(unsigned milliseconds) {
  CurrentBackend().Delay(milliseconds);
}

void Announce(const GameEvent& event) {
  CurrentBackend().Announce(event);
}

// ---- Heap -------------------------------------------------------------------------

void* HeapAlloc(std::size_t size) {
  if (gPlatform.heapLimit != 0 && gPlatform.heapBytes + size > gPlatform.heapLimit) HeapOverflow();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) HeapOverflow();
  ++gPlatform.heapBlocks;
  gPlatform.heapBytes += size;
  return block;
}

void HeapFree(void* block, std::size_t size) {
  if (block == nullptr) return;
  std::free(block);
  --gPlatform.heapBlocks;
  gPlatform.heapBytes -= std::min(size, gPlatform.heapBytes);
}

int HeapBlocksInUse() {
  return gPlatform.heapBlocks;
}

void SetHeapLimit(std::size_t bytes) {
  gPlatform.heapLimit = bytes;
}

// ---- Program end --------------------------------------------------------------------

void EndProgram(int exitCode) {
  if (gPlatform.soundOn) NoSound();
  CurrentBackend().End(exitCode);
  std::abort();  // End does not return
}

void HeapOverflow() {
  std::fputs("gomoku20: heap overflow (out of memory), runtime error 203\n", stderr);
  EndProgram(203);
}

// ---- Mouse hardware -------------------------------------------------------------------

bool PointerDevicePresent() {
  return CurrentBackend().PointerPresent();
}

int PointerX() {
  Backend& b = CurrentBackend();
  b.Poll();
  return std::clamp(b.PointerX(), 0, kScreenWidth - 1);
}

int PointerY() {
  Backend& b = CurrentBackend();
  b.Poll();
  return std::clamp(b.PointerY(), 0, kScreenHeight - 1);
}

bool PointerButtonDown(int button) {
  Backend& b = CurrentBackend();
  b.Poll();
  return b.ButtonDown(button);
}

void SetPointerOverlay(bool visible, const uint16_t shape[32], int hotX, int hotY) {
  const bool changed =
      visible != gPlatform.pointerVisible || hotX != gPlatform.pointerHotX ||
      hotY != gPlatform.pointerHotY ||
      std::memcmp(shape, gPlatform.pointerShape, sizeof gPlatform.pointerShape) != 0;
  if (!changed) return;
  gPlatform.pointerVisible = visible;
  std::memcpy(gPlatform.pointerShape, shape, sizeof gPlatform.pointerShape);
  gPlatform.pointerHotX = hotX;
  gPlatform.pointerHotY = hotY;
  gPlatform.dirty = true;
}
