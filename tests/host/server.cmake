cribbage_test(NAME host_session_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp LIBS cribbage_host)
cribbage_test(NAME host_game_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_test.cpp LIBS cribbage_host)
