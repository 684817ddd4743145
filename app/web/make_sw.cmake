# SPDX-License-Identifier: MIT
# Writes the service worker of the page in SITE from TEMPLATE: every file of SITE (but the
# worker itself and the gzipped copies) with the SHA-256 of its bytes, and the digest of them all, which names the
# worker's cache together with the VERSION, so any change of a file names a new cache.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DVERSION=1.0.0 -P make_sw.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(SITE "${SITE}" ABSOLUTE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The gzipped copies are the host's to send in place of their files, not files of the page.
list(FILTER files EXCLUDE REGEX "\\.gz$")
list(SORT files)
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "make_sw.cmake: ${SITE}/index.html is missing")
endif()
set(digests "")
set(list "")
foreach(f IN LISTS files)
  if(f MATCHES "['\\\\]")
    message(FATAL_ERROR "make_sw.cmake: ${SITE}/${f}: a quote or a backslash in a file's name")
  endif()
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${f} ${d}\n")
  string(APPEND list "  ['${f}', '${d}'],\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(GOMOKU20_VERSION "${VERSION}")
set(GOMOKU20_DIGEST "${digest}")
string(STRIP "${list}" list)
set(GOMOKU20_FILES "  ${list}")
# configure_file leaves sw.js alone when it would not change.
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
