# SPDX-License-Identifier: MIT
# gomoku20-probe: one computer turn on a board read from standard input, printed as JSON.
add_executable(gomoku20-probe ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/tool_output.cpp)
target_link_libraries(gomoku20-probe PRIVATE gomoku20_cpu)
target_compile_definitions(gomoku20-probe PRIVATE GOMOKU20_VERSION="${PROJECT_VERSION}")
install(TARGETS gomoku20-probe RUNTIME DESTINATION ${GOMOKU20_INSTALL_GAMESDIR})
