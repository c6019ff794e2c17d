# The pure game rules (show, pegging, computer choices) and the command-line
# show counter.

add_library(cribbage_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/show_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pegging_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/computer_rules.cpp)
target_include_directories(cribbage_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_rules PUBLIC cribbage_protocol)
cribbage_warnings(cribbage_rules)

# The counter's parsing and reports live in a library so tests reach them directly.
add_library(cribbage_count_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/count_cards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/count_all.cpp
  ${CMAKE_CURRENT_LIST_DIR}/count_cli.cpp)
target_include_directories(cribbage_count_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_count_lib PUBLIC cribbage_rules)
cribbage_warnings(cribbage_count_lib)

add_executable(cribbage-count ${CMAKE_CURRENT_LIST_DIR}/count_main.cpp)
target_link_libraries(cribbage-count PRIVATE cribbage_count_lib)
set_target_properties(cribbage-count PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
cribbage_warnings(cribbage-count)
