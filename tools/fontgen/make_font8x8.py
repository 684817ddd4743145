#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Build platform/font8x8.{h,cpp}: the 256 glyphs of code page 437 as an 8 x 8 bitmap table.

Usage: make_font8x8.py [-o OUTDIR] FONT.psf[.gz] [FONT.psf[.gz] ...]

Each font must be a PSF1 or PSF2 font of 8 x 8 glyphs with a Unicode table. For every byte
0..255 the glyph of that byte's Unicode character is taken from the first font that has it.
Any byte no font covers is reported and nothing is written.

The 8 x 8 VGA console fonts have no glyph for a few CP437 characters, and in their Greek and
mathematics block several code points point at unrelated bitmaps (U+03C0 at a three-bar sign,
U+0393 at a box-drawing piece, ...). Those characters are drawn in DRAWN below and always take
precedence over the fonts; a character some font lacks may also fall back to an equivalent code
point listed in EQUIVALENTS.
"""

import argparse
import gzip
import os
import struct
import sys
import textwrap

# Bytes 0x01-0x1F and 0x7F are drawn as the PC's graphic characters, not control codes.
CONTROL_GRAPHICS = {
    0x01: 0x263A, 0x02: 0x263B, 0x03: 0x2665, 0x04: 0x2666, 0x05: 0x2663, 0x06: 0x2660,
    0x07: 0x2022, 0x08: 0x25D8, 0x09: 0x25CB, 0x0A: 0x25D9, 0x0B: 0x2642, 0x0C: 0x2640,
    0x0D: 0x266A, 0x0E: 0x266B, 0x0F: 0x263C, 0x10: 0x25BA, 0x11: 0x25C4, 0x12: 0x2195,
    0x13: 0x203C, 0x14: 0x00B6, 0x15: 0x00A7, 0x16: 0x25AC, 0x17: 0x21A8, 0x18: 0x2191,
    0x19: 0x2193, 0x1A: 0x2192, 0x1B: 0x2190, 0x1C: 0x221F, 0x1D: 0x2194, 0x1E: 0x25B2,
    0x1F: 0x25BC, 0x7F: 0x2302,
}


# Same picture, different code point: tried in every font after the code point itself.
EQUIVALENTS = {
    0x25BA: [0x25B6],  # black right-pointing pointer -> black right-pointing triangle
    0x25C4: [0x25C0],  # black left-pointing pointer -> black left-pointing triangle
}


def _glyph(*rows):
    assert len(rows) == 8 and all(len(r) == 8 for r in rows)
    return bytes(int(r.replace(".", "0").replace("#", "1"), 2) for r in rows)


# Drawn for this table, in the style of the VGA fonts (7 columns, baseline on row 6).
DRAWN = {
    0x03B1: _glyph("........", "........", ".###.##.", "##.###..", "##..#...", "##.###..", ".###.##.", "........"),  # α
    0x0393: _glyph("#######.", "##...##.", "##......", "##......", "##......", "##......", "##......", "........"),  # Γ
    0x03C0: _glyph("........", "#######.", ".##.##..", ".##.##..", ".##.##..", ".##.##..", ".##.##..", "........"),  # π
    0x03A3: _glyph("#######.", "##...##.", ".##.....", "..##....", ".##.....", "##...##.", "#######.", "........"),  # Σ
    0x03C3: _glyph("........", "........", ".######.", "##.##...", "##.##...", "##.##...", ".###....", "........"),  # σ
    0x03C4: _glyph("........", ".###.##.", "##.###..", "..##....", "..##....", "..##....", "..##....", "........"),  # τ
    0x03A6: _glyph("######..", "..##....", ".####...", "##..##..", "##..##..", ".####...", "..##....", "######.."),  # Φ
    0x0398: _glyph("..###...", ".##.##..", "##...##.", "#######.", "##...##.", ".##.##..", "..###...", "........"),  # Θ
    0x03A9: _glyph("..###...", ".##.##..", "##...##.", "##...##.", ".##.##..", ".##.##..", "###.###.", "........"),  # Ω
    0x03B4: _glyph("..###...", ".##.....", "..##....", ".####...", "##..##..", "##..##..", ".####...", "........"),  # δ
    0x221E: _glyph("........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"),  # ∞
    0x03C6: _glyph("........", "...##...", ".######.", "##.##.##", "##.##.##", ".######.", "...##...", "...##..."),  # φ
    0x03B5: _glyph("..####..", ".##.....", "##......", "######..", "##......", ".##.....", "..####..", "........"),  # ε
    0x2229: _glyph("........", ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"),  # ∩
    0x2261: _glyph("........", "#######.", "........", "#######.", "........", "#######.", "........", "........"),  # ≡
    0x2310: _glyph("........", "........", "........", "#######.", "##......", "##......", "........", "........"),  # ⌐
    0x20A7: _glyph("###.....", "#..#.#..", "#..#####", "###..#..", "#....#..", "#....#.#", "#.....#.", "........"),  # ₧
}


def cp437_to_unicode(byte):
    """The character byte stands for, or None for byte 0 (always blank)."""
    if byte == 0:
        return None
    if byte in CONTROL_GRAPHICS:
        return CONTROL_GRAPHICS[byte]
    return ord(bytes([byte]).decode("cp437"))


def read_psf(path):
    """Return {code point: 8 row bytes} for a PSF1/PSF2 font of 8 x 8 glyphs."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    name = os.path.basename(path)

    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        if not mode & 0x02:
            sys.exit(f"{name}: PSF1 font has no Unicode table")
        width, height, offset = 8, charsize, 4
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, offset, flags, count, charsize, height, width = struct.unpack_from("<7I", data, 4)
        if not flags & 0x01:
            sys.exit(f"{name}: PSF2 font has no Unicode table")
    else:
        sys.exit(f"{name}: not a PSF font")
    if (width, height, charsize) != (8, 8, 8):
        sys.exit(f"{name}: glyphs are {width} x {height}, need 8 x 8")

    glyphs = [data[offset + i * charsize : offset + (i + 1) * charsize] for i in range(count)]
    table = memoryview(data)[offset + count * charsize :]
    mapping = {}
    pos = 0
    if data[:2] == b"\x36\x04":
        # UCS-2 little endian; 0xFFFF ends a glyph's entry, 0xFFFE starts its sequences.
        for glyph in glyphs:
            in_sequences = False
            while True:
                (u,) = struct.unpack_from("<H", table, pos)
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    in_sequences = True
                elif not in_sequences:
                    mapping.setdefault(u, glyph)
    else:
        # UTF-8; 0xFF ends a glyph's entry, 0xFE starts its sequences.
        for glyph in glyphs:
            end = bytes(table[pos:]).index(b"\xff")
            entry = bytes(table[pos:end + pos])
            pos += end + 1
            singles = entry.split(b"\xfe")[0].decode("utf-8")
            for ch in singles:
                mapping.setdefault(ord(ch), glyph)
    return mapping


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("fonts", nargs="+", help="PSF fonts, in order of preference")
    parser.add_argument("-o", "--outdir", default=os.path.join(os.path.dirname(__file__), "..", ".."),
                        help="repository root to write platform/font8x8.{h,cpp} into")
    args = parser.parse_args()

    fonts = [(os.path.basename(p), read_psf(p)) for p in args.fonts]
    rows, missing, used, drawn = [], [], set(), 0
    for byte in range(256):
        u = cp437_to_unicode(byte)
        glyph = bytes(8)
        if u in DRAWN:
            glyph = DRAWN[u]
            drawn += 1
        elif u is not None:
            found = [(name, mapping[c]) for c in [u] + EQUIVALENTS.get(u, [])
                     for name, mapping in fonts if c in mapping]
            if found:
                name, glyph = found[0]
                used.add(name)
            else:
                missing.append(f"0x{byte:02X} (U+{u:04X} {chr(u)})")
        rows.append((byte, u, glyph))
    if missing:
        sys.exit("no glyph for: " + ", ".join(missing))

    sources = ", ".join(name for name, _ in fonts if name in used)
    header = (
        "#pragma once\n"
        "#include <cstdint>\n"
        "// The 8 x 8 font of the PC character set (code page 437): glyph c, row 0 at the top,\n"
        "// bit 7 the leftmost pixel.\n"
        "extern const uint8_t kFont8x8[256][8];\n"
    )
    note = (f"Generated by tools/fontgen/make_font8x8.py from {sources} (console-setup, public"
            f" domain) and {drawn} glyphs drawn in that script. Do not edit.")
    lines = textwrap.wrap(note, 97, initial_indent="// ", subsequent_indent="// ") + [
        '#include "platform/font8x8.h"',
        "",
        "// clang-format off",
        "const uint8_t kFont8x8[256][8] = {  // row 0 first, bit 7 = leftmost pixel",
    ]
    for byte, u, glyph in rows:
        cells = ", ".join(f"0x{b:02X}" for b in glyph)
        label = "blank" if u is None else f"U+{u:04X}"
        # A trailing backslash would continue the comment onto the next line.
        if u is not None and chr(u).isprintable() and not chr(u).isspace() and chr(u) != "\\":
            label += f" {chr(u)}"
        lines.append(f"    {{{cells}}},  // 0x{byte:02X} {label}")
    lines += ["};", "// clang-format on", ""]

    platform = os.path.join(args.outdir, "platform")
    with open(os.path.join(platform, "font8x8.h"), "w", encoding="utf-8") as f:
        f.write(header)
    with open(os.path.join(platform, "font8x8.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
