#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The opponent's behaviour as a whole: gomoku20-probe's answers on seeded boards.

Usage: tests/opponent/characterize.py PROBE            check against the committed record
       tests/opponent/characterize.py PROBE --update   write the record anew

The boards are 2,000 random ones, from nearly empty to nearly full with X and O in any
proportion, then the positions of 200 seeded games in which the player's X goes to a random
free cell near the marks already placed and the computer's O to the probe's target, until a
win or a full board. Every board and the probe's answer to it form one line; the hash of all
lines is kept in digest.sha256 and the first lines of each kind, without the run tables, in sample.txt. A check fails
when the hash differs and prints the first sample line that changed. After an intended
change of the opponent, --update writes both files again (commit them with the change).
"""
import hashlib
import json
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RANDOM_BOARDS = 2000
GAMES = 200
SAMPLE_LINES = 12  # of each kind


def board_text(cells):
    return "".join("".join(row) + "\n" for row in cells)


def random_board(rng, n):
    density = n % 101
    x_share = rng.randint(20, 80)
    cells = [["." for _ in range(20)] for _ in range(20)]
    for row in cells:
        for c in range(20):
            if rng.randrange(100) < density:
                row[c] = "X" if rng.randrange(100) < x_share else "O"
    last = (rng.randint(1, 20), rng.randint(1, 20)) if n % 2 else None
    return cells, last


def probe(exe, cells, last):
    text = board_text(cells) + ("last %d %d\n" % last if last else "")
    run = subprocess.run([exe], input=text.encode(), capture_output=True)
    if run.returncode != 0:
        sys.exit("characterize: the probe failed (%d) on\n%s%s" % (
            run.returncode, text, run.stderr.decode(errors="replace")))
    return run.stdout.decode().strip()


def line_of(kind, n, cells, last, answer):
    flat = "/".join("".join(row) for row in cells)
    where = "last %d %d" % last if last else "last -"
    return "%s %d %s %s %s" % (kind, n, flat, where, answer)


def lines(exe):
    rng = random.Random(20)
    for n in range(RANDOM_BOARDS):
        cells, last = random_board(rng, n)
        yield line_of("board", n, cells, last, probe(exe, cells, last))
    for game in range(GAMES):
        cells = [["."] * 20 for _ in range(20)]
        move = 0
        while True:
            marked = [(c, r) for r in range(20) for c in range(20) if cells[r][c] != "."]
            free = [(c, r) for r in range(20) for c in range(20) if cells[r][c] == "."]
            if not free:
                break
            near = [(c, r) for (c, r) in free
                    if any(abs(c - mc) <= 2 and abs(r - mr) <= 2 for (mc, mr) in marked)]
            c, r = rng.choice(near or free)
            cells[r][c] = "X"
            last = (c + 1, r + 1)
            answer = probe(exe, cells, last)
            yield line_of("game", game * 1000 + move, cells, last, answer)
            move += 1
            result = json.loads(answer)
            tc, tr = result["target"]
            if tc:
                cells[tr - 1][tc - 1] = "O"
            if result["playerWins"] or result["cpuWins"] or not tc:
                break


def without_tables(line):
    """The line with the decisions of the turn but not the run tables, for the sample."""
    head, answer = line.split(" {", 1)
    result = json.loads("{" + answer)
    del result["tables"]
    return head + " " + json.dumps(result, separators=(",", ":"))


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--update"):
        sys.exit(__doc__)
    exe = sys.argv[1]
    digest = hashlib.sha256()
    sample = []
    kinds = {}
    total = 0
    for line in lines(exe):
        digest.update(line.encode() + b"\n")
        total += 1
        kind = line.split(" ", 1)[0]
        kinds[kind] = kinds.get(kind, 0) + 1
        if kinds[kind] <= SAMPLE_LINES:
            sample.append(without_tables(line))
    record = "%s  %d boards and game positions\n" % (digest.hexdigest(), total)
    digest_path = os.path.join(HERE, "digest.sha256")
    sample_path = os.path.join(HERE, "sample.txt")
    if len(sys.argv) == 3:
        with open(digest_path, "w") as f:
            f.write(record)
        with open(sample_path, "w") as f:
            f.write("\n".join(sample) + "\n")
        print("characterize: wrote %s and %s (%d lines)" % (digest_path, sample_path, total))
        return 0
    with open(digest_path) as f:
        want = f.read()
    with open(sample_path) as f:
        want_sample = f.read().splitlines()
    for got_line, want_line in zip(sample, want_sample):
        if got_line != want_line:
            print("characterize: the opponent answers differently; first changed sample line:")
            print("  committed: " + want_line)
            print("  now:       " + got_line)
            return 1
    if record != want or len(sample) != len(want_sample):
        print("characterize: the opponent answers differently (%s, committed %s)" % (
            record.strip(), want.strip()))
        print("after an intended change: tests/opponent/characterize.py PROBE --update")
        return 1
    print("characterize: %d answers as recorded" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main())
