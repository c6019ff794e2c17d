// The computer players' names and the seat fall-back rule.
#include "seatnames.h"

namespace seats {

QString botname(int seat) {
    switch (seat) {
    case 2:
        return QStringLiteral("Viva");
    case 3:
        return QStringLiteral("Klick");
    case 4:
        return QStringLiteral("Kling");
    default:
        return {};
    }
}

bool waitsAfterDeparture(int gametype, int seat) {
    return seat == 4 || (gametype == 1 && seat == 3);
}

} // namespace seats
