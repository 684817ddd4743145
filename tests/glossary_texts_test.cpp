// SPDX-License-Identifier: MIT
// The glossary and the game agree: every text the game draws or announces on a tour of all its
// screens is one the glossary explains, and every text the glossary explains is one of them.
// The glossary is read as the build reads it, through the header it makes of data/glossary.txt.
//
// The texts are caught on their way from the game and the toolkit to the platform: the program
// is linked with OutTextXY and Announce wrapped (see tests/CMakeLists.txt), and the wrappers
// append each text to a file that the forked game shares with the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "game_support.h"
#include "glossary_data.h"

namespace {

std::string gTextsFile;  // where the wrappers write; empty: nowhere

void Record(char kind, std::string_view text) {
  if (gTextsFile.empty() || text.empty()) return;
  const int fd = open(gTextsFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd < 0) return;
  std::string line = std::string(1, kind) + std::string(text) + "\n";
  const ssize_t written = write(fd, line.data(), line.size());
  (void)written;
  close(fd);
}

}  // namespace

// The linker sends the game's and the toolkit's calls here, and __real_ to the platform.
extern "C" void __real__Z9OutTextXYiiSt17basic_string_viewIcSt11char_traitsIcEE(
    int x, int y, std::string_view text);
extern "C" void __wrap__Z9OutTextXYiiSt17basic_string_viewIcSt11char_traitsIcEE(
    int x, int y, std::string_view text) {
  Record('T', text);
  __real__Z9OutTextXYiiSt17basic_string_viewIcSt11char_traitsIcEE(x, y, text);
}
extern "C" void __real__Z8AnnounceRK9GameEvent(const GameEvent& event);
extern "C" void __wrap__Z8AnnounceRK9GameEvent(const GameEvent& event) {
  Record('A', event.text);
  __real__Z8AnnounceRK9GameEvent(event);
}

namespace {

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// A number other than the counter's first "0" (the labels of the grid, a later count, a score
// such as "1     :     0") or the text cursor: drawn, but not a text to explain.
bool NotAText(const std::string& s) {
  if (s == "0") return false;
  if (s == "_") return true;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ' && c != ':') return false;
  return true;
}

TEST(Glossary, EveryTextTheGameShowsIsExplainedAndEveryExplainedTextIsShown) {
  // Each tour: a script, whether the mouse is there, and what it types (not texts of the game).
  const std::string win = ClickCell(10, 10) + ClickCell(11, 11) + ClickCell(9, 10) +
                          ClickCell(8, 10) + ClickCell(10, 12) + ClickCell(12, 10) +
                          ClickCell(9, 13) + ClickCell(8, 14) + "key Enter\n";
  const std::string lose = ClickCell(10, 10) + ClickCell(1, 20) + ClickCell(3, 20) +
                           ClickCell(5, 20) + ClickCell(7, 20) + "key Enter\n";
  struct Tour {
    std::string script;
    bool noMouse;
  } tours[] = {
      {"key Enter\n" + win + lose + kClickRestart + "key n\n" + kClickOptions +
           "key h\nkey Esc\nkey c\nkey Esc\nkey Enter\n" + kClickQuit + "key n\nkey Esc\nkey n\n",
       false},
      // Without a mouse: a text that is not a number, a number too big, a taken cell.
      {"key Enter\ntype q\nkey Enter\nkey Enter\ntype 99\nkey Enter\nkey Enter\n"
       "type 5\nkey Enter\ntype 5\nkey Enter\ntype 5\nkey Enter\ntype 5\nkey Enter\nkey Enter\n",
       true},
  };
  const std::set<std::string> typed = {"q", "9", "99", "5"};
  std::set<std::string> shown, announced;
  for (const Tour& tour : tours) {
    char path[] = "/tmp/gomoku20-texts-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    gTextsFile = path;
    PlayOptions options;
    options.noMouse = tour.noMouse;
    const PlayResult r = Play(tour.script, options);
    gTextsFile.clear();
    EXPECT_FALSE(r.crashed);
    EXPECT_TRUE(r.scriptEnded) << tour.script;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      const std::string text = Trimmed(std::string_view(line).substr(1));
      if (text.empty() || NotAText(text) || typed.count(text)) continue;
      (line[0] == 'A' ? announced : shown).insert(text);
    }
    std::remove(path);
  }

  std::set<std::string> explained;
  for (const GlossaryPair& entry : kGlossary_en.texts) explained.insert(std::string(entry.term));
  for (const std::string& text : shown)
    EXPECT_TRUE(explained.count(text))
        << "the game shows \"" << text << "\", which data/glossary.txt does not explain";
  for (const std::string& text : announced)
    EXPECT_TRUE(explained.count(text))
        << "the game announces \"" << text << "\", which data/glossary.txt does not explain";
  for (const std::string& text : explained)
    EXPECT_TRUE(shown.count(text))
        << "data/glossary.txt explains \"" << text << "\", which the game does not show";
}

}  // namespace
