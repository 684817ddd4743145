// SPDX-License-Identifier: MIT
#include "app/help.h"

#include <cstdlib>
#include <string_view>

#include "glossary_data.h"

namespace {

// Lays out a glossary as plain text lines of at most 79 columns where the words allow it. HelpText
// picks the glossary of a language, copies its usage lines and hands the string to AppendGlossary,
// which adds the rules itself and takes the controls and texts from HelpPart. The helpers append
// to one growing string, and AppendWrapped does the line breaking. It can't see where the last
// line stands, so its callers must pass the column they have reached.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kTermWidth = 22;  // where the meanings start

// Columns a UTF-8 text takes: one a character.
std::size_t Columns(std::string_view text) {
  std::size_t n = 0;
  // Continuation bytes (10xxxxxx) are not counted: "ťah" is four bytes and three columns.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Appends words to text, the first line going on from column `at`, further lines indented.
void AppendWrapped(std::string& text, std::string_view words, std::size_t at, std::size_t indent) {
  std::size_t column = at;
  bool first = true;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    // The 1 is the space before the word. From column 70 a word of 8 columns ends at 79 and stays;
    // one of 9 moves to the next line. The first word is never moved, and a word wider than the
    // line is left whole.
    if (!first && column + 1 + Columns(word) > kHelpWidth) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
    } else if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += Columns(word);
    first = false;
  }
  text += '\n';
}

void AppendPairs(std::string& text, std::span<const GlossaryPair> pairs) {
  for (const GlossaryPair& p : pairs) {
    text += "  ";
    text += p.term;
    std::size_t column = 2 + Columns(p.term);
    // A term of 19 columns ends at 21 and leaves one space before its meaning; one of 20 gets a
    // line of its own. The test also keeps the unsigned subtraction below from going under zero.
    if (column + 1 > kTermWidth) {
      text += '\n';
      column = 0;
    }
    text.append(kTermWidth - column, ' ');
    AppendWrapped(text, p.meaning, kTermWidth, kTermWidth);
  }
}

// The heading "how to play" and the rules under it, each indented by two columns.
void AppendRules(std::string& text, const Glossary& g) {
  text += g.Word("how to play");
  text += ":\n";
  for (const std::string_view rule : g.rules) {
    text += "  ";
    AppendWrapped(text, rule, 2, 2);
  }
}

}  // namespace

std::string HelpPart(const Glossary& g, HelpPartKind part) {
  std::string text;
  switch (part) {
    case HelpPartKind::kRules:
      for (const std::string_view line : g.about) AppendWrapped(text, line, 0, 0);
      text += "\n";
      AppendRules(text, g);
      break;
    case HelpPartKind::kControls:
      text += g.Word("controls");
      text += ":\n";
      AppendPairs(text, g.controls);
      break;
    case HelpPartKind::kTexts:
      text += g.Word("texts");
      text += ":\n";
      AppendPairs(text, g.texts);
      break;
  }
  return text;
}

void AppendGlossary(std::string& text, const Glossary& g) {
  text += "\n";
  // HelpPart's kRules is not used here, since it would put the `about` lines in as well.
  AppendRules(text, g);
  text += "\n";
  text += HelpPart(g, HelpPartKind::kControls);
  text += "\n";
  text += HelpPart(g, HelpPartKind::kTexts);
}

HelpLanguage HelpLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view v(value);
    if (v.starts_with("sk")) return HelpLanguage::kSlovak;
    if (v.starts_with("cs")) return HelpLanguage::kCzech;
    // The first variable that is set and not empty decides, even when it names neither language:
    // LC_ALL=C with LANG=sk_SK gives English.
    return HelpLanguage::kEnglish;
  }
  return HelpLanguage::kEnglish;
}

const Glossary& GlossaryIn(HelpLanguage language) {
  switch (language) {
    case HelpLanguage::kSlovak:
      return kGlossary_sk;
    case HelpLanguage::kCzech:
      return kGlossary_cs;
    case HelpLanguage::kEnglish:
      break;
  }
  return kGlossary_en;
}

std::string HelpText(HelpLanguage language) {
  const Glossary& g = GlossaryIn(language);
  std::string text;
  for (const std::string_view line : g.usage) {
    // Usage lines are not wrapped, so they keep the layout they have in the glossary.
    text += line;
    text += '\n';
  }
  AppendGlossary(text, g);
  return text;
}
