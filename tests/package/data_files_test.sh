#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The generated data files as their validators see them:
#
#   data_files_test.sh BUILD_DATA_DIR VERSION
#
# manual pages without a warning from man, the AppStream metadata and the menu entry without a
# remark, the Debian changelog parsed by dpkg with the project's version on top. A check whose tool
# is missing is left out; with none of the tools the test is skipped (exit 77). With CI set, a
# missing tool fails the test.
set -uo pipefail
# The validators in a locale of their own, whatever the desktop's: their output is read as the
# English, ASCII one.
export LC_ALL=C.UTF-8
build=$1
version=$2
id=org.gomoku20.gomoku20
# shellcheck source=../support/missing.sh
source "$(dirname "$0")/../support/missing.sh"
ran=0
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# In CI every validator must be there.
if [[ -n ${CI:-} && ${CI:-} != false ]]; then
  for tool in man appstreamcli desktop-file-validate dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || missing_dependency "$tool is not installed"
  done
fi

if command -v man >/dev/null; then
  ran=1
  for page in "$build"/*.[16].gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$page: $warnings"
    zcat "$page" | head -n 1 | grep -q "\"gomoku20 $version\"" || fail "$page is not of version $version"
  done
fi
if command -v appstreamcli >/dev/null; then
  ran=1
  appstreamcli validate --no-net --strict --pedantic "$build/$id.metainfo.xml" >&2 ||
    fail "appstreamcli: $build/$id.metainfo.xml"
  grep -q "<release version=\"$version\"" "$build/$id.metainfo.xml" ||
    fail "the metadata has no release $version"
fi
if command -v desktop-file-validate >/dev/null; then
  ran=1
  remarks=$(desktop-file-validate "$build/$id.desktop" 2>&1) || fail "desktop-file-validate: $remarks"
  [[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
fi
if command -v dpkg-parsechangelog >/dev/null; then
  ran=1
  top=$(dpkg-parsechangelog -l "$build/changelog" --show-field Version 2>&1) || fail "dpkg-parsechangelog: $top"
  [[ $top == "$version" ]] || fail "the Debian changelog starts at '$top', not $version"
fi

[[ $ran == 1 ]] || missing_dependency "none of man, appstreamcli, desktop-file-validate, dpkg-parsechangelog is installed"
exit $failed
