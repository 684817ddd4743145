#!/bin/bash
# SPDX-License-Identifier: MIT
# gomoku20 beside two five-in-a-row games from Debian, bovo (KDE/Qt) and pente (plain Xlib),
# and beside two floor programs (bench/floor/: the least an Xlib program and an SDL2 program
# do to show a picture), each on a private Xvfb, in interleaved rounds; prints every round,
# the medians with their spread and the ratios (bench/peers.py says what is measured).
#
#   cmake --preset release && cmake --build --preset bench
#   bench/peers.sh [path/to/gomoku20]
#
# ROUNDS (default 3) rounds, idle figures over IDLE_SECONDS (default 60) each; memory as peak
# RSS, PSS and USS (PSS is the figure that counts); PEERS_SMAPS=1
# adds the PSS by mapping. The floor programs are taken from the game's build
# tree (bench/floor/). The peers are installed here, for this benchmark only, when they are
# missing and the script runs as root with apt-get (PEERS_INSTALL=0: do not install; a peer
# that is not there is left out). They are no dependency of the project.
set -euo pipefail
# shellcheck source=../scripts/paths.sh
source "$(dirname "$0")/../scripts/paths.sh"

BIN=$(realpath "${1:-./build/release/app/gomoku20}")
ROUNDS=${ROUNDS:-3}
IDLE_SECONDS=${IDLE_SECONDS:-60}
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(dirname "$(dirname "$BIN")")
PROBE=$BUILD/tools/gomoku20-probe
FLOORS=$BUILD/bench/floor

[[ -x $BIN ]] || { echo "peers: no executable at $BIN" >&2; exit 2; }
for floor in gomoku20-floor-xlib gomoku20-floor-sdl; do
  [[ -x $FLOORS/$floor ]] || { echo "peers: no $floor in $FLOORS (cmake --build --preset bench)" >&2; exit 2; }
done
for tool in Xvfb xdotool python3 dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "peers: $tool is missing (apt-get install xvfb xdotool python3 dbus)" >&2; exit 2; }
done

if [[ ${PEERS_INSTALL:-1} == 1 && ! ( -x /usr/games/bovo && -x /usr/games/pente ) ]] &&
  [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
  echo "== installing the peers for this benchmark: bovo pente"
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends bovo pente >/dev/null ||
    { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends bovo pente >/dev/null; } ||
    echo "peers: could not install the peers; measuring what is there" >&2
fi

# The game at twice its size (1280 x 960), where every figure of docs/benchmarks.md was taken;
# left to itself it would open at the largest size that fits the screen.
programs=("gomoku20=$BIN --scale 2")
[[ -x /usr/games/bovo ]] && programs+=("bovo=/usr/games/bovo")
[[ -x /usr/games/pente ]] && programs+=("pente=/usr/games/pente")
programs+=("floor-xlib=$FLOORS/gomoku20-floor-xlib"
  "floor-sdl=$FLOORS/gomoku20-floor-sdl {w} {h}"
  "floor-sdl-blink=$FLOORS/gomoku20-floor-sdl --blink {w} {h}")
# PEERS_EXTRA="NAME=COMMAND" adds one more program (an earlier build, say).
[[ -n ${PEERS_EXTRA:-} ]] && programs+=("$PEERS_EXTRA")

# A home and a runtime directory of the run's own, so that every program starts as on its
# first run (pente keeps its state in ~/.pente.ad, bovo in ~/.config) and nothing of the
# caller's is read or written.
WORK=$(own_temp_dir peers .gomoku20-peers)
trap 'remove_own_temp_dir "$WORK" .gomoku20-peers' EXIT
mkdir -m 700 "$WORK/home" "$WORK/runtime"
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime

# One session bus for all of them, as a desktop has (the KDE game needs one).
[[ -x $PROBE ]] && export PEERS_PROBE=$PROBE
dbus-run-session -- python3 "$HERE/peers.py" "$ROUNDS" "$IDLE_SECONDS" "${programs[@]}"
