#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every shell script of the project through shellcheck: scripts/, .ci/run, the benchmarks' and
# the tests' scripts, with the files they source followed. Any remark fails the test; a
# script that means what shellcheck doubts says so in a directive with its reason.
#
#   tests/scripts/shellcheck_test.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: shellcheck_test.sh SOURCE_DIR}
# shellcheck source=../support/missing.sh
source "$(dirname "$0")/../support/missing.sh"
command -v shellcheck >/dev/null || missing_dependency "shellcheck is not installed"
cd "$src"
shopt -s nullglob
files=(scripts/*.sh .ci/run bench/*.sh tests/*.sh tests/*/*.sh)
((${#files[@]} > 10)) || { echo "FAIL: only ${#files[@]} scripts found in $src"; exit 1; }
shellcheck --external-sources --source-path=SCRIPTDIR "${files[@]}"
echo "shellcheck: ${#files[@]} scripts, no remarks"
