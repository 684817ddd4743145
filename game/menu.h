// SPDX-License-Identifier: MIT
// The menu panel (panel 1) beside the board and the quit question.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "toolkit/dialogs.h"

inline constexpr int kMenuPanel = 1;
inline constexpr int kRestartButton = 1;
inline constexpr int kOptionsButton = 2;
inline constexpr int kQuitButton = 3;
inline constexpr int kBlankButton = 4;  // no caption, no action: a click only animates it
inline constexpr int kCounterButton = 5;

// The yes/no questions of the game (KONIEC, NOVA HRA?): a grey box, yellow text, green buttons.
inline constexpr DialogColours kQuestionColours{
    .face = kLightGrey, .text = kYellow, .buttonFace = kGreen, .buttonText = kWhite};

void DefineMenuPanel();
// The menu part of every board screen: the counter shows the move counter, the panel is shown.
void ShowMenuPanel();
// Before a new board screen: the panel is hidden so that the board screen can show it again.
void HideMenuPanel();
void CountComputerReply();
// The menu part of a left click: the panels are hit-tested at the pointer. The result is the
// menu button clicked (kRestartButton, kOptionsButton, kQuitButton, ...) or 0 for none.
uint8_t MenuClick();
// Asks "KONIEC"; the answer is the new quit flag.
bool QuitQuestion();
