// SPDX-License-Identifier: MIT
// What both executables (the desktop one and the page) do around their
// backend: read the command line and run the game.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"

struct Backend;

// Reads the command line into options. --help, --version and a bad command
// line are answered here (on stdout, or stderr for an error) and give the
// exit code to end with; nothing means the game is to run. The text of --help is the caller's:
// the desktop's is the glossary's help in the locale's language and charset, the page's is
// short, so that the page links no glossary of its own.
std::optional<int> ReadCommandLine(int argc, char** argv, AppOptions& options,
                                   std::string (*helpText)());

// Runs the game on the backend; running out of memory is the heap's own end.
[[noreturn]] void RunOn(Backend* backend);
