// SPDX-License-Identifier: MIT
// The help's glossary in one language, as the build makes it from data/glossary.txt
// (glossary_data.h in the build tree).
#pragma once

#include <span>
#include <string_view>

struct GlossaryPair {
  std::string_view term;  // the keys of a control, or a text of the game as the screen shows it
  std::string_view meaning;
};

struct Glossary {
  std::span<const std::string_view> about;
  std::span<const std::string_view> rules;
  std::span<const GlossaryPair> controls;
  std::span<const GlossaryPair> texts;
};
