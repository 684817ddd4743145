// SPDX-License-Identifier: MIT
#include "toolkit/primitives.h"

#include "mouse/mouse.h"
#include "platform/platform.h"

// Draws boxes, labels and the press animation from plain lines, bars and text, and offers the
// beep, key and hit-test helpers. DrawFramedBox takes its edges from FramedBoxEdges, and
// AnimatePress draws that box sunken and then raised. Sunken swaps the two edge colours: face 1
// raised has 9 at the upper left and dark grey at the lower right. Dark grey itself counts as a
// light face.
EdgeColours FramedBoxEdges(int face, bool sunken) {
  // The light colours are the dark ones plus 8: a dark face gets its light twin and dark grey
  // for edges, a light face its dark twin and white.
  if (face < kDarkGrey) {
    return sunken ? EdgeColours{kDarkGrey, face + 8} : EdgeColours{face + 8, kDarkGrey};
  }
  return sunken ? EdgeColours{face - 8, kWhite} : EdgeColours{kWhite, face - 8};
}

// 5 gives 3 and -5 gives -3, where plain integer division would give 2 and -2; 4 stays 2.
int HalfRounded(int size) {
  // size / 2 as a real number, rounded half away from zero.
  return size >= 0 ? (size + 1) / 2 : -((-size + 1) / 2);
}

void FillBar(int x, int y, int width, int height, uint8_t pattern, uint8_t colour) {
  MouseHide();
  SetFillStyle(pattern, colour);
  Bar(x, y, x + width, y + height);
  MouseShow();
}

// Blocks the caller until the tone has ended.
void Beep(uint16_t frequency, uint16_t milliseconds) {
  Sound(frequency);
  Delay(milliseconds);
  NoSound();
}

// Does not hide the pointer itself; the callers do so around it.
void DrawFramedBox(int x, int y, int width, int height, int face, int textColour,
                   std::string_view caption, BoxStyle style) {
  const EdgeColours edges = FramedBoxEdges(face, style.sunken);
  SetColor(edges.upperLeft);
  Rectangle(x, y, x + width, y + height);
  Rectangle(x + 1, y + 1, x + width - 1, y + height - 1);
  SetFillStyle(kSolidFill, style.filled ? face : kBlack);
  Bar(x + 2, y + 2, x + width - 2, y + height - 2);
  // Both rectangles were drawn whole in the upper-left colour, so the bottom and right sides are
  // now drawn over, and this has to come after them.
  SetColor(edges.lowerRight);
  Line(x + 1, y + height - 1, x + width, y + height - 1);
  Line(x, y + height, x + width, y + height);
  Line(x + width - 1, y + 1, x + width - 1, y + height);
  Line(x + width, y, x + width, y + height);
  SetColor(kBlack);
  SetTextJustify(kCenterText, kVCenterText);
  const int cx = x + HalfRounded(width);
  const int cy = y + HalfRounded(height);
  if (style.shadow) OutTextXY(cx + 1, cy + 1, caption);
  SetColor(textColour);
  OutTextXY(cx, cy, caption);
  SetTextJustify(kLeftText, kVCenterText);
}

// Blocks for about 200 milliseconds. While pressed, the caption moves one pixel right and down,
// which is why the sunken box is drawn without it.
void AnimatePress(int x, int y, int width, int height, int face, int textColour,
                  std::string_view caption, bool shadow) {
  MouseHide();
  DrawFramedBox(x, y, width, height, face, textColour, "", kSunkenBox);
  SetColor(kBlack);
  SetTextJustify(kCenterText, kVCenterText);
  const int cx = x + HalfRounded(width);
  const int cy = y + HalfRounded(height);
  if (shadow) OutTextXY(cx + 2, cy + 2, caption);
  SetColor(textColour);
  OutTextXY(cx + 1, cy + 1, caption);
  Beep(1000, 2);
  Delay(200);
  // Also sets the text justification back to left, which the centred caption above had changed.
  DrawFramedBox(x, y, width, height, face, textColour, caption,
                {.sunken = false, .shadow = shadow, .filled = true});
  MouseShow();
}

void DrawCenteredLabel(int x, int y, int colour, std::string_view text, bool shadow) {
  SetColor(kBlack);
  SetTextJustify(kCenterText, kVCenterText);
  if (shadow) OutTextXY(x + 1, y + 1, text);
  SetColor(colour);
  OutTextXY(x, y, text);
  SetTextJustify(kLeftText, kVCenterText);
}

// Sets no justification and relies on the left, vertically centred one that the other operations
// leave behind.
void DrawLabel(int x, int y, int colour, std::string_view text, bool shadow) {
  SetColor(kBlack);
  if (shadow) OutTextXY(x + 1, y + 1, text);
  SetColor(colour);
  OutTextXY(x, y, text);
}

// A 0 announces an extended key, whose scan code is the next character. Enter, 13, gives 3341, so
// the two kinds cannot collide.
KeyCode ReadKeyCode() {
  const uint8_t c1 = ReadChar();
  if (c1 != 0) return static_cast<KeyCode>(c1 * 257);
  return ReadChar();
}

// Both edges are excluded: rx = 10 with rw = 40 accepts 11 to 49, and a width of 1 or less accepts
// nothing.
bool PointInRect(int rx, int ry, int rw, int rh, int px, int py) {
  return rx < px && px < rx + rw && ry < py && py < ry + rh;
}
