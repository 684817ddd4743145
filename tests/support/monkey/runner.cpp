// SPDX-License-Identifier: MIT
// The monkey's runner: plays the game in a forked child on the headless backend, with the
// checker and the generator in its hooks, and reads back what the child reports.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/child_process.h"
#include "support/monkey/internal.h"
#include "support/reset.h"

namespace monkey {
namespace {

// ---- The pipe to the parent ----------------------------------------------------------------

int gPipe = -1;

void WriteAll(const void* data, std::size_t size) {
  WriteAllOrExit(gPipe, data, size, 125);
}

}  // namespace

// A record is a 13-byte header (1 byte kind, then a, b and the length in 4 bytes each) followed by
// the text, in the machine's own byte order. The fields are written one by one, so no struct
// padding gets in, and RunChild reads them back at offsets 0, 1, 5, 9 and 13. An 'L' record for
// "down" takes 17 bytes.
void WriteRecord(char kind, int a, int b, std::string_view text) {
  const auto len = static_cast<uint32_t>(text.size());
  WriteAll(&kind, 1);
  WriteAll(&a, sizeof a);
  WriteAll(&b, sizeof b);
  WriteAll(&len, sizeof len);
  WriteAll(text.data(), text.size());
}

namespace {

// ---- Child hooks
// ----------------------------------------------------------------------------------

void SendCounters() {
  // The struct travels as raw bytes. That works because the parent is the same program, forked,
  // and so has the same layout; RunChild still compares the size before copying.
  WriteRecord(
      'C', 0, 0,
      std::string_view(reinterpret_cast<const char*>(&gCheck->counters), sizeof gCheck->counters));
}

// Observe returns at once when the index is the one it saw last, so `events` counts calls of this
// hook while `checks` counts the observations really made.
void OnIdle(int index) {
  Observe(index);
  ++gCheck->counters.events;
}

// The order matters: Observe takes lastLine for the command just applied, so the state it left is
// checked before the next command overwrites lastLine and raises lineCount.
bool OnMore(std::string& text) {
  const int index = gCheck->lineCount;
  Observe(index);
  std::string line;
  if (!GenerateCommand(line)) return false;
  gCheck->lastLine = line;
  ++gCheck->lineCount;
  // Sent before the command is handed over, so a command that kills the child is already in the
  // parent's copy of the script.
  WriteRecord('L', 0, 0, line);
  text = line + "\n";
  return true;
}

// A replayed script has run out: the final waiting point is checked too.
bool OnScriptOut(std::string&) {
  // Reads whatever is left, which makes lineCount the number of commands in the script and
  // lastLine the last of them. After a script of 3 commands the final check runs with index 3.
  ReadLinesUpTo(INT_MAX);
  Observe(gCheck->lineCount);
  return false;
}

void OnEnd(int exitCode, bool scriptEnded) {
  Checker& k = *gCheck;
  if (!scriptEnded) {
    // The only way out is KONIEC answered ANO, exit code 0.
    // Several keys at once may open the question and answer it.
    const bool asked = k.prev.screen == kOnQuit || (k.lineCount > 0 && IsBurst(k.lastLine));
    if (exitCode != 0 || !asked) {
      // Fail reports lastIndex, which may still stand at an earlier waiting point.
      k.lastIndex = k.lineCount;
      Fail(kBadEnd, "the program ended with exit code " + std::to_string(exitCode) + " after " +
                        MonkeyScreenName(k.prev.screen));
    }
  }
  SendCounters();
  // Tells the parent that the game got to its end; the exit code in it is later compared with the
  // real exit status of the process.
  WriteRecord('E', exitCode, scriptEnded ? 1 : 0, "");
  close(gPipe);
  std::fflush(stderr);
  // Back to the backend, which exits: the leak check runs at exit.
}

// Forwards to the headless backend and watches for stretches without a waiting point.
struct Watchdog final : Backend {
  // Not owned; the watchdog merely forwards to it.
  Backend* inner;
  explicit Watchdog(Backend* b) : inner(b) {}
  bool OpenScreen(std::string& error) override { return inner->OpenScreen(error); }
  // lastIdleMicros moves on when Observe sees a new index, so the time measured here is virtual
  // time since the last fresh waiting point. The inner poll comes first, so that any time it adds
  // is counted.
  void Poll() override {
    inner->Poll();
    if (HeadlessTimeMicros() - gCheck->lastIdleMicros > kHangMicros) {
      gCheck->lastIndex = gCheck->lineCount;
      Fail(kHang, "no waiting point for " + std::to_string(kHangMicros / 1'000'000) +
                      " s of virtual time");
    }
  }
  bool KeyAvailable() override { return inner->KeyAvailable(); }
  uint8_t TakeKey() override { return inner->TakeKey(); }
  bool PointerPresent() override { return inner->PointerPresent(); }
  int PointerX() override { return inner->PointerX(); }
  int PointerY() override { return inner->PointerY(); }
  bool ButtonDown(int button) override { return inner->ButtonDown(button); }
  void StartTone(unsigned frequency) override { inner->StartTone(frequency); }
  void StopTone() override { inner->StopTone(); }
  void Delay(unsigned milliseconds) override { inner->Delay(milliseconds); }
  void Announce(const GameEvent& event) override { inner->Announce(event); }
  [[noreturn]] void End(int exitCode) override {
    inner->End(exitCode);
    std::exit(exitCode);  // not reached: the headless backend exits
  }
};

[[noreturn]] void ChildMain(const MonkeyOptions* generate, std::string_view script,
                            const char* scriptPath, bool noMouse, int events) {
  // The fork hands the child a copy of the parent's globals, including what earlier work there
  // left in them.
  ResetAllState();
  // Static because the run ends through exit, which destroys statics but does not unwind this
  // stack frame; a local owner would never release the checker.
  static auto check = std::make_unique<Checker>();
  gCheck = check.get();
  gCheck->noMouse = noMouse;
  gCheck->trace = std::getenv("GOMOKU20_MONKEY_TRACE") != nullptr;
  HeadlessOptions h;
  h.scriptName = "monkey";
  h.noMouse = noMouse;
  h.hooks.idle = OnIdle;
  h.hooks.end = OnEnd;
  if (generate != nullptr) {
    StartGenerator(generate->seed, generate->events, generate->quitAtEnd, noMouse,
                   generate->fillBoard);
    h.hooks.more = OnMore;
  } else {
    h.hooks.more = OnScriptOut;
    if (scriptPath != nullptr) {
      h.scriptPath = scriptPath;
      // The checker reads the script through a handle of its own, so it can follow command by
      // command without disturbing the backend's reading.
      gCheck->replayFile = std::fopen(scriptPath, "rb");
      // No 'E' record has been sent, so the parent reports this as a crash with exit status 124.
      if (gCheck->replayFile == nullptr) _exit(124);
    } else {
      h.scriptText = std::string(script);
      gCheck->replayText = script;
    }
  }
  // A wall-clock limit for loops that never poll.
  alarm(static_cast<unsigned>(120 + events / 40));
  Backend* backend = MakeHeadlessBackend(h);
  if (backend == nullptr) _exit(124);
  static std::unique_ptr<Watchdog> dog;
  dog = std::make_unique<Watchdog>(backend);
  SetBackend(dog.get());
  RunGame();
}

// ---- Parent
// ------------------------------------------------------------------------------------------

std::string ReadFileText(const char* path) {
  std::string out;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

// Runs one game in a child and turns its records and exit status into a result. With `generate`
// set, the script is collected from 'L' records; otherwise it is the text passed in, which is
// empty for a replay from a file.
MonkeyResult RunChild(const MonkeyOptions* generate, std::string_view script,
                      const char* scriptPath, bool noMouse, int events) {
  MonkeyResult result;
  char logPath[] = "/tmp/gomoku20-monkey-XXXXXX";
  const int logFd = mkstemp(logPath);
  int fds[2];
  if (logFd < 0 || pipe(fds) != 0) {
    result.failure = kCrash;
    result.message = "cannot start a run";
    return result;
  }
  // Output still buffered at the fork would exist in both processes and could be written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    gPipe = fds[1];
    // What the child prints to stderr, the trace included, ends up in result.log.
    dup2(logFd, 2);
    close(logFd);
    ChildMain(generate, script, scriptPath, noMouse, events);
  }
  // While the parent holds this end open, reading the pipe would never come to an end of file.
  close(fds[1]);
  close(logFd);
  int status = 0;
  const std::string data = DrainChild(fds[0], pid, status);
  result.log = ReadFileText(logPath);
  std::remove(logPath);

  bool ended = false;
  std::size_t at = 0;
  std::vector<std::string> lines;
  while (at + 13 <= data.size()) {
    const char kind = data[at];
    int a, b;
    uint32_t len;
    std::memcpy(&a, data.data() + at + 1, 4);
    std::memcpy(&b, data.data() + at + 5, 4);
    std::memcpy(&len, data.data() + at + 9, 4);
    // A child that dies in the middle of a write leaves a cut-off record, which is dropped.
    if (at + 13 + len > data.size()) break;
    const std::string text = data.substr(at + 13, len);
    at += 13 + len;
    if (kind == 'L') {
      result.script += text + "\n";
    } else if (kind == 'C' && text.size() == sizeof(MonkeyCounters)) {
      std::memcpy(&result.counters, text.data(), sizeof(MonkeyCounters));
    } else if (kind == 'F') {
      result.failure = a;
      result.commandIndex = b;
      result.message = text;
    } else if (kind == 'E') {
      result.exitCode = a;
      ended = true;
    }
  }
  if (generate == nullptr) result.script = std::string(script);
  // A violation exits with a nonzero status and without an 'E' record, so it has to be returned
  // before the tests below would call it a crash.
  if (result.failure != kNoFailure) return result;
  if (WIFSIGNALED(status)) {
    result.failure = kCrash;
    result.message = std::string(MonkeyFailureName(kCrash)) + ": killed by signal " +
                     std::to_string(WTERMSIG(status)) +
                     (WTERMSIG(status) == SIGALRM ? " (wall-clock limit)" : "");
  } else if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != result.exitCode) {
    // Also reached after an 'E' record, when something during exit changes the status from the one
    // announced.
    result.failure = kCrash;
    result.message = std::string(MonkeyFailureName(kCrash)) + ": exit status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                     (ended ? " after the program ended" : " before the program ended");
  }
  if (result.failure == kCrash) {
    // The last command streamed is the one in progress.
    int n = 0;
    for (char c : result.script) n += c == '\n';
    result.commandIndex = n - 1;
  }
  return result;
}

}  // namespace
}  // namespace monkey

