// SPDX-License-Identifier: MIT
// The board screen: frame and credit line, grid, coordinate labels, score line, marks.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/state.h"

// The credit line in the grey band under the playing area (27 characters).
inline constexpr std::string_view kCreditText = "Piskvorky 20x20, verzia 1.0";

void DrawBoardScreen(int16_t x, int16_t y);
void DrawScoreLine();
// Stores the mark in the board cell [column + 1][row + 1] and draws it.
void DrawMark(uint8_t column, uint8_t row, MarkKind kind);
