# The painted look: cards, felt, mats, pegs, board, marks and the picture button.
add_library(cribbage_art STATIC art_cards.cpp art_table.cpp art_board.cpp art_button.cpp art_button.h art.h art_paint.h)
target_include_directories(cribbage_art PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(cribbage_art PUBLIC Qt6::Widgets Qt6::Gui)
cribbage_warnings(cribbage_art)

# Writes PNGs of every picture at ratio 1 and 2 so the look can be judged.
add_executable(art-gallery art_gallery.cpp)
target_link_libraries(art-gallery PRIVATE cribbage_art cribbage_gamestart)
cribbage_warnings(art-gallery)
