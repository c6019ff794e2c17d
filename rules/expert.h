#pragma once
// The Expert computer: discards by expected value and plays the count by looking ahead.
// Pure choices from what a seat may know; the classic computer (rules.h) stays as it is.
#include "rules.h"

#include <array>
#include <vector>

namespace rules {

// The Expert's ideas, each of which can be switched off so a duel can measure it alone.
struct ExpertIdeas {
    bool valueDiscard = true; // discard by expected points of hand and crib
    bool lookAhead = true;    // weigh what the next seat may answer (15, 31, pairs, runs)
    bool seenCards = true;    // reckon that answer from the cards not yet seen
    bool counter = true;      // look one more card ahead: its own answer to the answer
    bool goPlay = true;       // value the go and the last card when the others run dry
    bool operator==(const ExpertIdeas&) const = default;
};
// Every idea off: the Expert plays the points in front of it and nothing else.
constexpr ExpertIdeas noIdeas() {
    return {false, false, false, false, false};
}

// What the seat to move knows in the play.
struct PlayView {
    Hand hand{};                 // own cards by hand position 1..6, 0 = empty
    std::vector<int> count;      // the current count's cards in play order
    std::array<bool, 53> seen{}; // cards known to be in no other seat's hand
    int nextHolds = 0;           // cards still held by the next seat that will move (0: none)
    int players = 2;             // seats in the game
};

// Hand position of the card to play, always one that keeps the count at 31 or less;
// 0 when no card fits.
int expertPlay(const PlayView& view, const ExpertIdeas& ideas = {});

// Positions to give to the crib; `myCrib` when the crib belongs to the seat's side.
// Without `valueDiscard` this is the classic discard.
Discard expertDiscard(const Hand& hand, int gametype, bool myCrib, Rng& rng,
                      const ExpertIdeas& ideas = {});

} // namespace rules
