#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end test of the real window: a private Xvfb, real input events from
# xdotool, real screenshots of the window from ImageMagick's import.
#
# The main run plays on a 24-bit server (the picture in strips of image requests), with no
# window manager. Beside it, each on a server of its own and side by side, the picture is
# compared with the headless twin's at a whole factor and between whole factors: on a 16-bit
# server (the window's surface), a 30-bit one (the strips, converted to its 10-bit channels)
# and with SDL_RENDER_DRIVER=software; the game plays on while a window manager (twm) that
# framed its window exits; and an 8-bit server gets one line that says it cannot be drawn to.
#
#   tests/e2e/window_e2e.sh path/to/gomoku20 path/to/gomoku20-probe
#
# Exit 0 when every check passes, 1 on the first failure, 77 (skipped) when
# Xvfb or xdotool is not installed (1 then too when CI is set). On failure the screenshots stay in the
# work directory it names.
# The runs beside the main one change their own copies of its state, in subshells by design.
# shellcheck disable=SC2030,SC2031
set -euo pipefail

GAME=${1:?usage: window_e2e.sh GAME PROBE}
PROBE=${2:?usage: window_e2e.sh GAME PROBE}
TIMEOUT_S=${E2E_TIMEOUT:-15}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/paths.sh
source "$HERE/../../scripts/paths.sh"
# shellcheck source=../support/missing.sh
source "$HERE/../support/missing.sh"
# shellcheck source=../support/xvfb.sh
source "$HERE/../support/xvfb.sh"
# The titles and messages checked are the English ones, whatever the desktop's language.
export LC_ALL=C.UTF-8

for tool in Xvfb xdotool twm; do
  command -v "$tool" >/dev/null || missing_dependency "$tool is not installed"
done
need_imagemagick

WORK=$(own_temp_dir e2e .gomoku20-e2e)
XVFB_PID=
GAME_PID=
WM_PID=
PASSED=0
VARIANTS=()  # NAME:PID of the runs beside the main one
cleanup() {
  if [[ -n $GAME_PID ]]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [[ -n $WM_PID ]]; then kill "$WM_PID" 2>/dev/null || true; fi
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  local v
  for v in "${VARIANTS[@]}"; do kill "${v#*:}" 2>/dev/null || true; done
  if [[ $PASSED == 1 ]]; then remove_own_temp_dir "$WORK" .gomoku20-e2e; else echo "screenshots kept in $WORK"; fi
}
trap cleanup EXIT

# --- The window and its picture ------------------------------------------------

WID=
SCALE=1
VX=0
VY=0
VW=640
VH=480

# The picture inside the window, centred: a whole scale where it fills at least 90 % of the
# side that bounds the picture, else the largest 4:3 picture that fits. SCALE is the whole
# factor, 0 when the picture is between whole factors.
read_viewport() {
  # shellcheck disable=SC2034  # getwindowgeometry --shell sets all of these
  local WIDTH HEIGHT X Y SCREEN WINDOW whole fill_w fill_h
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  whole=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  if ((WIDTH * 480 <= HEIGHT * 640)); then
    fill_w=$WIDTH fill_h=$((WIDTH * 480 / 640))
  else
    fill_h=$HEIGHT fill_w=$((HEIGHT * 640 / 480))
  fi
  if ((whole >= 1 && whole * 640 * 100 >= fill_w * 90)); then
    SCALE=$whole VW=$((640 * whole)) VH=$((480 * whole))
  else
    SCALE=0 VW=$fill_w VH=$fill_h
  fi
  VX=$(((WIDTH - VW) / 2))
  VY=$(((HEIGHT - VH) / 2))
  WIN_W=$WIDTH
  WIN_H=$HEIGHT
}

# Window pixel at the middle of screen pixel (SX, SY): sets WX, WY.
to_window() {
  WX=$((VX + (2 * $1 + 1) * VW / 1280))
  WY=$((VY + (2 * $2 + 1) * VH / 960))
}

