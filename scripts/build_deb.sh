#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from one commit, in a directory of its own:
#
#   scripts/build_deb.sh DIR [COMMIT]      (default commit: HEAD)
#
# The commit's files (git archive, so nothing uncommitted) go to DIR/src, the build to DIR/build,
# and the path of the .deb is printed as the last line. SOURCE_DATE_EPOCH is the time of the
# commit, so the same commit gives the same package wherever and whenever it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -ge 1 && $# -le 2 ]] || {
  echo "usage: scripts/build_deb.sh DIR [COMMIT]" >&2
  exit 2
}
dir=$1
commit=${2:-HEAD}
# The modes of the files in the package and of the archive members do not depend on the caller.
umask 022

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
rm -rf "$dir"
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
