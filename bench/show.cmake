# Time of counting one show hand.
add_executable(show_bench ${CMAKE_CURRENT_LIST_DIR}/show_bench.cpp)
target_link_libraries(show_bench PRIVATE cribbage_rules benchmark::benchmark)
cribbage_warnings(show_bench)
