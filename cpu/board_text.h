// SPDX-License-Identifier: MIT
// Boards as text: 20 lines of 20 characters, '.' empty, 'X' the player, 'O' the computer;
// line k is row k, character k is column k. Also small builders used by tests and tools.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "cpu/board.h"

// A board with X on every cell of xs and O on every cell of os (1-based cells).
Board BoardWith(std::initializer_list<Cell> xs, std::initializer_list<Cell> os = {});

// Puts the marks of `pattern` ('.', 'X', 'O') into row `row`, from column `firstColumn` on.
void PutRow(Board& board, int row, std::string_view pattern, int firstColumn = 1);

// The character of one cell value: '.', 'X' or 'O' ('?' for anything else).
char CellChar(uint8_t value);

// The cell value of one character, or -1 when it is not '.', 'X' or 'O'.
int CellValueOf(char ch);

// The board as 20 lines of 20 characters, each line ended by '\n'.
std::string BoardAsText(const Board& board);
