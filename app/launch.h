// SPDX-License-Identifier: MIT
// What both executables (the desktop one and the page) do around their
// backend: read the command line and run the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"

struct Backend;

// Reads the command line into options. --help, --version and a bad command
// line are answered here (on stdout, or stderr for an error) and give the
// exit code to end with; nothing means the game is to run. The help goes through forTerminal
// when it is given (the desktop's: into the locale's charset).
std::optional<int> ReadCommandLine(int argc, char** argv, AppOptions& options,
                                   std::string (*forTerminal)(std::string_view) = nullptr);

// Runs the game on the backend; running out of memory is the heap's own end.
[[noreturn]] void RunOn(Backend* backend);
