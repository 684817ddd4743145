// SPDX-License-Identifier: MIT
#include "platform/headless/script.h"

#include <charconv>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace {

// Blanks and tabs go from both ends, but a carriage return only from the back, so a CR LF script
// reads like an LF one. The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The whole trimmed text has to be one decimal number: empty text, "12x", "+5" and values beyond
// int all fail. A minus sign is accepted, so callers check the range themselves. After a failure
// out may still have changed: "12x" leaves 12 in it.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first blank and lets ParseInt trim the rest, so "10   20" works. "10 20 30" fails,
// because the second part, "20 30", is not one number.
bool ParseTwoInts(std::string_view s, int& a, int& b) {
  s = Trim(s);
  const auto space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return false;
  return ParseInt(s.substr(0, space), a) && ParseInt(s.substr(space + 1), b);
}

// Typed text, UTF-8, as code page 437 bytes; characters without a code are dropped.
std::vector<uint8_t> TextBytes(std::string_view utf8) {
  // One byte of room per input byte is enough: a character takes at least one byte in UTF-8 and
  // gives at most one here. The returned length then cuts off the unused tail.
  std::vector<uint8_t> out(utf8.size());
  out.resize(static_cast<std::size_t>(Utf8ToCp437(utf8, out.data())));
  return out;
}

// Bytes a `key NAME` sends (an extended key is 0 and its scan code); empty when unknown.
std::vector<uint8_t> KeyNameBytes(std::string_view name) {
  struct Named {
    const char* name;
    uint8_t first, second;
  };
  // A non-zero first byte is sent alone; a zero marks an extended key, sent as 0 and the second
  // byte. Names match exactly, so "enter" is unknown.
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
  // The length is tested after conversion, so a character of several UTF-8 bytes still counts as
  // one key, while "ab" is refused. Codes below 32 have to come by name or through `bytes`.
  std::vector<uint8_t> text = TextBytes(name);
  if (text.size() == 1 && text[0] >= 32) return text;
  return {};
}

}  // namespace

LineResult ParseScriptLine(std::string_view raw, int lineNo, ScriptCommand& c, std::string& error) {
  // A control byte (a tab and the CR of a CR LF aside) is no part of any command; it is named,
  // since a message would show nothing of it, or be cut short at a NUL.
  const std::string_view body =
      !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
  // This runs before comments are skipped, so a control byte inside a comment is an error too. The
  // column counts bytes from 1, not characters.
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto ch = static_cast<unsigned char>(body[i]);
    if ((ch < 0x20 && ch != '\t') || ch == 0x7f) {
      char text[64];
      std::snprintf(text, sizeof text, "unexpected byte 0x%02x at column %zu", unsigned(ch), i + 1);
      error = text;
      return LineResult::kError;
    }
  }
  std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return LineResult::kNothing;
  const auto space = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, space);
  std::string_view rest =
      space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  // `type` types everything after its one separating blank, further blanks included.
  if (word != "type") {
    // The blank before # is required, so "shot a#1.png" keeps its full name. "key #" works as
    // well, since the separating blank is already gone from rest.
    const auto hash = rest.find(" #");
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);
    rest = Trim(rest);
  }
  // Clears what the caller's object held before, since `bytes` appends to keys. Blank lines,
  // comments and control byte errors return earlier and leave c as it was.
  c = ScriptCommand{};
  c.line = lineNo;
  auto fail = [&](const std::string& why) {
    error = why;
    return LineResult::kError;
  };
  if (word == "mouse" || word == "click") {
    c.kind = word == "mouse" ? ScriptCommand::kMouse : ScriptCommand::kClick;
    if (!ParseTwoInts(rest, c.x, c.y)) return fail(std::string(word) + " needs X Y");
    if (c.x < 0 || c.x >= kScreenWidth || c.y < 0 || c.y >= kScreenHeight)
      return fail(std::string(word) + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
                  " is off the screen (X 0..639, Y 0..479)");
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
    // A bare `type` is accepted and gives a command without keys, whereas `key` and `bytes` refuse
    // an empty list.
    c.keys = TextBytes(rest);
  } else if (word == "bytes") {
    c.kind = ScriptCommand::kKeys;
    // Each pass trims, takes one number and keeps what follows it; "bytes 0 59" gives 0 and 59,
    // the same as "key F1".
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
    // x holds the milliseconds here, not a position; 0 is allowed.
    if (!ParseInt(rest, c.x) || c.x < 0) return fail("wait needs milliseconds");
  } else if (word == "shot" || word == "screen") {
    c.kind = word == "shot" ? ScriptCommand::kShot : ScriptCommand::kScreen;
    if (rest.empty()) return fail(std::string(word) + " needs a file name");
    c.file = std::string(rest);
  } else {
    return fail("unknown command '" + std::string(word) + "'");
  }
  return LineResult::kCommand;
}

// Commands parsed before a bad line stay in the vector when this returns false.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    // A newline at the very end leaves text empty, so it adds no extra line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    ScriptCommand c{};
    std::string why;
    switch (ParseScriptLine(raw, lineNo, c, why)) {
      case LineResult::kCommand:
        commands.push_back(std::move(c));
        break;
      case LineResult::kNothing:
        break;
      case LineResult::kError:
        error = std::to_string(lineNo) + ": " + why;
        return false;
    }
  }
  return true;
}
