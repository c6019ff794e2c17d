# The compressed file codec: LZRW1/KH and LZHUF engines and the container.
include_guard(GLOBAL)

add_library(cribbage_codec STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lzrw1kh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzhuf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzrw1.cpp)
target_include_directories(cribbage_codec PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_codec PUBLIC Qt6::Core)
cribbage_warnings(cribbage_codec)
