cribbage_test(NAME art_test GUI SOURCES art_test.cpp LIBS cribbage_art)
