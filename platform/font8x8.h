// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
// The 8 x 8 font of the PC character set (code page 437): glyph c, row 0 at the top,
// bit 7 the leftmost pixel.
extern const uint8_t kFont8x8[256][8];
