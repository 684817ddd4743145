// SPDX-License-Identifier: MIT
// gomoku20 in a web page: the page passes its options (?mute, ?nomouse) as
// the command line.
#include <cstdio>

#include "app/launch.h"
#include "game/main_loop.h"
#include "platform/page/web_backend.h"

namespace {

// The page's loupe outlines the cell the game's own hit test gives.
bool CellAt(int x, int y, PageCell& cell) {
  BoardCell board;
  if (!BoardCellAt(x, y, board)) return false;
  cell = {board.column, board.row, board.x, board.y, board.size};
  return true;
}

}  // namespace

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
  web.cellAt = CellAt;
  RunOn(MakeWebBackend(web));
}
