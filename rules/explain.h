#pragma once
// Every point of a show hand explained: each fifteen with its cards, each pair,
// each run, the flush and nobs, and the count a player says aloud.
#include "rules.h"

#include <string>
#include <vector>

namespace rules {

struct Combination {
    enum Kind { Fifteen, Pair, Run, Flush, Nobs };
    Kind kind;
    std::vector<int> cards; // card numbers, in the hand's order (the starter last)
    int points = 0;
    bool operator==(const Combination&) const = default;
};

// In the order a player counts: fifteens, pairs, runs, the flush, nobs. The
// points add up to countShow's total.
std::vector<Combination> explain(const Show& cards);

// "fifteen two, fifteen four, a pair is six, a run of three is nine, and one
// for his nob is ten"; "nineteen" (no points at all, as players say it).
std::string countAloud(const std::vector<Combination>& combinations);

} // namespace rules
