# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the real-window tests (tests/e2e/): their way to fail and to pass a check, the
# image tools they read the screen with, and a private Xvfb. The caller sets WORK (its own work
# directory) and kills XVFB_PID in its cleanup.
#   fail "what went wrong"          the one failure line, exit 1
#   pass "what was seen"            one line a passed check
#   need_imagemagick                import, convert and compare, or fail
#   start_xvfb [WIDTHxHEIGHTxDEPTH] (default 1600x1200x24) sets XVFB_PID, exports DISPLAY

fail() {
  echo "FAIL: $*"
  exit 1
}
pass() { echo "ok: $*"; }

# The screenshots are the test's eyes: without them it cannot look, which is a failure, not a
# skip.
need_imagemagick() {
  local tool
  for tool in import convert compare; do
    command -v "$tool" >/dev/null || fail "$tool (imagemagick) is not installed"
  done
}

# Xvfb picks a free display itself and writes its number to the descriptor; the server is
# ready once xdotool can ask it for its size.
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200x24}" -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  # shellcheck disable=SC2034  # the caller's cleanup kills it
  XVFB_PID=$!
  exec 3>&-
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $WORK/display ]] && break
    sleep 0.05
  done
  [[ -s $WORK/display ]] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
  for ((i = 0; i < 100; i++)); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "display $DISPLAY does not answer"
}
