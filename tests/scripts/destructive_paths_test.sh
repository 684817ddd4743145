#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts that delete directories, run with a relative, an empty and the root path, with
# directories of the caller's, and with arguments that another program would take for options:
# a relative path is the caller's, an empty one and / are refused, a directory the script did
# not make is refused whatever its shape, and an argument that begins with "-" or names no
# commit is refused, each with one line and exit code 2, before any file is touched. Every case
# ends before anything is built. A temporary directory is deleted only when the script made it.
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
# Someone else's CMake project built out of source: src/ and build/ alone, build/ configured
# from src/, the very shape a build directory of build_deb.sh has.
mkdir -p victim/src
printf 'cmake_minimum_required(VERSION 3.25)\nproject(victim NONE)\n' >victim/src/CMakeLists.txt
echo precious >victim/src/precious.txt
cmake -S victim/src -B victim/build >/dev/null
grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$caller/victim/src" victim/build/CMakeCache.txt
# A file of the caller's that an argument handed on as an option would write.
echo mine >out.txt

# Every file and directory under the caller's directory, with its size and time of change.
snapshot() { find . -printf '%p %y %s %T@ %C@\n' | sort; }
before=$(snapshot)

failed=0
# script | arguments, separated by ";" ("" for one empty one) | exit code | part of the one
# line on stderr
while IFS='|' read -r script args code message; do
  [[ -z $script || $script == \#* ]] && continue
  argv=("")
  [[ -z $args ]] || IFS=';' read -ra argv <<<"$args"
  out=$("$root/scripts/$script" "${argv[@]}" 2>&1 >/dev/null) && got=0 || got=$?
  if [[ $got != "$code" || $out != *"$message"* || $(wc -l <<<"$out") != 1 ]]; then
    echo "FAIL: $script ${argv[*]@Q}: exit $got, want $code with '$message'; stderr: $out" >&2
    failed=1
  fi
done <<EOT
build_deb.sh||2|build_deb: DIR is empty
build_deb.sh|/|2|build_deb: DIR is the root directory /
build_deb.sh|/.|2|build_deb: DIR is the root directory /
build_deb.sh|theirs|2|build_deb: $caller/theirs exists and was not made by this script
build_deb.sh|theirs/../theirs|2|build_deb: $caller/theirs exists and was not made by this script
build_deb.sh|victim|2|build_deb: $caller/victim exists and was not made by this script
build_deb.sh|$caller/victim/|2|build_deb: $caller/victim exists and was not made by this script
build_deb.sh|--output=out.txt|2|build_deb: DIR '--output=out.txt' begins with '-'
build_deb.sh|fresh;--output=out.txt|2|build_deb: COMMIT '--output=out.txt' begins with '-'
build_deb.sh|fresh;-h|2|build_deb: COMMIT '-h' begins with '-'
build_deb.sh|fresh;no-such-commit|2|build_deb: COMMIT 'no-such-commit' is not a commit
build_deb.sh|fresh;HEAD^{tree}|2|build_deb: COMMIT 'HEAD^{tree}' is not a commit
build_deb.sh|victim;--output=out.txt|2|build_deb: COMMIT '--output=out.txt' begins with '-'
package_ci.sh||2|package_ci: WORK_DIR is empty
package_ci.sh|/|2|package_ci: WORK_DIR is the root directory /
package_ci.sh|work|2|package_ci: $caller/work/first exists and was not made by this script
package_ci.sh|--output=out.txt|2|package_ci: WORK_DIR '--output=out.txt' begins with '-'
release.sh|--output=out.txt|2|release: COMMIT '--output=out.txt' begins with '-'
EOT

# The scripts' temporary directories: only one that own_temp_dir made, named by its absolute
# path, is deleted; an empty, a relative or the root path, a directory without the marker and
# a symbolic link to a marked one are left alone.
# shellcheck source=../../scripts/paths.sh
source "$root/scripts/paths.sh"
own=$(own_temp_dir paths-own .gomoku20-paths-test)
ln -s "$own" "$own.link"
for dir in "" / . theirs "$caller/theirs" "$caller" "$own.link"; do
  remove_own_temp_dir "$dir" .gomoku20-paths-test
done
[[ -f $own/.gomoku20-paths-test ]] || { echo "FAIL: a marked directory was deleted through a link" >&2; failed=1; }
rm -- "$own.link"
remove_own_temp_dir "$own" .gomoku20-paths-test
[[ ! -e $own ]] || { echo "FAIL: $own, made by own_temp_dir, was not deleted" >&2; failed=1; }

# Nothing of the caller's was deleted, written, truncated or made.
after=$(snapshot)
if [[ $after != "$before" ]]; then
  echo "FAIL: the caller's directory changed:" >&2
  diff <(echo "$before") <(echo "$after") | head -n 20 >&2
  failed=1
fi
[[ $(cat victim/src/precious.txt) == precious && $(cat out.txt) == mine ]] || {
  echo "FAIL: a file of the caller's lost its contents" >&2
  failed=1
}
# Nothing was made where the scripts live either.
for d in theirs work victim fresh out.txt --output=out.txt; do
  [[ ! -e $root/$d ]] || { echo "FAIL: $root/$d was made" >&2; failed=1; }
done
exit "$failed"
