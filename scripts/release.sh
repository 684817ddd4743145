#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release artefacts of one commit in dist/:
#
#   scripts/release.sh [COMMIT]      (default: HEAD)
#
#   dist/gomoku20_<version>_<arch>.deb   the Debian package (scripts/build_deb.sh)
#   dist/gomoku20-<version>.tar.gz       the source, git archive of the commit
#   dist/SHA256SUMS                      the SHA-256 sums of both
#
# The version is the one in the commit's CMakeLists.txt. Both files depend on the commit alone:
# running the script again, anywhere, gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/paths.sh
commit=$(commit_of COMMIT "${1:-HEAD}")
version=$(git show "$commit:CMakeLists.txt" | sed -n 's/^project(gomoku20 VERSION \([0-9.]*\).*/\1/p')
[[ -n $version ]] || {
  echo "release: no project version in $commit:CMakeLists.txt" >&2
  exit 1
}
if [[ -n $(git status --porcelain --untracked-files=no) && ${1:-HEAD} == HEAD ]]; then
  echo "release: the working tree has uncommitted changes; the release is made of $commit only" >&2
fi

scripts/deps.sh --test
# Only the files this script makes are replaced; anything else in dist/ stays.
mkdir -p dist
rm -f dist/gomoku20_*.deb dist/gomoku20-*.tar.gz dist/SHA256SUMS
deb=$(scripts/build_deb.sh build/release-package "$commit" | tail -n 1)
cp "$deb" dist/
git archive --format=tar --prefix="gomoku20-$version/" "$commit" | gzip -9n >"dist/gomoku20-$version.tar.gz"
(cd dist && sha256sum -- *.deb *.tar.gz >SHA256SUMS)
echo "== release $version of $(git rev-parse --short "$commit") in dist/"
cat dist/SHA256SUMS
