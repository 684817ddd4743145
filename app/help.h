// SPDX-License-Identifier: MIT
// The desktop program's help, made from the glossary in three languages: the text of --help
// and the parts the window's help shows. The page has a help of its own (glossary.js) and
// links none of this.
#pragma once

#include <string>

struct Glossary;

// The language of the help, the window's help and its title: Slovak or Czech when the locale
// asks for it.
enum class HelpLanguage { kEnglish, kSlovak, kCzech };
// From LC_ALL, LC_MESSAGES or LANG, the first one set (as the C library reads them): a value
// starting with "sk" means Slovak, "cs" Czech.
HelpLanguage HelpLanguageFromEnvironment();
const Glossary& GlossaryIn(HelpLanguage language);

// The text of --help, all in the given language: the options, the exit status, then the rules,
// the controls and the texts of the game with their meaning.
std::string HelpText(HelpLanguage language = HelpLanguage::kEnglish);
// Appends the glossary's rules, controls and texts of the game, wrapped for a terminal.
void AppendGlossary(std::string& text, const Glossary& glossary);

// One part of the help as the window shows it, a page each, wrapped as for a terminal: what the
// game is with its rules, the controls, or the texts of the game with their meaning.
enum class HelpPartKind { kRules, kControls, kTexts };
std::string HelpPart(const Glossary& glossary, HelpPartKind part);
