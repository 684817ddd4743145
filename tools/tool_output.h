// SPDX-License-Identifier: MIT
// The command line and standard output of the command-line tools: --help and --version, and
// output that cannot be written (a full disk, a closed pipe) ending the tool with one line on
// standard error and exit 2.
#pragma once

#include <optional>
#include <string>

// Makes a write into a closed pipe (a reader that has gone, as in `tool | head -1`) fail with
// EPIPE instead of ending the tool silently by SIGPIPE, so that it is reported as above. Called
// first thing in main.
void ReportClosedPipes();

// Prints "<program>: cannot write standard output: <reason>" and exits with code 2.
[[noreturn]] void ExitOnWriteError(const char* program);

// Writes `text` to standard output and flushes it; exits as above when that fails.
void WriteOut(const char* program, const std::string& text);

// The exit code when the command line holds --help, --version or anything else (which is
// refused with exit 2); nothing when it is empty and the tool is to run.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, const char* program,
                                       const char* help);
