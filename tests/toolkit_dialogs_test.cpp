// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "support/toolkit_fixture.h"
#include "toolkit/dialogs.h"

namespace {

constexpr DialogColours kQuestion{
    .face = kLightGrey, .text = kYellow, .buttonFace = kGreen, .buttonText = kWhite};

using Bytes = std::vector<uint8_t>;
// An extended key arrives as two bytes, a 0 and then its scan code, so each of these constants is
// one key press but two characters to read.
const Bytes kLeft = {0, 75};
const Bytes kRight = {0, 77};
const Bytes kDelete = {0, 83};
const Bytes kF1 = {0, 59};

// Joins the parts in order: kLeft followed by Typed("x\r") gives 0, 75, 'x', 13.
Bytes Keys(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A literal ends at its first zero byte here, so extended keys cannot be written inside the text
// and need the constants above.
Bytes Typed(std::string_view s) {
  return {s.begin(), s.end()};
}

class DialogsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Taken after the base SetUp, which paints the busy picture and shows the pointer. Dialogs are
    // compared with this state once they close.
    original = Frame();
    blocks = HeapBlocksInUse();
  }
  // What every dialog leaves behind: the screen as it was, no block, the pointer as it was.
  void ExpectClosedCleanly() {
    EXPECT_TRUE(FrameIs(original));
    // Compared with the count from SetUp rather than with zero, since blocks may be in use before
    // a dialog opens.
    EXPECT_EQ(HeapBlocksInUse(), blocks);
    EXPECT_EQ(gMouse.hiddenSteps, 0);
  }
  std::vector<uint8_t> original;
  int blocks = 0;
};

// ---- MessageBox -----------------------------------------------------------------

TEST_F(DialogsTest, ErrorBoxGeometryForATenCharacterText) {
  std::vector<uint8_t> open;
  // The dialog keeps control until it is answered, so the open screen can only be seen from a
  // hook. Poll 10 falls before the Enter at poll 20.
  fake.AtPoll(10, [&] { open = Frame(); });
  fake.KeysAt(20, {13});
  ErrorBox("0123456789");
  ExpectClosedCleanly();
  // Had the hook never run, the copy would be empty and the indexing below would read outside it.
  ASSERT_FALSE(open.empty());
  auto at = [&](int x, int y) { return open[y * kScreenWidth + x]; };
  // Red box at (260, 200), 110 x 70: bright red upper-left, dark grey lower-right.
  EXPECT_EQ(at(260, 200), 12);
  EXPECT_EQ(at(261, 201), 12);
  EXPECT_EQ(at(262, 202), 4);
  EXPECT_EQ(at(370, 270), 8);
  EXPECT_EQ(at(369, 269), 8);
  // Both corners belong to the box, which covers x 260 to 370 and y 200 to 270. The pixels one
  // step outside must still show the picture.
  EXPECT_EQ(at(259, 200), original[200 * kScreenWidth + 259]);
  EXPECT_EQ(at(371, 270), original[270 * kScreenWidth + 371]);
  EXPECT_EQ(at(260, 271), original[271 * kScreenWidth + 260]);
  // "OK" at (270, 236), 90 x 20.
  EXPECT_EQ(at(270, 236), 12);
  EXPECT_EQ(at(360, 256), 8);
  EXPECT_EQ(at(269, 236), 4);
  EXPECT_EQ(at(361, 256), 4);
  EXPECT_EQ(fake.CountTones(1000, 2), 1);  // Enter plays the press
}

struct MessageCase {
  const char* name;
  std::function<void(FakeBackend&)> input;
  // The upper bound leaves a few polls of slack. The lower bound is what proves that an earlier
  // near miss was not taken as an answer.
  long earliest, latest;  // the answer's press starts within these polls
};

