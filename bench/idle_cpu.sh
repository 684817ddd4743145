#!/bin/bash
# SPDX-License-Identifier: MIT
# The window backend measured under a private Xvfb: CPU use while the game
# waits, start-up time and peak memory.
#
#   bench/idle_cpu.sh [path/to/gomoku20]
#
# Each CPU scenario is a function that gets the game to the state it measures
# and prints one line. The figure is utime+stime from /proc/PID/stat over the
# measuring window, as a percentage of one core. Start-up is timed by
# bench/startup_time.py (python3): launch to the first mapped window showing
# the drawn start-up screen, the median of STARTUP_RUNS runs. Peak memory is
# the largest VmHWM of the game over the scenarios, one of which plays a few
# moves. Xvfb runs with -noreset, so no start pays for a server reset.
set -euo pipefail
# shellcheck source=../scripts/paths.sh
source "$(dirname "$0")/../scripts/paths.sh"

BIN=${1:-./build/release/app/gomoku20}
SECONDS_MEASURED=${IDLE_SECONDS:-10}
SCREEN=${IDLE_SCREEN:-1600x1200x24}
STARTUP_RUNS=${STARTUP_RUNS:-10}
HERE=$(cd "$(dirname "$0")" && pwd)

[[ -x $BIN ]] || { echo "idle_cpu: no executable at $BIN" >&2; exit 2; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 2; }
done
WORK=$(own_temp_dir idle .gomoku20-idle)
PEAK_KIB=0

XVFB_PID=
GAME_PID=
cleanup() {
  if [[ -n $GAME_PID ]]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  remove_own_temp_dir "$WORK" .gomoku20-idle
}
trap cleanup EXIT

# shellcheck source=xvfb.sh
source "$HERE/xvfb.sh"

# Starts the game with the given options and waits until its window is mapped. The window is
# twice the picture's size (1280 x 960), where the figures of docs/benchmarks.md were taken.
start_game() {
  "$BIN" --scale 2 "$@" >/dev/null 2>&1 &
  GAME_PID=$!
  WID=$(timeout 20 xdotool search --sync --onlyvisible --class '^gomoku20$' | head -n1)
}

# Remembers the game's peak resident memory, then ends it.
stop_game() {
  local hwm
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null || echo 0)
  ((hwm > PEAK_KIB)) && PEAK_KIB=$hwm
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}

# Window pixel at the middle of screen pixel (SX, SY), through the letterboxed
# picture at the largest whole scale that fits the window (the game runs at --scale 2): sets
# WX, WY.
to_window() {
  # shellcheck disable=SC2034  # getwindowgeometry --shell sets all of these
  local WIDTH HEIGHT X Y SCREEN WINDOW s
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  s=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  WX=$(((WIDTH - 640 * s) / 2 + s * $1 + s / 2))
  WY=$(((HEIGHT - 480 * s) / 2 + s * $2 + s / 2))
}

# Waits (up to 20 s) until the screen pixels "X,Y=RRGGBB" ... show those colours.
wait_pixels() {
  local p xy format want got deadline=$((SECONDS + 20))
  while :; do
    format="" want=""
    for p in "$@"; do
      xy=${p%=*}
      to_window "${xy%,*}" "${xy#*,}"
      format+="%[hex:p{$WX,$WY}] "
      want+="${p#*=} "
    done
    import -silent -window "$WID" "$WORK/now.png"
    got=$(convert "$WORK/now.png" -format "$format" info:)
    [[ $got == "$want" ]] && return 0
    ((SECONDS < deadline)) || { echo "idle_cpu: the screen never showed $*" >&2; exit 1; }
    sleep 0.1
  done
}

# A left click at screen pixel (SX, SY).
click() {
  to_window "$1" "$2"
  xdotool mousemove --window "$WID" "$WX" "$WY" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

focus_game() {
  to_window 320 470
  xdotool mousemove --window "$WID" "$WX" "$WY"
  timeout 10 xdotool windowfocus --sync "$WID"
}

# The start-up screen: grey frame, black playing area, the blue name prompt.
# shellcheck disable=SC2054  # each element is one "X,Y=RRGGBB"
STARTUP_SCREEN=(2,240=AAAAAA 100,300=000000 255,225=0000AA 395,295=0000AA)
# The prompt closed and the score line drawn.
# shellcheck disable=SC2054
MAIN_SCREEN=(257,228=000000 205,8=AAAAAA)

# utime + stime of the game in clock ticks.
cpu_ticks() {
  # The command name may hold spaces; the fields after it are counted from ")".
  local stat
  stat=$(<"/proc/$GAME_PID/stat")
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# Percentage of one core used over the next SECONDS_MEASURED seconds.
measure_cpu() {
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks)
  sleep "$SECONDS_MEASURED"
  after=$(cpu_ticks)
  awk -v d=$((after - before)) -v hz="$hz" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "%.2f", 100 * d / hz / s }'
}

# The start-up name prompt waits for typing: the text entry's polling loop,
# with the cursor blinking.
scenario_name_prompt() {
  start_game --mute
  wait_pixels "${STARTUP_SCREEN[@]}"
  echo "idle, name prompt:  $(measure_cpu) % of one core over ${SECONDS_MEASURED} s (cursor blinking)"
  stop_game
}

# The name taken, the main loop polls the mouse and the keyboard. Afterwards a
# few moves are played, for the peak memory.
scenario_main_loop() {
  start_game --mute
  wait_pixels "${STARTUP_SCREEN[@]}"
  focus_game
  xdotool key Return
  wait_pixels "${MAIN_SCREEN[@]}"
  echo "idle, main loop:    $(measure_cpu) % of one core over ${SECONDS_MEASURED} s"
  local cell
  for cell in 370,235 250,355 470,115 290,415; do
    click "${cell%,*}" "${cell#*,}"
    wait_pixels "$((${cell%,*} - 4)),$((${cell#*,} - 4))=55FF55"
  done
  stop_game
}

# A message box open: without a mouse the move is typed, and a column that is
# no number is refused with the red box "Toto nie je cislo", waiting for Enter.
scenario_message_box() {
  start_game --mute --no-mouse
  wait_pixels "${STARTUP_SCREEN[@]}"
  focus_game
  xdotool key Return
  wait_pixels "${MAIN_SCREEN[@]}"
  xdotool type q
  xdotool key Return
  wait_pixels 230,225=AA0000 390,262=AA0000
  echo "idle, message box:  $(measure_cpu) % of one core over ${SECONDS_MEASURED} s"
  stop_game
}

# Launch to the first drawn window, with sound as a player starts it, and muted.
startup() {
  if ! command -v python3 >/dev/null; then
    echo "start-up: not measured (python3 is missing)"
    return
  fi
  local sound muted
  sound=$(python3 "$HERE/startup_time.py" "$STARTUP_RUNS" "$BIN" --scale 2 | sed -n 's/^median: //p')
  muted=$(python3 "$HERE/startup_time.py" "$STARTUP_RUNS" "$BIN" --scale 2 --mute |
    sed -n 's/^median: //p')
  echo "start-up to the first drawn window: median $sound over $STARTUP_RUNS runs ($muted with --mute)"
}

start_xvfb "$SCREEN" || { echo "idle_cpu: could not start Xvfb" >&2; exit 2; }
scenario_main_loop
scenario_message_box
scenario_name_prompt
startup
awk -v k="$PEAK_KIB" 'BEGIN { printf "peak resident memory: %.1f MiB (largest VmHWM of the runs above)\n", k / 1024 }'
