#pragma once
// The phrase row at the board's scale: its buttons and their pictures grown
// with the board, and the row placed over the chat column.
#include <QtGlobal>

class QWidget;
namespace chat {
class PhraseBar;
}

namespace phraserow {

// Buttons, pictures and spacing at `s` times their logical sizes; a picture
// the chat sets later (a new phrase) is grown too.
void scale(chat::PhraseBar* row, qreal s);
// Centred over the chat column of `board`; a row wider than the column keeps to
// the board's right edge.
void place(chat::PhraseBar* row, const QWidget* board);
// Each button's tooltip shows its whole phrase as typed (markup shown as text),
// also while another of the program's windows is the active one. The row must
// already sit in its window.
void showWholePhrases(chat::PhraseBar* row);

} // namespace phraserow