TEST_F(DialogsTest, MessageBoxAnswersOnlyAStrictClickOnOkOrEnter) {
  // MessageBox at (200, 10) with a 22-character text: "OK" spans (210, 46)-(408, 66).
  const MessageCase cases[] = {
      {"click inside",
       [](FakeBackend& f) {
         f.PointerAt(1, 300, 56);
         f.LeftAt(100, true);
       },
       100, 104},
      {"click on the left outline, then Enter",
       [](FakeBackend& f) {
         // x = 210 is the button's outline, which does not count as inside. The press at poll 10
         // is ignored, and the Enter at 300 gives the answer.
         f.PointerAt(1, 210, 56);
         f.LeftAt(10, true);
         f.KeysAt(300, {13});
       },
       300, 304},
      {"click on the top outline, then Enter",
       [](FakeBackend& f) {
         f.PointerAt(1, 300, 46);
         f.LeftAt(10, true);
         f.KeysAt(300, {13});
       },
       300, 304},
      {"held button moved into OK",
       [](FakeBackend& f) {
         // The button goes down outside and stays down. The answer comes when the pointer arrives
         // at poll 200, so what counts is the button's state and not the moment of pressing.
         f.PointerAt(1, 5, 5);
         f.LeftAt(10, true);
         f.PointerAt(200, 300, 56);
       },
       200, 204},
      {"pointer inside, button up, then Enter",
       [](FakeBackend& f) {
         f.PointerAt(1, 300, 56);
         f.KeysAt(300, {13});
       },
       300, 304},
      {"other keys swallowed",
       [](FakeBackend& f) {
         // Escape is among the swallowed keys: a message box can be left only through OK or Enter.
         f.KeysAt(10, Keys({Typed("xa n"), {27}, kLeft, kF1}));
         f.KeysAt(300, {13});
       },
       300, 304},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place because SetBackend was given this object's address in SetUp. The fresh
    // value also clears the polls, keys and tones of the case before.
    fake = FakeBackend();
    c.input(fake);
    MessageBox(200, 10, {.face = kBlue, .text = kYellow, .buttonFace = kBlue, .buttonText = kWhite},
               "  Nahodou si vyhral.  ");
    ExpectClosedCleanly();
    // The first delay marks the start of the press. With no delay at all, -1 fails the lower bound
    // instead of reading the front of an empty list.
    const long answeredAt = fake.delays.empty() ? -1 : fake.delays.front().atPoll;
    EXPECT_GE(answeredAt, c.earliest);
    EXPECT_LE(answeredAt, c.latest);
    EXPECT_EQ(fake.CountTones(1000, 2), 1);
    // Together with the line above this rules out any other sound, such as a beep for a swallowed
    // key.
    EXPECT_EQ(fake.tones.size(), 1u);
    EXPECT_TRUE(fake.keys.empty());
  }
}

// ---- YesNo ------------------------------------------------------------------------

enum Pressed { kNone, kAno, kNie };

struct YesNoCase {
  const char* name;
  std::function<void(FakeBackend&)> input;
  bool answer;
  // The button seen pressed on the screen. It tells a click on NIE from an Escape, as both return
  // false.
  Pressed pressed;
};

void Key(FakeBackend& f, Bytes b) {
  f.KeysAt(10, std::move(b));
}
void Click(FakeBackend& f, int x, int y) {
  // The pointer is in place before the button goes down at poll 10. When the click misses, the
  // Escape at poll 300 closes the dialog, and the case shows as false with no button pressed.
  f.PointerAt(1, x, y);
  f.LeftAt(10, true);
  f.KeysAt(300, {27});  // ends it when the click did not
}

