# SPDX-License-Identifier: MIT
# The Debian changelog written from a small CHANGELOG.md: releases newest first, the unreleased
# part left out, items wrapped at 78 columns with semicolons and backticks handled, and the day of
# the week right (a leap day included).
include(${MODULE})
gomoku20_debian_changelog(${FIXTURE}/CHANGELOG.md ${WORK}/changelog_out demo
                          "Demo Team <team@demo.test>")
file(READ ${WORK}/changelog_out got)
file(READ ${FIXTURE}/expected want)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the Debian changelog differs from ${FIXTURE}/expected:\n${got}")
endif()