# Waits until the window has the size W H (WHAT says when, for the failure).
wait_size() {
  local deadline=$((SECONDS + TIMEOUT_S))
  while read_viewport && [[ $WIN_W != "$1" || $WIN_H != "$2" ]]; do
    ((SECONDS < deadline)) || fail "$3: the window is ${WIN_W}x$WIN_H, not $1x$2"
    sleep 0.05
  done
}

# Resizes the window and waits until it has the size.
resize_window() {
  xdotool windowsize --sync "$WID" "$1" "$2" || true
  local deadline=$((SECONDS + TIMEOUT_S))
  while read_viewport && [[ $WIN_W != "$1" || $WIN_H != "$2" ]]; do
    ((SECONDS < deadline)) || fail "window did not resize to $1x$2 (${WIN_W}x$WIN_H)"
    sleep 0.05
  done
  # The pointer rests off the board, where the twin's script leaves it.
  point_at 630 470
}

# Waits until the window shows the headless twin's picture after the same input (SCRIPT), as
# tests/e2e/blocks.py judges it: solid blocks when enlarged, even grid lines when shrunk.
expect_scaled() {
  local what=$1 deadline=$((SECONDS + TIMEOUT_S)) out
  headless_screen "${SCRIPT[@]}" "wait 300" "shot $WORK/twin.png"
  convert "$WORK/twin.png" -depth 8 "$WORK/twin.ppm"
  while :; do
    snapshot "$WORK/now.png"
    convert "$WORK/now.png" -depth 8 "$WORK/now.ppm"
    out=$("$HERE/blocks.py" "$WORK/now.ppm" "$WORK/twin.ppm" "$VX" "$VY" "$VW" "$VH") &&
      { pass "$what"; return 0; }
    ((SECONDS < deadline)) || fail "$what: $out"
    sleep 0.2
  done
}

point_at() {
  to_window "$1" "$2"
  xdotool mousemove --window "$WID" "$WX" "$WY"
}

snapshot() { import -silent -window "$WID" "$1"; }

# Colours (RRGGBB) of the listed screen pixels "X,Y ..." in a snapshot.
colours_in() {
  local file=$1 format="" p
  shift
  for p in "$@"; do
    to_window "${p%,*}" "${p#*,}"
    format+="%[hex:p{$WX,$WY}] "
  done
  convert "$file" -format "$format" info:
}

# Waits until every "X,Y=RRGGBB" holds on the screen; fails after the timeout.
expect_pixels() {
  local what=$1
  shift
  local points=() want=() p got deadline=$((SECONDS + TIMEOUT_S))
  for p in "$@"; do
    points+=("${p%=*}")
    want+=("${p#*=}")
  done
  while :; do
    snapshot "$WORK/now.png"
    got=$(colours_in "$WORK/now.png" "${points[@]}")
    [[ $got == "${want[*]} " ]] && { pass "$what"; return 0; }
    ((SECONDS < deadline)) || fail "$what: pixels ${points[*]} are $got, expected ${want[*]}"
    sleep 0.05
  done
}

# Pixels that differ between a region (WxH+X+Y, screen pixels) of two pictures at scale 1.
region_difference() {
  convert "$1" -crop "$3" +repage "$WORK/crop-a.png"
  convert "$2" -crop "$3" +repage "$WORK/crop-b.png"
  compare -metric AE "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 || true
}

# Waits until a region of the window (at scale 1) equals the same region of a reference.
expect_region() {
  local what=$1 region=$2 reference=$3 deadline=$((SECONDS + TIMEOUT_S)) d
  while :; do
    snapshot "$WORK/now.png"
    d=$(region_difference "$WORK/now.png" "$reference" "$region")
    [[ $d == 0 ]] && { pass "$what"; return 0; }
    ((SECONDS < deadline)) || fail "$what: $d pixels of $region differ from $reference"
    sleep 0.05
  done
}

# Frame of the screen's raised grey border, then the sunken black playing area.
expect_board_screen() {
  expect_pixels "$1" 2,240=AAAAAA 100,300=000000 181,46=000000 180,46=AAAAAA
}

