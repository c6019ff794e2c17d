#pragma once
// Who a seat shows when no player sits there: the computer players' names and
// "<Waiting>", and which of the two a seat falls back to when its player leaves.
#include <QString>

namespace seats {

inline const QString kWaiting = QStringLiteral("<Waiting>");

// Default names of the seats (the computer players); seat 1 has none.
QString botname(int seat);

// Whether a seat whose player left shows "<Waiting>" (seat 4, and seat 3 in a
// two-player game) rather than the computer player who takes over.
bool waitsAfterDeparture(int gametype, int seat);

} // namespace seats
