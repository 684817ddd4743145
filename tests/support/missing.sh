# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the test scripts that need tools beyond the build's: what a test does when one
# is missing. Outside CI the test is skipped (exit 77, which ctest reports as skipped); with
# CI set to anything but empty or "false" it fails, so that a CI run cannot go green without
# running it.
#   missing_dependency "chromium is not installed"
missing_dependency() {
  if [[ -n ${CI:-} && ${CI:-} != false ]]; then
    echo "FAIL: $* (CI is set: a test whose dependency is missing fails)"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}
