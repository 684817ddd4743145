// SPDX-License-Identifier: MIT
// The front ends of gomoku20-probe and pbrain-gomoku20: the programs run as subprocesses, and
// the brain's protocol, command by command, talked to in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/board_text.h"
#include "cpu/choice.h"
#include "cpu/runs.h"
#include "support/reset.h"
#include "tools/brain_engine.h"

namespace {

using namespace std::string_literals;

// What a run left behind: both streams as text, and the exit code, which is -1 when the run could
// not be set up or did not end by a normal exit.
struct ToolRun {
  std::string out, err;
  int exitCode;
};

// Reads in binary, so CR and NUL bytes arrive unchanged. A file that cannot be opened gives an
// empty string; RunTool relies on this when standard output goes elsewhere and its own out file is
// never created.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// What `outputTo` says for a standard output that is a pipe whose reader has gone, as in
// `tool | true` once true has ended: every write fails (EPIPE, or SIGPIPE unless ignored).
const std::string kClosedPipe = "a closed pipe";

// Runs the shell command with standard output the write end of a pipe whose read end is closed
// before the command starts, and SIGPIPE as a shell leaves it; the exit code is the shell's
// (128 + the signal for a command a signal ended).
int RunIntoClosedPipe(const std::string& command) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs tools/<tool> with `input` on standard input and `args` on its command line; standard
// output goes to `outputTo` when it is given (such as /dev/full, or kClosedPipe), else it is
// kept.
ToolRun RunTool(const std::string& tool, const std::string& input, const std::string& args = "",
                const std::string& outputTo = "") {
  char dir[] = "/tmp/gomoku20-tools-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {"", "mkdtemp failed", -1};
  const std::string d = dir;
  {
    std::ofstream in(d + "/in", std::ios::binary);
    in << input;
  }
  const std::string command = "'" GOMOKU20_BINARY_DIR "/tools/" + tool + "' " + args + " < '" + d +
                              "/in' 2> '" + d + "/err'";
  int exitCode = -1;
  if (outputTo == kClosedPipe) {
    exitCode = RunIntoClosedPipe(command);
  } else {
    const std::string cmd = command + " > '" + (outputTo.empty() ? d + "/out" : outputTo) + "'";
    const int status = std::system(cmd.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ToolRun run{ReadAll(d + "/out"), ReadAll(d + "/err"), exitCode};
  std::remove((d + "/in").c_str());
  std::remove((d + "/out").c_str());
  std::remove((d + "/err").c_str());
  rmdir(dir);
  return run;
}

// Columns and rows count from 1. The O stones are written second, so a cell named in both lists
// would end up as O.
Board BoardOf(const std::vector<Cell>& xs, const std::vector<Cell>& os) {
  Board board{};
  for (Cell c : xs) board.at(c.column, c.row) = kCellX;
  for (Cell c : os) board.at(c.column, c.row) = kCellO;
  return board;
}

// Column first and no spaces, as in [9,9]: the result is searched for as literal text in the
// probe's output, so the format must match it exactly.
std::string CellJson(Cell c) {
  std::string s = "[";
  s += std::to_string(c.column);
  s += ',';
  s += std::to_string(c.row);
  s += ']';
  return s;
}

// ---- gomoku20-probe ----

TEST(Probe, LoneXPrintsTheWholeTurn) {
  // The whole output is compared, so a change in field order or spacing fails here. The four
  // records of table "1" are the lines through (10, 10): two diagonals, the row and the column.
  // The first one is also playerBest, which is why r1 is used twice, and its open end (9, 9) is
  // the target. With no O on the board, table "2" is empty and cpuBest is all zeros.
  const ToolRun run = RunTool("gomoku20-probe", BoardAsText(BoardOf({{10, 10}}, {})));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  const std::string r1 =
      R"({"length":1,"blockedEnds":0,"openX":9,"openY":9,"afterX":11,"afterY":11,"gapX":0,"gapY":0,"hasGap":0,"edgeCells":0})";
  const std::string expected =
      R"({"tables":{"1":[)" + r1 +
      R"(,{"length":1,"blockedEnds":0,"openX":11,"openY":9,"afterX":9,"afterY":11,"gapX":0,"gapY":0,"hasGap":0,"edgeCells":0})"
      R"(,{"length":1,"blockedEnds":0,"openX":9,"openY":10,"afterX":11,"afterY":10,"gapX":0,"gapY":0,"hasGap":0,"edgeCells":0})"
      R"(,{"length":1,"blockedEnds":0,"openX":10,"openY":9,"afterX":10,"afterY":11,"gapX":0,"gapY":0,"hasGap":0,"edgeCells":0})"
      R"(],"2":[]},"playerBest":)" +
      r1 +
      R"(,"cpuBest":{"length":0,"blockedEnds":0,"openX":0,"openY":0,"afterX":0,"afterY":0,"gapX":0,"gapY":0,"hasGap":0,"edgeCells":0})"
      R"(,"playerFork":[0,0],"cpuFork":[0,0],"target":[9,9],"playerWins":false,"cpuWins":false})"
      "\n";
  EXPECT_EQ(run.out, expected);
}

// A board and what its turn must show. lastLine is appended to the board text and is either empty
// or a complete "last C R" line with its newline; each fragment must occur somewhere in the
// output.
struct ProbeCase {
  const char* name;
  std::vector<Cell> xs, os;
  const char* lastLine;
  std::vector<std::string> fragments;
};

// Some cases form pairs that differ in one detail. A second O at (6, 15) moves the target of the
// fork board from (12, 10) to (4, 15). On the fallback board, "last 16 20" gives (15, 20), while
// leaving that line out gives (10, 10).
TEST(Probe, Decisions) {
  // clang-format off
  const std::vector<ProbeCase> cases = {
      {"open two left alone", {{10, 10}, {11, 10}}, {{9, 9}}, "", {R"("target":[10,8])"}},
      {"fork cell", {{10, 10}, {11, 10}, {12, 11}, {12, 12}}, {{5, 15}}, "last 12 12\n",
       {R"("playerFork":[12,10])", R"("cpuFork":[0,0])", R"("target":[12,10])"}},
      {"the fork forbidden", {{10, 10}, {11, 10}, {12, 11}, {12, 12}}, {{5, 15}, {6, 15}}, "",
       {R"("target":[4,15])"}},
      {"edge rule", {{2, 2}}, {}, "last 2 2\n", {R"("target":[3,3])"}},
      {"fallback to the player's latest X", {{15, 19}, {16, 20}}, {{14, 18}}, "last 16 20\n",
       {R"("target":[15,20])"}},
      {"fallback with the default latest X (10, 10)", {{15, 19}, {16, 20}}, {{14, 18}}, "",
       {R"("target":[10,10])"}},
      {"the player's five", {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}, {}, "",
       {R"("playerWins":true)", R"("cpuWins":false)"}},
      {"the computer completes its five",
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, {{10, 14}, {11, 14}, {12, 14}, {13, 14}}, "",
       {R"("target":[9,14])", R"("playerWins":false)", R"("cpuWins":true)"}},
      // The tables are those of the scans before the O: the computer's is empty here.
      {"tables before the O", {{10, 10}}, {}, "", {R"("2":[])"}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const ToolRun run = RunTool("gomoku20-probe", BoardAsText(BoardOf(tc.xs, tc.os)) + tc.lastLine);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const std::string& f : tc.fragments) EXPECT_NE(run.out.find(f), std::string::npos) << f;
  }
}

TEST(Probe, AgreesWithTheLibrary) {
  // The seed is fixed and the standard defines the sequence of mt19937, so each run tests the same
  // 20 boards.
  std::mt19937 rng(7);
  for (int n = 0; n < 20; ++n) {
    Board board{};
    for (int c = 1; c <= kBoardSize; ++c)
      for (int r = 1; r <= kBoardSize; ++r) {
        // Rolls 0 and 1 give X, 2 and 3 give O, and 4 to 9 leave the cell empty: about 20, 20 and
        // 60 percent.
        const unsigned roll = rng() % 10;
        board.at(c, r) = roll < 2 ? kCellX : roll < 4 ? kCellO : kEmpty;
      }
    // Values in braces are evaluated from left to right, so the column takes the first draw and
    // the row the second. The cell is drawn without looking at the board, so it need not hold an
    // X.
    const Cell last{uint8_t(1 + rng() % 20), uint8_t(1 + rng() % 20)};
    const std::string input = BoardAsText(board) + "last " + std::to_string(last.column) + " " +
                              std::to_string(last.row) + "\r\n";
    const ToolRun run = RunTool("gomoku20-probe", input);
    // The probe starts as a new process for each board; the reset gives the call in this process
    // an equally fresh start, with nothing carried over from the previous round.
    ResetAllState();
    Board copy = board;
    const TurnResult res = PlayComputerTurn(copy, last, gCpu);
    EXPECT_EQ(run.exitCode, 0);
    const std::string target = std::string("\"target\":") += CellJson(res.choice.target);
    EXPECT_NE(run.out.find(target), std::string::npos);
    EXPECT_NE(run.out.find(std::string("\"playerWins\":") + (res.playerWins ? "true" : "false")),
              std::string::npos);
    EXPECT_NE(run.out.find(std::string("\"cpuWins\":") + (res.cpuWins ? "true" : "false")),
              std::string::npos);
  }
}

TEST(Probe, AcceptsCrLfAndTrailingBlankLines) {
  std::string text = BoardAsText(BoardOf({{10, 10}}, {}));
  std::string crlf;
  // Board lines grow from 21 to 22 bytes, CR included, and must still count as 20 cells.
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // Lines of spaces and tabs are blank too, also when longer than any line the probe keeps.
  for (const std::string& tail : {"last 10 10\r\n\r\n"s, "\r\n  \t\r\n"s,
                                  "last 10 10\r\n" + std::string(100, ' ') + "\r\n \r\n"s}) {
    SCOPED_TRACE(tail);
    const ToolRun run = RunTool("gomoku20-probe", crlf + tail);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The tails must not change the turn: this is the target that the lone X also gets with plain
    // LF and no last line.
    EXPECT_NE(run.out.find(R"("target":[9,9])"), std::string::npos);
  }
}

// A rejected input. The text in where is looked up inside the error message, so a case may go
// beyond the position and name the unexpected byte too.
struct BadCase {
  const char* name;
  std::string input;
  std::string where;  // "line L, column C"
};

TEST(Probe, MalformedBoards) {
  const std::string good = BoardAsText(Board{});
  std::string badChar = good;
  // A line is 20 cells and a newline, 21 bytes, so line L, column C stands at (L - 1) * 21 + (C -
  // 1); here 2 * 21 + 6 = 48.
  badChar[2 * 21 + 6] = 'x';  // line 3, column 7
  std::string shortLine = good;
  // Taking 5 of the 20 cells leaves 15. The error is expected at column 16, where the first
  // missing cell would be.
  shortLine.erase(4 * 21 + 15, 5);  // line 5 has 15 characters
  std::string longLine = good;
  // Offset 20 is the newline, so the extra dot lands just before it as the 21st character.
  longLine.insert(7 * 21 + 20, ".");  // line 8 has 21 characters
  std::string nulByte = good;
  nulByte[1 * 21 + 4] = '\0';  // line 2, column 5
  std::string loneCr = good;
  loneCr[3 * 21 + 9] = '\r';  // line 4, column 10
  std::string highByte = good;
  highByte[9 * 21 + 0] = '\xff';
  // clang-format off
  const std::vector<BadCase> cases = {
      {"empty input", "", "line 1, column 1"},
      {"19 lines", good.substr(0, 19 * 21), "line 20, column 1"},
      {"a character other than . X O", badChar, "line 3, column 7"},
      {"a short line", shortLine, "line 5, column 16"},
      {"a long line", longLine, "line 8, column 21"},
      {"21 board lines", good + "....................\n", "line 21, column 1"},
      {"a bad last line", good + "last 0 5\n", "line 21, column 6"},
      {"a last line without a row", good + "last 5\n", "line 21, column 7"},
      {"text after the last line", good + "last 5 5\nmore\n", "line 22, column 1"},
      // Bytes that cannot be shown are named by value, wherever they stand.
      {"a NUL byte on the board", nulByte, "line 2, column 5: unexpected byte 0x00"},
      {"a CR inside a line", loneCr, "line 4, column 10: unexpected byte 0x0d"},
      {"a byte above ASCII", highByte, "line 10, column 1: unexpected byte 0xff"},
      {"a NUL byte in the last line", good + "last 5\0 5\n"s,
       "line 21, column 7: unexpected byte 0x00"},
      {"a NUL byte after a good prefix", good + "last 5 5\0\n"s,
       "line 21, column 9: unexpected byte 0x00"},
      {"an escape sequence after the board", good + "\n\x1b[2J\n",
       "line 22, column 1: unexpected byte 0x1b"},
      {"a long line after the board", good + std::string(100000, 'l') + "\n",
       "line 21, column 1"},
      {"text after many spaces", good + std::string(100, ' ') + "x\n", "line 21, column 1"},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const ToolRun run = RunTool("gomoku20-probe", tc.input);
    EXPECT_EQ(run.exitCode, 2);
    // A rejected input must leave standard output empty, without a partial result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(tc.where), std::string::npos) << run.err;
    // Without this stop, an empty message would pass the next check: find gives npos, and size() -
    // 1 wraps round to the same value.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

// Endless input: the probe stops at the first error instead of reading it all first.
TEST(Probe, StopsAtTheFirstErrorOfAnEndlessInput) {
  // Plain yes fails on its first line. The dots look like rows of an empty board, so that input
  // goes wrong only when the rows do not stop after the 20th.
  for (const char* source : {"yes", "yes ...................."}) {
    SCOPED_TRACE(source);
    // The shell reports the status of the last command in the pipe. If the probe kept reading,
    // timeout would end it after 20 seconds and return 124, not 2.
    const std::string cmd = std::string(source) + " | timeout 20 '" GOMOKU20_BINARY_DIR
                                                  "/tools/gomoku20-probe' > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
}

TEST(Probe, FullBoardPlaysNowhere) {
  Board board{};
  // Column pairs such as 2 and 3 share a value of c / 2 and the parity flips with each row, so no
  // row, column or diagonal holds more than two equal stones in a line. The board is full without
  // a five.
  for (int c = 1; c <= kBoardSize; ++c)
    for (int r = 1; r <= kBoardSize; ++r) board.at(c, r) = ((c / 2 + r) % 2) ? kCellX : kCellO;
  const ToolRun run = RunTool("gomoku20-probe", BoardAsText(board));
  EXPECT_EQ(run.exitCode, 0);
  // Cells count from 1, so [0,0] can stand for no move.
  EXPECT_NE(run.out.find(R"("target":[0,0])"), std::string::npos);
}

// ---- pbrain-gomoku20 ----

// The brain in this process, from a fresh state: its answers to `input` as the program would
// write them.
ToolRun TalkToBrain(const std::string& input) {
  // The brain works on state shared by the whole process, so without this reset one conversation
  // would leak into the next.
  ResetAllState();
  ToolRun run{"", "", 0};
  // The size is passed explicitly, so NUL bytes inside the input reach the brain. fmemopen takes a
  // non-const pointer, but the stream is opened for reading only; input must outlive it, which the
  // fclose before the return ensures.
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  if (in == nullptr) {
    run.exitCode = -1;
    return run;
  }
  // The callback gets a line without its end. Adding the newline gives the same shape as the
  // output of RunTool, so ExpectAnswers can check both.
  RunBrain(in, [&](const std::string& line) { run.out += line + "\n"; });
  std::fclose(in);
  return run;
}

// A final newline adds no empty line, a last line without one still counts, and empty text gives
// an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) lines.push_back(line);
  return lines;
}

// One conversation. The number of answers must match exactly, so a command that should stay silent
// is tested by having no entry in the list.
struct BrainCase {
  const char* name;
  std::string input;
  std::vector<std::string> answers;  // "ERROR*" / "UNKNOWN*" match by prefix
};

void ExpectAnswers(const ToolRun& run, const std::vector<std::string>& want) {
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> got = Lines(run.out);
  // Stops the helper on a wrong count, which keeps got[i] below within range. ASSERT_EQ returns
  // from the function, so the function has to be void.
  ASSERT_EQ(got.size(), want.size()) << run.out;
  for (size_t i = 0; i < want.size(); ++i) {
    const std::string& w = want[i];
    // A star counts only as the last character: "ERROR*" compares the first five characters of the
    // answer with "ERROR" and ignores the rest.
    if (!w.empty() && w.back() == '*')
      EXPECT_EQ(got[i].substr(0, w.size() - 1), w.substr(0, w.size() - 1)) << "answer " << i;
    else
      EXPECT_EQ(got[i], w) << "answer " << i;
  }
}

TEST(Brain, Protocol) {
  // clang-format off
  const std::vector<BrainCase> cases = {
      {"start and begin", "START 20\nBEGIN\n", {"OK", "9,9"}},
      {"other sizes", "START 15\nSTART\nSTART 20\n", {"ERROR*", "ERROR*", "OK"}},
      {"commands before START", "BEGIN\nTURN 1,1\nRESTART\nTAKEBACK 1,1\nBOARD\n1,1,2\nDONE\n",
       {"ERROR*", "ERROR*", "ERROR*", "ERROR*", "ERROR*"}},
      {"a lone stone of the opponent", "START 20\nTURN 9,9\n", {"OK", "8,8"}},
      {"CR LF line ends", "START 20\r\nTURN 9,9\r\nABOUT\r\n",
       {"OK", "8,8", "name=\"pbrain-gomoku20\"*"}},
      {"edge rule", "START 20\nTURN 1,1\n", {"OK", "2,2"}},
      // Two worked replies in a row: an open two is left alone, then an open three is blocked.
      {"worked replies", "START 20\nBOARD\n9,9,2\n10,9,2\n8,8,1\nDONE\nTURN 11,9\n",
       {"OK", "9,7", "8,9"}},
      {"an occupied cell leaves the state unharmed", "START 20\nTURN 9,9\nTURN 8,8\nTURN 9,9\n",
       {"OK", "8,8", "ERROR*", "ERROR*"}},
      {"off the board and malformed", "START 20\nTURN 20,3\nTURN 3\nTURN a,b\nTURN -1,2\nTURN 9,9\n",
       {"OK", "ERROR*", "ERROR*", "ERROR*", "ERROR*", "8,8"}},
      {"BOARD: the fork example",
       "START 20\nBOARD\n9,9,2\n10,9,2\n4,14,1\n11,10,2\n11,11,2\nDONE\n", {"OK", "11,9"}},
      // Field 3 marks a winning line in a continuous game, which the brain does not play.
      {"BOARD: field 3 is refused", "START 20\nBOARD\n9,9,2\n3,3,3\nDONE\nTURN 9,9\n",
       {"OK", "ERROR BOARD line 2: field 3 (continuous game) is not supported", "8,8"}},
      {"BOARD errors keep the old board",
       "START 20\nTURN 9,9\nBOARD\n1,1,2\n1,1,1\nDONE\nBOARD\n1,1,7\nDONE\nBOARD\nx\nDONE\n"
       "BOARD\n25,1,2\nDONE\nTURN 9,9\nTURN 10,9\n",
       {"OK", "8,8", "ERROR*", "ERROR*", "ERROR*", "ERROR*", "ERROR*", "9,7"}},
      {"BOARD: the first cell off the board", "START 20\nBOARD\n20,0,2\nDONE\nBOARD\n0,20,2\nDONE\n",
       {"OK", "ERROR BOARD line 1: cell 20,0 is off the board",
        "ERROR BOARD line 1: cell 0,20 is off the board"}},
      {"a number too long to be one", "START 20\nTURN 4294967305,9\nTURN 9,4294967305\n",
       {"OK", "ERROR*", "ERROR*"}},
      {"BOARD replaces the board", "START 20\nTURN 9,9\nBOARD\n4,4,2\nDONE\nTURN 9,9\n",
       {"OK", "8,8", "3,3", "4,2"}},
      {"BOARD with no stones", "START 20\nBOARD\nDONE\n", {"OK", "9,9"}},
      {"TAKEBACK", "START 20\nTURN 9,9\nTAKEBACK 9,9\nTAKEBACK 9,9\nTAKEBACK 8,8\nTURN 9,9\n",
       {"OK", "8,8", "OK", "ERROR*", "OK", "8,8"}},
      {"RESTART clears the board", "START 20\nTURN 9,9\nRESTART\nTURN 9,9\n",
       {"OK", "8,8", "OK", "8,8"}},
      {"INFO has no answer", "START 20\nINFO timeout_turn 5000\nINFO rule 0\nTURN 9,9\n",
       {"OK", "8,8"}},
      {"unknown commands", "START 20\nFROBNICATE\nSWAP2BOARD\nTURN 9,9\n",
       {"OK", "UNKNOWN command FROBNICATE", "UNKNOWN command SWAP2BOARD", "8,8"}},
      {"sizes other than 20 are named", "START 10000\nSTART 0020\nSTART 0\nSTART 20,20\n",
       {"ERROR unsupported size 10000*", "OK", "ERROR unsupported size 0*",
        "ERROR START takes the board size as one number, not 20,20"}},
      {"two sizes", "START 20 20\nSTART\n",
       {"ERROR START takes the board size as one number, not 20 20",
        "ERROR START needs the board size"}},
      {"rectangular boards", "START 20\nRECTSTART 20,20\nRECTSTART\nTURN 9,9\n",
       {"OK", "ERROR*", "ERROR*", "8,8"}},
      // A control byte anywhere in a line refuses the line and names the byte.
      {"control bytes", "START 20\nTURN\0 1,1\nTURN 9,\x1b[2J9\nTURN\t9,9\n"s,
       {"OK", "ERROR unexpected byte 0x00 at column 5", "ERROR unexpected byte 0x1b at column 8",
        "8,8"}},
      {"a control byte inside BOARD", "START 20\nBOARD\n9,9,2\n3,\0,2\nDONE\n"s,
       {"OK", "ERROR BOARD line 2: unexpected byte 0x00 at column 3"}},
      // Unknown commands are quoted short and with every byte that is not printable escaped.
      {"unknown command with high bytes", "START 20\nFOO\x9b\\BAR 1\n",
       {"OK", "UNKNOWN command FOO\\x9b\\x5cBAR"}},
      {"a long unknown command", "START 20\n" + std::string(5000, 'q') + "\n",
       {"OK", "UNKNOWN command " + std::string(60, 'Q') + "..."}},
      {"END stops at once", "START 20\nEND\nTURN 9,9\nABOUT\n", {"OK"}},
      {"END inside BOARD", "START 20\nBOARD\n1,1,2\nEND\nDONE\n", {"OK"}},
      {"end of input", "START 20\nTURN 9,9", {"OK", "8,8"}},
      // The fallback takes the opponent's stone listed last, (16, 20), as the latest X.
      {"BOARD: the latest opponent stone",
       "START 20\nBOARD\n14,18,2\n13,17,1\n15,19,2\nDONE\n", {"OK", "14,19"}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    ExpectAnswers(TalkToBrain(tc.input), tc.answers);
  }
}

// The program itself: the protocol on its standard streams, to END.
TEST(Brain, TheProgramSpeaksOnItsStandardStreams) {
  // The TURN after END must get no answer, so three answers are expected for five lines. CR LF and
  // plain LF are mixed on purpose in one input.
  ExpectAnswers(RunTool("pbrain-gomoku20", "START 20\r\nTURN 9,9\r\nFOO\nEND\nTURN 1,1\n"),
                {"OK", "8,8", "UNKNOWN command FOO"});
}

// A line over the bound is refused as a whole; the lines after it are read as usual.
TEST(Brain, RefusesOverlongLines) {
  // 3 * 1048576 bytes, three times the bound.
  const std::string huge(size_t(3) << 20, 'A');
  // The long TURN is answered by one error and places nothing, so the next TURN 9,9 finds its cell
  // free. Inside BOARD the long line spoils the block, reported once; the empty block after it
  // clears the board, and the brain opens at 9,9.
  ExpectAnswers(TalkToBrain("START 20\nTURN " + huge + "\nTURN 9,9\nBOARD\n" + huge +
                            "\nDONE\nBOARD\nDONE\n"),
                {"OK", "ERROR line longer than 1048576 bytes", "8,8",
                 "ERROR BOARD line 1: line longer than 1048576 bytes", "9,9"});
  // Just under the bound is an ordinary line.
  const std::string spaces((size_t(1) << 20) - 9, ' ');
  // "TURN 9,9" is 8 bytes, and 1048576 - 9 spaces bring the line to 1048575, one below the bound.
  // The trailing spaces must not upset the parsing.
  ExpectAnswers(TalkToBrain("START 20\nTURN 9,9" + spaces + "\n"), {"OK", "8,8"});
}

// ABOUT is answered before any START, on a single line.
TEST(Brain, About) {
  const ToolRun run = TalkToBrain("ABOUT\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u);
  for (const char* key : {"name=\"", "version=\"", "author=\"", "country=\""})
    EXPECT_NE(lines[0].find(key), std::string::npos) << key;
}

TEST(Brain, PlaysTheGamesComputer) {
  // Random games played in process; the brain, fed the same X moves, answers the same cells.
  std::mt19937 rng(11);
  for (int game = 0; game < 10; ++game) {
    Board board{};
    // The game below must start from fresh state, since the previous round's game and its replay
    // both worked on the shared state.
    ResetAllState();
    std::string input = "START 20\n";
    std::vector<std::string> want = {"OK"};
    for (int move = 0; move < 60; ++move) {
      Cell x{};
      do {
        // Draws again until the cell is free. That always ends: 60 moves with their replies fill
        // at most 120 of the 400 cells.
        x = {uint8_t(1 + rng() % 20), uint8_t(1 + rng() % 20)};
      } while (board.at(x.column, x.row) != kEmpty);
      board.at(x.column, x.row) = kCellX;
      const TurnResult res = PlayComputerTurn(board, x, gCpu);
      // Board cells count from 1 and the protocol from 0, hence the - 1 on both numbers: (10, 10)
      // is sent as 9,9.
      input += "TURN " + std::to_string(x.column - 1) + "," + std::to_string(x.row - 1) + "\n";
      want.push_back(std::to_string(res.choice.target.column - 1) + "," +
                     std::to_string(res.choice.target.row - 1));
      // The break comes after the move and its reply are recorded, so the final turn is compared
      // as well.
      if (res.playerWins || res.cpuWins) break;
    }
    // The replay waits until the game is over, because TalkToBrain resets the shared state and
    // would disturb a game in progress.
    ExpectAnswers(TalkToBrain(input), want);
  }
}

// Both tools, the monkey and the game: --help and --version, a stray argument, and standard
// output that cannot be written (a full disk, a closed pipe), which ends the program with one
// line on standard error and exit 2.
TEST(Tools, CommandLineAndUnwritableOutput) {
  struct Case {
    const char* tool;
    std::string args, input, outputTo;
    int exitCode;
    std::string out, err;  // a prefix of standard output; a part of the one line of stderr
  };
  const std::string board = BoardAsText(Board{});
  // clang-format off
  const std::vector<Case> cases = {
      {"gomoku20-probe", "--help", board, "", 0, "Usage: gomoku20-probe", ""},
      {"gomoku20-probe", "--version", board, "", 0, "gomoku20-probe " GOMOKU20_VERSION "\n", ""},
      {"gomoku20-probe", "--frob", board, "", 2, "", "gomoku20-probe: unknown option --frob"},
      {"gomoku20-probe", "--version x", board, "", 2, "", "unknown option x"},
      {"gomoku20-probe", "", board, "/dev/full", 2, "",
       "gomoku20-probe: cannot write standard output: No space left on device"},
      {"gomoku20-probe", "--help", "", "/dev/full", 2, "", "cannot write standard output"},
      {"pbrain-gomoku20", "--help", "", "", 0, "Usage: pbrain-gomoku20", ""},
      {"pbrain-gomoku20", "--version", "", "", 0, "pbrain-gomoku20 " GOMOKU20_VERSION "\n", ""},
      {"pbrain-gomoku20", "x", "", "", 2, "", "pbrain-gomoku20: unknown option x"},
      {"pbrain-gomoku20", "", "START 20\nBEGIN\n", "/dev/full", 2, "",
       "pbrain-gomoku20: cannot write standard output: No space left on device"},
      {"pbrain-gomoku20", "--version", "", "/dev/full", 2, "", "cannot write standard output"},
      {"../tests/gomoku20-monkey", "--help", "", "", 0, "usage: gomoku20-monkey", ""},
      {"../tests/gomoku20-monkey", "--events 20", "", "/dev/full", 2, "",
       "gomoku20-monkey: cannot write standard output: No space left on device"},
      // The reader has gone before the first write: each program says so, none is ended
      // silently by SIGPIPE (141).
      {"gomoku20-probe", "", board, kClosedPipe, 2, "",
       "gomoku20-probe: cannot write standard output: Broken pipe"},
      {"gomoku20-probe", "--help", "", kClosedPipe, 2, "",
       "gomoku20-probe: cannot write standard output: Broken pipe"},
      {"pbrain-gomoku20", "", "START 20\nBEGIN\n", kClosedPipe, 2, "",
       "pbrain-gomoku20: cannot write standard output: Broken pipe"},
      {"pbrain-gomoku20", "--version", "", kClosedPipe, 2, "",
       "pbrain-gomoku20: cannot write standard output: Broken pipe"},
      {"../tests/gomoku20-monkey", "--events 20", "", kClosedPipe, 2, "",
       "gomoku20-monkey: cannot write standard output: Broken pipe"},
      {"../app/gomoku20", "--help", "", kClosedPipe, 2, "",
       "gomoku20: cannot write standard output: Broken pipe"},
      {"../app/gomoku20", "--version", "", kClosedPipe, 2, "",
       "gomoku20: cannot write standard output: Broken pipe"},
  };
  // clang-format on
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string(tc.tool) + " " + tc.args + " > " + tc.outputTo);
    const ToolRun run = RunTool(tc.tool, tc.input, tc.args, tc.outputTo);
    EXPECT_EQ(run.exitCode, tc.exitCode);
    EXPECT_EQ(run.out.substr(0, tc.out.size()), tc.out);
    if (tc.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(tc.err), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
  }
}

}  // namespace
