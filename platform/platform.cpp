// SPDX-License-Identifier: MIT
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/backend.h"
#include "platform/font8x8.h"

PlatformState gPlatform;

namespace {

Backend* gBackend = nullptr;
bool gReportedScreenError = false;

// Drawing without graphics ends the program. When the screen could not be opened, the line
// that said why is the whole report; the drawing call adds nothing to it.
[[noreturn]] void GraphicsNotInitialized() {
  if (!gReportedScreenError)
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stderr);
  EndProgram(1);
}

void RequireGraphics() {
  if (!gPlatform.graphicsOpen) GraphicsNotInitialized();
}

// Sets one pixel (when it is on the screen) and says whether it changed.
inline bool Plot(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
  uint8_t& p = gPlatform.frame[y][x];
  if (p == colour) return false;
  p = colour;
  return true;
}

inline uint8_t CurrentColour() {
  return static_cast<uint8_t>(gPlatform.colour & 15);
}

// Marks the picture changed when a drawing call changed a pixel, and takes the call's
// rectangle x1..x2, y1..y2 (x1 <= x2, y1 <= y2, clipped there to the screen) into the areas the
// backend sends again.
inline void NoteChanged(bool changed, int x1, int y1, int x2, int y2) {
  gPlatform.drawn = true;
  if (!changed) return;
  gPlatform.dirty = true;
  gPlatform.pixelsChanged = true;
  gPlatform.changedAreas.Add(x1, y1, x2, y2);
}

// Sets one row's span to colour and says whether any pixel changed. The pixels are compared
// eight at a time up to the first one that differs; the rest of the span is only set.
inline bool FillSpan(uint8_t* p, int count, uint8_t colour) {
  const uint64_t pattern = 0x0101010101010101ull * colour;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word != pattern) break;
  }
  while (i < count && p[i] == colour) ++i;
  if (i == count) return false;
  std::memset(p + i, colour, static_cast<std::size_t>(count - i));
  return true;
}

// Copies a span into one row and says whether any pixel changed.
inline bool CopySpan(uint8_t* p, const uint8_t* from, int count) {
  if (std::memcmp(p, from, static_cast<std::size_t>(count)) == 0) return false;
  std::memcpy(p, from, static_cast<std::size_t>(count));
  return true;
}

// Sets pixel x of rows y1..y2 (on the screen) to colour and says whether any changed.
inline bool FillColumn(int x, int y1, int y2, uint8_t colour) {
  uint8_t differ = 0;
  for (int y = y1; y <= y2; ++y) {
    uint8_t& p = gPlatform.frame[y][x];
    differ |= static_cast<uint8_t>(p ^ colour);
    p = colour;
  }
  return differ != 0;
}

// Fills x1..x2 of rows y1..y2 (corners in any order, clipped to the screen).
void FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2) return;
  bool changed = false;
  if (x1 == x2) {
    changed = FillColumn(x1, y1, y2, colour);
  } else {
    for (int y = y1; y <= y2; ++y) {
      changed |= FillSpan(&gPlatform.frame[y][x1], x2 - x1 + 1, colour);
    }
  }
  NoteChanged(changed, x1, y1, x2, y2);
}