# --- The game ------------------------------------------------------------------

# start_game [FIRST_SIZE]: the game at --scale 1, its window 640x480; with FIRST_SIZE
# (WxH) at the size it chooses itself, which must be that. GAME_ENV, when set, holds
# NAME=VALUE words for the game's environment.
GAME_ENV=()
start_game() {
  local first=${1:-} options=(--scale 1)
  [[ -z $first ]] || options=()
  env "${GAME_ENV[@]}" "$GAME" --mute "${options[@]}" >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  WID=$(timeout "$TIMEOUT_S" xdotool search --sync --onlyvisible --name '^gomoku20( |$)' | head -n1) ||
    fail "no window titled gomoku20 appeared: $(cat "$WORK/game.out")"
  # Put the window where the whole of it, even resized, is on the screen.
  xdotool windowmove --sync "$WID" 0 0 || true
  read_viewport
  if [[ -z $first ]]; then
    [[ $WIN_W == 640 && $WIN_H == 480 ]] || fail "--scale 1 window is ${WIN_W}x$WIN_H, not 640x480"
    pass "window mapped, 640x480 at --scale 1"
  else
    [[ ${WIN_W}x$WIN_H == "$first" ]] ||
      fail "the window's first size on $(xdotool getdisplaygeometry) is ${WIN_W}x$WIN_H, not $first"
    pass "window mapped at its first size on $(xdotool getdisplaygeometry | tr ' ' x), $first"
    resize_window 640 480
  fi
  point_at 320 400
  timeout "$TIMEOUT_S" xdotool windowfocus --sync "$WID" || fail "the window takes no focus"
}

# Waits for the game to end and sets EXIT_CODE; fails when it runs on past the timeout.
wait_exit() {
  local deadline=$((SECONDS + TIMEOUT_S))
  while kill -0 "$GAME_PID" 2>/dev/null && [[ $(ps -o stat= -p "$GAME_PID") != Z* ]]; do
    ((SECONDS < deadline)) || fail "the game is still running"
    sleep 0.05
  done
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=
}

# Waits until the window's title is the given text.
expect_title() {
  local what=$1 wanted=$2 title="" deadline=$((SECONDS + TIMEOUT_S))
  while title=$(xdotool getwindowname "$WID" 2>/dev/null) && [[ $title != "$wanted" ]]; do
    ((SECONDS < deadline)) || fail "$what: the title is \"$title\", not \"$wanted\""
    sleep 0.05
  done
  pass "$what: \"$wanted\""
}

# --- Moves and the computer's answers ------------------------------------------

declare -A MARKS=()  # "C,R" -> X or O
SCRIPT=()            # the input so far, as a headless script

