#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page in headless Chromium (web_test.mjs), with puppeteer-core
# installed from the lock file when it is missing. Chromium is the system's:
# no browser is downloaded.
#
#   tests/web/run.sh SITE_DIR GAME PROBE [SCREENSHOT.png]
#   WEB_TEST=differential.mjs tests/web/run.sh SITE_DIR GAME [--seeds FIRST:COUNT] ...
#
# Exit 0 when every check passes, 1 on a failure, 77 (skipped) when Chromium,
# node or the built page is not there (1 then too when CI is set).
set -euo pipefail
SITE=${1:?usage: run.sh SITE_DIR GAME PROBE [SCREENSHOT.png]}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/missing.sh
source "$here/../support/missing.sh"
# shellcheck source=install_tools.sh
source "$here/install_tools.sh"
export CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
[[ -x $CHROMIUM ]] || missing_dependency "$CHROMIUM is not installed"
command -v node >/dev/null || missing_dependency "node is not installed"
[[ -f $SITE/index.html && -f $SITE/gomoku20.wasm ]] ||
  missing_dependency "no page in $SITE (build it: scripts/web.sh --build-only)"
install_web_tools "$here"
# WEB_TEST names another test of the page beside web_test.mjs, run the same way.
exec node "$here/${WEB_TEST:-web_test.mjs}" "$@"
