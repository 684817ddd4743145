// SPDX-License-Identifier: MIT
#include "game/main_loop.h"

#include "game/board_screen.h"
#include "game/computer_turn.h"
#include "game/keyboard_move.h"
#include "game/menu.h"
#include "game/options.h"
#include "game/score.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/platform.h"

// Runs the game: start-up, then passes of the main loop until a quit is confirmed. A pass polls
// mouse and keyboard; a left click is offered to the board first, then to the menu. Handlers ask
// to leave by setting gGame.quit, which the pass turns into a question. Cells count from 0 here,
// and the grid's outer border is off the board.
bool BoardCellAt(int x, int y, BoardCell& cell) {
  const int ox = gGame.originX, oy = gGame.originY;
  if (!(ox < x && x < ox + kGridPixels && oy < y && y < oy + kGridPixels)) return false;
  cell.column = (x - ox) / kCellPixels;
  cell.row = (y - oy) / kCellPixels;
  cell.x = ox + kCellPixels * cell.column;
  cell.y = oy + kCellPixels * cell.row;
  cell.size = kCellPixels;
  return true;
}

// An occupied cell ends LeftClick at once. Off the board or after a played move, false sends it on
// to the menu test and the wait for release.
bool BoardClick() {
  BoardCell cell;
  if (!BoardCellAt(MouseX(), MouseY(), cell)) return false;
  const int column = cell.column;
  const int row = cell.row;
  gGame.currentColumn = static_cast<int16_t>(column);
  gGame.currentRow = static_cast<int16_t>(row);
  if (gGame.board.at(column + 1, row + 1) != kEmpty) return true;
  DrawMark(static_cast<uint8_t>(column), static_cast<uint8_t>(row), MarkKind::kX);
  ComputerTurn();
  return false;
}

void LeftClick() {
  if (BoardClick()) return;
  switch (MenuClick()) {
    case kRestartButton:
      NewGameQuestion();
      break;
    case kOptionsButton:
      OptionsPanel();
      break;
    case kQuitButton:
      gGame.quit = true;
      break;
    default:
      break;
  }
  // Without this wait the next pass would take the same press as a new click.
  while (MouseLeftDown()) {
  }
}

void MainLoopPass() {
  if (!gMouse.present) KeyboardMove();
  if (MouseLeftDown()) LeftClick();
  if (MouseRightDown()) {
    // The right button has no use.
  }
  if (KeyWaiting() && ReadChar() == kEscapeChar) gGame.quit = true;
  // The answer replaces the request: a no clears the flag and the loop goes on.
  if (gGame.quit) gGame.quit = QuitQuestion();
}

// The panels come before the board screen, which shows the menu; the score line follows the prompt
// because it prints the name.
void StartUp() {
  gGame.originX = kOriginX;
  gGame.originY = kOriginY;
  gGame.moveCounter = 0;
  DefineMenuPanel();
  DefineOptionsPanel();
  DrawBoardScreen(kOriginX, kOriginY);
  AskPlayerName();
  DrawScoreLine();
}

void MainLoop() {
  do {
    MainLoopPass();
  } while (!gGame.quit);
  EndProgram(0);
}

void RunGame() {
  StartUp();
  MainLoop();
}
