// SPDX-License-Identifier: MIT
#include "platform/headless/headless.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/announce.h"
#include "platform/game_record.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script.h"
#include "platform/pacer.h"
#include "platform/platform.h"

namespace {

// The longest script line: no command comes near it, and a stream without line feeds (such as
// /dev/zero) ends the run once this much of a line has come, instead of filling memory.
constexpr std::size_t kMaxScriptLine = 64 * 1024;

// Where the script's lines come from: a file, read a line at a time as the run needs the next
// command (so that a script of any length takes the memory of its longest line), or text held
// in memory (tests, and the lines the more hook hands in).
struct ScriptSource {
  std::FILE* file = nullptr;
  std::string_view text;
  std::string line;  // the latest line read from the file
  int lineNo = 0;

  enum Read { kLine, kEnd, kFailed, kTooLong };

  // The next line, without its line feed. A line longer than kMaxScriptLine is not read on.
  Read Next(std::string_view& out) {
    if (file == nullptr) {
      if (text.empty()) return kEnd;
      const auto nl = text.find('\n');
      out = text.substr(0, nl);
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      ++lineNo;
      return out.size() > kMaxScriptLine ? kTooLong : kLine;
    }
    line.clear();
    int ch = std::getc(file);
    if (ch == EOF) return std::ferror(file) ? kFailed : kEnd;
    ++lineNo;
    for (; ch != EOF && ch != '\n'; ch = std::getc(file)) {
      if (line.size() == kMaxScriptLine) return kTooLong;
      line += static_cast<char>(ch);
    }
    if (std::ferror(file)) return kFailed;
    out = line;
    return kLine;
  }
};

// What is wrong with a line: kCommand, kNothing or kError, with the reason in error.
LineResult ParseSourceLine(ScriptSource::Read read, std::string_view line, int lineNo,
                           ScriptCommand& command, std::string& error) {
  if (read == ScriptSource::kTooLong) {
    error = "line too long";
    return LineResult::kError;
  }
  return ParseScriptLine(line, lineNo, command, error);
}

// Parses every line of a copy of the source and keeps none, so that a bad line stops the run
// before the game starts.
bool CheckScript(ScriptSource source, const std::string& name) {
  std::string_view line;
  ScriptSource::Read read;
  while ((read = source.Next(line)) == ScriptSource::kLine || read == ScriptSource::kTooLong) {
    ScriptCommand command;
    std::string error;
    if (ParseSourceLine(read, line, source.lineNo, command, error) == LineResult::kError) {
      std::fprintf(stderr, "gomoku20: %s:%d: %s\n", name.c_str(), source.lineNo, error.c_str());
      return false;
    }
  }
  if (read == ScriptSource::kFailed) {
    std::fprintf(stderr, "gomoku20: cannot read %s: %s\n", name.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// A script file is read through once before the run and then from its start again. Files that
// cannot go back (a pipe) are checked line by line as the run reads them instead.
bool CheckScriptFile(const ScriptSource& source, const std::string& name) {
  struct stat info {};
  if (fstat(fileno(source.file), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  if (!CheckScript(source, name)) return false;
  if (std::fseek(source.file, 0, SEEK_SET) != 0) {
    std::fprintf(stderr, "gomoku20: cannot read %s: %s\n", name.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// The file a path names, or would name once written: an existing file by its device and
// inode, a file still to be made by its directory's device and inode and its name. Two paths
// that name one file this way are one file, whatever their spelling (a link, "./", "a/../").
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;         // empty for an existing file
  bool deviceFile = false;  // a character device such as /dev/null: shared by any number

  bool Is(const FileId& other) const {
    return !deviceFile && device == other.device && inode == other.inode && name == other.name;
  }
};

FileId IdOfStat(const struct stat& info) {
  return FileId{info.st_dev, info.st_ino, "", S_ISCHR(info.st_mode)};
}

// Nothing when the path names no file and its directory does not exist either: opening it
// fails later with its own message.
std::optional<FileId> IdOfPath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return IdOfStat(info);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (stat(folder.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino, path.substr(slash + 1), false};
}

// A file written line by line as the run goes (the sound log, the events). A write that fails
// is remembered and reported once, when the file is closed.
struct LineFile {
  std::FILE* file = nullptr;
  int failed = 0;  // errno of the first failed write, 0 while all went well

  bool Open(const std::string& path) {
    file = std::fopen(path.c_str(), "w");
    return file != nullptr;
  }

  template <typename... Args>
  void Print(const char* format, Args... args) {
    if (file != nullptr && std::fprintf(file, format, args...) < 0 && failed == 0) failed = errno;
  }

  // Closes the file; false (after saying so) when something was not written.
  bool Close(const std::string& path) {
    if (file == nullptr) return true;
    // Buffered writes fail only when they reach the file, at the latest at the close.
    if (std::fflush(file) != 0 && failed == 0) failed = errno;
    if (std::fclose(file) != 0 && failed == 0) failed = errno;
    file = nullptr;
    if (failed == 0) return true;
    std::fprintf(stderr, "gomoku20: cannot write %s: %s\n", path.c_str(), std::strerror(failed));
    return false;
  }
};

// A file the run reads or writes, for the check that no output is written over another file of
// the run.
struct RunFile {
  const char* what;  // "the script", "the sound log", ...
  std::string path;
  FileId id;
  std::FILE* const* output = nullptr;  // where an output's file is once it is open
};

// The first of `files` that `path` names as well, or nothing.
const RunFile* SameAs(const std::string& path, const std::vector<RunFile>& files) {
  const std::optional<FileId> id = IdOfPath(path);
  if (!id) return nullptr;
  for (const RunFile& f : files) {
    if (id->Is(f.id)) return &f;
  }
  return nullptr;
}

// The pacer of the window and the page, run beside the virtual clock on a wall clock of its
// own, on which a poll takes kPassUs and only sleeps and Delays take longer. It counts the
// polls the window would run and its wake-ups, and it finds out a loop of the game that
// would hang there: one that changes something after the pacer has put it to sleep until
// input, with no input come since.
struct PacerShadow {
  static constexpr int64_t kPassUs = 1;

  Pacer pacer;
  int64_t wallUs = 0;
  bool asleep = false;       // in a sleep that only input ends
  uint64_t asleepSince = 0;  // the virtual time it started at
  uint64_t polls = 0;        // polls the window would run
  uint64_t wakeups = 0;      // sleeps, each ended by a wake-up

  PacerShadow() { pacer.watchChanges = true; }

  // One poll: what the game did since the last one, and whether input waits to be read.
  // False when the game did something while the window would wait for input.
  bool Poll(bool changed, bool input, bool worked, bool inputUnread, uint64_t now) {
    if (asleep) return !changed && !input && !worked;
    wallUs += kPassUs;
    ++polls;
    if (input) pacer.NoteInput();
    if (changed) {
      pacer.NoteChange();
    } else if (worked) {
      pacer.NoteWork();
    }
    if (!pacer.Count()) return true;
    pacer.inputUnread = inputUnread;
    const Pacer::Step step = pacer.Advance(wallUs);
    if (step.sleepUs == 0) return true;
    ++wakeups;
    if (step.sleepUs == Pacer::kForeverUs) {
      asleep = true;
      asleepSince = now;
    } else {
      wallUs += step.sleepUs;
    }
    return true;
  }

  // Input arrived at virtual time now: a key or a button (keyOrButton), or the pointer moved
  // (which gives the game a waiting pass's time to look at it, as the window does).
  void Input(bool keyOrButton, uint64_t now) {
    if (asleep) {
      asleep = false;
      wallUs += static_cast<int64_t>(now - asleepSince);
      if (keyOrButton) pacer.InputEndedSleep(wallUs);
    }
    if (!keyOrButton) pacer.NoteWork();
  }

  // A Delay of us: false when the window would have been waiting for input.
  bool Delay(int64_t us) {
    if (asleep) return false;
    wallUs += us;
    pacer.Restart(wallUs);
    pacer.NoteWork();
    return true;
  }
};

// What the game asked right after a poll; the sequence of them tells the length of the pass
// of a loop that only waits.
enum PollKind : uint8_t { kUnknownKind, kKeyKind, kButton0Kind, kButton1Kind, kXKind, kYKind };

struct Headless final : Backend {
  HeadlessOptions options;
  ScriptSource source;
  std::string moreText;      // what the more hook handed in last
  bool fromMore = false;     // the source is now the more hook's text
  ScriptCommand command;     // the command being applied
  std::size_t next = 0;      // how many commands were applied so far
  bool writeFailed = false;  // a picture or the sound log could not be written
  uint64_t now = 0;          // virtual time, microseconds
  std::deque<uint8_t> keys;
  int x = 0, y = 0;
  bool buttons[2] = {false, false};

  // What the command in progress waits for before the next one is applied.
  enum Wait { kNothing, kKeysTaken, kButtonSeen, kClickPressSeen, kTime };
  Wait waiting = kNothing;
  int waitButton = 0;
  bool seen = false;       // the button state of the command was seen by a query
  uint64_t deadline = 0;   // kTime: until; button waits: when unseen input counts as seen
  uint64_t takenAt = 0;    // when the command's input was taken in
  uint64_t keysAt = 0;     // when keys were last queued or read
  int quiet = 0;           // polls in a row without drawing or input
  bool tookInput = false;  // input was taken since the last poll
  bool stepping = false;
  LineFile soundLog;
  LineFile events;
  GameRecordFile record;
  std::vector<RunFile> runFiles;  // the script and the outputs, none to be written over
  bool toneOn = false;
  uint64_t toneStart = 0;
  unsigned toneFrequency = 0;
  // The kinds of the latest kKindsKept polls, by the poll's number modulo kKindsKept.
  static constexpr int kKindsKept = 512;
  // The longest pass of a waiting loop that a jump over a long wait recognizes.
  static constexpr int kLongestPass = 64;
  uint8_t kinds[kKindsKept] = {};
  uint64_t pollNumber = 0;
  PacerShadow shadow;
  bool buttonUnread[2] = {false, false};  // a button changed and the game has not asked yet
  bool toneStarted = false;               // a tone started since the last poll
  bool inputRead = false;                 // a key or a button change was read since the last poll
  bool delayed = false;                   // a Delay ran since the last poll

  bool OpenScreen(std::string&) override { return true; }

  void Poll() override {
    now += kPollMicros;
    kinds[pollNumber++ % kKindsKept] = kUnknownKind;
    if (stepping) return;
    const bool pixels = gPlatform.pixelsChanged;
    const bool changed = pixels || tookInput;
    if (changed) {
      quiet = 0;
      gPlatform.pixelsChanged = false;
      tookInput = false;
    } else {
      ++quiet;
    }
    const bool unread = !keys.empty() || buttonUnread[0] || buttonUnread[1];
    if (!shadow.Poll(pixels || toneStarted, inputRead, gPlatform.drawn || delayed, unread, now)) {
      MissedWake();
    }
    gPlatform.drawn = false;
    toneStarted = false;
    inputRead = false;
    delayed = false;
    Step();
  }

  // The query that follows a poll names it.
  void NoteKind(PollKind kind) {
    uint8_t& k = kinds[(pollNumber + kKindsKept - 1) % kKindsKept];
    if (k == kUnknownKind) k = kind;
  }

  // The number of polls a pass of the waiting loop takes: the shortest period of the kinds
  // of the latest polls before the current one (which has not been asked yet), 0 when they
  // have none up to kLongestPass.
  int PassPolls() const {
    if (pollNumber < kKindsKept) return 0;
    for (int p = 1; p <= kLongestPass; ++p) {
      bool periodic = true;
      for (int i = p; i < kKindsKept - 1 && periodic; ++i) {
        periodic = kinds[(pollNumber + i) % kKindsKept] == kinds[(pollNumber + i - p) % kKindsKept];
      }
      if (periodic) return p;
    }
    return 0;
  }

  // The game waits for input and nothing can happen before the deadline: the clock moves on
  // by whole passes of the loop, as far as they fit before the deadline, so that the poll
  // that reaches it is the same poll of the pass as if every one had run.
  void SkipPassesTo(uint64_t until) {
    const int pass = PassPolls();
    if (pass == 0) return;
    const uint64_t polls = (until - now + kPollMicros - 1) / kPollMicros;
    now += polls / static_cast<uint64_t>(pass) * static_cast<uint64_t>(pass) * kPollMicros;
  }

  // The window's pacer put the game to sleep until input, and the game went on changing
  // things: there it would have hung.
  [[noreturn]] void MissedWake() {
    std::fprintf(stderr,
                 "gomoku20: the game went on %.1f ms after the window would have slept until "
                 "input: a loop that counts its passes has to draw on every pass\n",
                 static_cast<double>(now - shadow.asleepSince) / 1000.0);
    Exit(kMissedWakeExit);
  }

  // The program has reacted to input it took at takenAt: it polled kQuietPolls
  // times without drawing, or it kept drawing for a second (a held button
  // repeating its press animation never goes quiet).
  bool Settled() const { return quiet >= kQuietPolls || now >= takenAt + kUnseenInputMicros; }

  void MarkSeen() {
    seen = true;
    takenAt = now;
  }

  bool CommandDone() {
    switch (waiting) {
      case kNothing:
        return Settled();
      case kKeysTaken:
        // Keys the program leaves unread for a second stay queued, and the script goes on
        // (the main loop reads no key while it waits for a held button to be released).
        return (keys.empty() && Settled()) || now >= keysAt + kUnseenInputMicros;
      case kTime:
        // A program that has polled kIdlePolls times without a change waits for input, and
        // nothing can happen before the wait is over: the rest of it passes at once.
        if (quiet >= kIdlePolls && now < deadline && !options.pollThrough) SkipPassesTo(deadline);
        return now >= deadline;
      case kButtonSeen:
        if (!seen && now >= deadline) MarkSeen();
        return seen && Settled();
      case kClickPressSeen:
        if (!seen && now >= deadline) MarkSeen();
        if (seen) {
          // The press was seen: release, and wait for the release to be seen.
          buttons[0] = false;
          buttonUnread[0] = true;
          shadow.Input(true, now);
          waiting = kButtonSeen;
          waitButton = 0;
          seen = false;
          quiet = 0;
          deadline = now + kUnseenInputMicros;
        }
        return false;
    }
    return false;
  }

  void Step() {
    stepping = true;
    while (CommandDone()) {
      if (!NextCommand()) {
        stepping = false;
        EndScript();
      }
      if (options.hooks.idle) options.hooks.idle(static_cast<int>(next));
      ++next;
      Apply(command);
    }
    stepping = false;
  }

  // Reads lines up to the next command; false when the script has run out.
  bool NextCommand() {
    while (true) {
      std::string_view line;
      const ScriptSource::Read read = source.Next(line);
      if (read == ScriptSource::kFailed) {
        std::fprintf(stderr, "gomoku20: cannot read %s: %s\n", options.scriptName.c_str(),
                     std::strerror(errno));
        Exit(2);
      }
      if (read == ScriptSource::kEnd) {
        if (!MoreScript()) return false;
        continue;
      }
      std::string error;
      switch (ParseSourceLine(read, line, source.lineNo, command, error)) {
        case LineResult::kCommand:
          return true;
        case LineResult::kNothing:
          break;
        case LineResult::kError:
          // A bad line from the more hook is a fault of whoever generates it, so it ends the run
          // the same way as a bad line of the file.
          if (fromMore) {
            std::fprintf(stderr, "gomoku20: %s: more script:%d: %s\n", options.scriptName.c_str(),
                         source.lineNo, error.c_str());
            Exit(2);
          }
          std::fprintf(stderr, "gomoku20: %s:%d: %s\n", options.scriptName.c_str(), source.lineNo,
                       error.c_str());
          Exit(2);
      }
    }
  }

  // Asks the more hook for lines once the script has run out; false when it has none.
  bool MoreScript() {
    if (options.hooks.more == nullptr) return false;
    moreText.clear();
    if (!options.hooks.more(moreText)) return false;
    if (source.file != nullptr) std::fclose(source.file);
    source.file = nullptr;
    source.text = moreText;
    source.lineNo = 0;
    fromMore = true;
    return true;
  }

  void WaitForButton(int button) {
    waiting = kButtonSeen;
    waitButton = button;
    seen = false;
    deadline = now + kUnseenInputMicros;
  }

  void Apply(const ScriptCommand& c) {
    quiet = 0;
    waiting = kNothing;
    takenAt = now;
    switch (c.kind) {
      case ScriptCommand::kMouse:
        x = c.x;
        y = c.y;
        if (gPlatform.pointerVisible) gPlatform.dirty = true;
        shadow.Input(false, now);
        break;
      case ScriptCommand::kDown:
      case ScriptCommand::kUp:
        SetButton(0, c.kind == ScriptCommand::kDown);
        WaitForButton(0);
        break;
      case ScriptCommand::kRightDown:
      case ScriptCommand::kRightUp:
        SetButton(1, c.kind == ScriptCommand::kRightDown);
        WaitForButton(1);
        break;
      case ScriptCommand::kClick:
        x = c.x;
        y = c.y;
        shadow.Input(false, now);
        SetButton(0, true);
        WaitForButton(0);
        waiting = kClickPressSeen;
        break;
      case ScriptCommand::kKeys:
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keysAt = now;
        waiting = kKeysTaken;
        if (!c.keys.empty()) shadow.Input(true, now);
        break;
      case ScriptCommand::kWait:
        waiting = kTime;
        deadline = now + static_cast<uint64_t>(c.x) * 1000;
        break;
      case ScriptCommand::kShot:
      case ScriptCommand::kScreen:
        TakeShot(c.file, c.kind == ScriptCommand::kShot);
        quiet = kQuietPolls;  // nothing to react to
        break;
    }
  }

  void SetButton(int button, bool down) {
    if (buttons[button] != down) {
      buttonUnread[button] = true;
      shadow.Input(true, now);
    }
    buttons[button] = down;
  }

  void TakeShot(const std::string& file, bool withPointer) {
    const bool pointer = withPointer && PointerPresent();
    if (options.hooks.shot) {
      options.hooks.shot(file, pointer);
      return;
    }
    if (const RunFile* same = SameAs(file, runFiles)) {
      std::fprintf(stderr, "gomoku20: the picture %s is %s %s; name another file\n", file.c_str(),
                   same->what, same->path.c_str());
      writeFailed = true;
      return;
    }
    std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
    ComposeScreen(pixels.data(), pointer, x, y);
    std::string error;
    if (!WritePng(file, pixels.data(), error)) {
      std::fprintf(stderr, "gomoku20: %s\n", error.c_str());
      writeFailed = true;
    }
  }

  bool KeyAvailable() override {
    NoteKind(kKeyKind);
    return !keys.empty();
  }

  uint8_t TakeKey() override {
    const uint8_t k = keys.front();
    keys.pop_front();
    tookInput = true;
    inputRead = true;
    keysAt = now;
    if (keys.empty()) takenAt = now;
    return k;
  }

  bool PointerPresent() override { return !options.noMouse; }
  int PointerX() override {
    NoteKind(kXKind);
    return options.noMouse ? 0 : x;
  }
  int PointerY() override {
    NoteKind(kYKind);
    return options.noMouse ? 0 : y;
  }

  bool ButtonDown(int button) override {
    NoteKind(button == 0 ? kButton0Kind : kButton1Kind);
    if (options.noMouse || button < 0 || button > 1) return false;
    if (buttonUnread[button]) {
      buttonUnread[button] = false;
      inputRead = true;
    }
    if ((waiting == kButtonSeen || waiting == kClickPressSeen) && button == waitButton && !seen) {
      MarkSeen();
      tookInput = true;
    }
    return buttons[button];
  }

  void StartTone(unsigned frequency) override {
    toneStarted = true;
    if (toneOn) StopTone();
    toneOn = true;
    toneStart = now;
    toneFrequency = frequency;
  }

  void StopTone() override {
    if (!toneOn) return;
    toneOn = false;
    soundLog.Print("%llu %u %llu\n", static_cast<unsigned long long>(toneStart / 1000),
                   toneFrequency, static_cast<unsigned long long>((now - toneStart) / 1000));
  }

  // The line is only put together when there is an events file to write it to.
  void Announce(const GameEvent& event) override {
    if (events.file != nullptr) events.Print("%s\n", EventLine(event).c_str());
    record.Apply(event, now / 1000);
  }

  void Delay(unsigned milliseconds) override {
    if (!shadow.Delay(static_cast<int64_t>(milliseconds) * 1000)) MissedWake();
    delayed = true;
    now += static_cast<uint64_t>(milliseconds) * 1000;
  }

  void Finish(int exitCode, bool scriptEnded) {
    if (toneOn) StopTone();
    if (!soundLog.Close(options.soundLogPath)) writeFailed = true;
    if (!events.Close(options.eventsPath)) writeFailed = true;
    if (!record.Close()) writeFailed = true;
    if (source.file != nullptr) std::fclose(source.file);
    source.file = nullptr;
    if (options.hooks.end) options.hooks.end(exitCode, scriptEnded);
    std::fflush(stdout);
  }

  // Ends the run on a script that cannot be read or holds a bad line.
  [[noreturn]] void Exit(int exitCode) {
    stepping = false;
    Finish(exitCode, false);
    std::exit(exitCode);
  }

  [[noreturn]] void EndScript() {
    Finish(0, true);
    std::fputs("script ended\n", stderr);
    std::exit(writeFailed ? 2 : 0);
  }

  // A run whose pictures or sound log could not be written fails, whatever the game's code.
  [[noreturn]] void End(int exitCode) override {
    Finish(exitCode, false);
    std::fprintf(stderr, "program ended with %d\n", exitCode);
    std::exit(writeFailed ? 2 : exitCode);
  }
};

Headless* gHeadless = nullptr;

}  // namespace

Backend* MakeHeadlessBackend(const HeadlessOptions& options) {
  static std::unique_ptr<Headless> instance;
  instance = std::make_unique<Headless>();
  instance->options = options;
  ScriptSource& source = instance->source;
  if (!options.scriptPath.empty()) {
    struct stat info {};
    source.file = std::fopen(options.scriptPath.c_str(), "rb");
    const bool directory =
        source.file != nullptr && fstat(fileno(source.file), &info) == 0 && S_ISDIR(info.st_mode);
    if (source.file == nullptr || directory) {
      std::fprintf(stderr, "gomoku20: cannot read %s: %s\n", options.scriptPath.c_str(),
                   std::strerror(directory ? EISDIR : errno));
      if (source.file != nullptr) std::fclose(source.file);
      source.file = nullptr;
      return nullptr;
    }
    if (!CheckScriptFile(source, options.scriptName)) return nullptr;
    instance->runFiles.push_back({"the script", options.scriptPath, IdOfStat(info), nullptr});
  } else {
    source.text = instance->options.scriptText;
    if (!CheckScript(source, options.scriptName)) return nullptr;
  }
  // No output is opened before each is known to name a file of its own: written, it would
  // empty the script before it is read, or another output.
  const struct {
    const char* what;
    const std::string& path;
    std::FILE* const* file;
  } outputs[] = {{"the sound log", options.soundLogPath, &instance->soundLog.file},
                 {"the events file", options.eventsPath, &instance->events.file},
                 {"the game record", options.recordPath, &instance->record.file}};
  for (const auto& out : outputs) {
    if (out.path.empty()) continue;
    if (const RunFile* same = SameAs(out.path, instance->runFiles)) {
      std::fprintf(stderr, "gomoku20: %s %s is %s %s; name another file\n", out.what,
                   out.path.c_str(), same->what, same->path.c_str());
      return nullptr;
    }
    if (const std::optional<FileId> id = IdOfPath(out.path)) {
      instance->runFiles.push_back({out.what, out.path, *id, out.file});
    }
  }
  if (!options.soundLogPath.empty() && !instance->soundLog.Open(options.soundLogPath)) {
    std::fprintf(stderr, "gomoku20: cannot write %s: %s\n", options.soundLogPath.c_str(),
                 std::strerror(errno));
    return nullptr;
  }
  if (!options.eventsPath.empty() && !instance->events.Open(options.eventsPath)) {
    std::fprintf(stderr, "gomoku20: cannot write %s: %s\n", options.eventsPath.c_str(),
                 std::strerror(errno));
    return nullptr;
  }
  if (!options.recordPath.empty() && !instance->record.Open(options.recordPath, 0)) return nullptr;
  // The outputs exist now: a picture is checked against the files themselves.
  for (RunFile& f : instance->runFiles) {
    struct stat info {};
    if (f.output != nullptr && *f.output != nullptr && fstat(fileno(*f.output), &info) == 0) {
      f.id = IdOfStat(info);
    }
  }
  gPlatform.headlessClock = &instance->now;
  gHeadless = instance.get();
  return instance.get();
}

HeadlessPacerCounts HeadlessPacer() {
  if (gHeadless == nullptr) return {};
  return {gHeadless->shadow.polls, gHeadless->shadow.wakeups};
}

uint64_t HeadlessTimeMicros() {
  return gPlatform.headlessClock != nullptr ? *gPlatform.headlessClock : 0;
}
