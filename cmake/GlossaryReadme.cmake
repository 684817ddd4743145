# SPDX-License-Identifier: MIT
# Checks that README.md's section between the glossary markers is the one data/glossary*.txt
# make; with -DUPDATE=ON rewrites it instead.
#
#   cmake -P cmake/GlossaryReadme.cmake               (from the repository's root)
#   cmake -DUPDATE=ON -P cmake/GlossaryReadme.cmake
#   cmake -DSOURCE=DIR -P .../GlossaryReadme.cmake    (the repository at DIR)
if(NOT SOURCE)
  get_filename_component(SOURCE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Glossary.cmake)
gomoku20_read_glossary(${SOURCE}/data)
gomoku20_glossary_markdown(section)

set(begin "<!-- glossary: made from data/glossary*.txt by cmake/GlossaryReadme.cmake -->\n")
set(end "<!-- glossary end -->\n")
file(READ ${SOURCE}/README.md readme)
string(FIND "${readme}" "${begin}" at)
string(FIND "${readme}" "${end}" stop)
if(at LESS 0 OR stop LESS at)
  message(FATAL_ERROR "README.md has no glossary markers:\n${begin}${end}")
endif()
string(LENGTH "${begin}" begin_length)
math(EXPR inside "${at} + ${begin_length}")
math(EXPR inside_length "${stop} - ${inside}")
string(SUBSTRING "${readme}" ${inside} ${inside_length} current)
if(current STREQUAL section)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${readme}" 0 ${inside} head)
  string(SUBSTRING "${readme}" ${stop} -1 tail)
  file(WRITE ${SOURCE}/README.md "${head}${section}${tail}")
  message(STATUS "README.md: the glossary section rewritten")
else()
  message(FATAL_ERROR "README.md's glossary section is not what data/glossary*.txt make: "
                      "run cmake -DUPDATE=ON -P cmake/GlossaryReadme.cmake")
endif()
