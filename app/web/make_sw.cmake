# SPDX-License-Identifier: MIT
# Writes the service worker of the page in SITE from TEMPLATE: its cache's name is the VERSION
# and a digest of the files it keeps, so any change of them names a new cache.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DVERSION=1.0.0 -P make_sw.cmake
set(files index.html gomoku20.js gomoku20.wasm glossary.js manifest.json gomoku20.png
    gomoku20-192.png gomoku20-512.png)
set(digests "")
set(list "'./'")
foreach(f IN LISTS files)
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "make_sw.cmake: ${SITE}/${f} is missing")
  endif()
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${f} ${d}\n")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(GOMOKU20_CACHE "gomoku20-${VERSION}-${digest}")
set(GOMOKU20_FILES "${list}")
# configure_file leaves sw.js alone when it would not change.
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
