// SPDX-License-Identifier: MIT
// Framed boxes, labels, the press animation, the beep, the key reader and the
// strict point-in-rectangle test: what every screen element is made of.
//
// Every operation that changes the text justification leaves it at
// horizontal left, vertical centre.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// One key press: an ordinary character c gives c * 257, an extended key its scan code.
using KeyCode = uint16_t;

inline constexpr KeyCode kKeyEnter = kEnterChar * 257;
inline constexpr KeyCode kKeyEscape = kEscapeChar * 257;
inline constexpr KeyCode kKeyBackspace = kBackspaceChar * 257;
inline constexpr KeyCode kKeyLeft = 75;
inline constexpr KeyCode kKeyRight = 77;
inline constexpr KeyCode kKeyDelete = 83;

struct EdgeColours {
  int upperLeft;
  int lowerRight;
};

// The two edge colours of a framed box.
EdgeColours FramedBoxEdges(int face, bool sunken);
// Half of a size, rounded to the nearest integer with halves away from zero.
int HalfRounded(int size);

void FillBar(int x, int y, int width, int height, uint8_t pattern, uint8_t colour);
void Beep(uint16_t frequency, uint16_t milliseconds);
// How a framed box is drawn: pressed in (sunken) or raised, its caption with a drop shadow,
// its inside filled with the face colour (or with black, colour 0).
struct BoxStyle {
  bool sunken = false;
  bool shadow = false;
  bool filled = false;
};
inline constexpr BoxStyle kRaisedBox{.sunken = false, .shadow = true, .filled = true};
inline constexpr BoxStyle kSunkenBox{.sunken = true, .shadow = true, .filled = true};

void DrawFramedBox(int x, int y, int width, int height, int face, int textColour,
                   std::string_view caption, BoxStyle style);
void AnimatePress(int x, int y, int width, int height, int face, int textColour,
                  std::string_view caption, bool shadow);
void DrawCenteredLabel(int x, int y, int colour, std::string_view text, bool shadow);
void DrawLabel(int x, int y, int colour, std::string_view text, bool shadow);
KeyCode ReadKeyCode();
bool PointInRect(int rx, int ry, int rw, int rh, int px, int py);
