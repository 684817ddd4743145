// SPDX-License-Identifier: MIT
// The help's glossary in one language, as the build makes it from data/glossary*.txt
// (glossary_data.h in the build tree).
#pragma once

#include <span>
#include <string_view>

struct GlossaryPair {
  std::string_view term;  // the keys of a control, a text of the game as the screen shows it,
                          // or the name of a word
  std::string_view meaning;
};

struct Glossary {
  std::span<const std::string_view> about;
  std::span<const std::string_view> rules;
  std::span<const GlossaryPair> controls;
  std::span<const GlossaryPair> texts;
  // The words of the window's title and help, and of --help's and the README's headings, by
  // their name: "you", "yes", a text of the game for its short meaning ("KONIEC": "quit?").
  std::span<const GlossaryPair> words;
  std::span<const std::string_view> usage;  // the lines of --help before the glossary

  // The word of that name; the name itself when there is none.
  constexpr std::string_view Word(std::string_view name) const {
    for (const GlossaryPair& p : words) {
      if (p.term == name) return p.meaning;
    }
    return name;
  }
};
