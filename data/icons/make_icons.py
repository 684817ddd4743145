#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the gomoku20 icon: an X and an O on a piece of the board, in the game's colours.

    python3 data/icons/make_icons.py [OUTDIR]

Writes gomoku20.svg and gomoku20-N.png for N in 32, 64, 128, 192, 256, 512 into OUTDIR
(default: this script's directory). Only the standard library is used, and the
output is the same byte for byte on every run.
"""
import os
import struct
import sys
import zlib

BLACK = (0x00, 0x00, 0x00)
GRID = (0xAA, 0xAA, 0xAA)  # colour 7, the grid lines
X_COLOUR = (0x55, 0xFF, 0x55)  # colour 10
O_COLOUR = (0x55, 0xFF, 0xFF)  # colour 11
SIZES = (32, 64, 128, 192, 256, 512)  # 192 and 512: the sizes browsers ask a web app for

# The picture in a unit square: three grid lines each way, cells a third wide,
# the X in the upper left cell and the O in the lower right one.
GRID_LINES = (1 / 6, 1 / 2, 5 / 6)
GRID_WIDTH = 0.035
MARK_WIDTH = 0.075
X_CELL = (1 / 6, 1 / 6)  # upper left corner of the X's cell
O_CENTRE = (2 / 3, 2 / 3)
O_RADIUS = 0.115
INSET = 0.075  # the X's arms stop this far from the cell's sides
CELL = 1 / 3

X_ARMS = (
    ((X_CELL[0] + INSET, X_CELL[1] + INSET), (X_CELL[0] + CELL - INSET, X_CELL[1] + CELL - INSET)),
    ((X_CELL[0] + INSET, X_CELL[1] + CELL - INSET), (X_CELL[0] + CELL - INSET, X_CELL[1] + INSET)),
)


def distance_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    ex, ey = ax + t * dx - px, ay + t * dy - py
    return (ex * ex + ey * ey) ** 0.5


def colour_at(x, y):
    """The colour of the point (x, y) of the unit square; later shapes lie on top."""
    colour = BLACK
    for g in GRID_LINES:
        if abs(x - g) <= GRID_WIDTH / 2 or abs(y - g) <= GRID_WIDTH / 2:
            colour = GRID
    for a, b in X_ARMS:
        if distance_to_segment(x, y, a, b) <= MARK_WIDTH / 2:
            colour = X_COLOUR
    r = ((x - O_CENTRE[0]) ** 2 + (y - O_CENTRE[1]) ** 2) ** 0.5
    if abs(r - O_RADIUS) <= MARK_WIDTH / 2:
        colour = O_COLOUR
    return colour


def render(size, samples=4):
    """RGB rows of the icon at size x size pixels, each pixel the mean of samples^2 points."""
    rows = []
    n = samples * samples
    for j in range(size):
        row = bytearray()
        for i in range(size):
            total = [0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    c = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    for k in range(3):
                        total[k] += c[k]
            row.extend((t + n // 2) // n for t in total)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg():
    u = 256  # user units of the SVG's square

    def f(v):
        return ("%.2f" % (v * u)).rstrip("0").rstrip(".")

    lines = []
    for g in GRID_LINES:
        lines.append('<line x1="0" y1="%s" x2="%s" y2="%s"/>' % (f(g), f(1), f(g)))
        lines.append('<line x1="%s" y1="0" x2="%s" y2="%s"/>' % (f(g), f(g), f(1)))
    arms = ['<line x1="%s" y1="%s" x2="%s" y2="%s"/>' % (f(a[0]), f(a[1]), f(b[0]), f(b[1])) for a, b in X_ARMS]
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (u, u, u, u),
        '  <rect width="%d" height="%d" fill="%s"/>' % (u, u, hex_colour(BLACK)),
        '  <g stroke="%s" stroke-width="%s">' % (hex_colour(GRID), f(GRID_WIDTH)),
        *("    " + line for line in lines),
        "  </g>",
        '  <g stroke="%s" stroke-width="%s" stroke-linecap="round">' % (hex_colour(X_COLOUR), f(MARK_WIDTH)),
        *("    " + arm for arm in arms),
        "  </g>",
        '  <circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' %
        (f(O_CENTRE[0]), f(O_CENTRE[1]), f(O_RADIUS), hex_colour(O_COLOUR), f(MARK_WIDTH)),
        "</svg>",
        "",
    ])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(out, "gomoku20.svg"), "w", encoding="ascii") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, "gomoku20-%d.png" % size), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
