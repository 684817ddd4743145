/*
 * Turns SDL key presses into the bytes a PC console program reads, and converts between Unicode
 * and code page 437. Text is decoded one code point at a time, looked up in the tables below, and
 * dropped where the result would be a control byte. Key presses go through a chain of tests whose
 * order decides which modifier wins; a key without bytes of its own, such as a plain letter, gives
 * an empty result. Mouse button changes are counted and handed out one per query.
 */
#include "platform/keymap.h"

#include <SDL_keyboard.h>

namespace {

// The symbols shown for bytes 0..31 (0 shows nothing).
constexpr char16_t kLow[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr char16_t kDelete = 0x2302;  // byte 127

// Bytes 128..255.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Look-alikes that 437's glyphs also stand for.
struct Alias {
  char32_t c;
  uint8_t b;
};
// Searched after the main tables and one way only: U+03B2 gives 0xE1, but 0xE1 gives back U+00DF.
constexpr Alias kAliases[] = {
    {0x03B2, 0xE1},  // beta: 437's sharp s doubles as it
    {0x03BC, 0xE6},  // Greek mu: the micro sign
    {0x2126, 0xEA},  // ohm sign: Omega
    {0x2211, 0xE4},  // n-ary sum: Sigma
};

// One code point from the front of s; -1 and one byte consumed when malformed.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The caller must make sure that i is below s.size().
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = 0;
  char32_t c = 0;
  // The smallest code point that needs this length; a smaller result was encoded with too many
  // bytes.
  char32_t min = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, min = 0x10000;
  } else {
    return static_cast<char32_t>(-1);
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte stays unread, so the next call starts at it: C3 41 gives -1, then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      return static_cast<char32_t>(-1);
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // Rejects overlong forms (C0 80 would be 0), values past the Unicode range and UTF-16
  // surrogates.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return static_cast<char32_t>(-1);
  return c;
}

KeyBytes Bytes(uint8_t b) {
  return {KeyAction::kBytes, {b, 0}, 1};
}
// The leading 0 tells the reader that a scan code follows, so the two bytes belong together.
KeyBytes Extended(uint8_t scan) {
  return {KeyAction::kBytes, {0, scan}, 2};
}

// PC scan codes of the letter keys by position, A..Z.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Scan codes of the cursor block: plain, with Ctrl.
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the same key on the keypad with Num Lock off
  uint8_t plain;
  uint8_t ctrl;
};
constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME, SDLK_KP_7, 71, 119},   {SDLK_UP, SDLK_KP_8, 72, 141},
    {SDLK_PAGEUP, SDLK_KP_9, 73, 132}, {SDLK_LEFT, SDLK_KP_4, 75, 115},
    {SDLK_RIGHT, SDLK_KP_6, 77, 116},  {SDLK_END, SDLK_KP_1, 79, 117},
    {SDLK_DOWN, SDLK_KP_2, 80, 145},   {SDLK_PAGEDOWN, SDLK_KP_3, 81, 118},
    {SDLK_INSERT, SDLK_KP_0, 82, 146}, {SDLK_DELETE, SDLK_KP_PERIOD, 83, 147},
};

}  // namespace

int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // Starts at 1 because U+0000 has already returned as ASCII.
  for (int i = 1; i < 32; ++i) {
    if (kLow[i] == c) return i;
  }
  if (c == kDelete) return 127;
  for (int i = 0; i < 128; ++i) {
    // U+00E9 is at index 2, so it gives 130.
    if (kHigh[i] == c) return 128 + i;
  }
  for (const Alias& a : kAliases) {
    if (a.c == c) return a.b;
  }
  return -1;
}

// Control bytes come back as their symbols, not as ASCII: 13 gives U+266A.
char32_t Cp437ToUnicode(uint8_t b) {
  if (b < 32) return kLow[b];
  if (b == 127) return kDelete;
  if (b < 128) return b;
  return kHigh[b - 128];
}

