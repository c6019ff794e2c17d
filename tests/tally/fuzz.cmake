# libFuzzer target for the codec (configure with CXX=clang++ -DCRIBBAGE_FUZZ=ON).
include_guard(GLOBAL)
if(CRIBBAGE_FUZZ)
  set(_codec ${CMAKE_SOURCE_DIR}/tally)
  # The codec is compiled into the target so it is instrumented too.
  add_executable(codec_fuzz ${CMAKE_CURRENT_LIST_DIR}/codec_fuzz.cpp
    ${_codec}/lzrw1.cpp ${_codec}/lzrw1kh.cpp ${_codec}/lzhuf.cpp)
  target_include_directories(codec_fuzz PRIVATE ${_codec})
  target_compile_options(codec_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(codec_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(codec_fuzz PRIVATE Qt6::Core)
  # Comparison tracing in the adaptive Huffman tree's inner loops costs more
  # than it finds; edge coverage there stays on.
  set_source_files_properties(${_codec}/lzhuf.cpp PROPERTIES
    COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  cribbage_warnings(codec_fuzz)
endif()