void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  // Rows and columns are spans, filled as rectangles one pixel wide.
  if (y1 == y2 || x1 == x2) {
    FillRect(x1, y1, x2, y2, colour);
    return;
  }
  // Bresenham; both end points drawn, every pixel clipped to the screen.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  bool changed = false;
  for (;;) {
    changed |= Plot(x, y, colour);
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
  NoteChanged(changed, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// For each row of a glyph (bit 7 the leftmost pixel) the byte mask of its eight pixels, as they
// lie in memory: byte k (the k-th pixel from the left) is 0xFF when its bit is set.
constexpr std::array<uint64_t, 256> GlyphRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t mask = 0;
    for (int col = 0; col < 8; ++col) {
      if (bits & (0x80 >> col))
        mask |= uint64_t{0xFF} << (std::endian::native == std::endian::little ? 8 * col
                                                                              : 8 * (7 - col));
    }
    masks[static_cast<std::size_t>(bits)] = mask;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kGlyphRowMask = GlyphRowMasks();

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
  // All zero is the state of a fresh start (no changed areas), and the frame is too large for
  // a temporary to assign from.
  static_assert(std::is_trivially_copyable_v<PlatformState>);
  std::memset(static_cast<void*>(&gPlatform), 0, sizeof gPlatform);
  gBackend = nullptr;
  gReportedScreenError = false;
}

// ---- Graphics ---------------------------------------------------------------

void InitGraph() {
  std::string error;
  if (!CurrentBackend().OpenScreen(error)) {
    gPlatform.graphicsOpen = false;
    if (!gReportedScreenError) {
      // Put together rather than formatted, so that the page's module links no printf.
      std::fputs(("gomoku20: cannot open the screen: " + error + "\n").c_str(), stderr);
      gReportedScreenError = true;
    }
    return;
  }
  gPlatform.graphicsOpen = true;
  std::memset(gPlatform.frame, 0, sizeof gPlatform.frame);
  NoteChanged(true, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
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
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillRect(x1, y1, x2, y1, c);
  FillRect(x1, y2, x2, y2, c);
  // The two sides row by row between the top and the bottom: both pixels of a row lie close
  // together, where two separate columns would walk down the screen twice.
  const int top = std::max(y1 + 1, 0);
  const int bottom = std::min(y2 - 1, kScreenHeight - 1);
  bool changed = false;
  if (x1 >= 0 && x2 < kScreenWidth) {
    uint8_t differ = 0;
    for (int y = top; y <= bottom; ++y) {
      uint8_t* row = gPlatform.frame[y];
      differ |= static_cast<uint8_t>((row[x1] ^ c) | (row[x2] ^ c));
      row[x1] = c;
      row[x2] = c;
    }
    changed = differ != 0;
  } else {
    // Partly off the screen: each side that is on it as a column.
    if (x1 >= 0 && x1 < kScreenWidth) changed |= FillColumn(x1, top, bottom, c);
    if (x2 >= 0 && x2 < kScreenWidth) changed |= FillColumn(x2, top, bottom, c);
  }
  NoteChanged(changed, x1, top, x2, bottom);
}

void Circle(int cx, int cy, int radius) {
  RequireGraphics();
  const uint8_t c = CurrentColour();
  if (radius <= 0) {
    NoteChanged(Plot(cx, cy, c), cx, cy, cx, cy);
    return;
  }
  // Midpoint circle: one-pixel outline, eight-way symmetric.
  int x = radius, y = 0, err = 1 - radius;
  bool changed = false;
  while (x >= y) {
    changed |= Plot(cx + x, cy + y, c);
    changed |= Plot(cx - x, cy + y, c);
    changed |= Plot(cx + x, cy - y, c);
    changed |= Plot(cx - x, cy - y, c);
    changed |= Plot(cx + y, cy + x, c);
    changed |= Plot(cx - y, cy + x, c);
    changed |= Plot(cx + y, cy - x, c);
    changed |= Plot(cx - y, cy - x, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  NoteChanged(changed, cx - radius, cy - radius, cx + radius, cy + radius);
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
  FillRect(x1, y1, x2, y2, c);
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
  const bool rowsInside = top >= 0 && top + 8 <= kScreenHeight;
  const uint64_t pattern = 0x0101010101010101ull * c;
  bool changed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(text[i])];
    const int gx = left + 8 * static_cast<int>(i);
    if (gx > kScreenWidth || gx + 8 < 0) continue;
    if (rowsInside && gx >= 0 && gx + 8 <= kScreenWidth) {
      // The whole glyph is on the screen: each of its rows is one eight-pixel word, merged
      // through the row's mask.
      for (int row = 0; row < 8; ++row) {
        const uint64_t mask = kGlyphRowMask[glyph[row]];
        if (mask == 0) continue;
        uint8_t* p = &gPlatform.frame[top + row][gx];
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t merged = (word & ~mask) | (pattern & mask);
        changed |= merged != word;
        std::memcpy(p, &merged, sizeof merged);
      }
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (bits & (0x80 >> col)) changed |= Plot(gx + col, top + row, c);
      }
    }
  }
  NoteChanged(changed, left, top, left + width - 1, top + 7);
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
  const int width = x2 - x1 + 1;
  // Each row: what lies off the screen reads as 0, the rest is copied as one span.
  const int left = std::clamp(x1, 0, kScreenWidth), right = std::clamp(x2 + 1, 0, kScreenWidth);
  for (int y = y1; y <= y2; ++y, out += width) {
    if (y < 0 || y >= kScreenHeight || left >= right) {
      std::memset(out, 0, static_cast<std::size_t>(width));
      continue;
    }
    std::memset(out, 0, static_cast<std::size_t>(left - x1));
    std::memcpy(out + (left - x1), &gPlatform.frame[y][left],
                static_cast<std::size_t>(right - left));
    std::memset(out + (right - x1), 0, static_cast<std::size_t>(x2 + 1 - right));
  }
}

void PutImage(int x, int y, const void* buffer) {
  RequireGraphics();
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  ImageHeader header;
  std::memcpy(&header, bytes, sizeof header);
  const uint8_t* in = bytes + sizeof header;
  // Copied row by row, each row's part on the screen as one span.
  const int left = std::clamp(x, 0, kScreenWidth);
  const int right = std::clamp(x + header.width, 0, kScreenWidth);
  bool changed = false;
  for (int row = 0; row < header.height; ++row, in += header.width) {
    const int py = y + row;
    if (py < 0 || py >= kScreenHeight || left >= right) continue;
    changed |= CopySpan(&gPlatform.frame[py][left], in + (left - x), right - left);
  }
  NoteChanged(changed, left, y, right - 1, y + header.height - 1);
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
