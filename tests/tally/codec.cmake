include_guard(GLOBAL)
cribbage_test(NAME codec_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec_test.cpp
  LIBS cribbage_codec)
