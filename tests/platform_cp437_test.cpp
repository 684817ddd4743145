// SPDX-License-Identifier: MIT
// Code page 437 and typed text as the game reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// Checks the conversion between Unicode and code page 437, for whole typed strings and for single
// characters in both directions. Typed returns just the bytes Utf8ToCp437 reports, as ints so that
// failures print numbers; the 0xEE filling makes a byte counted but not written show up as 238.
// Typed text is filtered more strictly than single characters: a tab or U+263A is dropped from it,
// although the character functions give such control bytes a value.
std::vector<int> Typed(const std::string& utf8) {
  std::vector<uint8_t> out(utf8.size() + 1, 0xEE);
  const int n = Utf8ToCp437(utf8, out.data());
  return {out.begin(), out.begin() + n};
}

// A letter with its own byte keeps it, as U+00E1 gives 160; one without falls back to its base
// letter, as U+00C1 gives 'A'. Where neither applies the character vanishes, and broken UTF-8
// costs only the bad bytes, so "a", 0x80, "b" gives "ab".
TEST(Utf8ToCp437, TypedText) {
  struct Case {
    const char* name;
    std::string utf8;
    std::vector<int> bytes;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x80" joined
  // to "b" would read as the single escape \x80b.
  const Case cases[] = {
      {"ASCII", "Az 9~", {'A', 'z', ' ', '9', '~'}},
      {"accented letters",
       "\u00e1\u00e9\u00ed\u00f3\u00fa\u00fc\u00e4\u00f6\u00f4",
       {160, 130, 161, 162, 163, 129, 132, 148, 147}},
      {"capitals", "\u00c4\u00d6\u00dc\u00c9", {142, 153, 154, 144}},
      {"symbols", "\u00a3\u00b0\u00b1\u00bd\u00df\u03b2", {156, 248, 241, 171, 225, 225}},
      {"no-break space", "\u00a0", {255}},
      {"Slovak letters 437 lacks lose their accent",
       "\u0160\u0161\u010c\u010d\u017d\u017e\u013d\u013e\u0164\u0165\u0147\u0148\u010e\u010f"
       "\u0154\u0155\u0139\u013a\u00dd\u00fd\u00c1\u00cd\u00d3\u00da\u00d4",
       {'S', 's', 'C', 'c', 'Z', 'z', 'L', 'l', 'T', 't', 'N', 'n', 'D',
        'd', 'R', 'r', 'L', 'l', 'Y', 'y', 'A', 'I', 'O', 'U', 'O'}},
      {"a Slovak name keeps its letters",
       "\u0160imon \u013dubo\u0161 \u010euro\u0148",
       {'S', 'i', 'm', 'o', 'n', ' ', 'L', 'u', 'b', 'o', 's', ' ', 'D', 'u', 'r', 'o', 'n'}},
      {"Czech letters too", "\u0158\u0159\u011a\u011b\u016e\u016f", {'R', 'r', 'E', 'e', 'U', 'u'}},
      {"accented letters 437 has stay",
       "\u00e1\u00e4\u00e9\u00ed\u00f3\u00f4\u00fa\u00c4\u00c9",
       {160, 132, 130, 161, 162, 147, 163, 142, 144}},
      {"what 437 lacks otherwise is dropped", "\u0142a\u20ac\u0151", {'a'}},
      {"outside the BMP is dropped", "x\U0001F600y", {'x', 'y'}},
      {"look-alikes of control bytes are dropped", "\u25d8\u263a\u2302k", {'k'}},
      {"controls are dropped",
       "\r\t\x7f"
       "b",
       {'b'}},
      {"a stray continuation byte",
       "a\x80"
       "b",
       {'a', 'b'}},
      {"a truncated sequence", "a\xc3", {'a'}},
      {"an overlong encoding",
       "\xc0\xaf"
       "c",
       {'c'}},
      {"a surrogate",
       "\xed\xa0\x80"
       "d",
       {'d'}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.utf8), c.bytes) << c.name;
}

// This also proves that no two bytes share a code point, since the way back could return only one
// of them.
TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
}

TEST(Cp437, KnownPoints) {
  EXPECT_EQ(Cp437ToUnicode(0), U'\0');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263a');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(0x80), U'\u00c7');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'\u25a0');
  EXPECT_EQ(UnicodeToCp437(U'\n'), 10);  // the ASCII control is its own byte
  // -1 means that no byte exists. Accents are not removed at this level: U+010D fails here, while
  // in typed text it becomes 'c'.
  EXPECT_EQ(UnicodeToCp437(U'\u010d'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\ufffd'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
