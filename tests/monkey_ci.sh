#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: the monkey under ASan + UBSan, 200,000 events over several seeds, with and without
# a mouse, then whole games to a full board or a win (it says how many full boards it
# reached, and fails on none). Expects the asan preset to be built (cmake --build --preset
# asan).
# Usage: tests/monkey_ci.sh [build dir]    (default build/asan)
# The build directory is taken from where the caller stands.
#
# The seeds run side by side, one process each; their reports are printed in seed order once
# all have finished, and the script fails when any seed does.
set -euo pipefail
monkey="${1:-$(dirname "$0")/../build/asan}/tests/gomoku20-monkey"
if [[ ! -x "$monkey" ]]; then
  echo "monkey_ci: $monkey not built" >&2
  exit 2
fi
start=$(date +%s)
reports=$(mktemp -d "${TMPDIR:-/tmp}/gomoku20-monkey-ci-XXXXXX")
trap 'rm -rf -- "$reports"' EXIT

runs=("--seed 1001 --events 40000" "--seed 1002 --events 40000" "--seed 1003 --events 40000"
  "--seed 1004 --events 40000" "--seed 2001 --events 40000 --no-mouse"
  "--fill --seed 3 --events 1000" "--fill --seed 4 --events 1000")
# At most one seed a core: each child has a wall-clock limit for loops that never poll, which
# a seed starved of its core could reach.
slots=$(nproc)
declare -A rc_of
running=0
reap() {
  local done_pid=
  if wait -n -p done_pid; then rc_of[$done_pid]=0; else rc_of[$done_pid]=$?; fi
  running=$((running - 1))
}
pids=()
for i in "${!runs[@]}"; do
  ((running < slots)) || reap
  # shellcheck disable=SC2086  # each run is a few words of options
  "$monkey" ${runs[$i]} --seeds 1 >"$reports/$i" 2>&1 &
  pids+=($!)
  running=$((running + 1))
done
while ((running > 0)); do reap; done

failed=0
full=0
echo "== monkey: 4 seeds x 40000 events with the mouse, 1 seed x 40000 with the keyboard alone,"
echo "   2 seeds x 1000 events of whole games to a full board or a win"
for i in "${!runs[@]}"; do
  rc=${rc_of[${pids[$i]}]}
  echo "-- ${runs[$i]}: exit code $rc"
  cat "$reports/$i"
  [[ $rc -eq 0 ]] || failed=1
  if [[ ${runs[$i]} == --fill* ]]; then
    reached=$(sed -n 's/^full boards //p' "$reports/$i" | head -n 1)
    full=$((full + ${reached:-0}))
  fi
done
echo "monkey_ci: $full full boards reached"
if ((full == 0)); then
  echo "monkey_ci: no full board reached" >&2
  failed=1
fi
echo "== monkey finished in $(($(date +%s) - start)) s"
exit "$failed"
