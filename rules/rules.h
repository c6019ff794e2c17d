#pragma once
// The pure rules of the game: show counting, pegging points and the computer
// player's choices. Functions of cards and counts only; no state, no sockets.
#include "rng.h"

#include <array>
#include <span>

namespace rules {

// ---- Show --------------------------------------------------------------
// Five card numbers: the four kept cards (or the crib) in places 0..3, the starter in place 4.
using Show = std::array<int, 5>;

int getfifteen(const Show& cards); // number of sets of 2..5 cards whose count values make 15
int getpairs(const Show& cards);   // number of pairs of equal rank code
int getruns(const Show& cards);    // run points: 5, else 4s, else 3s (double runs included)
int getflush(const Show& cards);   // 4 when places 0..3 share a suit, 5 with the starter too
int getnob(const Show& cards);     // 1 for a Jack in places 0..3 of the starter's suit

// Run ranks (Ace 1 .. King 13) in any order; the Ace may also stand above the King.
bool checkfor3(std::array<int, 3> runRanks);
bool checkfor4(std::array<int, 4> runRanks);
bool checkfor5(std::array<int, 5> runRanks);

struct ShowPoints {
    int fifteens = 0, pairs = 0, runs = 0, flush = 0, nob = 0, total = 0;
    bool operator==(const ShowPoints&) const = default;
};
ShowPoints countShow(const Show& cards); // fifteens and pairs already doubled

// ---- Pegging -----------------------------------------------------------
// `pile` holds the rank codes (0 King .. 12 Queen) of the current count in play order;
// the card just played is the last one.

// L when the last L cards form a run (Ace as 1 or above the King), else 0.
int checkforrun(std::span<const int> pile, int L);

struct Extra {
    int points = 0;
    int kind = 0; // 0 none; 1 four of a kind, 2 three, 3 pair, 4..9 run of 3..8
    bool operator==(const Extra&) const = default;
};
Extra peggingExtra(std::span<const int> pile);

// ---- Computer player ---------------------------------------------------
// `hand` is indexed by hand position 1..6 (index 0 unused), 0 = empty place.
using Hand = std::array<int, 7>;

struct Discard {
    int first = 0;
    int second = 0; // 0 when one card is given
    bool operator==(const Discard&) const = default;
};
Discard computerDiscard(const Hand& hand, int gametype, Rng& rng);

// Hand position of the card to play; 0 when no card fits under 31.
// `lastRank` is the rank code of the count's last card (ignored when seqcount is 0).
int computerPlay(const Hand& hand, int total, int seqcount, int lastRank);

} // namespace rules
