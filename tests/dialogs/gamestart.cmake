cribbage_test(NAME gamestart_test GUI SOURCES gamestart_test.cpp LIBS cribbage_gamestart)
