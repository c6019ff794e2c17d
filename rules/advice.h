#pragma once
// Discard advice: for every way to lay cards away, the exact expected points of
// the kept hand and of the crib, averaged over the cards the player cannot see.
#include <span>
#include <vector>

namespace rules {

struct DiscardAdvice {
    std::vector<int> keep;  // card numbers 1..52 kept (4)
    std::vector<int> give;  // card numbers given to the crib (2 with two players, 1 with three or four)
    double hand = 0;        // expected show points of the kept four, averaged over every starter the player cannot see
    double crib = 0;        // expected points of the crib, whoever owns it (always >= 0)
    double total = 0;       // hand + crib when the crib is the player's, hand - crib when it is not
};

// dealt: 6 cards (players == 2) or 5 (players 3 or 4), distinct card numbers 1..52.
// Every possible discard (15 or 5), sorted best first: total descending, exact
// ties in the order the discards are generated (given cards by their places in
// `dealt`, lexicographically: {0,1}, {0,2}, ..., {4,5}; or {0}, ..., {4}); keep
// and give list the cards in the order of `dealt`.
// The other crib cards (two with two players, three with three or four) and the
// starter are drawn uniformly from the 52 - dealt.size() unseen cards.
// Throws std::invalid_argument on a bad hand or player count.
std::vector<DiscardAdvice> adviseDiscard(std::span<const int> dealt, bool myCrib, int players);

} // namespace rules
