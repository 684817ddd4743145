#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats every tracked C++ source and header with the committed .clang-format.
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; lists each difference and fails when there is one
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
case "${1:-}" in
  --check) mode=(--dry-run --Werror) ;;
  "") ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

command -v clang-format >/dev/null || {
  echo "scripts/format.sh: clang-format is missing (apt-get install clang-format)" >&2
  exit 2
}

if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --style=file "${mode[@]}"; then
  [[ ${mode[0]} == --dry-run ]] && echo "scripts/format.sh: the files above differ; scripts/format.sh formats them" >&2
  exit 1
fi
