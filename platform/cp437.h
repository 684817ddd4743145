// SPDX-License-Identifier: MIT
// Code page 437, the console's character set: the byte for a Unicode
// character, the character for a byte, and typed UTF-8 text as bytes. Pure
// functions, shared by every backend.
#pragma once

#include <cstdint>
#include <string_view>

// The 437 byte for a Unicode character, or -1 when 437 has no such character.
// Bytes 0..31 and 127 map both from the ASCII controls and from the symbols the
// PC shows for them (U+263A is 1, U+2302 is 127).
int UnicodeToCp437(char32_t c);
// The character a 437 byte shows: 0 is U+0000, 1..31 and 127 their symbols.
char32_t Cp437ToUnicode(uint8_t b);

// Typed text (UTF-8) as 437 bytes, written to out (room for utf8.size()
// bytes is always enough). Slovak and Czech letters that 437 lacks are typed
// as the letter without its accent (Š as S, ľ as l); other characters 437
// lacks, malformed sequences and anything that would read as a control key
// (bytes below 32 and 127) are dropped. Returns the number of bytes written.
int Utf8ToCp437(std::string_view utf8, uint8_t* out);
