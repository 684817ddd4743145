// SPDX-License-Identifier: MIT
// Command-line options of the executable. They belong to the platform (like
// the settings of an emulator); the game itself has no configuration.
#pragma once

#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;
  std::string scriptPath;
  std::string soundLogPath;
  std::string eventsPath;
  std::string recordPath;  // the game record, a position file of the tournament tools
  bool noMouse = false;
  bool mute = false;
  int scale = 0;              // 0: the largest picture that fits the desktop (FirstWindowSize)
  bool integerScale = false;  // the picture only ever at whole factors
  bool fullscreen = false;
};

enum class ParseOutcome { kRun, kHelp, kVersion, kError };

ParseOutcome ParseOptions(const std::vector<std::string>& args, AppOptions& options,
                          std::string& error);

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