TEST_F(DialogsTest, YesNoKeysAndClicks) {
  // YesNo at (260, 200): "ANO" spans (270, 230)-(310, 250), "NIE" (315, 230)-(355, 250).
  const YesNoCase cases[] = {
      {"a", [](FakeBackend& f) { Key(f, {'a'}); }, true, kAno},
      {"A", [](FakeBackend& f) { Key(f, {'A'}); }, true, kAno},
      {"Enter", [](FakeBackend& f) { Key(f, {13}); }, true, kAno},
      {"n", [](FakeBackend& f) { Key(f, {'n'}); }, false, kNie},
      {"N", [](FakeBackend& f) { Key(f, {'N'}); }, false, kNie},
      {"Escape", [](FakeBackend& f) { Key(f, {27}); }, false, kNone},
      {"other keys first",
       [](FakeBackend& f) {
         Key(f, Keys({Typed("xy "), kLeft, {'n'}}));
       },
       false, kNie},
      // An extended key is read as two characters: F7's scan code 65 is an "A".
      {"F7",
       [](FakeBackend& f) {
         Key(f, {0, 65});
       },
       true, kAno},
      {"click ANO top left", [](FakeBackend& f) { Click(f, 271, 231); }, true, kAno},
      {"click ANO bottom right", [](FakeBackend& f) { Click(f, 309, 249); }, true, kAno},
      {"click NIE", [](FakeBackend& f) { Click(f, 316, 231); }, false, kNie},
      {"click ANO outline", [](FakeBackend& f) { Click(f, 270, 240); }, false, kNone},
      {"click NIE outline", [](FakeBackend& f) { Click(f, 335, 250); }, false, kNone},
      {"click between the buttons", [](FakeBackend& f) { Click(f, 312, 240); }, false, kNone},
      // A key pass tests the pointer too, button or not.
      {"key with the pointer over ANO",
       [](FakeBackend& f) {
         f.PointerAt(1, 290, 240);
         f.KeysAt(10, {'x'});
       },
       true, kAno},
  };
  for (const YesNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake = FakeBackend();
    c.input(fake);
    Pressed pressed = kNone;
    bool openDuringPause = false;
    fake.delayHook = [&](unsigned ms) {
      // A raised button is bright at its upper left and a pressed one dark grey, so colour 8 in a
      // button's corner shows which one is down. An answer without a press has no 200 ms pause and
      // keeps kNone.
      if (ms == 200) pressed = Pixel(270, 230) == 8 ? kAno : Pixel(315, 230) == 8 ? kNie : kNone;
      // The closing pause must come while the dialog is still on the screen, so the frame has to
      // differ from the original here.
      if (ms == 100) openDuringPause = !FrameIs(original);
    };
    EXPECT_EQ(YesNo(260, 200, kQuestion, "KONIEC"), c.answer);
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(fake.CountTones(1000, 2), c.pressed == kNone ? 0 : 1);
    ASSERT_FALSE(fake.delays.empty());
    EXPECT_EQ(fake.delays.back().ms, 100u);  // the pause comes last, before the restore
    EXPECT_TRUE(openDuringPause);
    // 302 is the 200 ms pause with the button down and the closing 100 ms, which leaves 2 for the
    // tone. Escape has the closing pause alone.
    EXPECT_EQ(fake.nowMs, c.pressed == kNone ? 100u : 302u);
    ExpectClosedCleanly();
  }
}

// ---- TextEntryField ---------------------------------------------------------------

struct FieldCase {
  const char* name;
  const char* initial;
  uint8_t maxLength;
  Bytes keys;
  std::string result;
  // Expected numbers of the two beeps, told apart by the second argument of CountTones. In the
  // table, the 4 goes with typing into a full field and Delete on an empty one, the 5 with
  // Backspace at the start.
  int beeps4, beeps5;
};

