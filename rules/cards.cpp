/*
 * Gives the game threshold for a points code and lists the seats of a game in show order.
 */
#include "cards.h"

#include <cstring>

namespace cards {

int thresholdFor(const char* pointsCode) {
    return std::strcmp(pointsCode, "2") == 0 ? 60 : 120;
}

std::vector<int> showOrder(int gametype, int dealer) {
    std::vector<int> order;
    for (int i = 1; i <= kSeats; ++i) {
        // Dealer 2 in game type 1 gives seats 3, 4, 1, 2, and only 1 and 2 remain.
        const int seat = (dealer + i - 1) % kSeats + 1;
        if (seatInGame(gametype, seat)) order.push_back(seat);
    }
    return order;
}

} // namespace cards
