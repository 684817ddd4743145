// SPDX-License-Identifier: MIT
// Every global of every layer back to its state at program start, for tests that start a
// game (or a piece of one) afresh in the same process or in a forked child.
#pragma once

// The platform (its state, the backend, the dropped-key count, the headless clock), the mouse,
// the panels (their records freed), the dialogs, the opponent and the game.
void ResetAllState();
