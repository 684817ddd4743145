// SPDX-License-Identifier: MIT
#include "toolkit/dialogs.h"

#include <cstring>

#include "mouse/mouse.h"
#include "platform/platform.h"
#include "toolkit/primitives.h"

// Draws small dialogs over the current screen and blocks in a polling loop until the user answers.
// The message box, the question and the text entry take the same path: hide the pointer, save the
// covered rectangle, draw, announce the dialog, poll, put the rectangle back, announce the answer.
// TextEntry leaves its loop to TextEntryField, which edits a local Text and neither saves the
// screen nor announces anything. The one shared state is gDialogs, which keeps the latest
// TextEntry result.
DialogState gDialogs;

namespace {

// How each dialog is answered, as its announcement says.
constexpr std::string_view kMessageKeys = "Enter=OK";
constexpr std::string_view kQuestionKeys = "a/Enter=ANO n/Esc=NIE";
constexpr std::string_view kEntryKeys = "Enter=OK Esc=esc";

void AnnounceDialog(EventKind kind, std::string_view text, std::string_view keys) {
  GameEvent event;
  event.kind = kind;
  event.text = text;
  event.keys = keys;
  Announce(event);
}

void AnnounceAnswered() {
  GameEvent event;
  event.kind = EventKind::kAnswered;
  Announce(event);
}

// The screen under an open dialog. Dialogs never nest, so one is enough.
struct SavedRect {
  void* block;
  uint32_t size;
};

// The caller owns the heap block in the result and hands it to RestoreRect exactly once, with the
// same x and y. The far corner is x + width, y + height, the last column and row that
// DrawFramedBox draws on, so a box of the same size is covered whole.
SavedRect SaveRect(int x, int y, int width, int height) {
  SavedRect saved;
  saved.size = ImageSize(x, y, x + width, y + height);
  saved.block = HeapAlloc(saved.size);
  GetImage(x, y, x + width, y + height, saved.block);
  return saved;
}

void RestoreRect(int x, int y, const SavedRect& saved) {
  PutImage(x, y, saved.block);
  HeapFree(saved.block, saved.size);
}

void DrawEntryField(int x, int y, uint8_t maxLength, uint8_t textColour, uint8_t backgroundColour,
                    const Text& text) {
  // One cell of 8 pixels more than maxLength leaves room for the cursor behind a full text:
  // maxLength 10 gives 88 pixels, and the cursor at position 10 starts at 80. The bar is centred
  // on y because labels are.
  FillBar(x, y - 4, (maxLength + 1) * 8, 8, kSolidFill, backgroundColour);
  DrawLabel(x, y, textColour, text, true);
}

// Needs position <= length and room for one more character; TextEntryField compares the length
// with maxLength first. The ranges overlap, hence memmove: x put at 1 in ABC makes ABBC, then
// AxBC.
void InsertAt(Text& text, int position, char c) {
  std::memmove(text.chars + position + 1, text.chars + position, text.length - position);
  text.chars[position] = c;
  ++text.length;
}

// Needs position < length; at the very end the byte count would be -1, which memmove takes as a
// huge size.
void RemoveAt(Text& text, int position) {
  std::memmove(text.chars + position, text.chars + position + 1, text.length - position - 1);
  --text.length;
}

}  // namespace

void ResetDialogState() {
  gDialogs = DialogState{};
}

void MessageBox(int x, int y, const DialogColours& colours, std::string_view text) {
  const int face = colours.face, textColour = colours.text;
  const int buttonFace = colours.buttonFace, buttonTextColour = colours.buttonText;
  // Nine pixels a character: 10 characters give a 90 pixel button in a 110 pixel box. With an
  // empty text w is 0 and no point lies inside the button, so only Enter closes the box.
  const int w = 9 * static_cast<int>(text.size());
  // The pointer goes first, or its image would be saved and later put back with the background.
  MouseHide();
  const SavedRect saved = SaveRect(x, y, w + 20, 70);
  DrawFramedBox(x, y, w + 20, 70, face, textColour, "", kRaisedBox);
  DrawCenteredLabel(x + (w + 20) / 2, y + 17, textColour, text, true);
  DrawFramedBox(x + 10, y + 36, w, 20, buttonFace, buttonTextColour, "OK", kRaisedBox);
  MouseShow();
  AnnounceDialog(EventKind::kMessage, text, kMessageKeys);
  bool done = false;
  while (!done) {
    if (MouseLeftDown()) {
      const int px = MouseX();
      const int py = MouseY();
      if (PointInRect(x + 10, y + 36, w, 20, px, py)) {
        AnimatePress(x + 10, y + 36, w, 20, buttonFace, buttonTextColour, "OK", true);
        done = true;
      }
    }
    // ReadChar takes the key out even when it is not Enter, so other keys are dropped.
    if (KeyWaiting() && ReadChar() == kEnterChar) {
      done = true;
      AnimatePress(x + 10, y + 36, w, 20, buttonFace, buttonTextColour, "OK", true);
    }
  }
  MouseHide();
  RestoreRect(x, y, saved);
  MouseShow();
  AnnounceAnswered();
}

void ErrorBox(std::string_view text) {
  // Keeps the box near the middle for any length: 20 characters give x = 210 and a width of 200,
  // so its centre is at 310.
  MessageBox(310 - 5 * static_cast<int>(text.size()), 200,
             {.face = kRed, .text = kWhite, .buttonFace = kRed, .buttonText = kYellow}, text);
}

