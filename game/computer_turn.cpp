// SPDX-License-Identifier: MIT
#include "game/computer_turn.h"

#include "cpu/choice.h"
#include "cpu/runs.h"
#include "game/board_screen.h"
#include "game/menu.h"
#include "game/score.h"
#include "game/state.h"

void ComputerTurn() {
  CountComputerReply();
  // The current cell counts from 0 and Cell from 1. It is read before the reply below overwrites
  // it with the O's position.
  const Cell lastX{static_cast<uint8_t>(gGame.currentColumn + 1),
                   static_cast<uint8_t>(gGame.currentRow + 1)};
  const TurnResult turn = PlayComputerTurn(gGame.board, lastX, gCpu);
  const Cell o = turn.choice.target;
  if (!o.none()) {
    // The turn has put the O on the board; DrawMark shows it.
    gGame.currentColumn = static_cast<int16_t>(o.column - 1);
    gGame.currentRow = static_cast<int16_t>(o.row - 1);
    DrawMark(static_cast<uint8_t>(o.column - 1), static_cast<uint8_t>(o.row - 1), MarkKind::kO);
  }
  // Wins are announced after the O is drawn, and also when the turn placed none.
  if (turn.playerWins) PlayerWon();
  if (turn.cpuWins) ComputerWon();
}
