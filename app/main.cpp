// SPDX-License-Identifier: MIT
// gomoku20: five in a row against the computer.
#include <csignal>
#include <vector>

#include "app/charset.h"
#include "app/glossary_types.h"
#include "app/help.h"
#include "app/launch.h"
#include "platform/headless/headless.h"
#include "platform/window/sdl_backend.h"

namespace {

// The help in the locale's language, in the charset the terminal is set up for.
std::string TerminalHelp() {
  return InCharset(HelpText(HelpLanguageFromEnvironment()), LocaleCharset());
}

// The window's title and help in the locale's language, from the help's glossary.
void WindowWords(WindowOptions& w) {
  const Glossary& g = GlossaryIn(HelpLanguageFromEnvironment());
  static std::vector<ShortMeaning> meanings;
  meanings.clear();
  for (const GlossaryPair& p : g.words) meanings.push_back({p.term, p.meaning});
  TitleWords& t = w.titleWords;
  t.you = g.Word("you");
  t.computer = g.Word("computer");
  t.youWon = g.Word("you won");
  t.computerWon = g.Word("the computer won");
  t.yes = g.Word("yes");
  t.no = g.Word("no");
  t.closes = g.Word("closes");
  t.type = g.Word("type");
  t.panelKeys = g.Word("panel keys");
  t.colourOf = g.Word("colour of");
  t.meanings = meanings;
  w.helpTitle = "gomoku20 - " + std::string(g.Word("help"));
  w.helpClose = g.Word("close");
  w.help = {{std::string(g.Word("rules")), HelpPart(g, HelpPartKind::kRules)},
            {std::string(g.Word("controls")), HelpPart(g, HelpPartKind::kControls)},
            {std::string(g.Word("texts")), HelpPart(g, HelpPartKind::kTexts)}};
}

}  // namespace

int main(int argc, char** argv) {
  // A write into a closed pipe (`gomoku20 --help | head -1`, an events file that is a pipe)
  // fails with EPIPE and is reported in one line with exit code 2, instead of ending the game
  // silently by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  AppOptions options;
  if (const auto exitCode = ReadCommandLine(argc, argv, options, &TerminalHelp)) return *exitCode;

  Backend* backend = nullptr;
  if (options.headless) {
    HeadlessOptions h;
    h.scriptPath = options.scriptPath;
    h.scriptName = options.scriptPath;
    h.soundLogPath = options.soundLogPath;
    h.eventsPath = options.eventsPath;
    h.noMouse = options.noMouse;
    h.recordPath = options.recordPath;
    backend = MakeHeadlessBackend(h);
    if (backend == nullptr) return 2;
  } else {
    WindowOptions w;
    w.scale = options.scale;
    w.scaling = options.integerScale ? Scaling::kWhole : Scaling::kBest;
    w.fullscreen = options.fullscreen;
    w.mute = options.mute;
    w.noMouse = options.noMouse;
    w.recordPath = options.recordPath;
    WindowWords(w);
    backend = MakeWindowBackend(w);
    if (backend == nullptr) return 2;
  }
  RunOn(backend);
}
