#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts that delete directories, run with a relative, an empty and the root path: a
# relative path is the caller's, an empty one and / are refused, and a directory the script
# did not make is refused and left as it was. Every case ends before anything is built.
#
#   tests/scripts/destructive_paths_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
caller=$(mktemp -d "${TMPDIR:-/tmp}/gomoku20-paths.XXXXXX")
trap 'rm -rf "$caller"' EXIT
cd "$caller"
# Directories of the caller that the scripts did not make, each holding a file of its own.
mkdir -p theirs work/first
touch theirs/keep work/first/keep

failed=0
# script | arguments (one word, or "" for an empty one) | exit code | part of the one line on stderr
while IFS='|' read -r script arg code message; do
  [[ -z $script || $script == \#* ]] && continue
  out=$("$root/scripts/$script" "$arg" 2>&1 >/dev/null) && got=0 || got=$?
  if [[ $got != "$code" || $out != *"$message"* || $(wc -l <<<"$out") != 1 ]]; then
    echo "FAIL: $script '$arg': exit $got, want $code with '$message'; stderr: $out" >&2
    failed=1
  fi
done <<EOT
build_deb.sh||2|build_deb: DIR is empty
build_deb.sh|/|2|build_deb: DIR is the root directory /
build_deb.sh|/.|2|build_deb: DIR is the root directory /
build_deb.sh|theirs|2|build_deb: $caller/theirs exists and was not made by this script
build_deb.sh|theirs/../theirs|2|build_deb: $caller/theirs exists and was not made by this script
package_ci.sh||2|package_ci: WORK_DIR is empty
package_ci.sh|/|2|package_ci: WORK_DIR is the root directory /
package_ci.sh|work|2|package_ci: $caller/work/first exists and was not made by this script
EOT

for f in theirs/keep work/first/keep; do
  [[ -f $f ]] || { echo "FAIL: $caller/$f was deleted" >&2; failed=1; }
done
# Nothing was made where the scripts live either.
for d in theirs work; do
  [[ ! -e $root/$d ]] || { echo "FAIL: $root/$d was made" >&2; failed=1; }
done
exit "$failed"
