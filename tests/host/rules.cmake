# Tests of the pure rules and of the command-line counter.
cribbage_test(NAME rules_test
  SOURCES show_rules_test.cpp pegging_rules_test.cpp computer_rules_test.cpp
  LIBS cribbage_rules cribbage_count_lib)

cribbage_test(NAME count_test SOURCES count_cli_test.cpp LIBS cribbage_count_lib)
add_dependencies(count_test cribbage-count)
target_compile_definitions(count_test PRIVATE CRIBBAGE_COUNT_BIN="$<TARGET_FILE:cribbage-count>")
