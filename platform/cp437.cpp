// SPDX-License-Identifier: MIT
#include "platform/cp437.h"

#include <cstddef>

namespace {

// The symbols shown for bytes 0..31 (0 shows nothing).
constexpr char16_t kLow[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr char16_t kDelete = 0x2302;  // byte 127

// Bytes 128..255.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Look-alikes that 437's glyphs also stand for.
struct Alias {
  char32_t c;
  uint8_t b;
};
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1},  // beta: 437's sharp s doubles as it
    {0x03BC, 0xE6},  // Greek mu: the micro sign
    {0x2126, 0xEA},  // ohm sign: Omega
    {0x2211, 0xE4},  // n-ary sum: Sigma
};

// Letters of Slovak (and Czech) that 437 lacks, typed as the nearest letter it has: the letter
// without its caron, acute or ring. Accented letters that 437 has (á, é, ä, ô, ...) stay.
constexpr Alias kFolded[] = {
    {0x0160, 'S'}, {0x0161, 's'},  // Š š
    {0x010C, 'C'}, {0x010D, 'c'},  // Č č
    {0x017D, 'Z'}, {0x017E, 'z'},  // Ž ž
    {0x013D, 'L'}, {0x013E, 'l'},  // Ľ ľ
    {0x0164, 'T'}, {0x0165, 't'},  // Ť ť
    {0x0147, 'N'}, {0x0148, 'n'},  // Ň ň
    {0x010E, 'D'}, {0x010F, 'd'},  // Ď ď
    {0x0154, 'R'}, {0x0155, 'r'},  // Ŕ ŕ
    {0x0139, 'L'}, {0x013A, 'l'},  // Ĺ ĺ
    {0x00DD, 'Y'}, {0x00FD, 'y'},  // Ý ý
    {0x00C1, 'A'}, {0x00CD, 'I'},  // Á Í (437 has á í)
    {0x00D3, 'O'}, {0x00DA, 'U'},  // Ó Ú (437 has ó ú)
    {0x00D4, 'O'},                 // Ô (437 has ô)
    {0x0158, 'R'}, {0x0159, 'r'},  // Ř ř
    {0x011A, 'E'}, {0x011B, 'e'},  // Ě ě
    {0x016E, 'U'}, {0x016F, 'u'},  // Ů ů
};

// One code point from the front of s; -1 and one byte consumed when malformed.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, min = 0x10000;
  } else {
    return static_cast<char32_t>(-1);
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      return static_cast<char32_t>(-1);
    }
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return static_cast<char32_t>(-1);
  return c;
}

}  // namespace

int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 1; i < 32; ++i) {
    if (kLow[i] == c) return i;
  }
  if (c == kDelete) return 127;
  for (int i = 0; i < 128; ++i) {
    if (kHigh[i] == c) return 128 + i;
  }
  for (const Alias& a : kAliases) {
    if (a.c == c) return a.b;
  }
  return -1;
}

char32_t Cp437ToUnicode(uint8_t b) {
  if (b < 32) return kLow[b];
  if (b == 127) return kDelete;
  if (b < 128) return b;
  return kHigh[b - 128];
}

int Utf8ToCp437(std::string_view utf8, uint8_t* out) {
  int n = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = DecodeUtf8(utf8, i);
    if (c == static_cast<char32_t>(-1)) continue;
    int b = UnicodeToCp437(c);
    for (const Alias& f : kFolded) {
      if (b < 0 && f.c == c) b = f.b;
    }
    if (b < 32 || b == 127) continue;
    out[n++] = static_cast<uint8_t>(b);
  }
  return n;
}
