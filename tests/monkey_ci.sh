#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: the monkey under ASan + UBSan, 200,000 events over several seeds, with and without
# a mouse. Expects the asan preset to be built (cmake --build --preset asan).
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
echo "== monkey finished in $(( $(date +%s) - start )) s"
