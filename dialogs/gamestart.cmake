# The game start dialog.
add_library(cribbage_gamestart STATIC gamestart.cpp gamestart.h)
target_include_directories(cribbage_gamestart PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(cribbage_gamestart PUBLIC Qt6::Widgets cribbage_art cribbage_protocol)
cribbage_warnings(cribbage_gamestart)
