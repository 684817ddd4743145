#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Mutation check of the computer opponent: proves that the opponent's tests are sharp.

Usage: tests/mutation_check.py [--jobs N] [--keep-going]

Each mutant below changes one comparison, one threshold or the order of two tests in cpu/.
For each one the script copies cpu/ into a temporary directory of its own, applies the
change there, builds the opponent's test program (tests/cpu_*.cpp) against the copy and runs
it. A mutant is killed when the test program fails; the script prints every mutant with the
tests that killed it, and exits 1 when one survives (2 when a mutant cannot be applied or
built, or the unchanged opponent does not pass). The tests are built once; each mutant
builds only the file it changes. Mutants run in parallel (--jobs, default 6).

Changes that cannot alter any move or any table are not in the table; they are listed at
its end with the reason why.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

from mutation_support import TREE, exit_code, in_work_dir, parser, sh

# The tests of the choice between the player's best "longer" and the open-two test.
CHOICE_MIDDLE = ("  if (pb.length == cb.length) {\n"
                 "    t.chosen = cb;\n"
                 "    if (cpu.computer.table.count == 0) t.chosen = pb;\n"
                 "  }\n"
                 "  if (pb.length < cb.length) t.chosen = cb;\n"
                 "  if (pb.length == 3 && pb.blockedEnds == 1 && pb.hasGap == 0) t.chosen = cb;\n"
                 "  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;\n")

