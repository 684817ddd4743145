#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed of the headless game on a scripted game played over and over: the player's eight clicks
# that win on a diagonal, then Enter on the message box, so that every game ends in a fresh
# board. Prints the lines a second (the median and the spread of ROUNDS runs) and the peak
# resident set of a short and a long run of each program; programs given together run in
# interleaved rounds, so that their figures come from the same moments of a loaded machine.
#
#   bench/headless_speed.sh [GAME...]     (default build/release/app/gomoku20)
#
# ROUNDS (default 9) runs of GAMES (default 6000) games each.
set -euo pipefail
# shellcheck source=../scripts/paths.sh
source "$(dirname "$0")/../scripts/paths.sh"
ROUNDS=${ROUNDS:-9}
GAMES=${GAMES:-6000}
(($# > 0)) || set -- build/release/app/gomoku20
for game in "$@"; do
  [[ -x $game ]] || { echo "headless_speed: no executable at $game" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
WORK=$(own_temp_dir speed .gomoku20-speed)
trap 'remove_own_temp_dir "$WORK" .gomoku20-speed' EXIT

# N games after the name prompt; each line a command.
script() {
  awk -v n="$1" 'BEGIN {
    print "type Jano"; print "key Enter"
    split("370 235,390 255,350 235,330 235,370 275,410 235,350 295,330 315", clicks, ",")
    for (g = 0; g < n; g++) { for (c = 1; c <= 8; c++) print "click " clicks[c]; print "key Enter" }
  }' >"$WORK/$2"
}
script 10 short
script "$GAMES" long
lines=$(wc -l <"$WORK/long")

# Seconds and peak KiB of one run.
run() { /usr/bin/time -f '%e %M' "$1" --headless --script "$2" 2>&1 >/dev/null | tail -n1; }

for ((r = 0; r < ROUNDS; r++)); do
  for ((i = 1; i <= $#; i++)); do run "${!i}" "$WORK/long" >>"$WORK/times.$i"; done
done

printf '%-40s %10s %22s %12s %12s\n' "program" "lines/s" "spread (min-max)" "short KiB" "long KiB"
for ((i = 1; i <= $#; i++)); do
  short=$(run "${!i}" "$WORK/short" | cut -d' ' -f2)
  sort -n "$WORK/times.$i" | awk -v lines="$lines" -v name="${!i}" -v short="$short" '
    { t[NR] = $1; m = $2 > m ? $2 : m }
    END {
      med = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-40s %10.0f %10.0f-%-11.0f %12d %12d\n", name, lines / med, lines / t[NR], lines / t[1], short, m
    }'
done
# Each program against the first, round by round: the median of the rounds' ratios.
for ((i = 2; i <= $#; i++)); do
  paste -d' ' "$WORK/times.1" "$WORK/times.$i" | awk '{ print $1 / $3 }' | sort -n |
    awk -v a="${1}" -v b="${!i}" '{ r[NR] = $1 }
      END { printf "lines a second, %s / %s: %.2f (rounds %.2f-%.2f)\n", b, a,
            NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2, r[1], r[NR] }'
done
echo "($lines lines a run, $ROUNDS rounds)"
