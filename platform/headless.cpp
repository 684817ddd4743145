#include "platform/headless.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/png_writer.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseTwoInts(std::string_view s, int& a, int& b) {
  s = Trim(s);
  const auto space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return false;
  return ParseInt(s.substr(0, space), a) && ParseInt(s.substr(space + 1), b);
}

// Typed text, UTF-8, as code page 437 bytes; characters without a code are dropped.
std::vector<uint8_t> TextBytes(std::string_view utf8) {
  std::vector<uint8_t> out(utf8.size());
  out.resize(static_cast<std::size_t>(Utf8ToCp437(utf8, out.data())));
  return out;
}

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
    if (stepping) return;
    if (gPlatform.pixelsChanged || tookInput) {
      quiet = 0;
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
    takenAt = now;
  }

  bool CommandDone() {
    switch (waiting) {
      case kNothing:
        return Settled();
      case kKeysTaken:
        return keys.empty() && Settled();
      case kTime:
        return now >= deadline;
      case kButtonSeen:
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
        return false;
    }
    return false;
  }

  void Step() {
    if (!scripted) return;
    stepping = true;
    while (CommandDone()) {
      if (next >= script.size() && !MoreScript()) {
        stepping = false;
        EndScript();
      }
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
    return next < script.size();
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
        waiting = kClickPressSeen;
        break;
      case ScriptCommand::kKeys:
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        waiting = kKeysTaken;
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

  void TakeShot(const std::string& file, bool withPointer) {
    const bool pointer = withPointer && PointerPresent();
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
    if (options.noMouse || button < 0 || button > 1) return false;
    if ((waiting == kButtonSeen || waiting == kClickPressSeen) && button == waitButton && !seen) {
      MarkSeen();
      tookInput = true;
    }
    return buttons[button];
  }

  void StartTone(unsigned frequency) override {
    if (toneOn) StopTone();
    toneOn = true;
    toneStart = now;
    toneFrequency = frequency;
  }

  void StopTone() override {
    if (!toneOn) return;
    toneOn = false;
    if (soundLog != nullptr) {
      std::fprintf(soundLog, "%llu %u %llu\n", static_cast<unsigned long long>(toneStart / 1000),
                   toneFrequency, static_cast<unsigned long long>((now - toneStart) / 1000));
    }
  }

  void Delay(unsigned milliseconds) override { now += static_cast<uint64_t>(milliseconds) * 1000; }

  void Finish(int exitCode, bool scriptEnded) {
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

Headless* gHeadless = nullptr;

}  // namespace

std::vector<uint8_t> KeyNameBytes(std::string_view name) {
  struct Named {
    const char* name;
    uint8_t first, second;
  };
  static constexpr Named kNames[] = {
      {"Enter", 13, 0}, {"Esc", 27, 0},   {"Backspace", 8, 0}, {"Tab", 9, 0},     {"Delete", 0, 83},
      {"Left", 0, 75},  {"Right", 0, 77}, {"Up", 0, 72},       {"Down", 0, 80},   {"Home", 0, 71},
      {"End", 0, 79},   {"PgUp", 0, 73},  {"PgDn", 0, 81},     {"Insert", 0, 82}, {"F1", 0, 59},
      {"F2", 0, 60},    {"F3", 0, 61},    {"F4", 0, 62},       {"F5", 0, 63},     {"F6", 0, 64},
      {"F7", 0, 65},    {"F8", 0, 66},    {"F9", 0, 67},       {"F10", 0, 68},    {"F12", 0, 134},
      {"Space", 32, 0},
  };
  for (const Named& n : kNames) {
    if (name == n.name) {
      if (n.first != 0) return {n.first};
      return {0, n.second};
    }
  }
  std::vector<uint8_t> text = TextBytes(name);
  if (text.size() == 1 && text[0] >= 32) return text;
  return {};
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (word != "type") {
      const auto hash = rest.find(" #");
      if (hash != std::string_view::npos) rest = rest.substr(0, hash);
      rest = Trim(rest);
    } else if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
      rest.remove_prefix(1);  // one separator; further blanks are typed
    }
    ScriptCommand c{};
    c.line = lineNo;
    auto fail = [&](const std::string& why) {
      error = std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (word == "mouse" || word == "click") {
      c.kind = word == "mouse" ? ScriptCommand::kMouse : ScriptCommand::kClick;
      if (!ParseTwoInts(rest, c.x, c.y)) return fail(std::string(word) + " needs X Y");
    } else if (word == "down" || word == "up" || word == "rdown" || word == "rup") {
      if (!rest.empty()) return fail(std::string(word) + " takes no argument");
      c.kind = word == "down"    ? ScriptCommand::kDown
               : word == "up"    ? ScriptCommand::kUp
               : word == "rdown" ? ScriptCommand::kRightDown
                                 : ScriptCommand::kRightUp;
    } else if (word == "key") {
      c.kind = ScriptCommand::kKeys;
      c.keys = KeyNameBytes(rest);
      if (c.keys.empty()) return fail("unknown key '" + std::string(rest) + "'");
    } else if (word == "type") {
      c.kind = ScriptCommand::kKeys;
      c.keys = TextBytes(rest);
    } else if (word == "bytes") {
      c.kind = ScriptCommand::kKeys;
      for (std::string_view r = rest; !(r = Trim(r)).empty();) {
        const auto end = r.find_first_of(" \t");
        int b = 0;
        if (!ParseInt(r.substr(0, end), b) || b < 0 || b > 255) return fail("bytes needs 0..255");
        c.keys.push_back(static_cast<uint8_t>(b));
        r = end == std::string_view::npos ? std::string_view() : r.substr(end);
      }
      if (c.keys.empty()) return fail("bytes needs 0..255");
    } else if (word == "wait") {
      c.kind = ScriptCommand::kWait;
      if (!ParseInt(rest, c.x) || c.x < 0) return fail("wait needs milliseconds");
    } else if (word == "shot" || word == "screen") {
      c.kind = word == "shot" ? ScriptCommand::kShot : ScriptCommand::kScreen;
      if (rest.empty()) return fail(std::string(word) + " needs a file name");
      c.file = std::string(rest);
    } else {
      return fail("unknown command '" + std::string(word) + "'");
    }
    commands.push_back(std::move(c));
  }
  return true;
}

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
  gHeadless->scripted = false;
  return backend;
}

uint64_t HeadlessTimeMicros() {
  return gHeadless != nullptr ? gHeadless->now : 0;
}