# (name, file under cpu/, text as it stands, text of the mutant[, which occurrence, 0-based])
MUTANTS = [
    # ---- The best run of a side ----
    ("best run: a tie replaces the best", "choice.cpp",
     "rec[i].length > best.length", "rec[i].length >= best.length"),
    ("best run: a record blocked at both ends replaces the best", "choice.cpp",
     " && rec[i].blockedEnds != 2", ""),
    ("best run: equal blocked ends replace the best", "choice.cpp",
     "rec[i].blockedEnds < best.blockedEnds", "rec[i].blockedEnds <= best.blockedEnds"),
    ("best run: the last record is not read", "choice.cpp",
     "for (int i = 2; i <= count; ++i)", "for (int i = 2; i < count; ++i)"),
    # ---- The win test ----
    ("win: six needed", "choice.cpp", "longestUnbroken >= 5", "longestUnbroken > 5"),
    ("win: four suffice", "choice.cpp", "longestUnbroken >= 5", "longestUnbroken >= 4"),
    # ---- The fork cell ----
    ("fork: runs longer than two count", "choice.cpp",
     "r.length == 2 && r.blockedEnds == 0", "r.length >= 2 && r.blockedEnds == 0"),
    ("fork: runs blocked at one end count", "choice.cpp",
     "r.length == 2 && r.blockedEnds == 0", "r.length == 2 && r.blockedEnds <= 1"),
    ("fork: a record pairs with itself", "choice.cpp",
     "if (j == i || !isCandidate(rec[j]))", "if (!isCandidate(rec[j]))"),
    ("fork: the search goes on after a matching pair", "choice.cpp",
     "if (found) return result;", "if (found) break;"),
    ("fork: the last record is never the second of a pair", "choice.cpp",
     "for (int j = 1; j <= count; ++j)", "for (int j = 1; j < count; ++j)"),
    ("fork: open-open and after-after compared in the other order", "choice.cpp",
     "      match(OpenCell(rec[i]), OpenCell(rec[j]));\n"
     "      match(AfterCell(rec[i]), AfterCell(rec[j]));\n",
     "      match(AfterCell(rec[i]), AfterCell(rec[j]));\n"
     "      match(OpenCell(rec[i]), OpenCell(rec[j]));\n"),
    ("fork: after-open and open-after compared in the other order", "choice.cpp",
     "      match(AfterCell(rec[i]), OpenCell(rec[j]));\n"
     "      match(OpenCell(rec[i]), AfterCell(rec[j]));\n",
     "      match(OpenCell(rec[i]), AfterCell(rec[j]));\n"
     "      match(AfterCell(rec[i]), OpenCell(rec[j]));\n"),
    # ---- The chosen record ----
    ("choice: the player's best must be longer by two", "choice.cpp",
     "if (pb.length > cb.length) t.chosen = pb;", "if (pb.length > cb.length + 1) t.chosen = pb;"),
    ("choice: equal lengths, the player's best while the computer has marks", "choice.cpp",
     "cpu.computer.table.count == 0", "cpu.computer.table.count != 0"),
    ("choice: a longer player's best counts as equal", "choice.cpp",
     "if (pb.length == cb.length) {", "if (pb.length >= cb.length) {"),
    ("choice: the computer's best must be longer by two", "choice.cpp",
     "if (pb.length < cb.length) t.chosen = cb;", "if (pb.length + 1 < cb.length) t.chosen = cb;"),
    ("choice: a player's four blocked at one end is left alone too", "choice.cpp",
     "pb.length == 3 && pb.blockedEnds == 1", "pb.length >= 3 && pb.blockedEnds == 1"),
    ("choice: a player's open three is left alone", "choice.cpp",
     "pb.length == 3 && pb.blockedEnds == 1", "pb.length == 3 && pb.blockedEnds <= 1"),
    ("choice: a player's three with a gap is left alone", "choice.cpp",
     "pb.blockedEnds == 1 && pb.hasGap == 0) t.chosen = cb;", "pb.blockedEnds == 1) t.chosen = cb;"),
    ("choice: a player's open three or longer is left alone", "choice.cpp",
     "pb.length == 2 && pb.blockedEnds == 0", "pb.length >= 2 && pb.blockedEnds == 0"),
    ("choice: a player's two blocked at one end is left alone", "choice.cpp",
     "pb.length == 2 && pb.blockedEnds == 0", "pb.length == 2 && pb.blockedEnds <= 1"),
    ("choice: a player's open two with a gap is left alone", "choice.cpp",
     "pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;", "pb.blockedEnds == 0) t.chosen = cb;"),
    ("choice: a computer four at the edge is given up", "choice.cpp",
     "cb.length < 4 && cb.blockedEnds == 1", "cb.length <= 4 && cb.blockedEnds == 1"),
    ("choice: a computer run open at both ends is given up at the edge", "choice.cpp",
     "cb.length < 4 && cb.blockedEnds == 1", "cb.length < 4 && cb.blockedEnds <= 1"),
    ("choice: a computer run is given up away from the edge", "choice.cpp",
     "cb.edgeCells == 1", "cb.edgeCells == 0"),
    ("choice: the longer player's best tested after the open-two test", "choice.cpp",
     "  if (pb.length > cb.length) t.chosen = pb;\n" + CHOICE_MIDDLE,
     CHOICE_MIDDLE + "  if (pb.length > cb.length) t.chosen = pb;\n"),
    ("choice: the three test after the edge test", "choice.cpp",
     "  if (pb.length == 3 && pb.blockedEnds == 1 && pb.hasGap == 0) t.chosen = cb;\n"
     "  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;\n"
     "  if (cb.length < 4 && cb.blockedEnds == 1 && cb.edgeCells == 1) t.chosen = pb;\n",
     "  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;\n"
     "  if (cb.length < 4 && cb.blockedEnds == 1 && cb.edgeCells == 1) t.chosen = pb;\n"
     "  if (pb.length == 3 && pb.blockedEnds == 1 && pb.hasGap == 0) t.chosen = cb;\n"),
    ("choice: the open-two test after the edge test", "choice.cpp",
     "  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;\n"
     "  if (cb.length < 4 && cb.blockedEnds == 1 && cb.edgeCells == 1) t.chosen = pb;\n",
     "  if (cb.length < 4 && cb.blockedEnds == 1 && cb.edgeCells == 1) t.chosen = pb;\n"
     "  if (pb.length == 2 && pb.blockedEnds == 0 && pb.hasGap == 0) t.chosen = cb;\n"),
    # ---- The target ----
    ("target: the gap cell of a record without a gap", "choice.cpp",
     "t.chosen.hasGap == 1", "t.chosen.hasGap == 0"),
    ("target: a fork cell for a chosen four", "choice.cpp",
     "bool useFork = t.chosen.length < 4;", "bool useFork = t.chosen.length <= 4;"),
    ("target: a player's three blocked at one end keeps the fork cells away", "choice.cpp",
     "pb.length == 3 && pb.blockedEnds == 0 && !t.playerFork.none()",
     "pb.length == 3 && pb.blockedEnds <= 1 && !t.playerFork.none()"),
    ("target: a player's open two keeps the player's fork cell away", "choice.cpp",
     "pb.length == 3 && pb.blockedEnds == 0 && !t.playerFork.none()",
     "pb.length == 2 && pb.blockedEnds == 0 && !t.playerFork.none()"),
    ("target: the player's open three does not keep the computer's fork cell away", "choice.cpp",
     "pb.length == 3 && pb.blockedEnds == 0 && !t.cpuFork.none()",
     "pb.length == 4 && pb.blockedEnds == 0 && !t.cpuFork.none()"),
    ("target: a longer computer's best keeps the player's fork cell away", "choice.cpp",
     "cb.length == pb.length && cb.blockedEnds == 0", "cb.length >= pb.length && cb.blockedEnds == 0"),
    ("target: a shorter computer's best keeps the player's fork cell away", "choice.cpp",
     "cb.length == pb.length && cb.blockedEnds == 0", "cb.length <= pb.length && cb.blockedEnds == 0"),
    ("target: a computer's best blocked at one end keeps the player's fork cell away",
     "choice.cpp",
     "cb.length == pb.length && cb.blockedEnds == 0", "cb.length == pb.length && cb.blockedEnds <= 1"),
    ("target: the computer's fork cell wins over the player's", "choice.cpp",
     "    if (!t.cpuFork.none()) t.target = t.cpuFork;\n"
     "    if (!t.playerFork.none()) t.target = t.playerFork;\n",
     "    if (!t.playerFork.none()) t.target = t.playerFork;\n"
     "    if (!t.cpuFork.none()) t.target = t.cpuFork;\n"),
    ("target: the after cell for a record blocked at one end", "choice.cpp",
     "t.chosen.blockedEnds == 0 && t.chosen.edgeCells == 1",
     "t.chosen.blockedEnds <= 1 && t.chosen.edgeCells == 1"),
    ("target: the after cell when the after cell is on the edge", "choice.cpp",
     "t.chosen.blockedEnds == 0 && t.chosen.edgeCells == 1",
     "t.chosen.blockedEnds == 0 && t.chosen.edgeCells >= 1"),
    ("target: a fork cell wins over the edge's after cell", "choice.cpp",
     "  if (useFork) {\n"
     "    if (!t.cpuFork.none()) t.target = t.cpuFork;\n"
     "    if (!t.playerFork.none()) t.target = t.playerFork;\n"
     "  }\n"
     "\n"
     "  if (t.chosen.blockedEnds == 0 && t.chosen.edgeCells == 1) t.target = AfterCell(t.chosen);\n",
     "  if (t.chosen.blockedEnds == 0 && t.chosen.edgeCells == 1) t.target = AfterCell(t.chosen);\n"
     "\n"
     "  if (useFork) {\n"
     "    if (!t.cpuFork.none()) t.target = t.cpuFork;\n"
     "    if (!t.playerFork.none()) t.target = t.playerFork;\n"
     "  }\n"),
    ("target: column 1 is off the board", "choice.cpp", "c.column >= 1", "c.column > 1"),
    ("target: column 20 is off the board", "choice.cpp",
     "c.column <= kBoardSize", "c.column < kBoardSize"),
    ("target: row 20 is off the board", "choice.cpp", "c.row <= kBoardSize", "c.row < kBoardSize"),
    # ---- The fallback cell and the end of the turn ----
    ("fallback: nearest to the target, not to the player's X", "choice.cpp",
     "NearestFreeCell(board, lastX)", "NearestFreeCell(board, t.target)"),
    ("fallback: a later cell of equal ring replaces", "choice.cpp",
     "mx < bestMax", "mx <= bestMax"),
    ("fallback: a later cell of equal distance replaces", "choice.cpp",
     "sum < bestSum", "sum <= bestSum"),
    ("fallback: the ring by the smaller offset", "choice.cpp",
     "dc > dr ? dc : dr", "dc < dr ? dc : dr"),
    ("fallback: lowest row before lowest column", "choice.cpp",
     "  for (int c = 1; c <= kBoardSize; ++c) {\n    for (int r = 1; r <= kBoardSize; ++r) {\n"
     "      if (board.at(c, r) != kEmpty) continue;",
     "  for (int r = 1; r <= kBoardSize; ++r) {\n    for (int c = 1; c <= kBoardSize; ++c) {\n"
     "      if (board.at(c, r) != kEmpty) continue;"),
    ("turn: the computer's side scanned before its O", "choice.cpp",
     "  if (!choice.target.none()) board.at(choice.target.column, choice.target.row) = kCellO;\n"
     "  ScanRuns(board, Side::kComputer, cpu);\n",
     "  ScanRuns(board, Side::kComputer, cpu);\n"
     "  if (!choice.target.none()) board.at(choice.target.column, choice.target.row) = kCellO;\n"),
    # ---- The scan ----
    ("scan: the line's first cell does not block", "runs.cpp",
     "if (pos == 1 || buffer[pos - 1] == other)", "if (buffer[pos - 1] == other)"),
    ("scan: the other side's mark before a run does not block", "runs.cpp",
     "if (pos == 1 || buffer[pos - 1] == other)", "if (pos == 1)"),
    ("scan: no join across the line's second cell", "runs.cpp",
     "pos >= 3 && buffer[pos - 2] == own", "pos >= 4 && buffer[pos - 2] == own"),
    ("scan: a join across the other side's mark", "runs.cpp",
     "buffer[pos - 2] == own && buffer[pos - 1] == kEmpty",
     "buffer[pos - 2] == own && buffer[pos - 1] != own"),
    ("scan: a joined part makes its own record", "runs.cpp",
     "if (runLen == 0 && !gapJoin) {", "if (runLen == 0) {"),
    ("scan: the close at the line's end taken as blocked the other way", "runs.cpp",
     "          if (blockedStart) {\n            r.blockedEnds = 2;",
     "          if (!blockedStart) {\n            r.blockedEnds = 2;"),
    ("scan: the close at the line's end adds the carried length", "runs.cpp",
     "r.length = uint8_t(runLen);", "r.length = uint8_t(gapJoin ? runLen + carriedLen : runLen);"),
    ("scan: the win test counts the carried length (other side's mark)", "runs.cpp",
     "          if (runLen > longest) longest = runLen;\n          if (gapJoin) runLen += carriedLen;\n",
     "          if (gapJoin) runLen += carriedLen;\n          if (runLen > longest) longest = runLen;\n",
     0),
    ("scan: the win test counts the carried length (free cell)", "runs.cpp",
     "          if (runLen > longest) longest = runLen;\n          if (gapJoin) runLen += carriedLen;\n",
     "          if (gapJoin) runLen += carriedLen;\n          if (runLen > longest) longest = runLen;\n",
     1),
    ("scan: the win test misses a run at the line's end", "runs.cpp",
     "          RunRecord& r = records[count];\n          if (runLen > longest) longest = runLen;\n",
     "          RunRecord& r = records[count];\n"),
    ("scan: the edge before a run closed by the other's mark", "runs.cpp",
     "if (runLen + 2 == pos) rec.edgeCells = 1;", "if (runLen + 1 == pos) rec.edgeCells = 1;"),
    ("scan: a run closed by the other's mark after a blocked start has an open end", "runs.cpp",
     "            rec.length = uint8_t(runLen);\n            rec.blockedEnds = 2;",
     "            rec.length = uint8_t(runLen);\n            rec.blockedEnds = 1;"),
    ("scan: the edge before a run closed by a free cell", "runs.cpp",
     "const bool before = runLen + 2 == pos;", "const bool before = runLen + 1 == pos;"),
    ("scan: the edge after a run, one cell early", "runs.cpp",
     "const bool after = pos == lineLen;", "const bool after = pos + 1 == lineLen;"),
    ("scan: both edges before the after edge", "runs.cpp",
     "            if (after) rec.edgeCells = 2;\n            if (before && after) rec.edgeCells = 3;\n",
     "            if (before && after) rec.edgeCells = 3;\n            if (after) rec.edgeCells = 2;\n"),
    ("scan: a run closed by a free cell carries nothing", "runs.cpp",
     "            SetCell(rec.afterX, rec.afterY, c);\n            carriedLen = runLen;",
     "            SetCell(rec.afterX, rec.afterY, c);\n            carriedLen = 0;"),
    ("scan: a joined part closed after a blocked start keeps the line blocked", "runs.cpp",
     "              blockedStart = false;\n", ""),
    ("scan: the open end after a blocked start is the remembered free cell", "runs.cpp",
     "SetCell(rec.openX, rec.openY, c);", "SetCell(rec.openX, rec.openY, lastFree);"),
    ("scan: the free cell that closes a run is remembered", "runs.cpp",
     "if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;",
     "if (v == kEmpty && !gapJoin) lastFree = c;"),
    ("scan: the run ends before the free cell is remembered", "runs.cpp",
     "      if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;\n"
     "      // After the close on a free cell the next part starts from nothing.\n"
     "      if (runLen > 0 && v == kEmpty) {\n"
     "        runLen = 0;\n"
     "        gapJoin = false;\n"
     "      }\n",
     "      // After the close on a free cell the next part starts from nothing.\n"
     "      if (runLen > 0 && v == kEmpty) {\n"
     "        runLen = 0;\n"
     "        gapJoin = false;\n"
     "      }\n"
     "      if (runLen == 0 && v == kEmpty && !gapJoin) lastFree = c;\n"),
    ("scan: the gap cell is the cell of the join", "runs.cpp",
     "gapCell = prevCell;", "gapCell = c;"),
]

