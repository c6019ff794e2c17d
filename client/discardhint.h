#pragma once
// The discard hint: while the player must give cards to the crib, every way to
// give them with the expected points of the kept hand and of the crib, best
// first (rules::adviseDiscard). Whose crib it is follows from the dealer.
#include <QList>
#include <QString>

class TableState;

namespace hint {

struct Line {
    QList<int> keep, give; // hand positions 1..6, in slot order
    QString keepText, giveText; // "5♥ 5♦ J♠ Q♣"
    double hand = 0, crib = 0, total = 0;
    bool best = false; // the best total (ties all marked)
};

// The player must give cards now and still holds every card dealt: his turn
// to give, the host has opened it, and no card of it has gone yet.
bool available(const TableState& state);
// The crib counts for the player: he deals, or his partner does.
bool myCrib(const TableState& state);
// Every discard of the hand, best first; empty when no hint is available.
QList<Line> lines(const TableState& state);
// "5♥": the short name the hint lists cards by.
QString shortName(int card);

} // namespace hint
