// SPDX-License-Identifier: MIT
#include "app/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <clocale>
#include <cstdint>

namespace {

// The ASCII stand-in of a character no charset at hand can hold.
struct Stand {
  char32_t point;
  const char* ascii;
};
constexpr Stand kStandIns[] = {
    {U'\u00a0', " "},  {U'\u00ab', "\""}, {U'\u00bb', "\""},  {U'\u00d7', "x"}, {U'\u2013', "-"},
    {U'\u2014', "-"},  {U'\u2018', "'"},  {U'\u2019', "'"},   {U'\u201a', "'"}, {U'\u201c', "\""},
    {U'\u201d', "\""}, {U'\u201e', "\""}, {U'\u2026', "..."}, {U'\u2212', "-"},
};
// Letters with accents, by their base letter: every character of `accented` is `base`.
struct Accented {
  char base;
  std::u32string_view accented;
};
constexpr Accented kLetters[] = {
    {'a', U"áàâäãåą"}, {'A', U"ÁÀÂÄÃÅĄ"}, {'c', U"čćç"},    {'C', U"ČĆÇ"},    {'d', U"ď"},
    {'D', U"Ď"},       {'e', U"éèêëěę"},  {'E', U"ÉÈÊËĚĘ"}, {'i', U"íìîï"},   {'I', U"ÍÌÎÏ"},
    {'l', U"ĺľł"},     {'L', U"ĹĽŁ"},     {'n', U"ňńñ"},    {'N', U"ŇŃÑ"},    {'o', U"óòôöõő"},
    {'O', U"ÓÒÔÖÕŐ"},  {'r', U"ŕř"},      {'R', U"ŔŘ"},     {'s', U"šś"},     {'S', U"ŠŚ"},
    {'t', U"ť"},       {'T', U"Ť"},       {'u', U"úùûüůű"}, {'U', U"ÚÙÛÜŮŰ"}, {'y', U"ýÿ"},
    {'Y', U"Ý"},       {'z', U"žźż"},     {'Z', U"ŽŹŻ"},
};

std::string AsciiFor(char32_t point) {
  for (const Stand& s : kStandIns) {
    if (s.point == point) return s.ascii;
  }
  for (const Accented& l : kLetters) {
    if (l.accented.find(point) != std::u32string_view::npos) return std::string(1, l.base);
  }
  return "?";
}

// The length of the UTF-8 sequence that `lead` starts, and its code point (U+FFFD when the
// sequence is broken, which is then one byte long).
std::size_t NextPoint(std::string_view text, char32_t& point) {
  // Plain char may be signed. Without the cast a byte such as 0xC4 would be negative and fail the
  // comparisons below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  point = U'\ufffd';
  // A continuation byte in the lead position (0x80 to 0xBF) and a sequence cut off by the end of
  // the text both count as one broken byte.
  if (length == 0 || length > text.size()) return 1;
  if (length == 1) {
    point = lead;
    return 1;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // For C4 8D, 0xC4 gives 4, then 4 << 6 | 0x0D is 0x10D, the letter č.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Only the lead byte is given up, so the byte that broke the sequence is read afresh: C4 41
    // becomes U+FFFD and then "A".
    if ((byte(i) & 0xC0) != 0x80) return 1;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  point = value;
  return length;
}

}  // namespace

std::string LocaleCharset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the setlocale calls below may overwrite the string that `current` points to.
  const std::string was = current != nullptr ? current : "C";
  // nl_langinfo answers for the locale in force, so the environment's locale has to be switched on
  // for the question. The locale belongs to the whole process, so other threads would see the
  // switch too.
  std::string charset = std::setlocale(LC_CTYPE, "") != nullptr ? nl_langinfo(CODESET) : "";
  if (charset.empty()) {
    std::setlocale(LC_CTYPE, "C");
    charset = nl_langinfo(CODESET);
  }
  std::setlocale(LC_CTYPE, was.c_str());
  return charset;
}

std::string InCharset(std::string_view text, const std::string& charset) {
  if (charset == "UTF-8" || charset == "utf8") return std::string(text);
  const iconv_t convert = iconv_open(charset.c_str(), "UTF-8");
  // When the converter cannot be opened the loop still runs, and each character outside ASCII goes
  // to AsciiFor. The failed handle must reach neither iconv nor iconv_close.
  const bool canConvert = convert != reinterpret_cast<iconv_t>(-1);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t point = 0;
    const std::size_t length = NextPoint(text, point);
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else {
      // One character at a time, so that one the charset lacks is replaced alone.
      std::array<char, 16> buffer{};
      char* in = const_cast<char*>(text.data());
      std::size_t inLeft = length;
      char* to = buffer.data();
      std::size_t toLeft = buffer.size();
      if (canConvert &&
          iconv(convert, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
          iconv(convert, nullptr, nullptr, &to, &toLeft) != static_cast<std::size_t>(-1)) {
        out.append(buffer.data(), buffer.size() - toLeft);
      } else {
        // A failed conversion may leave the converter in the middle of a state; this resets it for
        // the next character. What it wrote to `buffer` is dropped.
        if (canConvert) iconv(convert, nullptr, nullptr, nullptr, nullptr);
        out += AsciiFor(point);
      }
    }
    // NextPoint gives at least 1 even for broken input, so the loop comes to an end.
    text.remove_prefix(length);
  }
  if (canConvert) iconv_close(convert);
  return out;
}
