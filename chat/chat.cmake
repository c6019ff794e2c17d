# Colour text: Core only, shared with the settings file.
add_library(cribbage_colourtext STATIC ${CMAKE_CURRENT_LIST_DIR}/colourtext.cpp)
target_include_directories(cribbage_colourtext PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_colourtext PUBLIC Qt6::Core)
cribbage_warnings(cribbage_colourtext)

# The chat pane, entry line, phrase buttons and their rules.
add_library(cribbage_chat STATIC
  ${CMAKE_CURRENT_LIST_DIR}/colourqt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chatrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chatpane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chatentry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/phrasebar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chatcontrols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colourqt.h
  ${CMAKE_CURRENT_LIST_DIR}/chatrules.h
  ${CMAKE_CURRENT_LIST_DIR}/chatpane.h
  ${CMAKE_CURRENT_LIST_DIR}/chatentry.h
  ${CMAKE_CURRENT_LIST_DIR}/phrasebar.h
  ${CMAKE_CURRENT_LIST_DIR}/chatcontrols.h)
target_include_directories(cribbage_chat PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(cribbage_chat PUBLIC cribbage_colourtext cribbage_protocol Qt6::Core Qt6::Gui Qt6::Widgets)
cribbage_warnings(cribbage_chat)
