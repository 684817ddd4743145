# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the benchmark scripts: start_xvfb SCREEN starts a private Xvfb on a display
# number the server finds free itself (-displayfd), exports DISPLAY and sets XVFB_PID; it
# returns 1 when none could be started. The server runs with -noreset, so no client start
# pays for a server reset.
start_xvfb() {
  local fifo number
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/gomoku20-xvfb.XXXXXX")
  mkfifo -m 600 "$fifo"
  Xvfb -displayfd 3 -screen 0 "$1" -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  number=$(timeout 20 head -n1 "$fifo" || true)
  rm -f "$fifo"
  if [[ -z $number ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
    return 1
  fi
  export DISPLAY=":$number"
}
