#pragma once
// Cards, seats and the fixed orders of the game, all as small integers.
#include <vector>

namespace cards {

constexpr int kNoCard = 0;
constexpr int kSeats = 4;      // places at the table
constexpr int kMaxSlots = 9;   // connections a host serves

// Card number 1..52 (0 = none).
constexpr bool isCard(int c) { return c >= 1 && c <= 52; }
constexpr int suit(int c) { return (c - 1) / 13 + 1; }
// 1 Ace, 2..10, 11 Jack, 12 Queen, 0 King.
constexpr int rankCode(int c) { return c % 13; }
// Ace 1 .. King 13.
constexpr int runRank(int c) { return rankCode(c) == 0 ? 13 : rankCode(c); }
constexpr int countValueOfRank(int rank) { return (rank == 0 || rank > 10) ? 10 : rank; }
constexpr int countValue(int c) { return countValueOfRank(rankCode(c)); }

// Game type codes 1..4.
constexpr bool isGameType(int t) { return t >= 1 && t <= 4; }
constexpr int playersIn(int gametype) { return gametype == 1 ? 2 : gametype == 2 ? 3 : 4; }
constexpr int cardsDealt(int gametype) { return gametype == 1 ? 6 : 5; }
constexpr int cardsGiven(int gametype) { return gametype == 1 ? 2 : 1; }
constexpr bool isPartnership(int gametype) { return gametype == 4; }
constexpr bool seatInGame(int gametype, int seat) { return seat >= 1 && seat <= playersIn(gametype); }
// With three players the crib's fourth card comes from the stock.
constexpr bool cribFromStock(int gametype) { return gametype == 2; }

// Fixed partners: 1-3, 2-4.
constexpr int partnerOf(int seat) { return seat == 1 ? 3 : seat == 2 ? 4 : seat == 3 ? 1 : seat == 4 ? 2 : 0; }

// Points code "2" plays to 61 (threshold 60); anything else to 121 (120).
int thresholdFor(const char* pointsCode);

// Next dealer; dealer 0 (no round yet) gives seat 1.
constexpr int nextDealer(int gametype, int dealer) {
    if (gametype == 1) return dealer == 1 ? 2 : 1;
    const int n = playersIn(gametype);
    return dealer + 1 > n ? 1 : dealer + 1;
}
// Next seat in the play.
constexpr int nextSeat(int gametype, int seat) { return nextDealer(gametype, seat); }

// Seats of the game in the order of the show: from the seat after the dealer round to the dealer.
std::vector<int> showOrder(int gametype, int dealer);

// Phase codes.
enum Phase { kNoRound = 0, kDiscardTwo = 1, kDiscardOne = 2, kPlay = 3 };
// The phase a round opens with: two cards each to the crib, or one.
constexpr Phase discardPhase(int gametype) { return cardsGiven(gametype) == 2 ? kDiscardTwo : kDiscardOne; }

} // namespace cards
