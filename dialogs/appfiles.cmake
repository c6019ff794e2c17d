# Where the program's own files live (tally, settings).
include_guard(GLOBAL)

add_library(cribbage_appfiles STATIC ${CMAKE_CURRENT_LIST_DIR}/appfiles.cpp)
target_include_directories(cribbage_appfiles PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_appfiles PUBLIC Qt6::Core)
cribbage_warnings(cribbage_appfiles)
