// Exact expectations by rank pattern. Show points split into parts that add:
// fifteens, pairs and runs depend on the five ranks alone; the flush and nobs
// on the suits alone. The expectation of a sum is the sum of expectations, so
// the rank part is averaged over rank multisets (weighted by how many unseen
// cards make each), and the flush and nobs are counted apart in closed form.
// All sums are kept as integers over one common denominator, so equal
// expectations compare equal and the order of ties is the documented one.
#include "advice.h"

#include "cards.h"
#include "rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rules {
namespace {

constexpr int kRanks = 13;
constexpr int kJack = 11;
using Int = std::int64_t;

constexpr Int choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    Int r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

constexpr int keyOf(const std::array<int, 5>& sorted) {
    int key = 0;
    for (int r : sorted) key = key * kRanks + r;
    return key;
}

// Fifteens, pairs and runs of five rank codes, looked up by the sorted ranks.
// Filled once from the show counter itself, so the two cannot disagree.
const std::vector<std::uint8_t>& rankPoints() {
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(kRanks * kRanks * kRanks * kRanks * kRanks, 0);
        auto anyCard = [](int code) { return code == 0 ? 13 : code; }; // suit 1; only the rank matters
        for (int a = 0; a < kRanks; ++a)
            for (int b = a; b < kRanks; ++b)
                for (int c = b; c < kRanks; ++c)
                    for (int d = c; d < kRanks; ++d)
                        for (int e = d; e < kRanks; ++e) {
                            const Show show{anyCard(a), anyCard(b), anyCard(c), anyCard(d), anyCard(e)};
                            const int points = 2 * getfifteen(show) + 2 * getpairs(show) + getruns(show);
                            t[keyOf({a, b, c, d, e})] = static_cast<std::uint8_t>(points);
                        }
        return t;
    }();
    return table;
}

// Ranks of the unseen cards that complete a crib (and its starter), as a
// sorted multiset with the number of card sets that give it.
struct RankSet {
    std::array<int, 4> ranks{};
    Int ways = 0;
};

std::vector<RankSet> rankSets(const std::array<int, kRanks>& avail, int n) {
    std::vector<RankSet> out;
    std::array<int, 4> r{};
    auto weigh = [&] {
        std::array<int, kRanks> m{};
        for (int i = 0; i < n; ++i) ++m[r[i]];
        Int ways = 1;
        for (int i = 0; i < kRanks && ways != 0; ++i) ways *= choose(avail[i], m[i]);
        if (ways != 0) out.push_back({r, ways});
    };
    for (r[0] = 0; r[0] < kRanks; ++r[0])
        for (r[1] = r[0]; r[1] < kRanks; ++r[1])
            for (r[2] = r[1]; r[2] < kRanks; ++r[2]) {
                if (n == 3) {
                    weigh();
                    continue;
                }
                for (r[3] = r[2]; r[3] < kRanks; ++r[3]) weigh();
            }
    return out;
}

// Sorted union of two sorted rank lists of five in all.
int mergedKey(const int* a, int na, const int* b, int nb) {
    std::array<int, 5> s{};
    int i = 0, j = 0, k = 0;
    while (i < na && j < nb) s[k++] = a[i] <= b[j] ? a[i++] : b[j++];
    while (i < na) s[k++] = a[i++];
    while (j < nb) s[k++] = b[j++];
    return keyOf(s);
}

void check(std::span<const int> dealt, int players) {
    if (players < 2 || players > 4)
        throw std::invalid_argument("players must be 2, 3 or 4, not " + std::to_string(players));
    const std::size_t want = players == 2 ? 6 : 5;
    if (dealt.size() != want)
        throw std::invalid_argument(std::to_string(players) + " players are dealt " + std::to_string(want) +
                                    " cards, not " + std::to_string(dealt.size()));
    unsigned long long seen = 0;
    for (int c : dealt) {
        if (!cards::isCard(c)) throw std::invalid_argument("not a card: " + std::to_string(c));
        if (seen & (1ull << c)) throw std::invalid_argument("card dealt twice: " + std::to_string(c));
        seen |= 1ull << c;
    }
}

} // namespace

