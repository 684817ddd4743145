/*
 * Runs the game from a script on a virtual clock, with no window and no real waiting. The clock
 * moves only in Poll and Delay, so a run does not depend on the speed of the machine. Each Poll
 * notes whether the game drew or took input, then Step applies commands for as long as the one in
 * progress counts as done. The game's own queries, ButtonDown and TakeKey, tell the script that
 * its input has arrived. A run ends through EndScript or End, and both go through Finish.
 */
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/script.h"

namespace {

struct Headless final : Backend {
  HeadlessOptions options;
  std::vector<ScriptCommand> script;
  std::size_t next = 0;  // index of the next command to apply
  uint64_t now = 0;      // virtual time, microseconds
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
  int quiet = 0;           // polls in a row without drawing or input
  bool tookInput = false;  // input was taken since the last poll
  bool stepping = false;
  bool scripted = false;  // false: no script, the input stays empty for ever
  std::FILE* soundLog = nullptr;
  bool toneOn = false;
  uint64_t toneStart = 0;
  unsigned toneFrequency = 0;

  bool OpenScreen(std::string&) override { return true; }

  void Poll() override {
    now += kPollMicros;
    // Hooks are called from within Step; a poll made by one moves the clock but must not start a
    // nested Step.
    if (stepping) return;
    if (gPlatform.pixelsChanged || tookInput) {
      quiet = 0;
      // Cleared here so that the next poll sees only what was drawn after this one.
      gPlatform.pixelsChanged = false;
      tookInput = false;
    } else {
      ++quiet;
    }
    Step();
  }

  // The program has reacted to input it took at takenAt: it polled kQuietPolls
  // times without drawing, or it kept drawing for a second (a held button
  // repeating its press animation never goes quiet).
  bool Settled() const { return quiet >= kQuietPolls || now >= takenAt + kUnseenInputMicros; }

  void MarkSeen() {
    seen = true;
    // Settled measures its time limit from here, so the reaction is timed from the moment the
    // input was seen.
    takenAt = now;
  }

  // Not a pure test: it marks overdue input as seen, and it turns a click's press into its
  // release.
  bool CommandDone() {
    switch (waiting) {
      case kNothing:
        return Settled();
      case kKeysTaken:
        return keys.empty() && Settled();
      case kTime:
        return now >= deadline;
      case kButtonSeen:
        // A game that never asks for the button would hold the script for ever, so at the deadline
        // the input counts as seen.
        if (!seen && now >= deadline) MarkSeen();
        return seen && Settled();
      case kClickPressSeen:
        if (!seen && now >= deadline) MarkSeen();
        if (seen) {
          // The press was seen: release, and wait for the release to be seen.
          buttons[0] = false;
          waiting = kButtonSeen;
          waitButton = 0;
          seen = false;
          quiet = 0;
          deadline = now + kUnseenInputMicros;
        }
        // The click is not over yet: the release goes through the kButtonSeen wait, at a later
        // poll.
        return false;
    }
    return false;
  }

  void Step() {
    if (!scripted) return;
    stepping = true;
    // Several commands can run in one poll: a shot leaves quiet at kQuietPolls, so the command
    // after it follows at once, while a mouse move sets quiet to 0 and waits for the game to
    // react.
    while (CommandDone()) {
      if (next >= script.size() && !MoreScript()) {
        stepping = false;
        EndScript();
      }
      // The hook gets the index of the command about to be applied, before next moves on.
      if (options.hooks.idle) options.hooks.idle(static_cast<int>(next));
      Apply(script[next++]);
    }
    stepping = false;
  }

  bool MoreScript() {
    if (options.hooks.more == nullptr) return false;
    std::string text;
    if (!options.hooks.more(text)) return false;
    std::string error;
    if (!ParseScript(text, script, error)) {
      std::fprintf(stderr, "gomoku20: %s: more script:%s\n", options.scriptName.c_str(),
                   error.c_str());
      return false;
    }
    // Text that adds no command beyond next, such as an empty one, ends the script.
    return next < script.size();
  }

  void WaitForButton(int button) {
    waiting = kButtonSeen;
    waitButton = button;
    seen = false;
    deadline = now + kUnseenInputMicros;
  }

  void Apply(const ScriptCommand& c) {
    // Quiet polls from before this command must not count as the reaction to it.
    quiet = 0;
    waiting = kNothing;
    takenAt = now;
    switch (c.kind) {
      case ScriptCommand::kMouse:
        x = c.x;
        y = c.y;
        if (gPlatform.pointerVisible) gPlatform.dirty = true;
        break;
      case ScriptCommand::kDown:
      case ScriptCommand::kUp:
        buttons[0] = c.kind == ScriptCommand::kDown;
        WaitForButton(0);
        break;
      case ScriptCommand::kRightDown:
      case ScriptCommand::kRightUp:
        buttons[1] = c.kind == ScriptCommand::kRightDown;
        WaitForButton(1);
        break;
      case ScriptCommand::kClick:
        x = c.x;
        y = c.y;
        buttons[0] = true;
        WaitForButton(0);
        // Set after WaitForButton, which would overwrite it with kButtonSeen.
        waiting = kClickPressSeen;
        break;
      case ScriptCommand::kKeys:
        // Queued behind keys still unread; the command is done when the queue is empty and the
        // game has settled.
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        waiting = kKeysTaken;
        break;
      case ScriptCommand::kWait:
        waiting = kTime;
        // Milliseconds to microseconds, widened before multiplying: a wait of 3000000 gives
        // 3000000000, too much for a 32-bit int.
        deadline = now + static_cast<uint64_t>(c.x) * 1000;
        break;
      case ScriptCommand::kShot:
      case ScriptCommand::kScreen:
        TakeShot(c.file, c.kind == ScriptCommand::kShot);
        quiet = kQuietPolls;  // nothing to react to
        break;
    }
  }

