# SPDX-License-Identifier: MIT
# Copies a file of the page into the site without its comments, so that a visit fetches the
# same code in fewer bytes (the sources keep them): from a module (.js) every line that holds
# only a // comment, but the licence line at its top; from the page (.html) its <!-- -->
# comments, its stylesheet's /* */ comments and its script's // comment lines. The modules'
# template literals hold no line that starts with // (tests/web/unit/contract.test.mjs).
#   cmake -DIN=file -DOUT=file -P strip_comments.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
if(IN MATCHES "\\.html$")
  string(REGEX REPLACE "\n[ \t]*<!--([^-]|-[^-])*-->" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
endif()
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
file(WRITE "${OUT}" "${text}")
