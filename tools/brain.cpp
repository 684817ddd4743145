// SPDX-License-Identifier: MIT
// pbrain-gomoku20: the game's computer opponent as an engine for gomoku tournament managers,
// speaking their text protocol on standard input and output. See docs/brain.md.
#include <cstdio>
#include <string>

#include "cpu/runs.h"
#include "tools/brain_engine.h"
#include "tools/tool_output.h"

namespace {

constexpr const char* kHelp =
    "Usage: pbrain-gomoku20 [--help | --version]\n"
    "The computer opponent of gomoku20 as an engine for gomoku tournament managers: it reads\n"
    "the managers' commands (START 20, BEGIN, TURN x,y, BOARD ... DONE, ...) on standard\n"
    "input and answers each on standard output. See docs/brain.md.\n";

}  // namespace

int main(int argc, char** argv) {
  ReportClosedPipes();
  if (const auto exitCode = AnswerHelpOrVersion(argc, argv, "pbrain-gomoku20", kHelp))
    return *exitCode;
  ResetCpuState();
  // Every answer is flushed at once; an answer that cannot be written ends the brain, since
  // the manager would wait for it for ever.
  RunBrain(stdin, [](const std::string& line) { WriteOut("pbrain-gomoku20", line + "\n"); });
  return 0;
}
