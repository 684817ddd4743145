#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: the monkey under ASan + UBSan, 200,000 events over several seeds, with and without
# a mouse, then whole games to a full board or a win (it says how many full boards it
# reached, and fails on none). Expects the asan preset to be built (cmake --build --preset
# asan).
# Usage: tests/monkey_ci.sh [build dir]    (default build/asan)
# The build directory is taken from where the caller stands.
set -euo pipefail
monkey="${1:-$(dirname "$0")/../build/asan}/tests/gomoku20-monkey"
if [[ ! -x "$monkey" ]]; then
  echo "monkey_ci: $monkey not built" >&2
  exit 2
fi
start=$(date +%s)
echo "== monkey: 4 seeds x 40000 events with the mouse"
"$monkey" --seed 1001 --seeds 4 --events 40000
echo "== monkey: 1 seed x 40000 events with the keyboard alone"
"$monkey" --seed 2001 --seeds 1 --events 40000 --no-mouse
echo "== monkey: 2 seeds x 1000 events of whole games to a full board or a win"
out=$("$monkey" --fill --seed 3 --seeds 2 --events 1000) || { echo "$out"; exit 1; }
echo "$out"
full=$(sed -n 's/^full boards //p' <<<"$out")
echo "monkey_ci: $full full boards reached"
((full > 0)) || { echo "monkey_ci: no full board reached" >&2; exit 1; }
echo "== monkey finished in $(( $(date +%s) - start )) s"
