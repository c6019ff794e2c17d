# Codec throughput (Google Benchmark).
include_guard(GLOBAL)
add_executable(codec_bench ${CMAKE_CURRENT_LIST_DIR}/codec_bench.cpp)
target_link_libraries(codec_bench PRIVATE cribbage_codec benchmark::benchmark)
cribbage_warnings(codec_bench)
