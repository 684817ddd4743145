#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and its tools (gomoku20-probe, pbrain-gomoku20) and
# starts the game. Options go to the game, which runs
# where the caller stands, so that the paths among them (--script, --sound-log) are the caller's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$root"
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target gomoku20 gomoku20-probe pbrain-gomoku20
)
exec "$root/build/release/app/gomoku20" "$@"
