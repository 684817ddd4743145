#!/bin/bash
# CPU use of the window backend while the game waits, under a private Xvfb.
#
#   bench/idle_cpu.sh [path/to/gomoku20]
#
# Each scenario is a function that gets the game to the state it measures and
# prints one line. The figure is utime+stime from /proc/PID/stat over the
# measuring window, as a percentage of one core.
set -euo pipefail

BIN=${1:-./build/release/app/gomoku20}
SECONDS_MEASURED=${IDLE_SECONDS:-10}
SCREEN=${IDLE_SCREEN:-1600x1200x24}

[[ -x $BIN ]] || { echo "idle_cpu: no executable at $BIN" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 2; }
done

XVFB_PID=
GAME_PID=
cleanup() {
  [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "$SCREEN" -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  echo "idle_cpu: could not start Xvfb" >&2
  exit 2
}

# Starts the game with the given options and waits until its window is mapped.
start_game() {
  "$BIN" "$@" >/dev/null 2>&1 &
  GAME_PID=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^gomoku20$' >/dev/null
}

stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}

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

# The start-up name prompt waits for typing: the text entry's polling loop.
scenario_name_prompt() {
  start_game --mute
  sleep 1
  echo "idle, name prompt: $(measure_cpu) % of one core over ${SECONDS_MEASURED} s"
  stop_game
}

# The name taken, the main loop polls the mouse and the keyboard.
scenario_main_loop() {
  start_game --mute
  sleep 1
  xdotool search --name '^gomoku20$' windowfocus --sync key Return >/dev/null 2>&1 || true
  sleep 1
  echo "idle, main loop:   $(measure_cpu) % of one core over ${SECONDS_MEASURED} s"
  stop_game
}

start_xvfb
scenario_name_prompt
scenario_main_loop
