# SPDX-License-Identifier: MIT
# What the build makes of data/glossary*.txt besides the README's section (which
# cmake/GlossaryReadme.cmake checks):
# - the built manual page's CONTROLS and GLOSSARY sections are the ones the glossary makes, in
#   full, between their headings and the next section;
# - glossary text comes out verbatim in the C++ header, the page's glossary.js and the manual
#   page: a glossary whose texts hold @VAR@ and ${VAR} is made into all three in a scratch folder.
#
#   cmake -DSOURCE=DIR -DBINARY=DIR -DSCRATCH=DIR -P tests/glossary_outputs.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/Glossary.cmake)

# Fails unless TEXT holds PIECE, and says which file and what is missing.
function(expect_in what text piece)
  string(FIND "${text}" "${piece}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${what} does not hold, as the glossary has it:\n${piece}")
  endif()
endfunction()

gomoku20_read_glossary(${SOURCE}/data)
gomoku20_glossary_man(controls glossary)
file(READ ${BINARY}/data/gomoku20.6 page)
expect_in("${BINARY}/data/gomoku20.6" "${page}" ".SH CONTROLS\n${controls}\n.SH GLOSSARY\n")
expect_in("${BINARY}/data/gomoku20.6" "${page}"
          ".SH GLOSSARY\nEvery text the game shows, and what it means.\n${glossary}\n.SH ")

# A glossary of one entry a section in each language, with the characters that configuring
# files would replace.
set(odd "a@CMAKE_COMMAND@b \${CMAKE_COMMAND} @PROJECT_VERSION@")
file(MAKE_DIRECTORY ${SCRATCH})
foreach(language IN LISTS GOMOKU20_LANGUAGES)
  set(l "${language}:")
  set(lines "@about" "${l} ${odd}" "@rules")
  foreach(n 1 2 3 4 5)
    list(APPEND lines "${l} rule ${n} ${odd}")
  endforeach()
  list(APPEND lines "@controls" "${l} Keys ${odd} | do ${odd}" "@texts" "text: ${odd}"
       "${l} means ${odd}" "@words" "word: ${odd}" "${l} says ${odd}" "@usage" "${l} use ${odd}")
  list(JOIN lines "\n" text)
  gomoku20_glossary_file(file ${SCRATCH} ${language})
  file(WRITE ${file} "${text}\n")
endforeach()
gomoku20_read_glossary(${SCRATCH})
gomoku20_glossary_header(${SCRATCH}/glossary_data.h)
gomoku20_glossary_js(${SCRATCH}/glossary.js)
gomoku20_glossary_man(GOMOKU20_MAN_CONTROLS GOMOKU20_MAN_GLOSSARY)
set(GOMOKU20_RELEASE_DATE 2000-01-01)
configure_file(${SOURCE}/data/gomoku20.6.in ${SCRATCH}/gomoku20.6 @ONLY)
gomoku20_roff(odd_roff "${odd}")
foreach(made glossary_data.h glossary.js gomoku20.6)
  file(READ ${SCRATCH}/${made} out)
  set(want "${odd}")
  if(made STREQUAL "gomoku20.6")
    set(want "${odd_roff}")
  endif()
  expect_in("${made}" "${out}" "means ${want}")
  expect_in("${made}" "${out}" "do ${want}")
endforeach()
file(READ ${SCRATCH}/glossary_data.h header)
expect_in(glossary_data.h "${header}" "says ${odd}")
expect_in(glossary_data.h "${header}" "use ${odd}")
