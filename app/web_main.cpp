// SPDX-License-Identifier: MIT
// gomoku20 in a web page: the page passes its options (?mute, ?nomouse) as
// the command line.
#include <cstdio>

#include "app/launch.h"
#include "game/main_loop.h"
#include "platform/page/web_backend.h"

int main(int argc, char** argv) {
  AppOptions options;
  if (const auto exitCode = ReadCommandLine(argc, argv, options)) return *exitCode;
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
