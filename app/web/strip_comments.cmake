# SPDX-License-Identifier: MIT
# Copies the page (index.html) into the site without its comments, so that a visit fetches the
# same page in fewer bytes (the source keeps them): its <!-- --> comments, its stylesheet's
# /* */ comments and its script's // comment lines (the modules are minified by esbuild). With
# BUNDLED (module names with a comma between), the page's preloads of those modules are left
# out as well: the site's page.js carries them.
#   cmake -DIN=index.html -DOUT=file [-DBUNDLED=keys.js,...] -P strip_comments.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
string(REGEX REPLACE "\n[ \t]*<!--([^-]|-[^-])*-->" "" text "${text}")
string(REGEX REPLACE "\n[ \t]*/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
string(REPLACE "," ";" BUNDLED "${BUNDLED}")
foreach(m IN LISTS BUNDLED)
  string(REPLACE "." "\\." pattern "${m}")
  string(REGEX REPLACE "\n[ \t]*<link rel=\"modulepreload\" href=\"${pattern}\">" "" text "${text}")
endforeach()
file(WRITE "${OUT}" "${text}")
