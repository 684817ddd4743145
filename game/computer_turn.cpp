#include "game/computer_turn.h"

#include "cpu/choice.h"
#include "cpu/runs.h"
#include "game/board_screen.h"
#include "game/menu.h"
#include "game/score.h"
#include "game/state.h"

void ComputerTurn() {
  CountComputerReply();
  const Cell lastX{static_cast<uint8_t>(gGame.currentColumn + 1),
                   static_cast<uint8_t>(gGame.currentRow + 1)};
  const TurnChoice choice = ChooseComputerMove(gGame.board, lastX);
  if (!choice.target.none()) {
    gGame.currentColumn = static_cast<int16_t>(choice.target.column - 1);
    gGame.currentRow = static_cast<int16_t>(choice.target.row - 1);
    DrawMark(static_cast<uint8_t>(choice.target.column - 1),
             static_cast<uint8_t>(choice.target.row - 1), kMarkO);
  }
  ScanRuns(gGame.board, kCellO, kCellX, 2);
  if (HasWinningRun(1)) PlayerWon();
  if (HasWinningRun(2)) ComputerWon();
}
