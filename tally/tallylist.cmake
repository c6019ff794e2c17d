# The tally window (Widgets), apart from the model so the command needs no Widgets.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/tally.cmake)

add_library(cribbage_tally_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tallylist.h
  ${CMAKE_CURRENT_LIST_DIR}/tallylist.cpp)
target_include_directories(cribbage_tally_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_tally_ui PUBLIC cribbage_tally cribbage_art cribbage_protocol Qt6::Widgets)
cribbage_warnings(cribbage_tally_ui)
