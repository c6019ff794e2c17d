// The computer player's moves go through the same handlers as a table's messages.
#include "rules.h"
#include "server.h"

void TServer::computersendcard(int seat) {
    rules::Hand hand{};
    for (int pos = 1; pos <= 6; ++pos) hand[pos] = players[seat].hand[pos];
    const rules::Discard d = rules::computerDiscard(hand, gametype, rng_);
    sendcard(seat, d.first, d.second);
}

void TServer::computerplay(int seat) {
    if (seat != curplayer) return;
    rules::Hand hand{};
    for (int pos = 1; pos <= 6; ++pos) hand[pos] = players[seat].hand[pos];
    const int lastRank = seqcount > 0 ? pile[seqcount] : 0;
    const int pos = rules::computerPlay(hand, total, seqcount, lastRank);
    if (pos != 0) playcard(seat, pos);
}
