// SPDX-License-Identifier: MIT
// The options panel (panel 2): names and mark colours.
#pragma once

#include <cstdint>

inline constexpr int kOptionsPanel = 2;

void DefineOptionsPanel();
// Shows the panel, runs it until OK or Enter, hides it.
void OptionsPanel();
// The next mark colour: 1, 2, ..., 15, then 1 again (black is never chosen).
uint8_t StepColour(uint8_t colour);