# The computer's answer after the player's X at (C, R), from gomoku20-probe: sets TC, TR.
probe_answer() {
  local c r line target
  {
    for ((r = 1; r <= 20; r++)); do
      line=""
      for ((c = 1; c <= 20; c++)); do line+=${MARKS[$c,$r]:-.}; done
      echo "$line"
    done
    echo "last $1 $2"
  } >"$WORK/board.txt"
  target=$("$PROBE" <"$WORK/board.txt" | grep -o '"target":\[[0-9]*,[0-9]*\]') ||
    fail "gomoku20-probe gave no target for $(cat "$WORK/board.txt")"
  target=${target#*[}
  target=${target%]}
  TC=${target%,*}
  TR=${target#*,}
}

cell_centre_x() { echo $((190 + 20 * ($1 - 1))); }
cell_centre_y() { echo $((55 + 20 * ($1 - 1))); }

# X at (C, R): centre and both diagonals light green. O: both rings light cyan, black inside.
x_pixels() {
  local x y
  x=$(cell_centre_x "$1")
  y=$(cell_centre_y "$2")
  echo "$x,$y=55FF55 $((x - 4)),$((y - 4))=55FF55 $((x + 4)),$((y - 4))=55FF55 $((x + 4)),$y=000000"
}
o_pixels() {
  local x y
  x=$(cell_centre_x "$1")
  y=$(cell_centre_y "$2")
  echo "$((x + 8)),$y=55FFFF $((x - 7)),$y=55FFFF $x,$((y + 8))=55FFFF $x,$y=000000"
}

# Clicks cell (C, R) where its X is not checked by its pixels (at a size between whole
# factors few of them are solid): the caller compares the whole picture with expect_scaled.
click_cell() {
  [[ -z ${MARKS[$1,$2]:-} ]] || fail "test bug: cell $1,$2 is taken"
  MARKS[$1,$2]=X
  probe_answer "$1" "$2"
  MARKS[$TC,$TR]=O
  point_at "$(cell_centre_x "$1")" "$(cell_centre_y "$2")"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  point_at 630 470
  SCRIPT+=("click $(cell_centre_x "$1") $(cell_centre_y "$2")" "mouse 630 470")
}

# --- Clicks on the edge pixels of cells -------------------------------------------

# The first window pixel along an axis that shows screen pixel S (a window pixel shows the
# screen pixel under its middle), the picture starting at window pixel V and W pixels long for N
# screen pixels: S V W N.
first_window_pixel() { echo $(($2 + (2 * $1 * $3 + $4 - 1) / (2 * $4))); }

# Clicks window pixel (WX, WY), which shows screen pixel (SX, SY) of cell (C, R): C R WX WY SX SY.
click_window_pixel() {
  [[ -z ${MARKS[$1,$2]:-} ]] || fail "test bug: cell $1,$2 is taken"
  MARKS[$1,$2]=X
  probe_answer "$1" "$2"
  MARKS[$TC,$TR]=O
  xdotool mousemove --window "$WID" "$3" "$4"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
  point_at 630 470
  SCRIPT+=("click $5 $6" "mouse 630 470")
}

# At the window's size, four cells clicked on an edge pixel each, on the outermost window pixel
# that shows it: the left edge of column 5 and the right edge of column 3 (across), the top edge
# of row 17 and the bottom edge of row 19 (down). At 1000x700 a mapping that dropped the window
# pixel's half or rounded would send each of these clicks to the neighbouring cell.
click_cell_edges() {
  local left=$((180 + 20 * 4)) right=$((180 + 20 * 3 - 1))
  local top=$((45 + 20 * 16)) bottom=$((45 + 20 * 19 - 1)) cx cy
  cy=$(cell_centre_y 16)
  to_window 0 "$cy"
  click_window_pixel 5 16 "$(first_window_pixel "$left" "$VX" "$VW" 640)" "$WY" "$left" "$cy"
  cy=$(cell_centre_y 18)
  to_window 0 "$cy"
  click_window_pixel 3 18 "$(($(first_window_pixel $((right + 1)) "$VX" "$VW" 640) - 1))" "$WY" \
    "$right" "$cy"
  cx=$(cell_centre_x 14)
  to_window "$cx" 0
  click_window_pixel 14 17 "$WX" "$(first_window_pixel "$top" "$VY" "$VH" 480)" "$cx" "$top"
  cx=$(cell_centre_x 18)
  to_window "$cx" 0
  click_window_pixel 18 19 "$WX" "$(($(first_window_pixel $((bottom + 1)) "$VY" "$VH" 480) - 1))" \
    "$cx" "$bottom"
}

# Places an X at (C, R) with the given press style and checks the X and the
# computer's O where gomoku20-probe puts it.
play() {
  local c=$1 r=$2 style=$3
  [[ -z ${MARKS[$c,$r]:-} ]] || fail "test bug: cell $c,$r is taken"
  MARKS[$c,$r]=X
  probe_answer "$c" "$r"
  point_at "$(cell_centre_x "$c")" "$(cell_centre_y "$r")"
  if [[ $style == quick ]]; then
    xdotool mousedown 1 mouseup 1  # press and release together, no pause between
  else
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
  fi
  # The X's upper left arm lies outside the pointer, which sits below and right of
  # its hot spot. Once the X is seen the pointer moves off the board, so that it
  # covers no mark.
  local x y
  x=$(cell_centre_x "$c")
  y=$(cell_centre_y "$r")
  expect_pixels "$style click on $c,$r seen" "$((x - 4)),$((y - 4))=55FF55" "$((x - 6)),$((y - 6))=55FF55"
  point_at 630 470
  MARKS[$TC,$TR]=O
  SCRIPT+=("click $(cell_centre_x "$c") $(cell_centre_y "$r")" "mouse 630 470")
  # shellcheck disable=SC2046  # the pixel lists are words by design
  expect_pixels "$style click on $c,$r: X there, the computer's O at $TC,$TR" \
    $(x_pixels "$c" "$r") $(o_pixels "$TC" "$TR")
  expect_title "the title follows the moves" "gomoku20 - you $c,$r, computer $TC,$TR"
}

# The headless twin's screen after the given script lines.
headless_screen() {
  printf '%s\n' "$@" >"$WORK/ref.script"
  "$GAME" --headless --script "$WORK/ref.script" 2>/dev/null || fail "headless reference run failed"
}

# The name typed at the prompt, and the twin's script so far.
take_name() {
  expect_title "the title names the prompt" "gomoku20 - Tvoje Meno - your name: type, Enter"
  xdotool type --delay 30 "Jano"
  xdotool key Return
  point_at 630 470
  SCRIPT=("type Jano" "key Enter" "mouse 630 470")
}

# Esc and a (ANO) end the game with exit code 0.
end_game() {
  xdotool key Escape
  sleep 0.3
  xdotool key a
  wait_exit
  [[ $EXIT_CODE == 0 ]] || fail "$1: exit code after Esc, ANO is $EXIT_CODE, not 0"
  pass "$1: Esc, ANO: exit code 0"
}

# The picture against the twin's at the screen's own size (the window at 640x480), at a whole factor and between
# whole factors, with a cell clicked at each.
compare_sizes() {
  expect_scaled "$1: at 640x480 the picture is the twin's"
  resize_window 1280 960
  ((SCALE == 2)) || fail "$1: viewport at 1280x960 is not scale 2"
  click_cell 10 10
  expect_scaled "$1: at 1280x960 (twice) a click on 10,10 places the X, the O at $TC,$TR"
  resize_window 1000 700
  ((SCALE == 0)) || fail "$1: viewport at 1000x700 is at a whole scale"
  click_cell 1 7
  expect_scaled "$1: at 1000x700 a click on border cell 1,7 places the X, the O at $TC,$TR"
}

# In the subshell of a run beside the main one: its own state, its work directory WORK/NAME
# with its own cleanup, and a server of its own.
#   own_server NAME SCREEN
own_server() {
  WORK=$WORK/$1 XVFB_PID='' GAME_PID='' WM_PID='' PASSED=0 VARIANTS=()
  mkdir -p "$WORK"
  trap cleanup EXIT
  start_xvfb "$2"
}

# variant NAME SCREEN TOLERANCE FIRST_SIZE [NAME=VALUE...]: compare_sizes on a server of its
# own, side by side with the rest, in WORK/NAME (its output in WORK/NAME.log); the game
# starts at --scale 1 when FIRST_SIZE is -, else at the size it chooses, which must be that.
variant() {
  local name=$1 screen=$2 tolerance=$3 first=$4
  [[ $first != - ]] || first=
  shift 4
  (
    own_server "$name" "$screen"
    export BLOCKS_TOLERANCE=$tolerance
    GAME_ENV=("$@")
    start_game "$first"
    take_name
    compare_sizes "$name"
    if [[ $name == *strips ]]; then
      ! grep -qE 'SYSV|/dev/shm|libGL' "/proc/$GAME_PID/maps" ||
        fail "$name: the game maps shared memory or GL: $(grep -E 'SYSV|/dev/shm|libGL' "/proc/$GAME_PID/maps" | head -n3)"
      pass "$name: no shared-memory picture of the window, no GL"
    fi
    end_game "$name"
    PASSED=1
  ) >"$WORK/$name.log" 2>&1 &
  VARIANTS+=("$name:$!")
}

# A window manager frames the window at its first size, then exits while the game runs: the
# frame's window goes with it, and the game plays on.
window_manager_exits() {
  (
    own_server wm 1280x1024x24
    # The fonts are the server's own (Xvfb has no others here).
    printf '%s\n' RandomPlacement NoGrabServer 'TitleFont "fixed"' 'ResizeFont "fixed"' \
      'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' >"$WORK/twmrc"
    twm -f "$WORK/twmrc" >"$WORK/twm.out" 2>&1 &
    WM_PID=$!
    sleep 0.5
    kill -0 "$WM_PID" || fail "twm did not start: $(cat "$WORK/twm.out")"
    start_game 1248x936
    take_name
    compare_sizes "under twm"
    kill "$WM_PID"
    wait "$WM_PID" || true
    WM_PID=
    sleep 0.5
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended as twm exited: $(cat "$WORK/game.out")"
    timeout "$TIMEOUT_S" xdotool windowfocus --sync "$WID" || fail "the window takes no focus"
    # Leaving, the manager gives the window back to the screen where its frame was, partly
    # off it: it is put back at the corner.
    xdotool windowmove --sync "$WID" 0 0 || true
    resize_window 1000 700
    click_cell 20 20
    expect_scaled "twm exited: the game plays on, a click on 20,20 places the X, the O at $TC,$TR"
    end_game "after twm exited"
    [[ $(grep -vc "not the game's window: .*; playing on" "$WORK/game.out") == 0 ]] ||
      fail "the game said more than that it played on: $(cat "$WORK/game.out")"
    pass "the game said at most that it played on: $(cat "$WORK/game.out")"
    PASSED=1
  ) >"$WORK/wm.log" 2>&1 &
  VARIANTS+=("wm:$!")
}

# A screen that no way can draw to (8 bits a pixel): the game ends with exit code 1 and one
# line that names the display.
refused_screen() {
  (
    own_server depth8 1024x768x8
    local code=0
    timeout "$TIMEOUT_S" "$GAME" --mute >"$WORK/game.out" 2>&1 || code=$?
    [[ $code == 1 ]] || fail "depth 8: exit code $code, not 1: $(cat "$WORK/game.out")"
    [[ $(wc -l <"$WORK/game.out") == 1 &&
      $(cat "$WORK/game.out") == "gomoku20: cannot open the screen: the display (depth 8"* ]] ||
      fail "depth 8: not the one line that names the display: $(cat "$WORK/game.out")"
    pass "depth 8: exit code 1 and one line: $(cat "$WORK/game.out")"
    PASSED=1
  ) >"$WORK/depth8.log" 2>&1 &
  VARIANTS+=("depth8:$!")
}

# --- The run ---------------------------------------------------------------------

variant depth16-surface 1600x1200x16 8 -
variant depth30-strips 1920x1080x30 0 1280x960
variant renderer 1600x1200x24 0 - SDL_RENDER_DRIVER=software
window_manager_exits
refused_screen

start_xvfb
start_game

# The name prompt "Tvoje Meno": its blue box over the grid.
expect_pixels "name prompt shown" 255,225=0000AA 395,295=0000AA
expect_title "the title names the prompt" "gomoku20 - Tvoje Meno - your name: type, Enter"
# A click on cell 20,20 while the prompt waits for text is no move: the entry reads only keys,
# and the press it let go by is not played after it (the whole window is compared with the
# twin's below).
point_at 570 435
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 0.1
xdotool type --delay 30 "Jano"
xdotool key Return
expect_pixels "name prompt closed" 257,228=000000
SCRIPT=("click 570 435" "type Jano" "key Enter")

# The score line shows the typed name, exactly as the headless twin draws it,
# and not the default name.
NAME="Jano"
headless_screen "key Enter" "screen $WORK/default.png"
headless_screen "type $NAME" "key Enter" "screen $WORK/named.png"
SCORE_LINE="300x14+200+2"
expect_region "score line shows the name $NAME" "$SCORE_LINE" "$WORK/named.png"
[[ $(region_difference "$WORK/named.png" "$WORK/default.png" "$SCORE_LINE") != 0 ]] ||
  fail "test bug: the typed name looks like the default one"

play 10 10 normal

# The whole window equals the headless twin after the same input, pointer included.
headless_screen "click 570 435" "type $NAME" "key Enter" "click 370 235" "mouse 630 470" \
  "wait 300" "shot $WORK/first.png"
expect_region "the whole window equals the headless twin (name, X, O, pointer)" \
  640x480+0+0 "$WORK/first.png"

# A button held off the board and dragged out of the window: the X server still reports the
# pointer out there, and the game's pointer follows it along the picture's left edge; the
# release out there ends the press, and the game plays on as before.
xdotool windowmove --sync "$WID" 200 200 || true
point_at 100 300
xdotool mousedown 1
sleep 0.1
xdotool mousemove 100 500
sleep 0.1
xdotool mousemove 100 600
headless_screen "${SCRIPT[@]}" "mouse 0 400" "wait 300" "shot $WORK/edge.png"
expect_region "a held button dragged out of the window: the pointer follows along the edge" \
  640x480+0+0 "$WORK/edge.png"
xdotool mouseup 1
xdotool windowmove --sync "$WID" 0 0 || true
point_at 630 470

# Between whole factors the picture fills the window's height and every pixel is a solid
# block; a click on a cell of the grid's border places its X there.
resize_window 1000 700
((SCALE == 0 && VX == 33 && VY == 0 && VW == 933 && VH == 700)) ||
  fail "viewport at 1000x700 is ${VW}x$VH at $VX,$VY"
expect_scaled "at 1000x700 the picture fills the height, each pixel a solid block"
click_cell 1 7
expect_scaled "at 1000x700 a click on border cell 1,7 places the X, the O at $TC,$TR"

# Smaller than the picture: shrunk to 500x375, every grid line as strong as the others; a
# border cell clicked there holds its X when the window is made big again.
resize_window 500 400
((VX == 0 && VY == 12 && VW == 500 && VH == 375)) || fail "viewport at 500x400 is ${VW}x$VH at $VX,$VY"
expect_scaled "at 500x400 the picture shrunk, its grid lines even"
click_cell 20 14
resize_window 640 480
expect_scaled "a click at 500x400 on border cell 20,14 placed the X, the O at $TC,$TR"

# A bigger window: the picture scaled by 2 between black bars, clicks still on their cells.
resize_window 1400 1000
((SCALE == 2 && VX == 60 && VY == 20)) || fail "viewport at 1400x1000 is scale $SCALE at $VX,$VY"
snapshot "$WORK/resized.png"
bars=$(convert "$WORK/resized.png" -format '%[hex:p{30,500}] %[hex:p{1370,500}] %[hex:p{700,10}]' info:)
[[ $bars == "000000 000000 000000" ]] || fail "bars around the picture are $bars, not black"
expect_board_screen "resized window shows the board at scale 2"
# Blocking the computer's diagonal keeps the game going until Esc.
play 12 6 quick

# A storm of fullscreen toggles at xdotool's pace, an even number of them: they fold together
# instead of queueing, so the window is soon back as it was and the next move is answered at
# once, on the cell it was meant for.
before="${WIN_W}x$WIN_H"
storm=()
for ((i = 0; i < 100; i++)); do storm+=(F11 alt+Return); done
xdotool key --delay 12 "${storm[@]}"
# The window reads its old size before the game has taken in the whole storm, so the size
# has to hold for a second (twenty looks in a row) before the game counts as settled.
deadline=$((SECONDS + TIMEOUT_S))
steady=0
while ((steady < 20)); do
  ((SECONDS < deadline)) || fail "after the fullscreen storm the window is ${WIN_W}x$WIN_H, not $before"
  read_viewport
  if [[ ${WIN_W}x$WIN_H == "$before" ]]; then steady=$((steady + 1)); else steady=0; fi
  sleep 0.05
done
pass "200 fullscreen toggles: the window is $before again"


# On this server's 24-bit visual the picture goes to the X server in plain image requests: after
# all those sizes the game holds no shared-memory copy of its window.
! grep -qE 'SYSV|/dev/shm' "/proc/$GAME_PID/maps" ||
  fail "the game maps shared memory: $(grep -E 'SYSV|/dev/shm' "/proc/$GAME_PID/maps" | head -n3)"
pass "no shared-memory picture of the window"
play 7 11 normal

# With no window manager nobody carries out a fullscreen request: the game spreads the window
# over the screen itself, and the picture and the clicks follow the window as it is. Leaving
# fullscreen gives the window its old size back.
xdotool key F11
wait_size 1600 1200 "after F11 with no window manager"
point_at 630 470
click_cell 16 3
LAST_C=16 LAST_R=3
expect_scaled "after F11 with no window manager the window covers the screen, a click on 16,3 places the X, the O at $TC,$TR"
xdotool key F11
wait_size 1400 1000 "after F11 again"
pass "after F11 again the window is 1400x1000 as before"

# Esc asks "KONIEC"; ANO ends the program with exit code 0.
xdotool key Escape
expect_pixels "KONIEC question shown" 275,210=AAAAAA 355,255=AAAAAA
expect_title "the title asks the question" \
  "gomoku20 - you $LAST_C,$LAST_R, computer $TC,$TR - KONIEC - quit? a/Enter yes, n/Esc no"
point_at 290 240
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
wait_exit
[[ $EXIT_CODE == 0 ]] || fail "exit code after ANO is $EXIT_CODE, not 0"
pass "Esc, KONIEC, ANO: exit code 0"

# A game of its own: at 1000x700 the edge pixels of cells, each clicked on the outermost window
# pixel that shows it, place their X in that cell.
start_game
take_name
MARKS=()
resize_window 1000 700
((SCALE == 0 && VX == 33 && VW == 933 && VH == 700)) || fail "viewport at 1000x700 is ${VW}x$VH at $VX,$VY"
click_cell_edges
expect_scaled "at 1000x700 clicks on the edge pixels of cells 5,16 3,18 14,17 18,19 place their X"
end_game "after the clicks on the edge pixels"

# The display goes away under the game: the server kills the game's client (the connection is
# lost), or another client destroys the window (the next request is refused). Either way the
# game ends at once with exit code 1 and one line on standard error that says which, and does
# not wait on the dead connection. Which request is refused first (the window, or a drawable
# of it) depends on what the game was doing, so only the kind of error is fixed.
for ending in "windowkill|the connection to the display was lost" \
  "windowclose|the display refused a request: Bad"; do
  command=${ending%%|*}
  message=${ending#*|}
  start_game
  start_ns=$(date +%s%N)
  xdotool "$command" "$WID"
  while kill -0 "$GAME_PID" 2>/dev/null && [[ $(ps -o stat= -p "$GAME_PID") != Z* ]]; do
    (($(date +%s%N) - start_ns < 2000000000)) ||
      fail "$command: still running after 2 s ($(ps -o %cpu= -p "$GAME_PID")% CPU)"
    sleep 0.01
  done
  elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=
  [[ $EXIT_CODE == 1 ]] || fail "$command: exit code $EXIT_CODE, not 1"
  [[ $(wc -l <"$WORK/game.out") == 1 && $(cat "$WORK/game.out") == "gomoku20: $message"* ]] ||
    fail "$command: not the one line 'gomoku20: $message': $(cat "$WORK/game.out")"
  pass "$command: exit code 1 after $elapsed_ms ms: $(cat "$WORK/game.out")"
done

# The runs beside this one.
failed=0
for v in "${VARIANTS[@]}"; do
  code=0
  wait "${v#*:}" || code=$?
  echo "== ${v%%:*}"
  cat "$WORK/${v%%:*}.log"
  ((code == 0)) || failed=1
done
VARIANTS=()
((failed == 0)) || fail "a run beside the main one failed"

PASSED=1
echo "PASS"
