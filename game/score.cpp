// SPDX-License-Identifier: MIT
#include "game/score.h"

#include "game/board_screen.h"
#include "game/menu.h"
#include "game/state.h"
#include "platform/platform.h"
#include "toolkit/dialogs.h"

// Handles what follows a finished game and the start of a new one. A win is announced, its message
// confirmed, the winner's counter raised and the board redrawn, in that order; PlayerWon and
// ComputerWon differ only in the side, colours, message and counter they hand to Won.
// NewGameQuestion clears both counters and asks for the name. Both paths end in NewBoard, so the
// state has to be updated before that call.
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
  // The win is not counted yet, so the coming score is worked out here: at 2:1 a player's win is
  // announced as 3:1 while gGame still holds 2. The cast wraps 255 to 0, as the count in Won does.
  win.playerScore = static_cast<uint8_t>(gGame.playerWins + (who == Who::kPlayer ? 1 : 0));
  win.computerScore = static_cast<uint8_t>(gGame.cpuWins + (who == Who::kComputer ? 1 : 0));
  Announce(win);
}

// A win: told, its message confirmed, counted (wrapping at 256), and a fresh board.
void Won(Who who, const DialogColours& colours, std::string_view message, uint8_t& wins) {
  AnnounceWin(who);
  MessageBox(200, 10, colours, message);
  wins = static_cast<uint8_t>(wins + 1);
  NewBoard();
}

}  // namespace

void PlayerWon() {
  Won(Who::kPlayer, {.face = kBlue, .text = kYellow, .buttonFace = kBlue, .buttonText = kWhite},
      "  Nahodou si vyhral.  ", gGame.playerWins);
}

void ComputerWon() {
  Won(Who::kComputer, {.face = kRed, .text = kYellow, .buttonFace = kRed, .buttonText = kWhite},
      " Nic moc kamo, prehral si. ", gGame.cpuWins);
}

void NewGameQuestion() {
  if (!YesNo(260, 200, kQuestionColours, "NOVA HRA?")) return;
  gGame.cpuWins = 0;
  gGame.playerWins = 0;
  // Cancelling this entry keeps the old name but does not stop the new game.
  AskPlayerName();
  NewBoard();
}