std::vector<DiscardAdvice> adviseDiscard(std::span<const int> dealt, bool myCrib, int players) {
    check(dealt, players);
    const auto& points = rankPoints();
    const int U = 52 - int(dealt.size()); // unseen cards
    const int nGive = players == 2 ? 2 : 1;
    const int others = players == 2 ? 2 : 3; // the crib's cards that are not the player's
    const int n = others + 1;                 // and the starter

    std::array<int, kRanks> avail{};
    std::array<int, 5> unseenInSuit{};
    avail.fill(4);
    unseenInSuit.fill(13);
    for (int c : dealt) --avail[cards::rankCode(c)], --unseenInSuit[cards::suit(c)];
    auto jackUnseen = [&](int s) {
        const int jack = (s - 1) * 13 + kJack;
        return std::find(dealt.begin(), dealt.end(), jack) == dealt.end();
    };
    const std::vector<RankSet> completions = rankSets(avail, n);

    // hand sums over U starters, crib sums over C(U, n) completions, crib nobs over U (U - 1).
    const Int cribSets = choose(U, n);
    const Int D = Int(U) * (U - 1) * cribSets;
    const Int handScale = D / U, cribScale = D / cribSets, nobScale = D / (Int(U) * (U - 1));

    struct Option {
        DiscardAdvice advice;
        Int hand = 0, crib = 0, total = 0; // over D
    };
    std::vector<Option> options;
    const int N = int(dealt.size());
    for (int i = 0; i < N; ++i)
        for (int j = nGive == 2 ? i + 1 : i; j < (nGive == 2 ? N : i + 1); ++j) {
            Option o;
            std::array<int, 4> keepRanks{};
            std::array<int, 2> giveRanks{};
            int nk = 0, ng = 0;
            for (int p = 0; p < N; ++p) {
                const int c = dealt[p];
                if (p == i || p == j) {
                    o.advice.give.push_back(c);
                    giveRanks[ng++] = cards::rankCode(c);
                } else {
                    o.advice.keep.push_back(c);
                    keepRanks[nk++] = cards::rankCode(c);
                }
            }
            std::sort(keepRanks.begin(), keepRanks.end());
            if (ng == 2 && giveRanks[1] < giveRanks[0]) std::swap(giveRanks[0], giveRanks[1]);
            const auto& keep = o.advice.keep;
            const auto& give = o.advice.give;

            // The hand: every starter rank, then the flush and nobs by suit.
            Int hand = 0;
            for (int r = 0; r < kRanks; ++r)
                if (avail[r] != 0) hand += Int(avail[r]) * points[mergedKey(keepRanks.data(), 4, &r, 1)];
            const int ks = cards::suit(keep[0]);
            if (std::all_of(keep.begin(), keep.end(), [&](int c) { return cards::suit(c) == ks; }))
                hand += 4 * U + unseenInSuit[ks];
            for (int c : keep)
                if (cards::rankCode(c) == kJack) hand += unseenInSuit[cards::suit(c)];

            // The crib: every completion's ranks; a flush needs all five in the given suit.
            Int cribRanks = 0;
            for (const RankSet& set : completions)
                cribRanks += set.ways * points[mergedKey(giveRanks.data(), ng, set.ranks.data(), n)];
            const int gs = cards::suit(give[0]);
            if (std::all_of(give.begin(), give.end(), [&](int c) { return cards::suit(c) == gs; }))
                cribRanks += 5 * choose(unseenInSuit[gs], n);
            // Nobs: over each starter t, its suit's Jack is given, or is one of the
            // `others` crib cards drawn from the U - 1 cards left.
            Int nobs = 0;
            for (int s = 1; s <= 4; ++s) {
                const bool given = std::any_of(give.begin(), give.end(),
                                               [&](int c) { return c == (s - 1) * 13 + kJack; });
                if (given)
                    nobs += Int(U - 1) * unseenInSuit[s];
                else if (jackUnseen(s))
                    nobs += Int(others) * (unseenInSuit[s] - 1);
            }

            o.hand = hand * handScale;
            o.crib = cribRanks * cribScale + nobs * nobScale;
            o.total = myCrib ? o.hand + o.crib : o.hand - o.crib;
            o.advice.hand = double(o.hand) / double(D);
            o.advice.crib = double(o.crib) / double(D);
            o.advice.total = double(o.total) / double(D);
            options.push_back(std::move(o));
        }
    std::stable_sort(options.begin(), options.end(),
                     [](const Option& a, const Option& b) { return a.total > b.total; });
    std::vector<DiscardAdvice> out;
    out.reserve(options.size());
    for (Option& o : options) out.push_back(std::move(o.advice));
    return out;
}

} // namespace rules
