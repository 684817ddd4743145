// SPDX-License-Identifier: MIT
// The engine behind pbrain-gomoku20: the gomoku tournament managers' text protocol over the
// game's computer opponent, without the program's own standard streams, so that the tests
// can talk to it in the same process. See docs/brain.md.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Reads the manager's commands from `in` and hands each answer line (without its line end)
// to `answer`, until END or the end of the input. The opponent works on gCpu.
void RunBrain(std::FILE* in, const std::function<void(const std::string&)>& answer);
