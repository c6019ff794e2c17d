#pragma once
// The round's records as plain values (a seat, the crib, the count, the paced steps),
// kept privately by Game and handed out read-only; and a position tests can start from.
#include "rules.h"

#include <array>
#include <vector>

namespace host {

using Deck = std::array<int, 53>; // card numbers by place 1..52; place 1 is dealt first

struct Seat {
    int score = 0;
    int partner = 0;
    rules::Hand hand{};        // by hand position 1..6, 0 once given or played
    std::array<int, 6> show{}; // places 1..4 the kept cards, 5 the starter
    bool gave = false;         // has given to the crib this round
    bool done = false;         // has pressed Done after the show
    bool yourmove = false;     // may move now (a discard, or a card in the play)
    rules::ShowPoints points;  // the show's count of `show`
};

struct Crib {
    // Places 1..4 the given cards (seat s gives place s, a second card place s + 2; with
    // three players place 4 comes from the stock), 5 the starter.
    std::array<int, 6> show{};
    rules::ShowPoints points;
};

struct Count {
    static constexpr int kPileSize = 16; // a four-player count can hold 13 cards
    int total = 0;
    int seqcount = 0;                           // cards in the current count
    int playedcount = 0;                        // cards played this round
    std::array<int, kPileSize + 1> pile{};      // rank codes, places 1..seqcount
    std::array<int, kPileSize + 1> pilecards{}; // the same cards as card numbers
};

// The steps the pacing clock runs when its ticks run out; the values are the step numbers.
enum class Step {
    None = 0,
    NextRound = 1,    // the wait after the show is over
    NewCount = 2,     // after 31 or a go: a new count from zero
    Show = 3,         // every card is played: count the hands and the crib
    ComputerCard = 4, // the computer plays the seat to move
    NextPlayer = 5,   // after "he goes": find who moves
    AfterDone = 6,    // every seat pressed Done: the next round
};

// A position to start from, for tests that need one moves cannot reach cheaply: a score
// near the end, a long count, a late joiner's view. Game::setPosition puts a running game
// into it, before the discards or in the play.
struct Position {
    int gametype = 1;
    int threshold = 120;
    int dealer = 1;
    bool discarding = false;                  // true: every seat of the game still has to give
    int turn = 1;                             // in the play: the seat to move, its turn open
    std::array<int, 5> scores{};              // by seat 1..4
    std::array<rules::Hand, 5> hands{};       // by seat 1..4: the cards held, by hand position
    std::array<std::array<int, 4>, 5> kept{}; // by seat 1..4: the cards of the show (the play)
    std::array<int, 4> crib{};                // the crib's cards (the play)
    int starter = 0;                          // the play: the card turned up
    std::vector<int> count;                   // the play: the current count's cards in order
    std::vector<int> stock;                   // discards: the top of the stock, first taken first
};

} // namespace host
