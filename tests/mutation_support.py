# SPDX-License-Identifier: MIT
"""What the two mutation checks (tests/mutation_check.py, tests/mutation_check_wide.py) do
alike: their common options, their commands, their work directory and their exit code."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# The source tree: the folder above tests/.
TREE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parser(doc):
    """The command line both checks take: --jobs and --keep-going; each adds its own."""
    p = argparse.ArgumentParser(description=doc.split("\n")[0])
    p.add_argument("--jobs", type=int, default=6)
    p.add_argument("--keep-going", action="store_true", help="list the survivors but exit 0")
    return p


def sh(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def in_work_dir(prefix, run):
    """run(work) in a temporary directory of the check's own, deleted after it."""
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        return run(work)
    finally:
        shutil.rmtree(work)


def exit_code(script, problems, survivors, keep_going):
    """2 when a mutant could not be judged (each problem said on stderr), 1 when one survived
    (0 with --keep-going), else 0."""
    for what in problems:
        sys.stderr.write("%s: %s\n" % (script, what))
    if problems:
        return 2
    if survivors and not keep_going:
        return 1
    return 0