  void TakeShot(const std::string& file, bool withPointer) {
    const bool pointer = withPointer && PointerPresent();
    // A shot hook replaces the PNG file altogether; nothing is composed here.
    if (options.hooks.shot) {
      options.hooks.shot(file, pointer);
      return;
    }
    std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
    ComposeScreen(pixels.data(), pointer, x, y);
    std::string error;
    if (!WritePng(file, pixels.data(), error))
      std::fprintf(stderr, "gomoku20: %s\n", error.c_str());
  }

  bool KeyAvailable() override { return !keys.empty(); }

  // Call it only when KeyAvailable is true, as front() on an empty queue is undefined. The last
  // key taken restarts the time that Settled measures.
  uint8_t TakeKey() override {
    const uint8_t k = keys.front();
    keys.pop_front();
    tookInput = true;
    if (keys.empty()) takenAt = now;
    return k;
  }

  bool PointerPresent() override { return !options.noMouse; }
  int PointerX() override { return options.noMouse ? 0 : x; }
  int PointerY() override { return options.noMouse ? 0 : y; }

  bool ButtonDown(int button) override {
    // With noMouse a query never marks a button as seen, so scripted button commands wait out
    // their deadline.
    if (options.noMouse || button < 0 || button > 1) return false;
    if ((waiting == kButtonSeen || waiting == kClickPressSeen) && button == waitButton && !seen) {
      MarkSeen();
      tookInput = true;
    }
    return buttons[button];
  }

  void StartTone(unsigned frequency) override {
    // Ends the earlier tone first, so that it gets its own line in the log.
    if (toneOn) StopTone();
    toneOn = true;
    toneStart = now;
    toneFrequency = frequency;
  }

  void StopTone() override {
    if (!toneOn) return;
    toneOn = false;
    if (soundLog != nullptr) {
      // Start in milliseconds, frequency, length in milliseconds: a tone of 440 from 1250000 to
      // 1750900 microseconds is logged as "1250 440 500".
      std::fprintf(soundLog, "%llu %u %llu\n", static_cast<unsigned long long>(toneStart / 1000),
                   toneFrequency, static_cast<unsigned long long>((now - toneStart) / 1000));
    }
  }

  // Only the clock moves: no command is applied and no quiet poll counted, so a deadline passed
  // meanwhile takes effect at the next Poll.
  void Delay(unsigned milliseconds) override { now += static_cast<uint64_t>(milliseconds) * 1000; }

  void Finish(int exitCode, bool scriptEnded) {
    // A tone still sounding is logged before the file closes, and the end hook runs after that,
    // when the log is complete.
    if (toneOn) StopTone();
    if (soundLog != nullptr) std::fclose(soundLog);
    soundLog = nullptr;
    if (options.hooks.end) options.hooks.end(exitCode, scriptEnded);
    std::fflush(stdout);
  }

  [[noreturn]] void EndScript() {
    Finish(0, true);
    std::fputs("script ended\n", stderr);
    std::exit(0);
  }

  [[noreturn]] void End(int exitCode) override {
    Finish(exitCode, false);
    std::fprintf(stderr, "program ended with %d\n", exitCode);
    std::exit(exitCode);
  }
};

// Does not own the backend; the static pointer in MakeHeadlessBackend does.
Headless* gHeadless = nullptr;

}  // namespace

// A further call destroys the backend made before, so a pointer from an earlier call must no
// longer be used. Returns null, after a message, when the script does not parse or the sound log
// cannot be opened.
Backend* MakeHeadlessBackend(const HeadlessOptions& options) {
  static std::unique_ptr<Headless> instance;
  instance = std::make_unique<Headless>();
  instance->options = options;
  std::string error;
  if (!ParseScript(options.scriptText, instance->script, error)) {
    std::fprintf(stderr, "gomoku20: %s:%s\n", options.scriptName.c_str(), error.c_str());
    return nullptr;
  }
  if (!options.soundLogPath.empty()) {
    instance->soundLog = std::fopen(options.soundLogPath.c_str(), "w");
    if (instance->soundLog == nullptr) {
      std::fprintf(stderr, "gomoku20: cannot write %s\n", options.soundLogPath.c_str());
      return nullptr;
    }
  }
  instance->scripted = true;
  gHeadless = instance.get();
  return instance.get();
}

Backend* DefaultHeadlessBackend() {
  Backend* backend = MakeHeadlessBackend(HeadlessOptions{});
  // Without this the empty script would end the program as soon as its first polls had settled.
  gHeadless->scripted = false;
  return backend;
}

uint64_t HeadlessTimeMicros() {
  return gHeadless != nullptr ? gHeadless->now : 0;
}
