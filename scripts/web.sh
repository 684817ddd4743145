#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the web page and serves it on
# http://127.0.0.1:8000/ (loopback only; each file's gzipped copy sent in its place to a browser
# that takes gzip, as a static host does). With --build-only it stops after the
# build; the page is then in build/web/site/, ready for any static host.
#   scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8000
while [[ $# -gt 0 ]]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
scripts/deps.sh --web
# Emscripten's optimizer loads Debian's node modules, also under a node of another origin.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web
site=build/web/site
((serve)) || { echo "The page is in $site/"; exit 0; }
echo "Serving $site/ on http://127.0.0.1:$port/ (Ctrl+C stops)"
# As a static host: the gzipped copy of a file in its place where the build wrote one.
exec python3 scripts/serve_site.py "$site" "$port"
