#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates docs/screenshot.png from docs/screenshot.script on the headless backend.
# The same script always gives the same PNG, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gomoku20
build/release/app/gomoku20 --headless --script docs/screenshot.script