TEST_F(DialogsTest, TextEntryFieldKeyTable) {
  // The cursor starts behind the initial text, and the first key decides its fate: an ordinary
  // character replaces it, while an editing or extended key keeps it. So Left and then "x" on
  // "Hrac" gives "Hraxc". A full field refuses characters: "wxyz" with a maximum of 3 ends as
  // "wxy" and one beep.
  const FieldCase cases[] = {
      {"first character replaces", "Hrac", 11, Typed("Jo\r"), "Jo", 0, 0},
      {"Left first keeps the text", "Hrac", 11, Keys({kLeft, Typed("x\r")}), "Hraxc", 0, 0},
      {"Right first keeps the text", "Hrac", 11, Keys({kRight, Typed("y\r")}), "Hracy", 0, 0},
      {"Delete first keeps the text", "ab", 11, Keys({kDelete, Typed("c\r")}), "abc", 0, 0},
      {"Backspace first edits", "ab", 11, Typed("\bc\r"), "ac", 0, 0},
      {"other extended key first", "Hrac", 11, Keys({kF1, Typed("z\r")}), "Hracz", 0, 0},
      {"Enter first keeps the text", "Hrac", 11, Typed("\r"), "Hrac", 0, 0},
      {"typing at the maximum", "", 2, Typed("abc\r"), "ab", 1, 0},
      {"initial text over the maximum stays", "abcdef", 3, Keys({kLeft, Typed("x\r")}), "abcdef", 1,
       0},
      {"initial text over the maximum replaced", "abcdef", 3, Typed("wxyz\r"), "wxy", 1, 0},
      {"Backspace at the start", "ab", 11, Keys({kLeft, kLeft, Typed("\b\r")}), "ab", 0, 1},
      {"Backspace in the middle", "abc", 11, Keys({kLeft, Typed("\b\r")}), "ac", 0, 0},
      {"Delete on empty text", "", 11, Keys({kDelete, Typed("\r")}), "", 1, 0},
      {"Delete in the middle", "abc", 11, Keys({kLeft, kLeft, kDelete, Typed("\r")}), "ac", 0, 0},
      {"Delete at the end is silent", "ab", 11, Keys({kRight, kDelete, Typed("\r")}), "ab", 0, 0},
      {"Left at the start, Right at the end", "ab", 11,
       Keys({kLeft, kLeft, kLeft, Typed("x"), kRight, kRight, kRight, Typed("y\r")}), "xaby", 0, 0},
      {"insert at the cursor", "", 11, Keys({Typed("ac"), kLeft, Typed("b\r")}), "abc", 0, 0},
      {"Enter on empty text", "", 11, Typed("\r"), "", 0, 0},
      {"Escape after typing", "ab", 11, Typed("xyz\x1b"), "esc", 0, 0},
      {"Escape first", "Hrac", 11, Typed("\x1b"), "esc", 0, 0},
      {"control and high characters go in", "", 11, Bytes{9, 1, 160, 129, 255, 13},
       "\t\x01\xa0\x81\xff", 0, 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake = FakeBackend();
    fake.KeysAt(5, c.keys);
    const Text result = TextEntryField(270, 272, c.maxLength, 15, 1, c.initial);
    EXPECT_EQ(result.view(), c.result);
    EXPECT_EQ(fake.CountTones(1000, 4), c.beeps4);
    EXPECT_EQ(fake.CountTones(1000, 5), c.beeps5);
    // The two kinds must add up to the whole list, so a sound of any other kind fails the case.
    EXPECT_EQ(static_cast<int>(fake.tones.size()), c.beeps4 + c.beeps5);
    EXPECT_TRUE(fake.keys.empty());
  }
}

TEST_F(DialogsTest, CursorBlinksByPasses) {
  // The lit row of "_" in the font gives one pixel of the cursor at (100, 100).
  const uint8_t* underscore = kFont8x8[static_cast<uint8_t>('_')];
  // Searched upwards from the bottom row for one with a lit pixel, then from the left for its
  // first lit column, so the test does not depend on how the font draws the underscore.
  int row = 7;
  while (row > 0 && underscore[row] == 0) --row;
  int col = 0;
  while (col < 7 && (underscore[row] & (0x80 >> col)) == 0) ++col;
  // The text is centred vertically on y = 100 and is 8 pixels high, so its top row is 96.
  const int cx = 100 + col, cy = 100 - 4 + row;

  struct Probe {
    long pass;
    int colour;
  };
  // Text colour 14, background 1. A key at pass 500 leaves the phase running on.
  const Probe probes[] = {{1, 14},    {999, 14},  {1000, 14}, {1001, 1}, {1500, 1}, {2000, 1},
                          {2001, 14}, {2002, 14}, {3001, 14}, {3002, 1}, {4001, 1}, {4002, 14}};
  std::vector<int> seen;
  // Only the pass number is taken from the probe when the hook is registered. The colours collect
  // in `seen` in pass order, which is why the probes are listed in rising order.
  for (const Probe& p : probes) fake.AtPoll(p.pass, [&] { seen.push_back(Pixel(cx, cy)); });
  fake.KeysAt(500, kLeft);
  // Closes the field after the last probe, at pass 4002.
  fake.KeysAt(4100, {27});
  EXPECT_EQ(TextEntryField(100, 100, 5, 14, 1, "").view(), "esc");
  // A hook that never ran would shift the later colours against their probes, so the count is
  // checked before they are compared.
  ASSERT_EQ(seen.size(), std::size(probes));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], probes[i].colour) << "pass " << probes[i].pass;
  }
}

