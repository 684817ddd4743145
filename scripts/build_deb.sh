#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from one commit, in a directory of its own:
#
#   scripts/build_deb.sh DIR [COMMIT]      (default commit: HEAD)
#
# The commit's files (git archive, so nothing uncommitted) go to DIR/src, the build to DIR/build,
# and the path of the .deb is printed as the last line. SOURCE_DATE_EPOCH is the time of the
# commit, so the same commit gives the same package wherever and whenever it is built.
#
# DIR is taken from where the caller stands. It must not exist, or be empty, or be one that this
# script made (it holds the marker file .made-by-build_deb, written when the script made it); any
# other directory is refused whatever it holds, as are an empty DIR and /, so that nothing but
# the script's own directory is ever deleted. COMMIT is resolved to a commit before git sees it;
# an argument that begins with "-" is refused before anything is written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/paths.sh"
[[ $# -ge 1 && $# -le 2 ]] || {
  echo "usage: scripts/build_deb.sh DIR [COMMIT]" >&2
  exit 2
}
dir=$(absolute_path DIR "$1")
commit=$(cd "$root" && commit_of COMMIT "${2:-HEAD}")
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
marker=.made-by-build_deb
check_own_dir "$dir" "$marker"
cd "$root"
# The modes of the files in the package and of the archive members do not depend on the caller.
umask 022
own_fresh_dir "$dir" "$marker"
mkdir -p "$dir/src"
git archive "$commit" | tar -x -C "$dir/src"
# Debian's hardening: fortified libc calls, stack protection, read-only relocations bound at start.
flags="-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection -fcf-protection"
CFLAGS=$flags CXXFLAGS=$flags LDFLAGS="-Wl,-z,relro -Wl,-z,now" \
  cmake -S "$dir/src" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGOMOKU20_TESTS=OFF -DGOMOKU20_BENCH=OFF -DGOMOKU20_INSTALL_GAMESDIR=games \
  -DCMAKE_STRIP="$PWD/scripts/strip_package.sh" >/dev/null
cmake --build "$dir/build" >/dev/null
(cd "$dir/build" && cpack -G DEB >/dev/null)
ls "$dir"/build/gomoku20_*.deb
