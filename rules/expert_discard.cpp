// The Expert's discard: the line with the most expected points of hand and crib, as the
// discard advice counts them (the crib for us when it is our side's, against us otherwise).
#include "expert.h"

#include "advice.h"
#include "cards.h"

namespace rules {

Discard expertDiscard(const Hand& hand, int gametype, bool myCrib, Rng& rng,
                      const ExpertIdeas& ideas) {
    if (!ideas.valueDiscard) return computerDiscard(hand, gametype, rng);
    std::vector<int> dealt;
    for (int pos = 1; pos <= 6; ++pos)
        if (cards::isCard(hand[pos])) dealt.push_back(hand[pos]);
    // A hand that is not a full deal (never in a game) gets the classic choice.
    if (dealt.size() != static_cast<std::size_t>(cards::cardsDealt(gametype)))
        return computerDiscard(hand, gametype, rng);
    const std::vector<DiscardAdvice> lines =
        adviseDiscard(dealt, myCrib, cards::playersIn(gametype));
    const DiscardAdvice& best = lines.front();
    auto positionOf = [&](int card) {
        for (int pos = 1; pos <= 6; ++pos)
            if (hand[pos] == card) return pos;
        return 0;
    };
    Discard d;
    d.first = positionOf(best.give.at(0));
    d.second = best.give.size() > 1 ? positionOf(best.give[1]) : 0;
    return d;
}

} // namespace rules
