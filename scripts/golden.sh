#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The golden screens of tests/golden/: runs each script of screens.txt on the
# headless backend and compares the picture it writes with the committed one,
# pixel for pixel: a difference is reported with the number of differing pixels and
# the first of them.
#   scripts/golden.sh [GAME [COMPARE]]  compares (GAME: default build/release/app/gomoku20,
#                                       COMPARE: build/release/tests/golden/golden_png_compare)
#   scripts/golden.sh --update [GAME]   builds the game (without GAME) and rewrites the PNGs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
golden=$root/tests/golden

update=0
if [[ "${1:-}" == "--update" ]]; then
  update=1
  shift
fi
game=${1:-}
compare=${2:-}
if [[ -z "$game" ]]; then
  game=$root/build/release/app/gomoku20
  if ((update)); then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target gomoku20)
  fi
fi
game=$(realpath "$game")
if ((!update)); then
  compare=$(realpath "${compare:-$root/build/release/tests/golden/golden_png_compare}")
  if [[ ! -x "$compare" ]]; then
    echo "golden: no picture comparer $compare (build the tests first)" >&2
    exit 2
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
while read -r name options _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  args=(--headless --script "$golden/$name.script")
  [[ "$options" != "-" ]] && read -r -a extra <<<"$options" && args+=("${extra[@]}")
  rm -f "$work/$name.png"
  if ! (cd "$work" && "$game" "${args[@]}" 2>"$work/stderr"); then
    echo "golden: $name: the run failed: $(cat "$work/stderr")" >&2
    failed=1
    continue
  fi
  if [[ ! -f "$work/$name.png" ]]; then
    echo "golden: $name: the script wrote no $name.png" >&2
    failed=1
  elif ((update)); then
    cp "$work/$name.png" "$golden/$name.png"
    echo "golden: $name.png written"
  elif ! difference=$("$compare" "$work/$name.png" "$golden/$name.png"); then
    mkdir -p "$root/build/golden"
    cp "$work/$name.png" "$root/build/golden/$name.png"
    echo "golden: $name: differs from tests/golden/$name.png: ${difference:-see above}" >&2
    echo "golden: $name: the new picture is build/golden/$name.png" >&2
    failed=1
  fi
done <"$golden/screens.txt"
exit "$failed"
