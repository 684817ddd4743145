// SPDX-License-Identifier: MIT
#include "game/board_screen.h"

#include "game/menu.h"
#include "game/state.h"
#include "mouse/mouse.h"
#include "platform/platform.h"
#include "toolkit/primitives.h"

static_assert(kCreditText.size() == 27, "the credit line fills 216 pixels of the bottom band");

namespace {

// The outer frame, the sunken playing area and the credit line in the band below it.
void DrawScreenFrame() {
  DrawFramedBox(0, 0, 639, 479, kLightGrey, kBlack, "", kRaisedBox);
  // Not filled: the playing area inside stays black.
  DrawFramedBox(10, 30, 619, 435, kLightGrey, kBlack, "",
                {.sunken = true, .shadow = true, .filled = false});
  SetColor(kBlack);
  OutTextXY(410, 472, kCreditText);
}

}  // namespace

void DrawBoardScreen(int16_t x, int16_t y) {
  InitGraph();
  MouseReset();
  if (gMouse.present) MouseSetPointer(1, 1, kArrowPointer);
  DrawScreenFrame();
  gGame.quit = false;

  // The outlines of the cells: a cell shares its sides with its neighbours, so the outlines
  // are the lines between and around the cells, each drawn once across the whole grid.
  SetColor(kLightGrey);
  for (int k = 0; k <= kBoardSize; ++k) {
    Line(x, y + kCellPixels * k, x + kGridPixels, y + kCellPixels * k);
    Line(x + kCellPixels * k, y, x + kCellPixels * k, y + kGridPixels);
  }

  SetColor(kCyan);
  struct LabelPass {
    int horizontal;
    int dx, dy;        // point of label 1
    int stepX, stepY;  // from one label to the next
  };
  const LabelPass passes[] = {
      {kCenterText, 10, -6, 20, 0},   // columns, above the grid
      {kRightText, -5, 10, 0, 20},    // rows, left of the grid
      {kCenterText, 10, 407, 20, 0},  // columns, below the grid
      {kLeftText, 406, 10, 0, 20},    // rows, right of the grid
  };
  for (const LabelPass& p : passes) {
    for (int k = 1; k <= kBoardSize; ++k) {
      SetTextJustify(p.horizontal, kVCenterText);
      OutTextXY(x + p.dx + p.stepX * (k - 1), y + p.dy + p.stepY * (k - 1),
                NumberText(static_cast<int16_t>(k)));
    }
  }
  SetTextJustify(kLeftText, kVCenterText);

  gGame.oColour = kLightCyan;
  gGame.xColour = kLightGreen;
  gGame.board = Board{};
  gGame.moveCounter = 0;
  ShowMenuPanel();
  MouseShow();
  GameEvent fresh;
  fresh.kind = EventKind::kNewBoard;
  Announce(fresh);
}

void DrawScoreLine() {
  FillBar(200, 3, 300, 12, kSolidFill, kLightGrey);
  DrawCenteredLabel(270, 9, kLightGreen, gGame.playerName, true);
  DrawCenteredLabel(370, 9, kLightGreen, gGame.cpuName, true);
  const std::string score =
      NumberText(gGame.playerWins) + "     :     " + NumberText(gGame.cpuWins);
  DrawCenteredLabel(320, 21, kYellow, score, true);
}

void DrawMark(uint8_t column, uint8_t row, MarkKind kind) {
  if (column >= kBoardSize || row >= kBoardSize) return;  // no such cell
  const int x = gGame.originX + kCellPixels * column;
  const int y = gGame.originY + kCellPixels * row;
  MouseHide();
  if (kind == MarkKind::kO) {
    SetColor(gGame.oColour);
    gGame.board.at(column + 1, row + 1) = kCellO;
    Circle(x + 10, y + 10, 8);
    Circle(x + 10, y + 10, 7);
  } else if (kind == MarkKind::kX) {
    SetColor(gGame.xColour);
    gGame.board.at(column + 1, row + 1) = kCellX;
    Line(x + 2, y + 2, x + 18, y + 18);
    Line(x + 3, y + 2, x + 18, y + 17);
    Line(x + 2, y + 21, x + 19, y);
    Line(x + 2, y + 20, x + 18, y);
  }
  MouseShow();
  if (kind != MarkKind::kO && kind != MarkKind::kX) return;
  GameEvent move;
  move.kind = EventKind::kMove;
  move.who = kind == MarkKind::kO ? Who::kComputer : Who::kPlayer;
  move.column = column + 1;
  move.row = row + 1;
  Announce(move);
}
