#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# eslint over every JavaScript file of the project (tests/web/eslint.config.mjs): the page's
# modules, the backend's library, the service worker's template with its blanks filled, the
# tests and the bench. eslint is installed from the lock file beside this script when it is
# missing.
#
#   tests/web/lint.sh
#
# Exit 0 when eslint reports nothing, 1 on any report, 77 (skipped) when node or npm is missing
# (1 then too when CI is set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../support/missing.sh
source "$here/../support/missing.sh"
# shellcheck source=install_tools.sh
source "$here/install_tools.sh"
command -v node >/dev/null || missing_dependency "node is not installed"
install_web_tools "$here"
eslint=("$here/node_modules/.bin/eslint" --config "$here/eslint.config.mjs" --max-warnings 0)
cd "$root"
mapfile -t files < <(git ls-files -- '*.js' '*.mjs')
((${#files[@]} > 0)) || { echo "FAIL: no JavaScript file found in $root" >&2; exit 1; }
rc=0
"${eslint[@]}" -- "${files[@]}" || rc=1
# The worker's template: its blanks are a version, a digest and the list of files.
sed -e "s/@GOMOKU20_VERSION@/0.0.0/; s/@GOMOKU20_DIGEST@/000000000000/" \
    -e "s/^@GOMOKU20_FILES@\$/  ['index.html', '0'],/" app/web/sw.js.in |
  "${eslint[@]}" --stdin --stdin-filename app/web/sw.js || rc=1
((rc == 0)) && echo "eslint: ${#files[@]} files and app/web/sw.js.in, nothing to report"
exit "$rc"
