# The win tally (Core only) and the cribbage-tally command.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/codec.cmake)

add_library(cribbage_tally STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tally.h
  ${CMAKE_CURRENT_LIST_DIR}/tally.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tallyfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tally_cli.cpp)
target_include_directories(cribbage_tally PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_tally PUBLIC cribbage_codec cribbage_appfiles Qt6::Core)
cribbage_warnings(cribbage_tally)

add_executable(cribbage-tally ${CMAKE_CURRENT_LIST_DIR}/tally_main.cpp)
target_link_libraries(cribbage-tally PRIVATE cribbage_tally)
# Beside the table, so that both find the same tally file.
set_target_properties(cribbage-tally PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
cribbage_warnings(cribbage-tally)
