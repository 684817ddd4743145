// SPDX-License-Identifier: MIT
// The executable from the outside: options, exit codes, messages, and headless
// runs that give the same pictures every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/charset.h"
#include "app/help.h"
#include "app/options.h"
#include "cpu/board.h"
#include "glossary_data.h"
#include "support/harness.h"

namespace {

using namespace std::string_literals;

const std::string kGame = std::string(GOMOKU20_BINARY_DIR) + "/app/gomoku20";

struct ExeRun {
  int exitCode;
  std::string out;  // stdout and stderr together
};

// Standard output goes to `outputTo` when it is given (">/dev/full", ">&-"); the output kept is
// then standard error alone.
ExeRun RunGame(const std::string& args, const std::string& env = "",
               const std::string& outputTo = "") {
  // The game's English texts whatever the desktop's locale, unless ENV sets a language itself
  // (env -u LC_ALL ..., env LC_ALL=..., env -i ...).
  const std::string cmd = "LC_ALL=C.UTF-8 " + env + " " + kGame + " " + args + " 2>&1 " + outputTo;
  ExeRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Files in the temporary directory, removed when the test process ends. The
// process id keeps suites that run at the same time on one machine from
// overwriting each other's files.
struct TempFiles {
  std::vector<std::string> paths;
  ~TempFiles() {
    for (const std::string& p : paths) std::remove(p.c_str());
  }
} gTempFiles;

std::string TempPath(const std::string& name) {
  gTempFiles.paths.push_back(::testing::TempDir() + "gomoku20-" + std::to_string(getpid()) + "-" +
                             name);
  return gTempFiles.paths.back();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Every field of the parsed options, so that two options swapped in the parser show.
std::string Fields(const AppOptions& o) {
  std::ostringstream s;
  s << "headless=" << o.headless << " script=" << o.scriptPath << " soundLog=" << o.soundLogPath
    << " events=" << o.eventsPath << " record=" << o.recordPath << " noMouse=" << o.noMouse
    << " mute=" << o.mute << " scale=" << o.scale << " integerScale=" << o.integerScale
    << " fullscreen=" << o.fullscreen;
  return s.str();
}

TEST(Cli, Options) {
  const auto with = [](auto set) {
    AppOptions o;
    set(o);
    return o;
  };
  const AppOptions defaults;
  const std::string kBadScale = "--scale takes a whole number from 1 to 16";
  struct Case {
    std::vector<std::string> args;
    ParseOutcome outcome;
    AppOptions parsed;  // only checked for kRun
    std::string error;  // only checked for kError
  } cases[] = {
      {{}, ParseOutcome::kRun, defaults, ""},
      {{"--help"}, ParseOutcome::kHelp, defaults, ""},
      {{"-h"}, ParseOutcome::kHelp, defaults, ""},
      {{"--version"}, ParseOutcome::kVersion, defaults, ""},
      {{"--mute"}, ParseOutcome::kRun, with([](AppOptions& o) { o.mute = true; }), ""},
      {{"--no-mouse"}, ParseOutcome::kRun, with([](AppOptions& o) { o.noMouse = true; }), ""},
      {{"--fullscreen"}, ParseOutcome::kRun, with([](AppOptions& o) { o.fullscreen = true; }), ""},
      {{"--scale", "1"}, ParseOutcome::kRun, with([](AppOptions& o) { o.scale = 1; }), ""},
      {{"--scale", "16"}, ParseOutcome::kRun, with([](AppOptions& o) { o.scale = 16; }), ""},
      {{"--integer-scale"},
       ParseOutcome::kRun,
       with([](AppOptions& o) { o.integerScale = true; }),
       ""},
      {{"--headless", "--script", "s.txt"},
       ParseOutcome::kRun,
       with([](AppOptions& o) {
         o.headless = true;
         o.scriptPath = "s.txt";
       }),
       ""},
      // A script alone means headless.
      {{"--script", "s.txt", "--sound-log", "t.txt", "--no-mouse"},
       ParseOutcome::kRun,
       with([](AppOptions& o) {
         o.headless = true;
         o.scriptPath = "s.txt";
         o.soundLogPath = "t.txt";
         o.noMouse = true;
       }),
       ""},
      {{"--script", "s.txt", "--events", "e.txt"},
       ParseOutcome::kRun,
       with([](AppOptions& o) {
         o.headless = true;
         o.scriptPath = "s.txt";
         o.eventsPath = "e.txt";
       }),
       ""},
      // A record is kept by the window and the headless game alike.
      {{"--record", "g.psq", "--mute"},
       ParseOutcome::kRun,
       with([](AppOptions& o) {
         o.recordPath = "g.psq";
         o.mute = true;
       }),
       ""},
      {{"--record"}, ParseOutcome::kError, defaults, "option --record needs a value"},
      {{"--scale", "3", "--fullscreen", "--mute", "--no-mouse"},
       ParseOutcome::kRun,
       with([](AppOptions& o) {
         o.scale = 3;
         o.fullscreen = true;
         o.mute = true;
         o.noMouse = true;
       }),
       ""},
      {{"--headless"}, ParseOutcome::kError, defaults, "--headless needs --script FILE"},
      {{"--script"}, ParseOutcome::kError, defaults, "option --script needs a value"},
      {{"--sound-log"}, ParseOutcome::kError, defaults, "option --sound-log needs a value"},
      {{"--scale"}, ParseOutcome::kError, defaults, "option --scale needs a value"},
      {{"--scale", "0"}, ParseOutcome::kError, defaults, kBadScale},
      {{"--scale", "17"}, ParseOutcome::kError, defaults, kBadScale},
      {{"--scale", "2x"}, ParseOutcome::kError, defaults, kBadScale},
      {{"--scale", "-3"}, ParseOutcome::kError, defaults, kBadScale},
      {{"--sound-log", "x"},
       ParseOutcome::kError,
       defaults,
       "--sound-log works with --headless only"},
      {{"--events", "x"}, ParseOutcome::kError, defaults, "--events works with --headless only"},
      {{"--frobnicate"},
       ParseOutcome::kError,
       defaults,
       "unknown option --frobnicate (see --help)"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    const ParseOutcome outcome = ParseOptions(c.args, o, error);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(outcome, c.outcome) << args;
    if (c.outcome == ParseOutcome::kRun) {
      EXPECT_EQ(Fields(o), Fields(c.parsed)) << args;
    }
    if (c.outcome == ParseOutcome::kError) {
      EXPECT_EQ(error, c.error) << args;
    }
  }
}

// Help and version, and the one line that says why when they cannot be written.
TEST(Cli, UnknownOptionsAndHelp) {
  struct Case {
    std::string args, outputTo;
    int exitCode;
    std::string out;  // a prefix of the output
  } cases[] = {
      {"--frobnicate", "", 2, "gomoku20: unknown option --frobnicate (see --help)\n"},
      {"--help", "", 0, "Usage: gomoku20"},
      {"--version", "", 0, "gomoku20 "},
      {"--help", ">/dev/full", 2,
       "gomoku20: cannot write standard output: No space left on device\n"},
      {"--version", ">/dev/full", 2,
       "gomoku20: cannot write standard output: No space left on device\n"},
      {"--help", ">&-", 2, "gomoku20: cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " " + c.outputTo);
    const ExeRun r = RunGame(c.args, "", c.outputTo);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
    if (c.exitCode != 0) {
      EXPECT_EQ(r.out, c.out);
    }
  }
  EXPECT_NE(RunGame("--help").out.find("--no-mouse"), std::string::npos);
}

// --help carries the whole glossary (every text of the game, each control) in the locale's
// language, in lines that fit a terminal of 80 columns.
TEST(Cli, HelpCarriesTheGlossaryInTheLocalesLanguage) {
  const struct {
    HelpLanguage language;
    const Glossary& glossary;
  } languages[] = {{HelpLanguage::kEnglish, kGlossary_en},
                   {HelpLanguage::kSlovak, kGlossary_sk},
                   {HelpLanguage::kCzech, kGlossary_cs}};
  const std::string english = HelpText(HelpLanguage::kEnglish);
  for (const auto& l : languages) {
    const std::string help = HelpText(l.language);
    SCOPED_TRACE(help);
    EXPECT_EQ(help.find("gomoku20 ["), help.find(" ") + 1) << "the usage comes first";
    // Every option is there, and in another language none of English's own lines.
    std::istringstream englishLines(english);
    for (std::string line; std::getline(englishLines, line) && !line.starts_with("Exit");) {
      if (line.starts_with("  --")) {
        EXPECT_NE(help.find(line.substr(0, line.find(' ', 4))), std::string::npos) << line;
      }
      if (l.language != HelpLanguage::kEnglish && line.size() > 30) {
        EXPECT_EQ(help.find(line.substr(22)), std::string::npos) << line;
      }
    }
    for (const auto& list : {l.glossary.controls, l.glossary.texts}) {
      for (const GlossaryPair& p : list) {
        EXPECT_NE(help.find("\n  " + std::string(p.term)), std::string::npos) << p.term;
        // The meaning's first words; the rest may be wrapped.
        const std::string_view start = p.meaning.substr(0, p.meaning.find(' ', 12));
        EXPECT_NE(help.find(start), std::string::npos) << p.meaning;
      }
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
      std::size_t columns = 0;
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 79u) << line;
    }
  }
  EXPECT_EQ(kGlossary_en.rules.size(), 5u);

  const struct {
    const char* env;
    const char* heading;
  } locales[] = {
      {"env -u LC_ALL -u LC_MESSAGES LC_CTYPE=C.UTF-8 LANG=sk_SK.UTF-8", "Ako hrať:"},
      {"env -u LC_ALL LC_CTYPE=C.UTF-8 LC_MESSAGES=sk_SK.UTF-8 LANG=en_GB.UTF-8", "Ako hrať:"},
      {"env LC_ALL=C LANG=sk_SK.UTF-8", "How to play:"},
      {"env -u LC_ALL -u LC_MESSAGES LC_CTYPE=C.UTF-8 LANG=cs_CZ.UTF-8", "Jak hrát:"},
      {"env -u LC_ALL -u LC_MESSAGES -u LANG", "How to play:"},
  };
  for (const auto& l : locales) {
    const ExeRun r = RunGame("--help", l.env);
    EXPECT_EQ(r.exitCode, 0) << l.env;
    EXPECT_NE(r.out.find(std::string("\n") + l.heading + "\n"), std::string::npos) << l.env;
  }
}

// --help is written in the charset of the locale's LC_CTYPE: each character the charset holds
// in it, any other one as ASCII; the C locale, or one that is not installed, means ASCII.
TEST(Cli, HelpIsWrittenInTheLocalesCharset) {
  const struct {
    const char* text;
    const char* charset;
    std::string out;
  } texts[] = {
      {"Ako hrať: „Áno“", "UTF-8", "Ako hrať: „Áno“"},
      // Latin-2 has the letters, not the quotes.
      {"Ako hrať: „Áno“ ľ", "ISO-8859-2", "Ako hra\xbb: \"\xc1no\" \xb5"},
      {"Ako hrať: „Áno“ ľ", "ANSI_X3.4-1968", "Ako hrat: \"Ano\" l"},
      {"20 × 20 – o… ô", "ANSI_X3.4-1968", "20 x 20 - o... o"},
      {"漢 and a broken \xff byte", "ISO-8859-2", "? and a broken ? byte"},
      {"ťava", "NO-SUCH-CHARSET", "tava"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(InCharset(t.text, t.charset), t.out) << t.text << " in " << t.charset;
  }

  // The game itself, under sk_SK (ISO-8859-2) made for this test, the C locale and C.UTF-8.
  const std::string locales = TempPath("locales");
  const std::string make =
      "mkdir -p " + locales + " && localedef -i sk_SK -f ISO-8859-2 " + locales + "/sk_SK";
  ASSERT_EQ(std::system(make.c_str()), 0)
      << "localedef cannot make sk_SK (ISO-8859-2): scripts/deps.sh --test installs locales";
  enum Charset { kUtf8, kLatin2, kAscii };
  const struct {
    std::string env;
    std::string heading;
    Charset charset;
  } runs[] = {
      {"env -i LOCPATH=" + locales + " LANG=sk_SK", "Ako hra\xbb:", kLatin2},
      {"env -i LC_CTYPE=C LANG=sk_SK.UTF-8", "Ako hrat:", kAscii},
      {"env -i LANG=sk_SK.UTF-8 LC_CTYPE=no_SUCH.UTF-8", "Ako hrat:", kAscii},
      {"env -i LC_CTYPE=C.UTF-8 LANG=sk_SK.UTF-8", "Ako hrať:", kUtf8},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.env);
    const ExeRun run = RunGame("--help", r.env);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\n" + r.heading + "\n"), std::string::npos) << run.out;
    // No UTF-8 but in a UTF-8 locale (its Slovak letters all begin with 0xc3 or 0xc5).
    if (r.charset != kUtf8) {
      EXPECT_EQ(run.out.find_first_of("\xc3\xc5"), std::string::npos);
    }
    if (r.charset == kAscii) {
      EXPECT_EQ(std::count_if(run.out.begin(), run.out.end(),
                              [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
                0);
    }
  }
  std::system(("rm -rf " + locales).c_str());
}

TEST(Cli, HeadlessRunsEndAsTheyShould) {
  const std::string script = TempPath("end.txt");
  WriteFile(script, "key Enter\nkey Esc\nkey a\n");
  const ExeRun ended = RunGame("--headless --script " + script);
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.out, "program ended with 0\n");
  WriteFile(script, "# only a comment\nkey Enter\n");
  const ExeRun ran = RunGame("--headless --script " + script);
  EXPECT_EQ(ran.exitCode, 0);
  EXPECT_EQ(ran.out, "script ended\n");
  WriteFile(script, "key Enter\njump 3\n");
  const ExeRun bad = RunGame("--headless --script " + script);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.out.find(":2: unknown command 'jump'"), std::string::npos) << bad.out;
}

// Runs that cannot go as asked end with a message that names the fault and a non-zero code;
// none of them hangs (`timeout` turns a hang into 124) or reports success.
TEST(Cli, HeadlessFaultsAreReported) {
  const std::string script = TempPath("fault.txt");
  const std::string shot = TempPath("fault.png");
  // Other names of the script's file: another spelling and a link; and an output's file.
  const std::string respelled =
      ::testing::TempDir() + "./" + script.substr(::testing::TempDir().size());
  const std::string link = TempPath("fault-link.txt");
  std::remove(link.c_str());
  ASSERT_EQ(symlink(script.c_str(), link.c_str()), 0);
  const std::string events = TempPath("fault-events.txt");
  const std::string kPlay = "key Enter\nclick 370 235\nkey Esc\nkey a\n";
  struct Case {
    const char* name;
    std::string script;  // written to the script file
    std::string args;    // after --headless
    int exitCode;
    std::string message;  // a part of the output
  } cases[] = {
      // Held left button: the main loop reads no key until the release, which comes after.
      {"a key during a held button", "key Enter\nmouse 300 300\ndown\nkey h\nup\nkey Esc\nkey a\n",
       "--script " + script, 0, "program ended with 0\n"},
      {"a key nobody reads stays queued", "key Enter\ndown\ntype xyz\nwait 50\nup\n",
       "--script " + script, 0, "script ended\n"},
      {"a mouse far off the screen", "key Enter\nmouse -2147483648 0\nshot " + shot + "\n",
       "--script " + script, 2, ":2: mouse -2147483648 0 is off the screen"},
      {"a click just off the screen", "click 640 100\n", "--script " + script, 2,
       ":1: click 640 100 is off the screen"},
      {"the last pixel is on the screen", "mouse 639 479\nmouse 0 0\n", "--script " + script, 0,
       "script ended\n"},
      {"a NUL byte", "key Enter\ntype\0 x\n"s, "--script " + script, 2,
       ":2: unexpected byte 0x00 at column 5"},
      {"an escape byte", "key Enter\nkey \x1b\n", "--script " + script, 2,
       ":2: unexpected byte 0x1b at column 5"},
      {"a directory as the script", "", "--script /tmp", 2, "cannot read /tmp"},
      {"a sound log on a full disk", "key Enter\nclick 74 87\nkey n\n",
       "--script " + script + " --sound-log /dev/full", 2,
       "cannot write /dev/full: No space left on device"},
      {"a sound log in no directory", "key Enter\n",
       "--script " + script + " --sound-log /nonexistent/x", 2,
       "cannot write /nonexistent/x: No such file or directory"},
      {"events on a full disk", "key Enter\nkey Esc\nkey a\n",
       "--script " + script + " --events /dev/full", 2,
       "cannot write /dev/full: No space left on device"},
      {"events in a missing folder", "key Enter\n",
       "--script " + script + " --events /nonexistent/e.txt", 2,
       "cannot write /nonexistent/e.txt: No such file or directory"},
      {"a record on a full disk", "key Enter\nclick 190 55\nkey Esc\nkey a\n",
       "--script " + script + " --record /dev/full", 2,
       "cannot write /dev/full: No space left on device"},
      {"a record in a missing folder", "key Enter\n",
       "--script " + script + " --record /nonexistent/g.psq", 2,
       "cannot write /nonexistent/g.psq: No such file or directory"},
      {"a picture on a full disk", "key Enter\nshot /dev/full\n", "--script " + script, 2,
       "cannot write /dev/full: No space left on device"},
      {"a picture in no directory", "key Enter\nshot /nonexistent/dir/x.png\n",
       "--script " + script, 2, "cannot write /nonexistent/dir/x.png: No such file or directory"},
      // No output is written over the script or another output, whatever the file's name; an
      // empty name is no name. Each is refused before any file is opened for writing.
      {"the events file is the script", kPlay, "--script " + script + " --events " + script, 2,
       "gomoku20: the events file " + script + " is the script " + script + "; name another file"},
      {"the sound log is the script spelled otherwise", kPlay,
       "--script " + script + " --sound-log " + respelled, 2,
       "the sound log " + respelled + " is the script " + script},
      {"the events file is a link to the script", kPlay, "--script " + script + " --events " + link,
       2, "the events file " + link + " is the script " + script},
      {"one file for both outputs", kPlay,
       "--script " + script + " --sound-log " + events + " --events " + events, 2,
       "the events file " + events + " is the sound log " + events},
      {"the game record is the script", kPlay, "--script " + script + " --record " + script, 2,
       "the game record " + script + " is the script " + script},
      {"the game record is the events file", kPlay,
       "--script " + script + " --events " + events + " --record " + events, 2,
       "the game record " + events + " is the events file " + events},
      {"a picture over the script", "key Enter\nshot " + script + "\n", "--script " + script, 2,
       "gomoku20: the picture " + script + " is the script " + script + "; name another file"},
      {"a picture over the events file", "key Enter\nshot " + events + "\n",
       "--script " + script + " --events " + events, 2,
       "the picture " + events + " is the events file " + events},
      {"an empty events file name", kPlay, "--script " + script + " --events ''", 2,
       "gomoku20: option --events needs a file name, not an empty one"},
      {"an empty sound log name", kPlay, "--script " + script + " --sound-log ''", 2,
       "gomoku20: option --sound-log needs a file name, not an empty one"},
      {"an empty game record name", kPlay, "--script " + script + " --record ''", 2,
       "gomoku20: option --record needs a file name, not an empty one"},
      {"an empty script name", "", "--script ''", 2,
       "gomoku20: option --script needs a file name, not an empty one"},
      {"both outputs to /dev/null", kPlay,
       "--script " + script + " --sound-log /dev/null --events /dev/null", 0,
       "program ended with 0\n"},
      // Lines are read up to 64 KiB; a stream without line feeds ends at that bound too.
      {"a line over the bound", "key Enter\ntype " + std::string(70000, 'a') + "\n",
       "--script " + script, 2, ":2: line too long"},
      {"a comment line at the bound",
       "#" + std::string(65535, 'x') + "\nkey Enter\nkey Esc\nkey a\n", "--script " + script, 0,
       "program ended with 0\n"},
      {"a stream without a line feed", "", "--script /dev/zero", 2,
       "gomoku20: /dev/zero:1: line too long"},
      // Virtual time passes at once while the program waits for input.
      {"the longest wait", "key Enter\nwait 2147483647\nkey Esc\nkey a\n", "--script " + script, 0,
       "program ended with 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(script, c.script);
    const ExeRun r = RunGame("--headless " + c.args, "timeout 30");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // One line says what failed: no second message, and none of a library's own.
    EXPECT_EQ(Count(r.out, "gomoku20: "), c.exitCode == 2 ? 1 : 0) << r.out;
    EXPECT_EQ(r.out.find("libpng"), std::string::npos) << r.out;
    // The script is only ever read.
    EXPECT_EQ(ReadFile(script), c.script);
  }
}

TEST(Cli, TheSameScriptGivesTheSamePicturesAndSounds) {
  const std::string script = TempPath("same.txt");
  const std::string shot = TempPath("same.png"), screen = TempPath("same-screen.png");
  const std::string log = TempPath("same-sound.txt");
  WriteFile(script, "type Zuzka\nkey Enter\nclick 370 235\nmouse 400 300\nwait 1234\nshot " + shot +
                        "\nscreen " + screen + "\n");
  std::string pictures[2], sounds[2];
  for (int i = 0; i < 2; ++i) {
    const ExeRun r = RunGame("--headless --script " + script + " --sound-log " + log);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    pictures[i] = ReadFile(shot) + ReadFile(screen);
    sounds[i] = ReadFile(log);
  }
  EXPECT_GT(pictures[0].size(), 1000u);
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(sounds[0], sounds[1]);
  // The pointer makes the only difference between what the user sees and the framebuffer.
  EXPECT_NE(ReadFile(shot), ReadFile(screen));
  // The menu click of the move's reply counter is not animated; the computer answers silently.
  EXPECT_EQ(sounds[0], "");
}

// A wait in a text entry runs every pass of the entry's loop: the cursor, which blinks every
// thousand passes (a second of virtual time lit, a second dark), is where the passes put it.
TEST(Cli, LongWaitsKeepTheCursorsBlink) {
  const std::string script = TempPath("blink.txt"), screen = TempPath("blink.png");
  const auto after = [&](int milliseconds) {
    WriteFile(script, "wait " + std::to_string(milliseconds) + "\nscreen " + screen + "\n");
    EXPECT_EQ(RunGame("--headless --script " + script).exitCode, 0);
    return ReadFile(screen);
  };
  const std::string lit = after(250), dark = after(750);
  EXPECT_NE(lit, dark);
  EXPECT_EQ(after(12250), lit);
  EXPECT_EQ(after(12750), dark);
}

TEST(Cli, ClicksAreLoggedAsTones) {
  const std::string script = TempPath("tone.txt");
  const std::string log = TempPath("tone-sound.txt");
  WriteFile(script, "key Enter\nclick 74 87\nkey n\n");
  const ExeRun r = RunGame("--headless --script " + script + " --sound-log " + log);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  int ms = -1;
  unsigned frequency = 0, duration = 0;
  ASSERT_EQ(std::sscanf(ReadFile(log).c_str(), "%d %u %u", &ms, &frequency, &duration), 3);
  EXPECT_EQ(frequency, 1000u);
  EXPECT_EQ(duration, 2u);
}

// What a player needs to follow the game, one line per announcement: the name prompt, the
// moves of both sides, the computer's win with the score, its message, the fresh board and the
// quit question, answered once NIE and once ANO.
TEST(Cli, EventsFileFollowsAScriptedGame) {
  const std::string script = TempPath("events.txt");
  const std::string events = TempPath("events-out.txt");
  std::string text = "type Jano\nkey Enter\n";
  for (const int row : {1, 3, 5, 7, 9}) text += "click 190 " + std::to_string(35 + 20 * row) + "\n";
  text += "key Enter\nkey Esc\nkey n\nkey Esc\nkey a\n";
  WriteFile(script, text);
  const ExeRun r = RunGame("--headless --script " + script + " --events " + events);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadFile(events),
            "board\n"
            "entry \"Tvoje Meno\" Enter=OK Esc=esc\n"
            "answered\n"
            "move player 1 1\nmove computer 2 2\n"
            "move player 1 3\nmove computer 1 2\n"
            "move player 1 5\nmove computer 3 2\n"
            "move player 1 7\nmove computer 4 2\n"
            "move player 1 9\nmove computer 5 2\n"
            "win computer 0 1\n"
            "message \" Nic moc kamo, prehral si. \" Enter=OK\n"
            "answered\n"
            "board\n"
            "question \"KONIEC\" a/Enter=ANO n/Esc=NIE\n"
            "answered\n"
            "question \"KONIEC\" a/Enter=ANO n/Esc=NIE\n"
            "answered\n");
}

struct RecordedMove {
  int column = 0, row = 0;
  unsigned long ms = 0;
};

// The moves of a record, up to its first line that is not a move.
std::vector<RecordedMove> MovesOf(const std::string& record) {
  std::vector<RecordedMove> moves;
  std::istringstream in(record);
  std::string line;
  std::getline(in, line);  // the header
  for (RecordedMove m; std::getline(in, line);) {
    if (std::sscanf(line.c_str(), "%d,%d,%lu", &m.column, &m.row, &m.ms) != 3) break;
    moves.push_back(m);
  }
  return moves;
}

// The record's moves as a BOARD block for the engine (0-based; the engine's own stones, field
// 1, are the game's O), without the last `leaveOut` moves.
std::string BoardBlock(std::vector<RecordedMove> moves, std::size_t leaveOut) {
  moves.resize(moves.size() - leaveOut);
  std::string block = "START 20\nBOARD\n";
  for (std::size_t n = 0; n < moves.size(); ++n) {
    block += std::to_string(moves[n].column - 1) + "," + std::to_string(moves[n].row - 1) +
             (n % 2 == 0 ? ",2\n" : ",1\n");
  }
  return block + "DONE\n";
}

std::string RunEngine(const std::string& input) {
  const std::string in = TempPath("engine-in.txt");
  WriteFile(in, input);
  std::string out;
  FILE* p = popen((GOMOKU20_BINARY_DIR "/tools/pbrain-gomoku20 < " + in).c_str(), "r");
  char buf[256];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  if (p != nullptr) pclose(p);
  return out;
}

// The record of each game, as the tournament tools' position files have it: the header, the
// moves in the order they were played with the milliseconds each took, and the footer; the
// second game in a file of its own. The game's engine, handed a record through BOARD, stands
// where the game stood: on the finished game without the computer's last O it plays that O, and
// the board of the game in progress is the game's own board.
TEST(Cli, TheRecordReproducesTheGame) {
  const std::string script = TempPath("record.txt");
  const std::string record = TempPath("record.psq");
  const std::string second = record.substr(0, record.size() - 4) + "-2.psq";
  gTempFiles.paths.push_back(second);
  std::string text = "type Jano\nkey Enter\nwait 2000\n";
  for (const int row : {1, 3, 5, 7, 9}) text += "click 190 " + std::to_string(35 + 20 * row) + "\n";
  text += "key Enter\nclick 370 235\nwait 500\nclick 390 235\n";
  WriteFile(script, text + "key Esc\nkey a\n");
  const ExeRun r = RunGame("--headless --script " + script + " --record " + record);
  ASSERT_EQ(r.exitCode, 0) << r.out;

  const std::string header = "Piskvorky 20x20, 11:11, 0\r\n";
  const std::string footer = "player\r\ngomoku20\r\n-1\r\n";
  const std::string game1 = ReadFile(record), game2 = ReadFile(second);
  EXPECT_TRUE(game1.starts_with(header) && game1.ends_with(",0\r\n" + footer)) << game1;
  EXPECT_TRUE(game2.starts_with(header) && game2.ends_with(",0\r\n" + footer)) << game2;
  const std::vector<RecordedMove> moves1 = MovesOf(game1), moves2 = MovesOf(game2);
  std::string cells;
  for (const RecordedMove& m : moves1)
    cells += std::to_string(m.column) + "," + std::to_string(m.row) + " ";
  EXPECT_EQ(cells, "1,1 2,2 1,3 1,2 1,5 3,2 1,7 4,2 1,9 5,2 ");
  // The times are virtual: the player waited two seconds before the first X; the computer
  // answers at once.
  ASSERT_EQ(moves1.size(), 10u);
  EXPECT_GE(moves1[0].ms, 2000u);
  for (std::size_t i = 1; i < moves1.size(); i += 2) EXPECT_EQ(moves1[i].ms, 0u) << i;

  EXPECT_EQ(RunEngine(BoardBlock(moves1, 1)), "OK\n4,1\n");

  // The game's board after the second game's moves, from the same script in the harness.
  const Board board = Play(text + "screen rec.png\n").shot("rec.png").game.board;
  ASSERT_EQ(moves2.size(), 4u);
  Board fromRecord{};
  for (std::size_t n = 0; n < moves2.size(); ++n)
    fromRecord.at(moves2[n].column, moves2[n].row) = n % 2 == 0 ? kCellX : kCellO;
  EXPECT_EQ(BoardText(fromRecord), BoardText(board));
  // The engine takes that board as it is (no cell refused) and answers on it.
  const std::string answer = RunEngine(BoardBlock(moves2, 0));
  EXPECT_TRUE(answer.starts_with("OK\n") && answer.find("ERROR") == std::string::npos) << answer;
}

// The window's record is opened before the window: a record that cannot be made stops the
// program with one line and exit code 2, display or not.
TEST(Cli, AnUnwritableRecordStopsTheWindowFirst) {
  const ExeRun r = RunGame("--mute --record /nonexistent/g.psq", "env -u DISPLAY timeout 20");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "gomoku20: cannot write /nonexistent/g.psq: No such file or directory\n");
}

TEST(Cli, NoScreenGivesOneLineAndExitCodeOne) {
  // Left to itself, the video library falls back to drivers that show nothing; the game
  // refuses them unless SDL_VIDEODRIVER asks for one. Whichever way the display is missing, one
  // line says so (no second report of the drawing that follows, no library's own warning).
  // `timeout` only keeps a failure from hanging the test.
  const std::string kNoDisplay =
      "gomoku20: cannot open the screen: no display (the only video driver left, offscreen, "
      "shows nothing; SDL_VIDEODRIVER=offscreen runs it anyway)\n";
  const struct {
    const char* env;
    std::string out;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
       "gomoku20: cannot open the screen: x11 not available\n"},
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR", kNoDisplay},
      // Asked for Wayland where no compositor can be found: the game's line, not the Wayland
      // library's own as well; with another driver after it, that one is tried.
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland",
       "gomoku20: cannot open the screen: wayland not available (XDG_RUNTIME_DIR is not set to an "
       "absolute path, so no compositor can be found)\n"},
      {"env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=run SDL_VIDEODRIVER=wayland,x11",
       "gomoku20: cannot open the screen: x11 not available\n"},
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:9999", kNoDisplay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    const ExeRun r = RunGame("--mute", std::string(c.env) + " timeout 20");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, c.out);
  }
}

// Random scripts of every command in any order, made here and not by the monkey: whatever the
// game is doing (a held button, a dialog, a prompt), every headless run ends by itself, with the
// program's end or the script's. `timeout` turns a stall into a failure instead of a hang.
TEST(Cli, RandomScriptsAlwaysEnd) {
  const std::string script = TempPath("random.txt");
  const char* keys[] = {"Enter", "Esc", "Backspace", "Delete", "Left", "Right", "Tab",
                        "a",     "n",   "h",         "c",      "o",    "x",     "1",
                        "2",     "0",   "Up",        "F1",     "Home", "z",     "Space"};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    const auto roll = [&](unsigned n) { return unsigned(rng() % n); };
    std::string text;
    for (int event = 0; event < 3000; ++event) {
      const unsigned kind = roll(100);
      if (kind < 25) {
        text += "mouse " + std::to_string(roll(640)) + " " + std::to_string(roll(480)) + "\n";
      } else if (kind < 37) {
        text += "down\n";
      } else if (kind < 49) {
        text += "up\n";
      } else if (kind < 53) {
        text += roll(2) ? "rdown\n" : "rup\n";
      } else if (kind < 63) {
        text += "click " + std::to_string(roll(640)) + " " + std::to_string(roll(480)) + "\n";
      } else if (kind < 93) {
        // Escape and ANO end the program; they stay rare so that most of the script runs.
        const unsigned k = roll(std::size(keys) * 4);
        text += std::string("key ") + (k < std::size(keys) ? keys[k] : keys[2 + k % 19]) + "\n";
      } else if (kind < 97) {
        text += "type " + std::string(1 + roll(5), char('a' + roll(26))) + "\n";
      } else {
        text += "wait " + std::to_string(roll(300)) + "\n";
      }
    }
    WriteFile(script, text);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ExeRun r = RunGame("--headless --script " + script, "timeout 30");
    EXPECT_NE(r.exitCode, 124) << "the script stalled";
    const bool ended = r.out == "script ended\n" || r.out == "program ended with 0\n";
    EXPECT_TRUE(ended) << r.out;
  }
}

}  // namespace
