#pragma once
// Whole games played headless in process by the host's own Game, every seat a computer:
// a fake GameIO with nobody connected and a clock ticked by hand until a winner is declared.
#include "computer.h"

#include <array>
#include <cstdint>

namespace host {

struct HeadlessGame {
    int gametype = 1;                // 1..4
    bool to61 = false;               // else to 121
    std::array<Computer, 5> seats{}; // by seat 1..4
    std::uint32_t seed = 1;          // the shuffle's and the classic fallback's chance
};

struct HeadlessResult {
    int winner = 0;              // seat declared the winner (0: none)
    int winnerMessages = 0;      // winner declarations seen (a sound game has exactly one)
    std::array<int, 5> scores{}; // final scores by seat 1..4
    int rounds = 0;
    bool stuck = false; // the clock stopped, or ran past any sane length, before a winner
};

HeadlessResult playHeadless(const HeadlessGame& g);

} // namespace host
