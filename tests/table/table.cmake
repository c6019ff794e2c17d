# The table: pure layout rules and the instance lock; the main window offscreen.
cribbage_test(NAME table_rules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/seatrules_test.cpp ${CMAKE_CURRENT_LIST_DIR}/instance_test.cpp
  LIBS cribbage_table)
cribbage_test(NAME table_window_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tablefixture.h ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/seats_test.cpp ${CMAKE_CURRENT_LIST_DIR}/loopback_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/hostile_test.cpp
  LIBS cribbage_table cribbage_host)
# The real program: one table per machine, also after a crash.
cribbage_test(NAME table_program_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp LIBS Qt6::Core)
target_compile_definitions(table_program_test PRIVATE CRIBBAGE_BIN="$<TARGET_FILE:cribbage>")
add_dependencies(table_program_test cribbage)
