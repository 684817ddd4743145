// SPDX-License-Identifier: MIT
// Moves typed as a column and a row, for play without a mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What ReadCoordinate returns for Escape.
inline constexpr uint8_t kEscCoordinate = 100;

// The value of a typed number: optional leading blanks, an optional sign, then
// decimal digits or $ and hexadecimal digits, nothing else. Empty: no number.
std::optional<long> ParseTypedNumber(std::string_view text);

// Asks for one coordinate until it is a number from 1 to maximum; Escape gives kEscCoordinate.
uint8_t ReadCoordinate(std::string_view prompt, uint8_t maximum);
// One move typed as X and Y, then the computer's answer; Escape sets the quit flag instead.
void KeyboardMove();
