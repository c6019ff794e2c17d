include_guard(GLOBAL)
cribbage_test(NAME tally_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tally_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tally_cli_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/appfiles_test.cpp
  LIBS cribbage_tally)
