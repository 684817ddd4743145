# SPDX-License-Identifier: MIT
# Writes beside each text and code file of the site in SITE (.html .js .json .wasm) a gzipped
# copy, FILE.gz (level 9, no name or time in it), for a host that sends precompressed files
# (scripts/serve_site.py does). A copy newer than its file is left alone; a copy whose file is
# gone is removed.
#   cmake -DSITE=dir -P make_gz.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(SITE "${SITE}" ABSOLUTE)
find_program(GZIP gzip REQUIRED)
file(GLOB files LIST_DIRECTORIES false ${SITE}/*.html ${SITE}/*.js ${SITE}/*.json ${SITE}/*.wasm)
foreach(f IN LISTS files)
  if(NOT EXISTS ${f}.gz OR ${f} IS_NEWER_THAN ${f}.gz)
    execute_process(COMMAND ${GZIP} -9 -n -k -f ${f} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "make_gz.cmake: gzip ${f} failed")
    endif()
  endif()
endforeach()
file(GLOB copies LIST_DIRECTORIES false ${SITE}/*.gz)
foreach(c IN LISTS copies)
  string(REGEX REPLACE "\\.gz$" "" f ${c})
  if(NOT EXISTS ${f})
    file(REMOVE ${c})
  endif()
endforeach()
