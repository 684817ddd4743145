// SPDX-License-Identifier: MIT
// The computer's answer to the player's move, on the screen.
#pragma once

// Counts the reply, lets the opponent choose, places and draws its O, and
// announces a win of either side (the player's first).
void ComputerTurn();
