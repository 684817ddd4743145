# gomoku20-monkey: long random play of the whole game under its invariants (a test tool, not
# installed).
add_executable(gomoku20-monkey ${CMAKE_CURRENT_LIST_DIR}/monkey.cpp
                               ${PROJECT_SOURCE_DIR}/tests/support/monkey.cpp
                               ${PROJECT_SOURCE_DIR}/tests/support/child_process.cpp)
target_include_directories(gomoku20-monkey PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(gomoku20-monkey PRIVATE gomoku20_game)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12's -Wrestrict false positive on string concatenation at -O3.
  target_compile_options(gomoku20-monkey PRIVATE -Wno-restrict)
endif()
