#!/bin/sh
# SPDX-License-Identifier: MIT
# The strip command of the package build: symbols, and the compiler's .comment notes that the C
# start-up files bring, go (as Debian's own package tools strip binaries).
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