bool YesNo(int x, int y, const DialogColours& colours, std::string_view question) {
  const int face = colours.face, textColour = colours.text;
  const int buttonFace = colours.buttonFace, buttonTextColour = colours.buttonText;
  MouseHide();
  const SavedRect saved = SaveRect(x, y, 105, 60);
  DrawFramedBox(x, y, 105, 60, face, textColour, "", kRaisedBox);
  DrawCenteredLabel(x + 52, y + 15, textColour, question, true);
  DrawFramedBox(x + 10, y + 30, 40, 20, buttonFace, buttonTextColour, "ANO", kRaisedBox);
  DrawFramedBox(x + 55, y + 30, 40, 20, buttonFace, buttonTextColour, "NIE", kRaisedBox);
  MouseShow();
  AnnounceDialog(EventKind::kQuestion, question, kQuestionKeys);
  bool answer = false;
  bool done = false;
  while (!done) {
    // A key is one character: an extended key comes as 0 in one pass, its scan code in the next.
    const bool hasKey = KeyWaiting();
    const uint8_t key = hasKey ? ReadChar() : 0;
    if (!MouseLeftDown() && !hasKey) continue;
    const int px = MouseX();
    const int py = MouseY();
    if (PointInRect(x + 10, y + 30, 40, 20, px, py) ||
        (hasKey && (key == 'a' || key == 'A' || key == kEnterChar))) {
      AnimatePress(x + 10, y + 30, 40, 20, buttonFace, buttonTextColour, "ANO", true);
      answer = true;
      done = true;
    } else if (PointInRect(x + 55, y + 30, 40, 20, px, py) ||
               (hasKey && (key == 'n' || key == 'N'))) {
      AnimatePress(x + 55, y + 30, 40, 20, buttonFace, buttonTextColour, "NIE", true);
      answer = false;
      done = true;
    } else if (hasKey && key == kEscapeChar) {
      // The same result as NIE, but without the press animation.
      answer = false;
      done = true;
    }
  }
  Delay(100);
  MouseHide();
  RestoreRect(x, y, saved);
  MouseShow();
  AnnounceAnswered();
  return answer;
}

Text TextEntry(int x, int y, int width, int height, int face, int textColour, uint8_t entryColour,
               std::string_view title, std::string_view initial, uint8_t maxLength) {
  // The pointer stays hidden for the whole entry: it is driven by the keyboard alone.
  MouseHide();
  const SavedRect saved = SaveRect(x, y, width, height);
  DrawFramedBox(x, y, width, height, face, textColour, "", kRaisedBox);
  DrawCenteredLabel(x + width / 2, y + height / 4, textColour, title, true);
  // Divides before doubling: a height of 80 gives 52, not 53. The frame below is 20 high from fy -
  // 10, so it is centred on the text line.
  const int fy = y + 2 * (height / 3);
  DrawFramedBox(x + 10, fy - 10, width - 20, 20, face, textColour, "", kSunkenBox);
  // Cleared before the announcement, so that an earlier result does not show while this entry is
  // open.
  gDialogs.lastEntry = Text();
  AnnounceDialog(EventKind::kEntry, title, kEntryKeys);
  gDialogs.lastEntry =
      TextEntryField(x + 20, fy, maxLength, entryColour, static_cast<uint8_t>(face), initial);
  RestoreRect(x, y, saved);
  MouseShow();
  AnnounceAnswered();
  return gDialogs.lastEntry;
}

Text TextEntryField(int x, int y, uint8_t maxLength, uint8_t textColour, uint8_t backgroundColour,
                    std::string_view initial) {
  Text text(initial);
  int position = text.length;
  uint8_t cursorColour = textColour;
  int32_t blink = 0;
  // Until a first key has been handled, an ordinary character replaces the initial text. With ABC,
  // typing x leaves just x, but Left and then x gives ABxC, as whatever key comes first clears the
  // flag.
  bool replace = true;
  bool done = false;
  DrawEntryField(x, y, maxLength, textColour, backgroundColour, text);
  while (!done) {
    // The cursor blinks by passes: lit up to 1000, dark from 1001 to 2000.
    ++blink;
    if (blink > 1000) cursorColour = backgroundColour;
    if (blink > 2000) {
      cursorColour = textColour;
      blink = 0;
    }
    DrawLabel(x + 8 * position, y, cursorColour, "_", false);
    if (!KeyWaiting()) continue;
    const KeyCode key = ReadKeyCode();
    // Only ordinary characters have a non-zero high byte, so Left (75) is not taken for the letter
    // K (75 * 257).
    const bool ordinary = (key >> 8) != 0;
    const auto c = static_cast<uint8_t>(key & 0xFF);
    if (ordinary && c != kBackspaceChar && c != kEnterChar && c != kEscapeChar) {
      if (replace) {
        text = Text();
        position = 0;
      }
      // Tested after the replacement, so an initial text of full length can still be typed over.
      if (text.length < maxLength) {
        InsertAt(text, position, static_cast<char>(c));
        ++position;
      } else {
        Beep(1000, 4);
      }
    } else if (key == kKeyEnter) {
      done = true;
    } else if (key == kKeyLeft) {
      if (position > 0) --position;
    } else if (key == kKeyRight) {
      if (position < text.length) ++position;
    } else if (key == kKeyDelete) {
      if (text.length == 0) {
        Beep(1000, 4);
      } else if (position < text.length) {
        RemoveAt(text, position);
      }
    } else if (key == kKeyBackspace) {
      if (position > 0) {
        RemoveAt(text, position - 1);
        --position;
      } else {
        Beep(1000, 5);
      }
    }
    // The redraw also wipes the cursor from its old cell; the next pass draws it at the new
    // position.
    DrawEntryField(x, y, maxLength, textColour, backgroundColour, text);
    replace = false;
    // Escape matches no branch above and is handled after the redraw, so its result text is
    // returned without appearing in the field.
    if (key == kKeyEscape) {
      text = Text(kCancelText);
      done = true;
    }
  }
  return text;
}
