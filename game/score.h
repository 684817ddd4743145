// SPDX-License-Identifier: MIT
// The end of a game, the score and a new game.
#pragma once

void AskPlayerName();
// A fresh board screen and score line.
void NewBoard();
void PlayerWon();
void ComputerWon();
// "NOVA HRA?": on yes the score is cleared, the name asked again, a new board drawn.
void NewGameQuestion();
