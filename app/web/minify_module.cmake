# SPDX-License-Identifier: MIT
# Writes the site's copy of a module that comes after the first picture, minified by esbuild:
# its imports of the modules that the site's page.js carries (BUNDLED, their names with a comma between)
# then name page.js, which exports all of theirs, so that the page and the later modules share
# one copy of each. Any other mention of a bundled module in quotes fails the build.
#   cmake -DESBUILD=path -DIN=file -DOUT=file -DWORK=file -DBUNDLED=keys.js,... -P minify_module.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${IN}" text)
string(REPLACE "," ";" BUNDLED "${BUNDLED}")
foreach(m IN LISTS BUNDLED)
  string(REPLACE "." "\\." pattern "${m}")
  string(REGEX REPLACE "from '\\./${pattern}';" "from './page.js';" text "${text}")
  if(text MATCHES "['\"`]\\./${pattern}['\"`]")
    message(FATAL_ERROR "minify_module.cmake: ${IN} names ./${m} other than in an import")
  endif()
endforeach()
file(WRITE "${WORK}" "${text}")
execute_process(
  COMMAND ${ESBUILD} ${WORK} --minify --log-level=warning "--banner:js=// SPDX-License-Identifier: MIT"
          --outfile=${OUT} --allow-overwrite
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "minify_module.cmake: esbuild failed on ${IN}")
endif()
