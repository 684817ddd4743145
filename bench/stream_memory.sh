#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of the programs that read long input, short against long: the headless game on a
# script, the probe on a board followed by blank lines, the engine on one huge unknown line.
# Each figure is the maximum resident set from GNU time; flat rows mean input is not held.
#
#   bench/stream_memory.sh [build dir]    (default build/release)
set -euo pipefail
# shellcheck source=../scripts/paths.sh
source "$(dirname "$0")/../scripts/paths.sh"
BUILD=${1:-build/release}
GAME=$BUILD/app/gomoku20
PROBE=$BUILD/tools/gomoku20-probe
BRAIN=$BUILD/tools/pbrain-gomoku20
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
WORK=$(own_temp_dir stream .gomoku20-stream)
trap 'remove_own_temp_dir "$WORK" .gomoku20-stream' EXIT

maxrss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1; }

# A script of N commands after the name prompt: pointer moves and zero waits.
script() {
  awk -v n="$1" 'BEGIN { print "key Enter"; for (i = 0; i < n; i++)
    if (i % 2) printf "mouse %d %d\n", i % 640, i % 480; else print "wait 0" }' >"$WORK/s$1"
}

printf '%-44s %12s %12s\n' "input" "short KiB" "long KiB"
script 1000
script 1000000
printf '%-44s %12s %12s\n' "headless script, 1,000 / 1,000,000 lines" \
  "$(maxrss "$GAME" --headless --script "$WORK/s1000")" \
  "$(maxrss "$GAME" --headless --script "$WORK/s1000000")"

board=$(printf '....................\n%.0s' {1..20})
probe_with_blanks() { { printf '%s' "$board"; head -c "$1" /dev/zero | tr '\0' '\n'; } | "$PROBE"; }
export -f probe_with_blanks
export board PROBE
printf '%-44s %12s %12s\n' "probe, board + 1 kB / 1 GB of blank lines" \
  "$(maxrss bash -c 'probe_with_blanks 1000')" \
  "$(maxrss bash -c 'probe_with_blanks 1000000000')"

brain_line() { { echo "START 20"; head -c "$1" /dev/zero | tr '\0' Q; printf '\nEND\n'; } | "$BRAIN"; }
export -f brain_line
export BRAIN
printf '%-44s %12s %12s\n' "engine, unknown line of 10 B / 100 MB" \
  "$(maxrss bash -c 'brain_line 10')" \
  "$(maxrss bash -c 'brain_line 100000000')"
