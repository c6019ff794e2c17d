// The distribution of show totals over every hand of four kept cards and a starter.
#include "count.h"

#include "cards.h"

#include <array>
#include <stdexcept>

namespace count {

// Fifteens, pairs and runs depend on the five ranks alone, and the flush and
// nobs only on how the suits fall; so each set of four kept ranks and each
// starter rank is counted once, with the number of real hands for each way
// the suits can fall worked out instead of dealt.
//
// For kept ranks with multiplicities m (summing to 4) and a starter of rank s:
// - the kept cards can be chosen A = product of C(4, m_r) ways, and each leaves
//   4 - m_s starters of rank s;
// - nobs: a kept Jack's suit is a random m_J-set and the suits used up at rank
//   s a random m_s-set, chosen apart, so over all hands the starters matching a
//   kept Jack number A * m_J * (4 - m_s) / 4 (none when the starter is a Jack);
// - a flush needs four different kept ranks in one suit (4 of the ways); its
//   starter of that suit (a fifth card of the flush, and nobs with a kept Jack)
//   exists only when s is not a kept rank.
Distribution distribution() {
    constexpr int R = 13;
    constexpr int kJack = 11;
    constexpr int choose4[] = {1, 4, 6, 4, 1};
    Distribution dist{};
    auto add = [&](int total, std::uint64_t hands) {
        if (hands == 0) return;
        if (total < 0 || total >= int(dist.size()))
            throw std::logic_error("show total out of range");
        dist[total] += hands;
    };
    auto anyCard = [](int code) { return code == 0 ? 13 : code; }; // suit 1; only the rank matters
    for (int a = 0; a < R; ++a)
        for (int b = a; b < R; ++b)
            for (int c = b; c < R; ++c)
                for (int d = c; d < R; ++d) {
                    std::array<int, R> m{};
                    ++m[a], ++m[b], ++m[c], ++m[d];
                    std::uint64_t ways = 1;
                    for (int r = 0; r < R; ++r)
                        ways *= choose4[m[r]];
                    const bool distinct = a < b && b < c && c < d;
                    for (int s = 0; s < R; ++s) {
                        const rules::Show show{anyCard(a), anyCard(b), anyCard(c), anyCard(d),
                                               anyCard(s)};
                        const int points = 2 * rules::getfifteen(show) + 2 * rules::getpairs(show) +
                                           rules::getruns(show);
                        const std::uint64_t starters = 4 - m[s];
                        const std::uint64_t hands = ways * starters;
                        std::uint64_t nobs = s == kJack ? 0 : ways * m[kJack] * starters / 4;
                        std::uint64_t plain = hands;
                        if (distinct) {
                            const std::uint64_t five = m[s] == 0 ? 4 : 0; // one per flush suit
                            const bool jack = m[kJack] > 0;
                            add(points + 5 + (jack ? 1 : 0), five);
                            add(points + 4, 4 * starters - five);
                            plain -= 4 * starters;
                            if (jack) nobs -= five; // those were counted with the flush
                        }
                        add(points + 1, nobs);
                        add(points, plain - nobs);
                    }
                }
    return dist;
}

} // namespace count
