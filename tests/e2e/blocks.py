#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks how a window shows the 640 x 480 picture, from a screenshot of the window.

    blocks.py SHOT.ppm REFERENCE.ppm X Y W H

The picture sits at (X, Y), W x H pixels, in SHOT; REFERENCE is the picture at
its own size. Enlarged, every window pixel that lies wholly inside the block
of one picture pixel must have that pixel's colour: each block is solid, and
its edges are sharp within one window pixel. Shrunk, every line of the grid
(grey, one pixel, every 20 from (180, 45)) must keep the same weight as the
others: none vanishes and none comes out bolder. Prints what is wrong and
exits 1; exits 0 when all is right.

BLOCKS_TOLERANCE (default 0) lets each channel of a block's pixel differ by that much: a
display of fewer bits a channel (depth 16) shows the colours only that closely.
"""
import os
import sys

SCREEN_W, SCREEN_H = 640, 480
GRID_FIRST, GRID_STEP, GRID_LINES = 180, 20, 21
GRID_TOP = 45
GREY = 0xAA
TOLERANCE = int(os.environ.get("BLOCKS_TOLERANCE", "0"))


def differs(a, b):
    return any(abs(p - q) > TOLERANCE for p, q in zip(a, b))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1 : pos + 1 + width * height * 3]


def pixel(picture, x, y):
    width, _, rgb = picture
    i = (y * width + x) * 3
    return rgb[i : i + 3]


def inside_spans(out_size, src_size):
    """For each source pixel, the output pixels wholly inside its span."""
    spans = []
    for s in range(src_size):
        lo = -(-s * out_size // src_size)  # ceil(s * out / src)
        hi = (s + 1) * out_size // src_size  # floor((s + 1) * out / src)
        spans.append(range(lo, hi))
    return spans


def check_blocks(shot, ref, x0, y0, w, h):
    columns = inside_spans(w, SCREEN_W)
    rows = inside_spans(h, SCREEN_H)
    wrong = []
    for sy in range(SCREEN_H):
        for sx in range(SCREEN_W):
            want = pixel(ref, sx, sy)
            for j in rows[sy]:
                for i in columns[sx]:
                    if differs(pixel(shot, x0 + i, y0 + j), want):
                        wrong.append((sx, sy, x0 + i, y0 + j))
    if wrong:
        sx, sy, wx, wy = wrong[0]
        print(f"{len(wrong)} window pixels inside a block differ from the picture; the first at "
              f"{wx},{wy} inside picture pixel {sx},{sy} ({pixel(shot, wx, wy).hex()} not "
              f"{pixel(ref, sx, sy).hex()})")
        return False
    return True


def line_weights(shot, ref, x0, y0, w, h, vertical):
    """The grey each grid line puts into the window, in grey window pixels, measured
    along a picture row (or column) that crosses the grid and shows nothing else."""
    for k in range(GRID_LINES - 1):
        # The middle of a row (column) of cells.
        s = (GRID_TOP if vertical else GRID_FIRST) + GRID_STEP * k + GRID_STEP // 2
        lines = [GRID_FIRST + GRID_STEP * n if vertical else GRID_TOP + GRID_STEP * n
                 for n in range(GRID_LINES)]
        # The grid and two pixels on each side of it; beyond lie the labels.
        along = range(lines[0] - 2, lines[-1] + 3)
        at = (lambda t: pixel(ref, t, s)) if vertical else (lambda t: pixel(ref, s, t))
        if any(at(t) != (bytes([GREY] * 3) if t in lines else bytes(3)) for t in along):
            continue
        size, other = (w, h) if vertical else (h, w)
        o = (s * other + other // 2) // (SCREEN_H if vertical else SCREEN_W)
        weights = []
        for line in lines:
            first = max(line - GRID_STEP // 2, along.start)
            last = min(line + GRID_STEP // 2, along.stop)
            lo = first * size // (SCREEN_W if vertical else SCREEN_H)
            hi = last * size // (SCREEN_W if vertical else SCREEN_H)
            total = 0
            for t in range(lo, hi):
                p = pixel(shot, x0 + t, y0 + o) if vertical else pixel(shot, x0 + o, y0 + t)
                total += p[1] / GREY
            weights.append(total)
        return weights
    return None


def check_lines(shot, ref, x0, y0, w, h):
    ok = True
    for vertical in (True, False):
        weights = line_weights(shot, ref, x0, y0, w, h, vertical)
        what = "vertical" if vertical else "horizontal"
        if weights is None:
            print(f"no row of cells free of marks to measure the {what} grid lines on")
            return False
        expected = (w / SCREEN_W) if vertical else (h / SCREEN_H)
        worst = max(abs(x - expected) for x in weights)
        if worst > 0.1:
            print(f"the {what} grid lines come out uneven: weights "
                  f"{' '.join(f'{x:.2f}' for x in weights)}, each should be {expected:.2f}")
            ok = False
    return ok


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    shot = read_ppm(sys.argv[1])
    ref = read_ppm(sys.argv[2])
    x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    if ref[0] != SCREEN_W or ref[1] != SCREEN_H:
        sys.exit(f"{sys.argv[2]}: not {SCREEN_W} x {SCREEN_H}")
    if x0 < 0 or y0 < 0 or x0 + w > shot[0] or y0 + h > shot[1]:
        sys.exit(f"a {w} x {h} picture at {x0},{y0} does not fit the {shot[0]} x {shot[1]} shot")
    ok = check_blocks(shot, ref, x0, y0, w, h) if w >= SCREEN_W else check_lines(
        shot, ref, x0, y0, w, h)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
