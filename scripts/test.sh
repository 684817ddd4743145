#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
cmake --preset release >/dev/null
cmake --build --preset release
# The browser test plays the built page; without it the test is reported as skipped (and fails
# when CI is set).
if [[ ! -f build/web/site/gomoku20.wasm ]]; then
  echo "Note: the web page is not built (scripts/web.sh --build-only builds it):" \
    "the browser test web_browser will be skipped."
fi
ctest --preset release