int Utf8ToCp437(std::string_view utf8, uint8_t* out) {
  int n = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = DecodeUtf8(utf8, i);
    if (c == static_cast<char32_t>(-1)) continue;
    const int b = UnicodeToCp437(c);
    // Below 32 also covers the -1 of an unmapped character. Symbols such as U+263A go too, since
    // their byte would read as a control key.
    if (b < 32 || b == 127) continue;
    out[n++] = static_cast<uint8_t>(b);
  }
  return n;
}

KeyBytes TranslateKeyDown(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Left Alt only, because right Alt is AltGr on many layouts; the fullscreen shortcut below
  // accepts either.
  const bool alt = (mod & KMOD_LALT) != 0;
  const bool numLock = (mod & KMOD_NUM) != 0;

  if (key == SDLK_F11) return {KeyAction::kToggleFullscreen, {0, 0}, 0};
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    if ((mod & KMOD_ALT) != 0) return {KeyAction::kToggleFullscreen, {0, 0}, 0};
    return Bytes(ctrl ? 10 : 13);
  }
  // AltGr (reported as Ctrl+Alt on some systems) types characters.
  if (ctrl && alt) return {};

  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const int k = key - SDLK_F1;
    // Alt wins over Ctrl, and Ctrl over Shift. Shift+F3 is 84 + 2 = 86.
    return Extended(static_cast<uint8_t>((alt ? 104 : ctrl ? 94 : shift ? 84 : 59) + k));
  }
  if (key == SDLK_F12) return Extended(alt ? 140 : ctrl ? 138 : shift ? 136 : 134);

  for (const CursorKey& c : kCursorKeys) {
    // With Num Lock on, a keypad key matches nothing here and ends with the empty result.
    if (key == c.key || (key == c.keypad && !numLock)) return Extended(ctrl ? c.ctrl : c.plain);
  }

  switch (key) {
    case SDLK_ESCAPE:
      return Bytes(27);
    case SDLK_BACKSPACE:
      return Bytes(ctrl ? 127 : 8);
    case SDLK_TAB:
      return shift ? Extended(15) : Bytes(9);
    default:
      break;
  }

  if (alt) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
      // Goes by scancode, the key's position, so the layout does not matter: the key at position A
      // gives 30.
      return Extended(kLetterScan[scancode - SDL_SCANCODE_A]);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
      // SDL numbers the digit row 1 to 9 and then 0, so Alt+1 is 120 and Alt+0 is 129.
      return Extended(static_cast<uint8_t>(120 + (scancode - SDL_SCANCODE_1)));
    }
    if (scancode == SDL_SCANCODE_MINUS) return Extended(130);
    if (scancode == SDL_SCANCODE_EQUALS) return Extended(131);
    return {};
  }
  if (ctrl) {
    // Goes by keycode, so it follows the layout: Ctrl+A is 1, Ctrl+Z is 26, and the three keys
    // below continue at 27.
    if (key >= SDLK_a && key <= SDLK_z) return Bytes(static_cast<uint8_t>(key - SDLK_a + 1));
    if (key == SDLK_LEFTBRACKET) return Bytes(27);
    if (key == SDLK_BACKSLASH) return Bytes(28);
    if (key == SDLK_RIGHTBRACKET) return Bytes(29);
  }
  return {};
}

void ButtonQueue::Push(bool down) {
  // Only changes are queued. As they alternate between down and up, a count is enough to hold
  // them.
  if (down == Latest()) return;
  // Two changes cancel out, so dropping a pair keeps the final state: 3 pending or 1 pending both
  // end opposite to reported.
  if (pending >= kMaxPending) pending -= 2;
  ++pending;
}

// Releases at most one change per call, so a quick click between two queries is still seen: with
// reported false and 2 pending, the calls return true, then false.
bool ButtonQueue::Query() {
  if (pending > 0) {
    reported = !reported;
    --pending;
  }
  return reported;
}
