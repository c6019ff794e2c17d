#include "rules.h"

#include "cards.h"

namespace rules {
namespace {

// Evaluation value for the discard: the rank code with Jack and Queen as 10 and
// the King left at 0 (so a King neither makes fifteen nor pairs a ten-card).
int evaluation(int card) {
    const int r = cards::rankCode(card);
    return r > 10 ? 10 : r;
}

// Whether pass p keeps the card of value v, given the values of the other cards.
bool keptInPass(int p, int v, const std::array<int, 7>& others, int nOthers) {
    for (int i = 0; i < nOthers; ++i) {
        const int w = others[i];
        if (p <= 4 && w == v) return true;
        if (v + w == 15) return true;
        if (p == 1 && (w == v + 1 || v == w + 1)) return true;
    }
    switch (p) {
    case 1:
    case 2: return v == 5 || v == 10 || v == 0;
    case 3: return v == 5 || v == 10;
    default: return v == 5;
    }
}

} // namespace

Discard computerDiscard(const Hand& hand, int gametype, Rng& rng) {
    const bool two = gametype == 1;
    const int size = two ? 6 : 5;
    Discard d;

    for (int p = 1; p <= 5; ++p) {
        for (int j = 1; j <= size; ++j) {
            if (!cards::isCard(hand[j])) continue;
            std::array<int, 7> others{};
            int nOthers = 0;
            for (int k = 1; k <= size; ++k)
                if (k != j && cards::isCard(hand[k])) others[nOthers++] = evaluation(hand[k]);
            if (keptInPass(p, evaluation(hand[j]), others, nOthers)) continue;
            if (d.first == 0)
                d.first = j;
            else if (two && j != d.first)
                d.second = j; // a later candidate replaces an earlier second
        }
        if (two ? (d.first != 0 && d.second != 0) : d.first != 0) {
            if (!two) d.second = 0;
            return d;
        }
    }

    // Nothing stands out: give random places, two different ones in a two-player
    // game. Only places that hold a card are drawn (all of them in a proper deal).
    std::array<int, 6> held{};
    int nHeld = 0;
    for (int j = 1; j <= size; ++j)
        if (cards::isCard(hand[j])) held[nHeld++] = j;
    d = {};
    if (nHeld == 0) return d;
    d.first = held[rng.uniform(0, nHeld - 1)];
    if (two && nHeld > 1) {
        do {
            d.second = held[rng.uniform(0, nHeld - 1)];
        } while (d.second == d.first);
    }
    return d;
}

int computerPlay(const Hand& hand, int total, int seqcount, int lastRank) {
    // Each rule in turn; within a rule the lowest hand position wins.
    auto first = [&](auto&& wanted) {
        for (int j = 1; j <= 6; ++j)
            if (cards::isCard(hand[j]) && total + cards::countValue(hand[j]) <= 31 && wanted(hand[j])) return j;
        return 0;
    };
    const bool leading = seqcount == 0;
    int pos = 0;
    if (total < 15) pos = first([&](int c) { return total + cards::countValue(c) == 15; });
    if (pos == 0) pos = first([&](int c) { return total + cards::countValue(c) == 31; });
    if (pos == 0 && !leading) pos = first([&](int c) { return cards::rankCode(c) == lastRank; });
    if (pos == 0 && leading)
        pos = first([](int c) {
            const int r = cards::rankCode(c);
            return r != 5 && r != 10 && r != 11 && r != 12 && r != 0;
        });
    if (pos == 0 && leading) pos = first([](int c) { return cards::rankCode(c) != 5; });
    if (pos == 0) pos = first([](int) { return true; });
    return pos;
}

} // namespace rules
