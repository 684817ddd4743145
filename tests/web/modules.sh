#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's modules and the backend's contract, tested with node's own test runner, without a
# browser (tests/web/unit/*.test.mjs).
#
#   tests/web/modules.sh
#
# Exit 0 when every test passes, 1 on a failure, 77 (skipped) when node is missing (1 then too
# when CI is set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/missing.sh
source "$here/../support/missing.sh"
command -v node >/dev/null || missing_dependency "node is not installed"
exec node --test "$here"/unit/*.test.mjs