# Changes left out because no board can tell them from the code as it stands:
# - best run: the two tests of a record in the other order. They cannot both hold for one
#   record (longer, or equally long), and after the first replaced the best the second
#   compares the record with itself.
# - choice: ">=" for "the player's best is longer", "<=" for "equal lengths" or "the
#   computer's best is longer", or any two of the first three tests swapped: the equal-length
#   test always overwrites, and an empty computer table has the all-zero best, which no
#   player's best is shorter than.
# - choice: the three test and the open-two test swapped, or the three test moved before the
#   computer's-best-is-longer test: the first pair never both hold, the second pair both
#   choose the computer's best.
# - target: "pb.length >= 3" in the open-three fork test: a player's best of four or more
#   is chosen, or the computer's best as long, so the chosen run is not shorter than four.
# - target: a free cell check without "is empty": every candidate cell of a fresh scan is a
#   free cell.
# - fork: "i < count" for the outer loop, or comparisons one and four (or two and three)
#   swapped: every pair is also met the other way round before the last record, and the two
#   comparisons of each of those pairs give the same cell.
# - scan: "pos >= 2" in the join test (the buffer's cell 0 is always empty), "!gapJoin" left
#   out where the free cell is remembered (a join always has a mark in its run), the carried
#   length cleared or not after a close at the other side's mark (no part can join across
#   that mark), ">=" for the longest run (equal values).


