#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs gomoku20-probe on many random boards and prints its answers, one line per board.

Usage: bench/probe_boards.py PROBE [COUNT] [SEED]

The boards range from nearly empty to nearly full, with X and O in any proportion, and every
other one names the player's latest X. The output is stable for a given count and seed, so
two builds of the opponent can be compared by the hash of their outputs:

  bench/probe_boards.py build/release/tools/gomoku20-probe 3000 | sha256sum
"""
import random
import subprocess
import sys


def board_text(rng, n):
    density = n % 101
    x_share = rng.randint(20, 80)
    rows = []
    for _ in range(20):
        line = []
        for _ in range(20):
            if rng.randrange(100) < density:
                line.append("X" if rng.randrange(100) < x_share else "O")
            else:
                line.append(".")
        rows.append("".join(line))
    text = "\n".join(rows) + "\n"
    if n % 2:
        text += "last %d %d\n" % (rng.randint(1, 20), rng.randint(1, 20))
    return text


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    probe = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20)
    out = sys.stdout.buffer
    for n in range(count):
        run = subprocess.run([probe], input=board_text(rng, n).encode(), capture_output=True)
        out.write(b"%d %d " % (n, run.returncode))
        out.write(run.stdout)
    out.flush()


if __name__ == "__main__":
    main()
