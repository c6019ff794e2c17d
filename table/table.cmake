# The main window, its session and seats, the spectator list, and the program.
add_library(cribbage_table STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tchat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seatrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spylist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tchat.h
  ${CMAKE_CURRENT_LIST_DIR}/seatrules.h
  ${CMAKE_CURRENT_LIST_DIR}/spylist.h
  ${CMAKE_CURRENT_LIST_DIR}/instance.h)
target_include_directories(cribbage_table PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_table PUBLIC cribbage_host cribbage_chat cribbage_art cribbage_protocol
                      Qt6::Widgets Qt6::Network)
cribbage_warnings(cribbage_table)

add_executable(cribbage ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(cribbage PRIVATE cribbage_table cribbage_gamestart cribbage_tally_ui)
set_target_properties(cribbage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
cribbage_warnings(cribbage)
