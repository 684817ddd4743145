// Translation of window input into what the polling game reads: key presses
// into the console's byte stream (code page 437, extended keys as 0 and a scan
// code), and mouse button transitions into a queue that never loses a tap.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>

// ---- Code page 437 ------------------------------------------------------------
// The 437 byte for a Unicode character, or -1 when 437 has no such character.
// Bytes 0..31 and 127 map both from the ASCII controls and from the symbols the
// PC shows for them (U+263A is 1, U+2302 is 127).
int UnicodeToCp437(char32_t c);
// The character a 437 byte shows: 0 is U+0000, 1..31 and 127 their symbols.
char32_t Cp437ToUnicode(uint8_t b);

// Typed text (UTF-8) as 437 bytes, written to out (room for utf8.size()
// bytes is always enough). Characters 437 lacks, malformed sequences and
// anything that would read as a control key (bytes below 32 and 127) are
// dropped. Returns the number of bytes written.
int Utf8ToCp437(std::string_view utf8, uint8_t* out);

// ---- Keys -------------------------------------------------------------------------
enum class KeyAction {
  kNone,              // nothing from this key press (a modifier, or printable: it comes as text)
  kBytes,             // out[0..count) go to the game
  kToggleFullscreen,  // Alt+Enter and F11: the window's own keys
};

struct KeyBytes {
  KeyAction action = KeyAction::kNone;
  uint8_t bytes[2] = {0, 0};
  int count = 0;
};

// What a key press (or one of its repeats) gives. key is the layout's key
// (used for Ctrl+letter and the named keys), scancode the physical key (used
// for Alt+letter, which the PC reports by position), mod the modifiers held.
// Plain printable keys give kNone: their character arrives as typed text.
// Right Alt is taken as AltGr, so it never turns a letter into an Alt key.
KeyBytes TranslateKeyDown(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod);

// ---- Mouse buttons ------------------------------------------------------------------
// The game asks "is the button down?" now and then. A press and release that
// arrive between two questions would vanish, so the transitions are queued and
// every question takes at most one of them: each state is answered at least
// once before the next one shows.
struct ButtonQueue {
  static constexpr int kMaxPending = 16;  // older taps beyond this are dropped in pairs

  bool reported = false;  // the state the last question was answered with
  int pending = 0;        // transitions not yet reported; they alternate, so a count will do

  // A press (true) or a release from the window. One that does not change the
  // state it follows (a second press without a release) is ignored.
  void Push(bool down);
  // The answer to one question.
  bool Query();
  // The state once every queued transition is applied.
  bool Latest() const { return (pending % 2 == 0) ? reported : !reported; }
};
