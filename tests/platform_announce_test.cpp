// SPDX-License-Identifier: MIT
// The announcements in words: the headless events file's lines and the window's title after a
// run of events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/announce.h"

namespace {

// Small builders make one GameEvent each and set just the fields its kind needs here, leaving the
// rest at their defaults. The first test gives such events one at a time to EventLine, whose
// result depends on that event alone. The other two feed a run of events to one Narration and
// compare its title after each. There the order matters: a title can show moves, a score, a panel
// or a colour from earlier events, so a step put in or moved can change the titles expected after
// it.
GameEvent Move(Who who, int column, int row) {
  GameEvent e;
  e.kind = EventKind::kMove;
  e.who = who;
  e.column = column;
  e.row = row;
  return e;
}

// The player's score comes first whoever won: Win(Who::kComputer, 0, 1) gives the title "the
// computer won, 0:1".
GameEvent Win(Who who, int playerScore, int computerScore) {
  GameEvent e;
  e.kind = EventKind::kWin;
  e.who = who;
  e.playerScore = playerScore;
  e.computerScore = computerScore;
  return e;
}

// Pass literals: the parameters are views and the events wait in a table until the loop runs, so
// the text must live that long.
GameEvent Shown(EventKind kind, std::string_view text, std::string_view keys) {
  GameEvent e;
  e.kind = kind;
  e.text = text;
  e.keys = keys;
  return e;
}

// The side stands for its mark, X for the player and O for the computer, so Colour(Who::kPlayer,
// 9) gives "colour X 9".
GameEvent Colour(Who whose, int colour) {
  GameEvent e;
  e.kind = EventKind::kColour;
  e.who = whose;
  e.colour = colour;
  return e;
}

GameEvent Plain(EventKind kind) {
  GameEvent e;
  e.kind = kind;
  return e;
}

// A line keeps the text's outer spaces, which the titles drop. Quotes and backslashes inside the
// text get a backslash, and the bytes 0x82 and 0x01 are spelled out as \x82 and \x01. A panel
// event with empty text means that the panel closed.
TEST(Announce, EventLines) {
  const struct {
    GameEvent event;
    std::string line;
  } cases[] = {
      {Plain(EventKind::kNewBoard), "board"},
      {Move(Who::kPlayer, 10, 10), "move player 10 10"},
      {Move(Who::kComputer, 1, 20), "move computer 1 20"},
      {Win(Who::kComputer, 0, 255), "win computer 0 255"},
      {Shown(EventKind::kMessage, "  Nahodou si vyhral.  ", "Enter=OK"),
       "message \"  Nahodou si vyhral.  \" Enter=OK"},
      {Shown(EventKind::kQuestion, "NOVA HRA?", "a/Enter=ANO n/Esc=NIE"),
       "question \"NOVA HRA?\" a/Enter=ANO n/Esc=NIE"},
      {Shown(EventKind::kEntry, "say \"x\\\x82\x01", "Enter"),
       "entry \"say \\\"x\\\\\\x82\\x01\" Enter"},
      {Plain(EventKind::kAnswered), "answered"},
      {Shown(EventKind::kPanel, "OPTIONS", "h c o x Enter=OK"),
       "panel \"OPTIONS\" h c o x Enter=OK"},
      {Shown(EventKind::kPanel, "", ""), "panel closed"},
      {Colour(Who::kPlayer, 9), "colour X 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(EventLine(c.event), c.line);
}

// A move replaces only its own side's last one: after 10,10 and 9,9 the player's 3,20 leaves 9,9
// standing. A win takes the place of both, and the next move starts afresh. An entry opened over
// the panel hides it, and kAnswered brings it back with its colour note; only the empty kPanel
// removes it.
TEST(Announce, TheWindowTitleFollowsTheGame) {
  const struct {
    GameEvent event;
    std::string title;  // after the event
  } steps[] = {
      {Plain(EventKind::kNewBoard), "gomoku20"},
      {Shown(EventKind::kEntry, "Tvoje Meno", "Enter=OK Esc=esc"),
       "gomoku20 - Tvoje Meno: type, Enter"},
      {Plain(EventKind::kAnswered), "gomoku20"},
      {Move(Who::kPlayer, 10, 10), "gomoku20 - you 10,10"},
      {Move(Who::kComputer, 9, 9), "gomoku20 - you 10,10, computer 9,9"},
      {Move(Who::kPlayer, 3, 20), "gomoku20 - you 3,20, computer 9,9"},
      {Shown(EventKind::kQuestion, "KONIEC", "a/Enter=ANO n/Esc=NIE"),
       "gomoku20 - you 3,20, computer 9,9 - KONIEC a/Enter yes, n/Esc no"},
      {Plain(EventKind::kAnswered), "gomoku20 - you 3,20, computer 9,9"},
      {Win(Who::kComputer, 0, 1), "gomoku20 - the computer won, 0:1"},
      {Shown(EventKind::kMessage, " Nic moc kamo, prehral si. ", "Enter=OK"),
       "gomoku20 - the computer won, 0:1 - Nic moc kamo, prehral si. Enter closes"},
      {Plain(EventKind::kAnswered), "gomoku20 - the computer won, 0:1"},
      // The fresh board keeps the news of the win until the next move.
      {Plain(EventKind::kNewBoard), "gomoku20 - the computer won, 0:1"},
      {Move(Who::kPlayer, 1, 1), "gomoku20 - you 1,1"},
      {Win(Who::kPlayer, 1, 1), "gomoku20 - you won, 1:1"},
      // The options panel with its keys, a colour stepped in it, a name typed in it.
      {Shown(EventKind::kPanel, "OPTIONS", "h c o x Enter=OK"),
       "gomoku20 - you won, 1:1 - OPTIONS h your name, c the computer's name, o colour of O, x "
       "colour of X, Enter OK"},
      {Colour(Who::kComputer, 12),
       "gomoku20 - you won, 1:1 - OPTIONS h your name, c the computer's name, o colour of O, x "
       "colour of X, Enter OK - colour of O 12"},
      {Shown(EventKind::kEntry, "Meno CPU", "Enter=OK Esc=esc"),
       "gomoku20 - you won, 1:1 - Meno CPU: type, Enter"},
      {Plain(EventKind::kAnswered),
       "gomoku20 - you won, 1:1 - OPTIONS h your name, c the computer's name, o colour of O, x "
       "colour of X, Enter OK - colour of O 12"},
      {Shown(EventKind::kPanel, "", ""), "gomoku20 - you won, 1:1"},
  };
  Narration n;
  for (const auto& s : steps) {
    n.Apply(s.event);
    // The event line tells which step failed, since several steps expect the same title.
    EXPECT_EQ(n.Title(), s.title) << EventLine(s.event);
  }
}

// In another language the title is in its words, and each text of the game it knows says what
// it means; a text it does not know stands alone with its keys.
TEST(Announce, TheTitleInTheLocalesWords) {
  // A meaning brings its own punctuation: the colon after "tvoje meno" comes from here.
  const ShortMeaning meanings[] = {{"KONIEC", "ukončiť?"}, {"Tvoje Meno", "tvoje meno:"}};
  TitleWords sk;
  sk.you = "ty";
  sk.computer = "počítač";
  sk.computerWon = "vyhral počítač";
  sk.yes = "áno";
  sk.no = "nie";
  sk.closes = "Enter zatvorí";
  sk.type = "napíš, Enter";
  sk.meanings = meanings;
  // The last question arrives while the message is still open and takes its place in the title.
  const struct {
    GameEvent event;
    std::string title;
  } steps[] = {
      {Shown(EventKind::kEntry, "Tvoje Meno", "Enter=OK Esc=esc"),
       "gomoku20 - Tvoje Meno - tvoje meno: napíš, Enter"},
      {Plain(EventKind::kAnswered), "gomoku20"},
      {Move(Who::kPlayer, 10, 10), "gomoku20 - ty 10,10"},
      {Move(Who::kComputer, 9, 9), "gomoku20 - ty 10,10, počítač 9,9"},
      {Shown(EventKind::kQuestion, "KONIEC", "a/Enter=ANO n/Esc=NIE"),
       "gomoku20 - ty 10,10, počítač 9,9 - KONIEC - ukončiť? a/Enter áno, n/Esc nie"},
      {Plain(EventKind::kAnswered), "gomoku20 - ty 10,10, počítač 9,9"},
      {Win(Who::kComputer, 0, 1), "gomoku20 - vyhral počítač, 0:1"},
      {Shown(EventKind::kMessage, " Nic moc kamo, prehral si. ", "Enter=OK"),
       "gomoku20 - vyhral počítač, 0:1 - Nic moc kamo, prehral si. Enter zatvorí"},
      // Keys the words do not know are shown as the dialog gives them.
      {Shown(EventKind::kQuestion, "NOVA HRA?", "j/k"),
       "gomoku20 - vyhral počítač, 0:1 - NOVA HRA? (j/k)"},
  };
  Narration n;
  for (const auto& s : steps) {
    n.Apply(s.event);
    // The words are passed with each call, so the events applied are the same in any language.
    EXPECT_EQ(n.Title(sk), s.title) << EventLine(s.event);
  }
  // The question is still open here. One kAnswered is enough to return to the board, although the
  // message before it was never answered.
  EXPECT_FALSE(n.AtTheBoard());
  n.Apply(Plain(EventKind::kAnswered));
  EXPECT_TRUE(n.AtTheBoard());
}

}  // namespace
