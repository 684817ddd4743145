// SPDX-License-Identifier: MIT
// Text: at most 255 single-byte characters of code page 437, kept in place
// (no heap), so that every state record stays a plain copyable struct.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

struct Text {
  uint8_t length = 0;
  char chars[255] = {};

  Text() = default;
  Text(std::string_view s) { assign(s); }  // NOLINT: texts are written as literals everywhere
  Text(const char* s) { assign(s); }       // NOLINT
  Text& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Text& operator=(const char* s) { return *this = std::string_view(s); }

  void assign(std::string_view s) {
    length = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
    std::memcpy(chars, s.data(), length);
  }
  std::string_view view() const { return {chars, length}; }
  operator std::string_view() const { return view(); }  // NOLINT
  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Text& a, const char* b) { return a.view() == std::string_view(b); }
};