using monkey::RunChild;

MonkeyResult RunMonkey(const MonkeyOptions& options) {
  return RunChild(&options, {}, nullptr, options.noMouse, options.events);
}

// The newline count serves just to size the wall-clock limit, so comments and blank lines may
// count too: 4000 lines give 120 + 4000 / 40 = 220 seconds.
MonkeyResult ReplayMonkeyScript(std::string_view script, bool noMouse) {
  const int events = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  return RunChild(nullptr, script, nullptr, noMouse, events);
}

// A file that cannot be opened counts as 0 events here; the child then fails to open it as well,
// and the result is a crash.
MonkeyResult ReplayMonkeyScriptFile(const char* path, bool noMouse) {
  long events = 0;
  if (std::FILE* f = std::fopen(path, "rb"); f != nullptr) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      events += std::count(buffer, buffer + n, '\n');
    std::fclose(f);
  }
  return RunChild(nullptr, {}, path, noMouse, static_cast<int>(std::min<long>(events, INT_MAX)));
}

void AddMonkeyCounters(MonkeyCounters& total, const MonkeyCounters& add) {
  total.events += add.events;
  total.games += add.games;
  total.playerWins += add.playerWins;
  total.cpuWins += add.cpuWins;
  total.bothWins += add.bothWins;
  total.newGames += add.newGames;
  total.dialogs += add.dialogs;
  total.playerMoves += add.playerMoves;
  total.checks += add.checks;
  total.heldKeys += add.heldKeys;
  total.fullBoards += add.fullBoards;
  total.lastCellWins += add.lastCellWins;
  // A maximum over the runs, where the other counters are sums.
  total.longestGame = std::max(total.longestGame, add.longestGame);
  total.longGames += add.longGames;
  for (int i = 0; i < kMonkeyScreenCount; ++i) total.screens[i] += add.screens[i];
}

