// SPDX-License-Identifier: MIT
#include "support/harness.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/main_loop.h"
#include "mouse/mouse.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/reset.h"

namespace {

// Runs a script through the real game in a forked child and rebuilds in the parent what the child
// saw. The child sends tagged records down a pipe: tag 1 for a snapshot, tag 2 for the end of the
// run. Fields carry no names or type marks, so the writes in OnShot and OnEnd must match the reads
// in Play in order and width. The sound log travels separately, through a temporary file.
int gPipe = -1;

void WriteAll(const void* data, std::size_t size) {
  WriteAllOrExit(gPipe, data, size, 120);
}

template <typename T>
void WriteValue(const T& v) {
  WriteAll(&v, sizeof v);
}

void OnShot(const std::string& name, bool /*withPointer*/) {
  WriteValue<uint8_t>(1);
  WriteValue<uint32_t>(static_cast<uint32_t>(name.size()));
  WriteAll(name.data(), name.size());
  WriteAll(gPlatform.frame, sizeof gPlatform.frame);
  // Raw struct bytes are enough here: the parent is the same program image, so the layout is
  // identical.
  WriteAll(&gGame, sizeof gGame);
  WriteValue<int32_t>(HeapBlocksInUse());
  WriteValue<int32_t>(gMouse.hiddenSteps);
  WriteValue<uint8_t>(gMouse.present ? 1 : 0);
  WriteValue<uint64_t>(HeadlessTimeMicros());
  WriteValue<uint64_t>(HeadlessPacer().polls);
  WriteValue<uint64_t>(HeadlessPacer().wakeups);
}

void OnEnd(int exitCode, bool scriptEnded) {
  WriteValue<uint8_t>(2);
  WriteValue<int32_t>(exitCode);
  WriteValue<uint8_t>(scriptEnded ? 1 : 0);
  close(gPipe);
  // _exit does not flush stdio, so anything buffered for stderr has to go out first.
  std::fflush(stderr);
  _exit(0);
}

struct Reader {
  const std::string& data;
  std::size_t at = 0;
  bool ok = true;

  void Read(void* out, std::size_t size) {
    // A short read copies nothing and clears ok for good, so Value returns zero and a cut-off name
    // gets length 0.
    if (at + size > data.size()) {
      ok = false;
      return;
    }
    std::memcpy(out, data.data() + at, size);
    at += size;
  }
  template <typename T>
  T Value() {
    T v{};
    Read(&v, sizeof v);
    return v;
  }
};

}  // namespace

Snapshot PlayResult::shot(std::string_view name) const {
  for (const Snapshot& s : shots) {
    if (s.name == name) return s;
  }
  ADD_FAILURE() << "no snapshot named " << name;
  // The blank frame has full size, so pixel() stays in range when a test goes on after the
  // failure.
  return Snapshot{"", std::vector<uint8_t>(640 * 480), GameState{}, 0, 0, false, 0, 0, 0};
}

PlayResult Play(std::string_view script, PlayOptions options) {
  char soundPath[] = "/tmp/gomoku20-sound-XXXXXX";
  const int soundFd = mkstemp(soundPath);
  if (soundFd >= 0) close(soundFd);
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    gPipe = fds[1];
    ResetAllState();
    HeadlessOptions h;
    h.scriptText = std::string(script);
    h.scriptName = "test script";
    h.soundLogPath = soundPath;
    h.noMouse = options.noMouse;
    h.pollThrough = options.pollThrough;
    h.hooks.shot = OnShot;
    h.hooks.end = OnEnd;
    Backend* backend = MakeHeadlessBackend(h);
    if (backend == nullptr) _exit(121);
    SetBackend(backend);
    StartUp();
    if (options.afterStartUp != nullptr) options.afterStartUp();
    MainLoop();
  }
  // The parent's copy of the write end must go, or DrainChild would never see the end of the
  // stream.
  close(fds[1]);
  int status = 0;
  const std::string data = DrainChild(fds[0], pid, status);

  PlayResult result;
  Reader r{data};
  bool ended = false;
  while (r.ok && r.at < data.size()) {
    const auto kind = r.Value<uint8_t>();
    if (kind == 1) {
      Snapshot s;
      s.name.resize(r.Value<uint32_t>());
      r.Read(s.name.data(), s.name.size());
      s.frame.resize(640 * 480);
      r.Read(s.frame.data(), s.frame.size());
      r.Read(&s.game, sizeof s.game);
      s.heapBlocks = r.Value<int32_t>();
      s.hiddenSteps = r.Value<int32_t>();
      s.mousePresent = r.Value<uint8_t>() != 0;
      s.timeMicros = r.Value<uint64_t>();
      s.pacerPolls = r.Value<uint64_t>();
      s.pacerWakeups = r.Value<uint64_t>();
      // A snapshot cut short by a dying child is dropped, not returned half filled.
      if (r.ok) result.shots.push_back(std::move(s));
    } else if (kind == 2) {
      result.exitCode = r.Value<int32_t>();
      result.scriptEnded = r.Value<uint8_t>() != 0;
      ended = r.ok;
    } else {
      // Records have no overall length, so an unknown tag cannot be skipped.
      break;
    }
  }
  // A child that leaves with 120 (pipe write failed) or 121 (no backend) counts as crashed too.
  result.crashed = !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  // DrainChild has already waited for the child, so the log is no longer being written.
  std::ifstream sounds(soundPath);
  std::ostringstream text;
  text << sounds.rdbuf();
  result.sounds = text.str();
  std::remove(soundPath);
  return result;
}

std::string BoardText(const Board& board) {
  std::string out;
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int column = 1; column <= kBoardSize; ++column) {
      const uint8_t v = board.at(column, row);
      out += v == kCellX ? 'X' : v == kCellO ? 'O' : '.';
    }
    out += '\n';
  }
  return out;
}
