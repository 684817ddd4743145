// SPDX-License-Identifier: MIT
// The picture the floor programs show: a 640 x 480 grey frame around a black field with a grid,
// at a whole scale, so that a benchmark sees a window that is not one plain colour, as the
// game's is not.
#pragma once

#include <cstdint>

inline constexpr int kFloorWidth = 640;
inline constexpr int kFloorHeight = 480;

// Writes row y of the picture at `scale` into `row` (width pixels, 0xRRGGBB).
inline void FloorRow(uint32_t* row, int width, int y, int scale) {
  const int sy = y / scale;
  for (int sx = 0, x = 0; x < width; ++sx) {
    const bool frame = sx < 10 || sy < 30 || sx >= 630 || sy >= 466;
    const bool grid = sx >= 180 && sx <= 580 && sy >= 45 && sy <= 445 &&
                      ((sx - 180) % 20 == 0 || (sy - 45) % 20 == 0);
    const uint32_t colour = frame || grid ? 0xAAAAAA : 0x000000;
    for (int k = 0; k < scale && x < width; ++k) row[x++] = colour;
  }
}
