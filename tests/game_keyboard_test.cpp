// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "game/keyboard_move.h"
#include "game_support.h"

namespace {

// Plays scripted games without a mouse to check the typed column and row. Play runs a script and
// keeps a snapshot for each name given to `screen`; the tests then read the board, the counter and
// single pixels that tell the dialogs apart. The first Enter of a script accepts the name prompt.
// The last test calls ParseTypedNumber directly.
const PlayOptions kNoMouse{true};

// Left edges of the red error boxes: ErrorBox centres its box on the screen.
constexpr int kNotANumberX = 225;  // "Toto nie je cislo"
// The edges fit boxes of 10 pixels a character plus 20 on a 640-pixel screen: 11 characters give
// 130, and (640 - 130) / 2 = 255.
constexpr int kTooBigX = 255;      // "Velke cislo"
constexpr int kBadMoveX = 260;     // "Chybny tah"

// The pixel left of the edge must be black, so a wider box covering the same spot does not count.
bool ErrorBoxAt(const Snapshot& s, int left) {
  return s.pixel(left, 200) == 12 && s.pixel(left - 1, 200) == 0;
}
bool PromptOpen(const Snapshot& s) {
  return s.pixel(33, 303) == 1;
}

// Column and row are asked in two prompts, so each number needs its own Enter.
std::string Move(const char* x, const char* y) {
  return std::string("type ") + x + "\nkey Enter\ntype " + y + "\nkey Enter\n";
}

TEST(KeyboardMove, ColumnAndRowLandWhereTheirLabelsMeet) {
  const PlayResult r = Play("key Enter\nscreen prompt\n" + Move("5", "7") + "screen s\n", kNoMouse);
  ASSERT_FALSE(r.crashed);
  EXPECT_TRUE(PromptOpen(r.shot("prompt")));
  const Snapshot& s = r.shot("s");
  EXPECT_FALSE(s.mousePresent);
  EXPECT_EQ(s.game.board.at(5, 7), kCellX);
  // Cells are 20 pixels wide, so column 5 starts at 180 + 4 * 20 and row 7 at 45 + 6 * 20; 10 more
  // reaches the centre, where the strokes cross.
  EXPECT_EQ(s.pixel(180 + 80 + 10, 45 + 120 + 10), 10);
  EXPECT_EQ(s.game.moveCounter, 1);
  EXPECT_TRUE(PromptOpen(s)) << "the next move is asked at once";
}

// ParseTypedNumber keeps the sign of "-5", yet the mark lands in column 5: the move uses the
// number without its sign.
TEST(KeyboardMove, SignsAndHexadecimal) {
  const PlayResult r =
      Play("key Enter\n" + Move("-5", "+5") + Move("$A", "$e") + "screen s\n", kNoMouse);
  EXPECT_EQ(r.shot("s").game.board.at(5, 5), kCellX);
  EXPECT_EQ(r.shot("s").game.board.at(10, 14), kCellX);
}

TEST(KeyboardMove, RefusedEntriesAskTheSameCoordinateAgain) {
  // Enter after an error closes its box. The prompt opens holding a 0, which one Backspace erases
  // and a bare Enter submits. Near the end 0 is refused as the row, and the 4 typed next still
  // pairs with column 3.
  const PlayResult r = Play(
      "key Enter\n"
      "type 21\nkey Enter\nscreen big\nkey Enter\n"
      "type 99\nkey Enter\nkey Enter\n"
      "key Backspace\nkey Enter\nscreen empty\nkey Enter\n"
      "type ab\nkey Enter\nkey Enter\n"
      "key Enter\nscreen zero\n"
      "type 3\nkey Enter\ntype 0\nkey Enter\ntype 4\nkey Enter\nscreen s\n",
      kNoMouse);
  EXPECT_TRUE(ErrorBoxAt(r.shot("big"), kTooBigX));
  EXPECT_TRUE(ErrorBoxAt(r.shot("empty"), kNotANumberX));
  EXPECT_FALSE(ErrorBoxAt(r.shot("empty"), kTooBigX));
  // 0 is no cell: a short beep, and the same prompt again.
  EXPECT_TRUE(PromptOpen(r.shot("zero")));
  EXPECT_EQ(BoardText(r.shot("zero").game.board), BoardText(Board{}));
  EXPECT_NE(r.sounds.find(" 1000 5\n"), std::string::npos);
  EXPECT_EQ(r.shot("s").game.board.at(3, 4), kCellX);
  EXPECT_EQ(r.shot("s").game.moveCounter, 1);
}

TEST(KeyboardMove, ATakenCellAsksAgainFromX) {
  const PlayResult r = Play("key Enter\n" + Move("5", "5") + Move("5", "5") +
                                "screen taken\nkey Enter\n" + Move("6", "8") + "screen s\n",
                            kNoMouse);
  EXPECT_TRUE(ErrorBoxAt(r.shot("taken"), kBadMoveX));
  EXPECT_EQ(r.shot("s").game.board.at(6, 8), kCellX);
  EXPECT_EQ(r.shot("s").game.moveCounter, 2);
}

TEST(KeyboardMove, EscapeInEitherPromptAsksKoniec) {
  const PlayResult nie = Play("key Enter\nkey Esc\nscreen q\nkey n\nscreen again\n", kNoMouse);
  EXPECT_EQ(nie.shot("q").pixel(263, 212), 7);
  EXPECT_TRUE(PromptOpen(nie.shot("again")));
  const PlayResult ano = Play("key Enter\ntype 5\nkey Enter\nkey Esc\nkey a\n", kNoMouse);
  EXPECT_EQ(ano.exitCode, 0);
  EXPECT_FALSE(ano.scriptEnded);
}

TEST(KeyboardMove, TypedNumbers) {
  struct Case {
    const char* text;
    long value;
    bool number;
  } cases[] = {
      {"5", 5, true},   {"-5", -5, true},   {"+5", 5, true},  {"$A", 10, true},  {"$a", 10, true},
      {" 7", 7, true},  {"  $f", 15, true}, {"0", 0, true},   {"-0", 0, true},   {"$0", 0, true},
      {"", 0, false},   {" ", 0, false},    {"-", 0, false},  {"$", 0, false},   {"A", 0, false},
      {"5 ", 0, false}, {"1a", 0, false},   {"$G", 0, false}, {"--5", 0, false}, {"+$1", 1, true},
  };
  for (const Case& c : cases) {
    const auto n = ParseTypedNumber(c.text);
    EXPECT_EQ(n.has_value(), c.number) << "'" << c.text << "'";
    // Only a present value may be read; a mismatch in presence is already reported above.
    if (n && c.number) {
      EXPECT_EQ(*n, c.value) << "'" << c.text << "'";
    }
  }
}

}  // namespace
