# SPDX-License-Identifier: MIT
# Checks that every language's file of the help has each entry that English's data/glossary.txt
# has (and no other), in its order: the test glossary_languages. Run from the repository's root,
# or with -DSOURCE=DIR for the repository at DIR:
#
#   cmake -P cmake/GlossaryLanguages.cmake
if(NOT SOURCE)
  get_filename_component(SOURCE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Glossary.cmake)
if(GLOSSARY_DIR)
  gomoku20_read_glossary(${GLOSSARY_DIR})
else()
  gomoku20_read_glossary(${SOURCE}/data)
endif()
list(LENGTH GOMOKU20_LANGUAGES n)
list(LENGTH GLOSSARY_TEXTS texts)
message(STATUS "The help in ${n} languages, ${texts} texts of the game in each")