// ---- TextEntry --------------------------------------------------------------------

TEST_F(DialogsTest, TextEntryNamePromptGeometryAndRestore) {
  std::vector<uint8_t> open;
  // Starts at a value that the later check for 1 rejects, in case the hook never runs.
  int hiddenWhileOpen = -1;
  fake.AtPoll(10, [&] {
    open = Frame();
    hiddenWhileOpen = gMouse.hiddenSteps;
  });
  // The name is typed without deleting "Hrac" first, since the first character replaces it.
  fake.KeysAt(20, Typed("Fero\r"));
  const Text name = TextEntry(250, 220, 150, 80, 1, 14, 15, "Tvoje Meno", "Hrac", 11);
  EXPECT_EQ(name.view(), "Fero");
  EXPECT_EQ(gDialogs.lastEntry.view(), "Fero");
  EXPECT_EQ(hiddenWhileOpen, 1);  // hidden for the whole entry
  ExpectClosedCleanly();

  ASSERT_FALSE(open.empty());
  auto at = [&](int x, int y) { return open[y * kScreenWidth + x]; };
  EXPECT_EQ(at(250, 220), 9);  // raised blue box
  EXPECT_EQ(at(400, 300), 8);
  EXPECT_EQ(at(401, 300), original[300 * kScreenWidth + 401]);
  EXPECT_EQ(at(260, 262), 8);  // sunken field frame (260, 262)-(390, 282)
  EXPECT_EQ(at(390, 282), 9);
  EXPECT_EQ(at(259, 262), 1);
  // Field text "Hrac" from (270, 272): the first column of "H" is lit, the cell before is not.
  int lit = 0;
  // Eight rows centred on y = 272 run from 268 to 275. One lit pixel in the column is enough,
  // whatever the shape of the letter.
  for (int y = 268; y < 276; ++y) lit += at(270, y) == 15;
  EXPECT_GT(lit, 0);
  for (int y = 268; y < 276; ++y) EXPECT_EQ(at(269, y), 1);
  // Title "Tvoje Meno" centred on (325, 240): 80 pixels from x = 285.
  int minX = 640, maxX = -1;
  for (int y = 230; y < 250; ++y) {
    // The search keeps inside the box's outline, so neither the frame nor the picture around it
    // can be taken for the title.
    for (int x = 252; x < 399; ++x) {
      if (at(x, y) == 14) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
  }
  // Ten characters of 8 pixels centred on 325 fill x 285 to 364. The looser bounds that follow
  // allow for blank columns at the edges of the first and last letters.
  EXPECT_GE(minX, 285);
  EXPECT_LE(maxX, 364);
  EXPECT_LE(minX, 287);
  EXPECT_GE(maxX, 360);
}

TEST_F(DialogsTest, TextEntryEscapeReturnsCancel) {
  // Three characters are typed into a field of at most two, and Escape still cancels. The cancel
  // text is also what lastEntry holds afterwards.
  fake.KeysAt(20, Typed("abc\x1b"));
  EXPECT_EQ(TextEntry(30, 300, 80, 60, 1, 14, 15, "X", "0", 2).view(), kCancelText);
  EXPECT_EQ(gDialogs.lastEntry.view(), kCancelText);
  ExpectClosedCleanly();
}

TEST_F(DialogsTest, DialogsKeepTheCallersPointerNesting) {
  // A dialog has to put back the count it found, not just make the pointer visible.
  // ExpectClosedCleanly demands 0, so the checks are written out at the end instead.
  gMouse.hiddenSteps = 3;
  fake.KeysAt(5, {13});
  ErrorBox("Chybny tah");
  // The same backend serves the three dialogs and its poll count runs on, so each later key is set
  // relative to the current poll.
  fake.KeysAt(fake.polls + 5, {27});
  YesNo(260, 200, kQuestion, "NOVA HRA?");
  fake.KeysAt(fake.polls + 5, {13});
  TextEntry(30, 300, 80, 60, 1, 14, 15, "Y", "0", 2);
  EXPECT_EQ(gMouse.hiddenSteps, 3);
  EXPECT_TRUE(FrameIs(original));
  EXPECT_EQ(HeapBlocksInUse(), blocks);
}

}  // namespace
