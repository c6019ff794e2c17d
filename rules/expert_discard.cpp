// The Expert's discard: the line with the most expected points of hand and crib, and among
// lines worth nearly as much the one whose kept cards peg best.
#include "expert.h"

#include "cards.h"

#include "advice.h"

#include <algorithm>

namespace rules {
namespace {

// A rough worth of four kept cards in the play: low cards make 31 and the go late in a
// count and are safe leads; a pair lets us answer a pair with three of a kind; a 5 invites
// the fifteen when led or answered.
double peggingWorth(const std::vector<int>& keep) {
    double worth = 0.0;
    for (std::size_t i = 0; i < keep.size(); ++i) {
        const int v = cards::countValue(keep[i]);
        if (v <= 4) worth += 0.25;
        if (v == 5) worth -= 0.2;
        for (std::size_t j = i + 1; j < keep.size(); ++j)
            if (cards::rankCode(keep[i]) == cards::rankCode(keep[j])) worth += 0.3;
    }
    return worth;
}

} // namespace

Discard expertDiscard(const Hand& hand, int gametype, bool myCrib, Rng& rng, const ExpertIdeas& ideas) {
    if (!ideas.valueDiscard) return computerDiscard(hand, gametype, rng);
    std::vector<int> dealt;
    for (int pos = 1; pos <= 6; ++pos)
        if (cards::isCard(hand[pos])) dealt.push_back(hand[pos]);
    const std::size_t want = static_cast<std::size_t>(cards::cardsDealt(gametype));
    if (dealt.size() != want) return computerDiscard(hand, gametype, rng);
    const std::vector<DiscardAdvice> lines = adviseDiscard(dealt, myCrib, cards::playersIn(gametype));
    if (lines.empty()) return computerDiscard(hand, gametype, rng);

    const DiscardAdvice* chosen = &lines.front();
    if (ideas.pegDiscard) {
        double best = chosen->total + peggingWorth(chosen->keep);
        for (const DiscardAdvice& line : lines) {
            if (line.total < lines.front().total - 1.0) break; // sorted best first
            const double worth = line.total + peggingWorth(line.keep);
            if (worth > best) {
                best = worth;
                chosen = &line;
            }
        }
    }
    auto positionOf = [&](int card) {
        for (int pos = 1; pos <= 6; ++pos)
            if (hand[pos] == card) return pos;
        return 0;
    };
    Discard d;
    d.first = positionOf(chosen->give.at(0));
    d.second = chosen->give.size() > 1 ? positionOf(chosen->give[1]) : 0;
    return d;
}

} // namespace rules
