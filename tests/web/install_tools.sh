# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts of tests/web/: the web tools (puppeteer-core, eslint) installed from
# the lock file beside this file when they are missing or older than it. Two runs at once (the
# release and the sanitizer suites side by side) install one after the other: the lock is taken
# on the lock file itself, so nothing new is written for it. No browser is downloaded.
#   install_web_tools DIR     (DIR: the folder of package-lock.json, tests/web)
install_web_tools() {
  local dir=$1
  exec 9<"$dir/package-lock.json"
  flock 9
  if [[ ! -f $dir/node_modules/.package-lock.json ||
        $dir/package-lock.json -nt $dir/node_modules/.package-lock.json ]]; then
    command -v npm >/dev/null || missing_dependency "npm is not installed"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
  flock -u 9
  exec 9<&-
}
