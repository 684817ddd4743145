#!/bin/bash
# SPDX-License-Identifier: MIT
# gomoku20 side by side with two five-in-a-row games from Debian, bovo (KDE/Qt)
# and pente (plain Xlib), under a private Xvfb, in interleaved rounds; prints
# every round, the medians and the ratios (bench/peers.py says what is measured).
#
#   bench/peers.sh [path/to/gomoku20]
#
# ROUNDS (default 5) rounds, idle figures over IDLE_SECONDS (default 5) each.
# The peers are installed here, for this benchmark only, when they are missing
# and the script runs as root with apt-get (PEERS_INSTALL=0: do not install;
# a peer that is not there is left out). They are no dependency of the project.
set -euo pipefail

BIN=$(realpath "${1:-./build/release/app/gomoku20}")
ROUNDS=${ROUNDS:-5}
IDLE_SECONDS=${IDLE_SECONDS:-5}
SCREEN=${PEERS_SCREEN:-1600x1200x24}
HERE=$(cd "$(dirname "$0")" && pwd)
PROBE=$(dirname "$(dirname "$BIN")")/tools/gomoku20-probe

[[ -x $BIN ]] || { echo "peers: no executable at $BIN" >&2; exit 2; }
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

programs=("gomoku20=$BIN" "gomoku20-mute=$BIN --mute")
[[ -x /usr/games/bovo ]] && programs+=("bovo=/usr/games/bovo")
[[ -x /usr/games/pente ]] && programs+=("pente=/usr/games/pente")
# PEERS_EXTRA="NAME=COMMAND" adds one more program (an earlier build, say).
[[ -n ${PEERS_EXTRA:-} ]] && programs+=("$PEERS_EXTRA")

XVFB_PID=
cleanup() { [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
source "$HERE/xvfb.sh"
start_xvfb 150 199 "$SCREEN" || { echo "peers: could not start Xvfb" >&2; exit 2; }

# One session bus for all of them, as a desktop has (the KDE game needs one).
[[ -x $PROBE ]] && export PEERS_PROBE=$PROBE
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
dbus-run-session -- python3 "$HERE/peers.py" "$ROUNDS" "$IDLE_SECONDS" "${programs[@]}"
