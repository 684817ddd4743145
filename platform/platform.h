// SPDX-License-Identifier: MIT
// Graphics, keyboard, speaker, clock, heap and program end: all the game sees
// of the platform.
//
// The game draws into a 640 x 480 framebuffer of palette indices (one byte a
// pixel, the standard 16-colour palette) and polls the keyboard and the mouse.
// Everything that reaches the outside world goes through a backend (an SDL2
// window, or a headless in-memory screen driven by a script on a virtual
// clock); backends and tests find its interface and the platform's state in
// platform/backend.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Text justification values. Horizontal: left, centre, right of the point. Vertical: the
// point is the text's top (2), middle (1) or bottom (0) line, so top and bottom number
// the other way round from left and right.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kTopText = 2;
inline constexpr int kVCenterText = 1;
inline constexpr int kBottomText = 0;

inline constexpr int kSolidFill = 1;

// The 16 colours of the palette by name; the value is the palette index.
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kBlue = 1;
inline constexpr uint8_t kGreen = 2;
inline constexpr uint8_t kCyan = 3;
inline constexpr uint8_t kRed = 4;
inline constexpr uint8_t kMagenta = 5;
inline constexpr uint8_t kBrown = 6;
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kDarkGrey = 8;
inline constexpr uint8_t kLightBlue = 9;
inline constexpr uint8_t kLightGreen = 10;
inline constexpr uint8_t kLightCyan = 11;
inline constexpr uint8_t kLightRed = 12;
inline constexpr uint8_t kLightMagenta = 13;
inline constexpr uint8_t kYellow = 14;
inline constexpr uint8_t kWhite = 15;

// RGB of palette index i is kPalette[i] (0xRRGGBB).
inline constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// ---- Graphics -------------------------------------------------------------
// InitGraph opens (or reuses) the screen, clears it to colour 0 and resets the
// drawing colour (15), the fill (solid, 15) and the justification (left, top).
// Its result is never looked at; when no screen could be opened, every later
// drawing call prints a "Graphics not initialized" error and ends the program.
void InitGraph();
void SetColor(int colour);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void SetFillStyle(int pattern, int colour);
void Bar(int x1, int y1, int x2, int y2);
void SetTextJustify(int horizontal, int vertical);
void OutTextXY(int x, int y, std::string_view text);
// Size in bytes of a saved image of the rectangle (x1, y1)-(x2, y2).
uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
// Puts a saved image back with its top-left corner at (x, y), pixel for pixel.
void PutImage(int x, int y, const void* buffer);

// ---- Keyboard -------------------------------------------------------------
// Keys arrive as single bytes of code page 437; an extended key is 0 followed
// by its scan code.
inline constexpr uint8_t kBackspaceChar = 8;
inline constexpr uint8_t kEnterChar = 13;
inline constexpr uint8_t kEscapeChar = 27;
bool KeyWaiting();
uint8_t ReadChar();  // waits for a key

// ---- Speaker and clock ----------------------------------------------------
void Sound(unsigned frequency);
void NoSound();
void Delay(unsigned milliseconds);

// ---- Heap -------------------------------------------------------------------
// Blocks for records and saved images. Exhaustion ends the program with
// exit code 203.
void* HeapAlloc(std::size_t size);
void HeapFree(void* block, std::size_t size);
// Number of blocks allocated and not yet freed.
int HeapBlocksInUse();
// For tests: allocations beyond this many bytes in use fail (0 = no limit).
void SetHeapLimit(std::size_t bytes);

// ---- Program end ------------------------------------------------------------
[[noreturn]] void EndProgram(int exitCode);
// The heap-overflow end: a message on stderr and exit code 203.
[[noreturn]] void HeapOverflow();

// ---- What happens, in words ---------------------------------------------------
// The game tells the platform what a player needs to follow it: a move placed,
// a win, the message, question or text entry on the screen, the options panel
// and the colours stepped in it. Each backend shows
// it in its own way (the window in its title, the page in a line beside the
// picture, the headless backend in its events file); telling it changes
// nothing in the picture, the timing or the sound.
enum class EventKind : uint8_t {
  kNewBoard,  // a fresh, empty board
  kMove,      // a mark placed: who, column and row (1..20)
  kWin,       // who won, and the score that win makes
  kMessage,   // a message waits to be confirmed: its text and answer keys
  kQuestion,  // a yes/no question waits: its text and answer keys
  kEntry,     // typed text is awaited: the entry's title and its keys
  kAnswered,  // the message, question or entry is answered and gone
  kPanel,     // the options panel opened (its text and keys) or closed (no text)
  kColour,    // a mark's colour stepped in the options panel: whose mark, the colour (0..15)
};
enum class Who : uint8_t { kPlayer, kComputer };

struct GameEvent {
  EventKind kind = EventKind::kNewBoard;
  Who who = Who::kPlayer;
  int column = 0;  // a move's cell, 1..20 from the left and from the top
  int row = 0;
  int playerScore = 0;  // a win's score, the win counted
  int computerScore = 0;
  int colour = 0;         // a stepped colour, the palette's index
  std::string_view text;  // the message, question or title as the screen shows it
  std::string_view keys;  // how it is answered, e.g. "a/Enter=ANO n/Esc=NIE"
};

void Announce(const GameEvent& event);

// A cell of the board a click plays (the game's own hit test, BoardCellAt): 0-based, with its
// square on the screen (its top-left pixel and its side). The page's loupe outlines it.
struct BoardCell {
  int column = 0;
  int row = 0;
  int x = 0;
  int y = 0;
  int size = 0;
};

// ---- Mouse hardware (used only by the mouse services) -------------------------
// Whether a pointing device is there at all (false with --no-mouse).
bool PointerDevicePresent();
// Position in screen pixels, clamped to the screen.
int PointerX();
int PointerY();
// Button 0 left, 1 right. A press is reported down by at least one query
// before its release is reported.
bool PointerButtonDown(int button);
// The pointer the mouse services want composited over the screen when it is
// presented. Never drawn into the framebuffer.
void SetPointerOverlay(bool visible, const uint16_t shape[32], int hotX, int hotY);
