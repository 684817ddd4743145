// SPDX-License-Identifier: MIT
// Start-up and the main loop.
#pragma once

#include "platform/platform.h"

// Runs the game from start-up until the player quits; ends the program with 0.
[[noreturn]] void RunGame();
// The start-up: panels defined, the board screen, the name prompt, the score line.
void StartUp();
// The main loop until the player quits; then the program ends with 0.
[[noreturn]] void MainLoop();
// One pass of the main loop.
void MainLoopPass();
// The left-button handler: the board part, the menu part and what its buttons start, the
// wait for release.
void LeftClick();
// The board part of a click: true when the click should end the handler at once.
bool BoardClick();

// The cell a click at screen pixel (x, y) plays, as BoardClick takes it; false off the board.
bool BoardCellAt(int x, int y, BoardCell& cell);
