cribbage_test(NAME chat_colourtext_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/colourtext_test.cpp
  LIBS cribbage_colourtext)

cribbage_test(NAME chat_rules_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chatrules_test.cpp
  LIBS cribbage_chat)

cribbage_test(NAME chat_widgets_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chatwidgets_test.cpp
  LIBS cribbage_chat)
