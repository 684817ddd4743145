// SPDX-License-Identifier: MIT
#include "game/score.h"

#include "game/board_screen.h"
#include "game/menu.h"
#include "game/state.h"
#include "platform/platform.h"
#include "toolkit/dialogs.h"

void AskPlayerName() {
  const Text r = TextEntry(250, 220, 150, 80, kBlue, kYellow, kWhite, "Tvoje Meno",
                           gGame.playerName, kMaxNameLength);
  if (r.view() != kCancelText) gGame.playerName = r;
}

void NewBoard() {
  HideMenuPanel();
  DrawBoardScreen(gGame.originX, gGame.originY);
  DrawScoreLine();
}

namespace {

// The win and the score it makes, told before its message is shown.
void AnnounceWin(Who who) {
  GameEvent win;
  win.kind = EventKind::kWin;
  win.who = who;
  win.playerScore = static_cast<uint8_t>(gGame.playerWins + (who == Who::kPlayer ? 1 : 0));
  win.computerScore = static_cast<uint8_t>(gGame.cpuWins + (who == Who::kComputer ? 1 : 0));
  Announce(win);
}

}  // namespace

void PlayerWon() {
  AnnounceWin(Who::kPlayer);
  MessageBox(200, 10, {.face = kBlue, .text = kYellow, .buttonFace = kBlue, .buttonText = kWhite},
             "  Nahodou si vyhral.  ");
  gGame.playerWins = static_cast<uint8_t>(gGame.playerWins + 1);
  NewBoard();
}

void ComputerWon() {
  AnnounceWin(Who::kComputer);
  MessageBox(200, 10, {.face = kRed, .text = kYellow, .buttonFace = kRed, .buttonText = kWhite},
             " Nic moc kamo, prehral si. ");
  gGame.cpuWins = static_cast<uint8_t>(gGame.cpuWins + 1);
  NewBoard();
}

void NewGameQuestion() {
  if (!YesNo(260, 200, kQuestionColours, "NOVA HRA?")) return;
  gGame.cpuWins = 0;
  gGame.playerWins = 0;
  AskPlayerName();
  NewBoard();
}
