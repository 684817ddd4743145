# SPDX-License-Identifier: MIT
# Sourced by the benchmark scripts: start_xvfb FIRST LAST SCREEN starts a
# private Xvfb on the first free display number in FIRST..LAST, exports
# DISPLAY and sets XVFB_PID; it returns 1 when none could be started. The
# server runs with -noreset, so no client start pays for a server reset.
start_xvfb() {
  local n
  for n in $(seq "$1" "$2"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "$3" -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  return 1
}
