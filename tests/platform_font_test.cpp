// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/font8x8.h"

namespace {

bool Blank(int c) {
  return std::all_of(kFont8x8[c], kFont8x8[c] + 8, [](uint8_t row) { return row == 0; });
}

bool Same(int a, int b) {
  return std::equal(kFont8x8[a], kFont8x8[a] + 8, kFont8x8[b]);
}

TEST(Font8x8, BlankAndSolidCells) {
  for (int c : {0x00, 0x20, 0xFF}) EXPECT_TRUE(Blank(c)) << "glyph " << c;
  for (uint8_t row : kFont8x8[0xDB]) EXPECT_EQ(row, 0xFF);  // full block
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(kFont8x8[0xDC][r], r < 4 ? 0x00 : 0xFF) << "lower half block, row " << r;
    EXPECT_EQ(kFont8x8[0xDD][r], 0xF0) << "left half block, row " << r;
  }
}

TEST(Font8x8, PrintableGlyphsAreDrawnAndDistinct) {
  // Every character but the blanks (0, space, no-break space) has ink, and no two of the
  // printable ASCII range share a bitmap.
  for (int c = 1; c < 256; ++c) {
    if (c != 0x20 && c != 0xFF) {
      EXPECT_FALSE(Blank(c)) << "glyph " << c;
    }
  }
  for (int a = 0x21; a < 0x7F; ++a) {
    for (int b = a + 1; b < 0x7F; ++b) EXPECT_FALSE(Same(a, b)) << "glyphs " << a << ", " << b;
  }
}

TEST(Font8x8, MirroredPairs) {
  // Cell-filling glyphs and their mirror images: bit 7 is the leftmost pixel, so reversing
  // each row's bits turns one into the other.
  auto mirror = [](uint8_t row) {
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) out |= ((row >> i) & 1) << (7 - i);
    return out;
  };
  const struct {
    int left, right;
    const char* what;
  } pairs[] = {
      {0xDD, 0xDE, "half blocks"},
      {0xC0, 0xD9, "box corners"},
      {0xC9, 0xBB, "double box corners"},
  };
  for (const auto& p : pairs) {
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(mirror(kFont8x8[p.left][r]), kFont8x8[p.right][r]) << p.what << ", row " << r;
    }
  }
}

TEST(Font8x8, LettersRestOnTheBaseline) {
  // Capitals and digits fill rows 0-6 and leave row 7 empty, so text on consecutive 8-pixel
  // lines never touches.
  const std::string upright = "ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789";
  for (char ch : upright) {
    const uint8_t* g = kFont8x8[static_cast<uint8_t>(ch)];
    EXPECT_EQ(g[7], 0) << ch;
    EXPECT_NE(g[6], 0) << ch;
  }
  EXPECT_NE(kFont8x8[static_cast<uint8_t>('g')][7], 0);  // descender
  EXPECT_FALSE(Same('I', 'l'));
  EXPECT_FALSE(Same('O', '0'));
}

}  // namespace
