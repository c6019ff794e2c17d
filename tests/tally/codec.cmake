include_guard(GLOBAL)
cribbage_test(NAME codec_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec_test.cpp
  LIBS cribbage_codec)

# An independent implementation of the container format must agree byte for byte.
add_test(NAME codec_independent
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/independent_lzrw1kh.py check
          $<TARGET_FILE:cribbage-tally> --quick --src ${PROJECT_SOURCE_DIR})
set_tests_properties(codec_independent PROPERTIES TIMEOUT 300)