std::string MonkeyCountersText(const MonkeyCounters& c) {
  std::string s;
  auto line = [&](const char* name, int64_t v) {
    s += std::string(name) + " " + std::to_string(v) + "\n";
  };
  line("events", c.events);
  line("checks", c.checks);
  line("keys sent with the button held", c.heldKeys);
  line("player moves", c.playerMoves);
  line("games finished", c.games);
  line("player wins", c.playerWins);
  line("computer wins", c.cpuWins);
  line("both won in one turn", c.bothWins);
  line("new games (RESTART ANO)", c.newGames);
  line("full boards", c.fullBoards);
  line("wins on the last free cell", c.lastCellWins);
  line("most moves in one game", c.longestGame);
  line("games of 150 moves or more", c.longGames);
  line("dialogs and panels opened", c.dialogs);
  int reached = 0;
  // Counts the screens seen at least once, however often that was.
  for (int i = 0; i < kMonkeyScreenCount; ++i) reached += c.screens[i] > 0;
  s += "screens reached " + std::to_string(reached) + " of " + std::to_string(kMonkeyScreenCount) +
       ":";
  for (int i = 0; i < kMonkeyScreenCount; ++i) {
    s += std::string(" [") + MonkeyScreenName(i) + " " + std::to_string(c.screens[i]) + "]";
  }
  s += "\n";
  return s;
}
