# SPDX-License-Identifier: MIT
# The languages' check against copies of the help that each lack one entry English has: a text
# of the game, a word of the title, a control. Each copy must be refused, naming what is missing.
#
#   cmake -DSOURCE=REPO -DWORK=DIR -P tests/glossary_gap.cmake
# DIR is made if needed; only the copies of the glossary's files in it are written.
include(${SOURCE}/cmake/Glossary.cmake)
file(MAKE_DIRECTORY ${WORK})

# Each case: the language, the entry's first line to leave out (with the line after it, for a
# text or a word), and a part of the message expected.
set(languages cs sk cs)
set(drops "text: KONIEC" "word: yes" "cs: Enter | zavře zprávu (OK).")
set(expectations "the text \"KONIEC\" is missing" "the word \"yes\" is missing"
                 "10 keys lines where English has 11")
foreach(language drop expected IN ZIP_LISTS languages drops expectations)
  foreach(each IN LISTS GOMOKU20_LANGUAGES)
    gomoku20_glossary_file(from ${SOURCE}/data ${each})
    gomoku20_glossary_file(to ${WORK} ${each})
    file(READ ${from} text)
    if(each STREQUAL language)
      string(FIND "${text}" "\n${drop}\n" at)
      if(at LESS 0)
        message(FATAL_ERROR "${from} has no line \"${drop}\" to leave out")
      endif()
      string(LENGTH "${drop}" length)
      math(EXPR start "${at} + 1")
      math(EXPR end "${start} + ${length} + 1")
      if(drop MATCHES "^(text|word): ")
        # The meaning's line goes with it.
        string(SUBSTRING "${text}" ${end} -1 rest)
        string(FIND "${rest}" "\n" eol)
        math(EXPR end "${end} + ${eol} + 1")
      endif()
      string(SUBSTRING "${text}" 0 ${start} head)
      string(SUBSTRING "${text}" ${end} -1 tail)
      set(text "${head}${tail}")
    endif()
    file(WRITE ${to} "${text}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DGLOSSARY_DIR=${WORK} -P
                          ${SOURCE}/cmake/GlossaryLanguages.cmake
                  RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
  string(REPLACE "\n" " " err "${err}")
  string(REGEX REPLACE " +" " " err "${err}")
  if(result EQUAL 0)
    message(FATAL_ERROR "${language} without \"${drop}\" was taken as complete")
  endif()
  string(FIND "${err}" "${expected}" found)
  if(found LESS 0)
    message(FATAL_ERROR "${language} without \"${drop}\": expected \"${expected}\" in: ${err}")
  endif()
  message(STATUS "${language} without \"${drop}\": refused")
endforeach()
