# Cost of one chat line and of one link look-up in a long chat pane.
add_executable(chat_bench ${CMAKE_CURRENT_LIST_DIR}/chat_bench.cpp)
target_link_libraries(chat_bench PRIVATE cribbage_chat Qt6::Widgets benchmark::benchmark)
cribbage_warnings(chat_bench)
