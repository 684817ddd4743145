# SPDX-License-Identifier: MIT
# pbrain-gomoku20: the computer opponent as an engine for gomoku tournament managers. The
# protocol is the library gomoku20_tools, which the tests also talk to in process.
add_library(gomoku20_tools STATIC ${CMAKE_CURRENT_LIST_DIR}/brain_engine.cpp)
target_link_libraries(gomoku20_tools PUBLIC gomoku20_cpu)
target_compile_definitions(gomoku20_tools PRIVATE GOMOKU20_VERSION="${PROJECT_VERSION}")

add_executable(pbrain-gomoku20 ${CMAKE_CURRENT_LIST_DIR}/brain.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/tool_output.cpp)
target_link_libraries(pbrain-gomoku20 PRIVATE gomoku20_tools)
target_compile_definitions(pbrain-gomoku20 PRIVATE GOMOKU20_VERSION="${PROJECT_VERSION}")
install(TARGETS pbrain-gomoku20 RUNTIME DESTINATION ${GOMOKU20_INSTALL_GAMESDIR})
