// SPDX-License-Identifier: MIT
// gomoku20 in a web page: the page passes its options (?mute, ?nomouse) as
// the command line.
#include <cstdio>
#include <string>

#include "app/launch.h"
#include "game/main_loop.h"
#include "platform/page/web_backend.h"

namespace {

// The page makes the command line from its address; its help is the page's own (the Help
// button, from glossary.js), so --help only points there.
std::string PageHelp() {
  return "gomoku20 in a web page: ?mute and ?nomouse in the page's address are its options; "
         "the page's Help button shows the help.\n";
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (const auto exitCode = ReadCommandLine(argc, argv, options, &PageHelp)) return *exitCode;
  if (options.headless) {
    std::fputs("gomoku20: the page has no headless mode\n", stderr);
    return 2;
  }
  WebOptions web;
  web.mute = options.mute;
  web.noMouse = options.noMouse;
  // The page's loupe outlines the cell the game's own hit test gives.
  web.cellAt = BoardCellAt;
  RunOn(MakeWebBackend(web));
}