def main():
    args = parser(__doc__).parse_args()
    cxx = os.environ.get("CXX", "c++")
    flags = ["-std=c++20", "-O2", "-Wall", "-Wextra"]
    return in_work_dir("gomoku20-mutants-", lambda work: run(TREE, cxx, flags, work, args))


def build_error(what, run):
    sys.stderr.write("mutation_check: cannot build %s:\n%s%s" % (what, run.stdout, run.stderr))
    return 2


def run(tree, cxx, flags, work, args):
    cpu_files = sorted(f for f in os.listdir(os.path.join(tree, "cpu")) if f.endswith(".cpp"))
    tests = sorted(f for f in os.listdir(os.path.join(tree, "tests"))
                   if re.fullmatch(r"cpu_.*\.cpp", f))
    inc = ["-I", tree, "-I", os.path.join(tree, "tests")]

    # The tests and the unchanged opponent, once.
    jobs = []
    for f in tests:
        jobs.append((os.path.join(tree, "tests", f), os.path.join(work, "test_" + f + ".o")))
    for f in cpu_files:
        jobs.append((os.path.join(tree, "cpu", f), os.path.join(work, "cpu_" + f + ".o")))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda j: sh([cxx, *flags, *inc, "-c", j[0], "-o", j[1]]), jobs))
    for (src, _), r in zip(jobs, runs):
        if r.returncode:
            return build_error(src, r)
    test_objs = [os.path.join(work, "test_" + f + ".o") for f in tests]
    libs = ["-lgtest_main", "-lgtest", "-pthread"]

    def link_and_run(folder, objs):
        exe = os.path.join(folder, "test_cpu")
        r = sh([cxx, *objs, *test_objs, *libs, "-o", exe])
        if r.returncode:
            return None, r
        try:
            r = sh([exe, "--gtest_brief=1"], timeout=120)
        except subprocess.TimeoutExpired:
            return ["(timed out)"], None
        failed = sorted(set(re.findall(r"^\[  FAILED  \] (\S+)", r.stdout, re.M)))
        if r.returncode and not failed:
            failed = ["(exit %d)" % r.returncode]
        return failed, None

    base = os.path.join(work, "unchanged")
    os.mkdir(base)
    failed, err = link_and_run(base, [os.path.join(work, "cpu_" + f + ".o") for f in cpu_files])
    if err:
        return build_error("the unchanged tests", err)
    if failed:
        sys.stderr.write("mutation_check: the unchanged opponent fails %s\n" % ", ".join(failed))
        return 2

    def mutate(index):
        name, file, old, new, *nth = MUTANTS[index]
        folder = os.path.join(work, "m%02d" % index)
        shutil.copytree(os.path.join(tree, "cpu"), os.path.join(folder, "cpu"))
        path = os.path.join(folder, "cpu", file)
        text = open(path).read()
        at = nth[0] if nth else 0
        if text.count(old) != (2 if nth else 1):
            return name, None, "the text to change is not found exactly %s" % (
                "twice" if nth else "once")
        pos = -1
        for _ in range(at + 1):
            pos = text.index(old, pos + 1)
        text = text[:pos] + new + text[pos + len(old):]
        open(path, "w").write(text)
        obj = os.path.join(folder, file + ".o")
        r = sh([cxx, *flags, "-Wno-unused", "-I", folder, "-I", tree, "-c", path, "-o", obj])
        if r.returncode:
            return name, None, "does not build:\n" + r.stderr
        objs = [obj if f == file else os.path.join(work, "cpu_" + f + ".o") for f in cpu_files]
        failed, err = link_and_run(folder, objs)
        if err:
            return name, None, "does not link:\n" + err.stderr
        return name, failed, None

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(mutate, range(len(MUTANTS))))

    broken = [(n, e) for n, _, e in results if e]
    survivors = [n for n, f, e in results if not e and not f]
    print("| # | mutant | killed by |")
    print("|---|---|---|")
    for i, (name, failed, err) in enumerate(results, 1):
        print("| %d | %s | %s |" % (i, name, "**error**" if err else
                                    ", ".join(failed) if failed else "**survived**"))
    print("\n%d mutants, %d killed, %d survived" % (
        len(results), len(results) - len(survivors) - len(broken), len(survivors)))
    return exit_code("mutation_check", ["%s: %s" % (name, e) for name, e in broken], survivors,
                     args.keep_going)


if __name__ == "__main__":
    sys.exit(main())
