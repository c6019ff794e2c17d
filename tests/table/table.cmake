# The table: pure layout rules and the instance lock; the main window offscreen.
cribbage_test(NAME table_rules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/seatrules_test.cpp ${CMAKE_CURRENT_LIST_DIR}/instance_test.cpp
  LIBS cribbage_table)
cribbage_test(NAME table_window_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tablefixture.h ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/seats_test.cpp ${CMAKE_CURRENT_LIST_DIR}/loopback_test.cpp
  LIBS cribbage_table cribbage_host)
