#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The help in the real window, in English and in Slovak: F1 opens it over the window, a page at a
# time, in the locale's language; its text is read off the screen (OCR) and its pages go by with
# Enter; ? at the board opens it too, ? in the name prompt is only typed; the picture is the same
# after the help as before it; and the title's question names its meaning and keys in words.
#
#   tests/e2e/window_help.sh path/to/gomoku20
#
# Exit 0 when every check passes, 1 on the first failure, 77 (skipped) when Xvfb, xdotool or
# tesseract is not installed (1 then too when CI is set). On failure the screenshots stay in the
# work directory it names.
set -euo pipefail

GAME=${1:?usage: window_help.sh GAME}
TIMEOUT_S=${E2E_TIMEOUT:-15}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/paths.sh
source "$HERE/../../scripts/paths.sh"
# shellcheck source=../support/missing.sh
source "$HERE/../support/missing.sh"
# shellcheck source=../support/xvfb.sh
source "$HERE/../support/xvfb.sh"
# The test's own tools in a locale of their own; each run of the game sets its language itself.
export LC_ALL=C.UTF-8

for tool in Xvfb xdotool xwininfo xprop tesseract localedef; do
  command -v "$tool" >/dev/null || missing_dependency "$tool is not installed"
done
need_imagemagick

WORK=$(own_temp_dir help .gomoku20-help)
XVFB_PID=
GAME_PID=
PASSED=0
cleanup() {
  if [[ -n $GAME_PID ]]; then kill "$GAME_PID" 2>/dev/null || true; fi
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [[ $PASSED == 1 ]]; then remove_own_temp_dir "$WORK" .gomoku20-help; else echo "screenshots kept in $WORK"; fi
}
trap cleanup EXIT

start_xvfb 1280x1024x24

# A Slovak UTF-8 locale of the test's own, as a Slovak desktop has one.
mkdir -p "$WORK/locales"
localedef -i sk_SK -f UTF-8 "$WORK/locales/sk_SK.UTF-8" >"$WORK/localedef.log" 2>&1 ||
  fail "no Slovak locale could be made: $(cat "$WORK/localedef.log")"

# The help's message box: its window's id and name, once one is mapped (empty when none is).
help_box() {
  xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "\(gomoku20 - [^"]* - [^"]*\)": ().*/\1 \2/p' |
    grep -v ' - Tvoje Meno\| - KONIEC' | head -n1 || true
}

