include_guard(GLOBAL)
cribbage_test(NAME tallylist_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tallylist_test.cpp
  LIBS cribbage_tally_ui)