# Waits for the box named NAME; sets BOX to its window id.
wait_box() {
  local name=$1 deadline=$((SECONDS + TIMEOUT_S)) found
  while found=$(help_box) && [[ ${found#* } != "$name" ]]; do
    ((SECONDS < deadline)) || fail "no help box \"$name\" (there is: \"$found\")"
    sleep 0.05
  done
  BOX=${found%% *}
}

wait_no_box() {
  local deadline=$((SECONDS + TIMEOUT_S))
  while [[ -n $(help_box) ]]; do
    ((SECONDS < deadline)) || fail "$1: the help box is still there: $(help_box)"
    sleep 0.05
  done
}

# The text of the box, read off the screen: the box cut out, scaled up and made dark on light.
read_box() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$BOX" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2}
         END{print x, y, w, h}')
  import -window root "$WORK/root.png"
  convert "$WORK/root.png" -crop "${w}x$h+$x+$y" +repage -filter point -resize 300% \
    -colorspace gray -negate "$WORK/box-$1.png"
  tesseract "$WORK/box-$1.png" - 2>/dev/null | tr '\n' ' '
}

title() { xprop -id "$WID" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

wait_title() {
  local deadline=$((SECONDS + TIMEOUT_S))
  while [[ $(title) != "$2" ]]; do
    ((SECONDS < deadline)) || fail "$1: the title is \"$(title)\", not \"$2\""
    sleep 0.05
  done
  pass "$1: \"$2\""
}

# One language: LANGUAGE, the environment, the box's three names, two words of the first page
# (as OCR reads them) and the quit question's title.
play() {
  local language=$1 env=$2 rules=$3 controls=$4 texts=$5 word1=$6 word2=$7 question=$8 text
  # shellcheck disable=SC2086 # the environment's words are split on purpose
  env -u LC_ALL -u LC_MESSAGES -u LC_CTYPE $env "$GAME" --mute --scale 1 >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  WID=$(timeout "$TIMEOUT_S" xdotool search --sync --onlyvisible --pid "$GAME_PID" --name '^gomoku20' |
    head -n1) || fail "$language: no game window: $(cat "$WORK/game.out")"
  timeout "$TIMEOUT_S" xdotool windowfocus --sync "$WID" || fail "the window takes no focus"

  # In the name prompt ? is a letter of the name, and only F1 opens the help.
  xdotool key question
  sleep 1
  [[ -z $(help_box) ]] || fail "$language: ? in the name prompt opened the help"
  xdotool key Return
  wait_title "$language: at the board" "gomoku20"
  import -window "$WID" "$WORK/before-$language.png"

  xdotool key F1
  wait_box "$rules"
  text=$(read_box "$language-1")
  [[ $text == *"$word1"* && $text == *"$word2"* ]] ||
    fail "$language: the help's first page does not read \"$word1\" and \"$word2\": $text"
  pass "$language: F1 opens the help, \"$rules\", which reads \"$word1\" … \"$word2\""
  xdotool key --window "$BOX" Return
  wait_box "$controls"
  text=$(read_box "$language-2")
  [[ $text == *Alt+Enter* && $text == *Backspace* ]] ||
    fail "$language: the controls do not name Alt+Enter and Backspace: $text"
  xdotool key --window "$BOX" Return
  wait_box "$texts"
  text=$(read_box "$language-3")
  [[ $text == *RESTART* && $text == *Computer* ]] ||
    fail "$language: the texts page lacks RESTART and Computer: $text"
  xdotool key --window "$BOX" Return
  wait_no_box "$language: Enter on the last page"
  pass "$language: Enter goes through the controls and the texts, and closes the help"

  # The game took F1 as it takes any key at the board: the picture is as it was.
  sleep 0.3
  import -window "$WID" "$WORK/after-$language.png"
  local differ
  differ=$(compare -metric AE "$WORK/before-$language.png" "$WORK/after-$language.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || fail "$language: $differ pixels of the picture changed with the help"
  pass "$language: the picture is the same after the help"

  timeout "$TIMEOUT_S" xdotool windowfocus --sync "$WID" || fail "the window takes no focus back"
  xdotool key question
  wait_box "$rules"
  xdotool key --window "$BOX" Escape
  wait_no_box "$language: Esc in the help"
  pass "$language: ? at the board opens the help, Esc closes it"

  timeout "$TIMEOUT_S" xdotool windowfocus --sync "$WID" || fail "the window takes no focus back"
  xdotool key Escape
  wait_title "$language: the quit question in words" "$question"
  xdotool key a
  local deadline=$((SECONDS + TIMEOUT_S))
  while kill -0 "$GAME_PID" 2>/dev/null && [[ $(ps -o stat= -p "$GAME_PID") != Z* ]]; do
    ((SECONDS < deadline)) || fail "$language: the game did not end on ANO"
    sleep 0.05
  done
  wait "$GAME_PID" || fail "$language: the game ended with $?"
  GAME_PID=
}

play en "LANG=C.UTF-8" "gomoku20 - help - Rules" "gomoku20 - help - Controls" \
  "gomoku20 - help - The texts of the game" "How to play" "against the computer" \
  "gomoku20 - KONIEC - quit? a/Enter yes, n/Esc no"
play sk "LOCPATH=$WORK/locales LANG=sk_SK.UTF-8" "gomoku20 - pomoc - Pravidlá" \
  "gomoku20 - pomoc - Ovládanie" "gomoku20 - pomoc - Texty hry" "slovensky" "farbami" \
  "gomoku20 - KONIEC - ukončiť? a/Enter áno, n/Esc nie"

PASSED=1
echo "all checks passed"
