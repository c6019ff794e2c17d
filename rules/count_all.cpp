#include "count.h"

#include "cards.h"

#include <stdexcept>
#include <vector>

namespace count {

Distribution distribution() {
    // Fifteens, pairs and runs depend on the five rank codes alone: count them
    // once per rank pattern with the show's own functions, then add the flush
    // and nobs for each real hand.
    constexpr int R = 13;
    std::vector<unsigned char> byRanks(R * R * R * R * R);
    auto anyCard = [](int code) { return code == 0 ? 13 : code; }; // suit 1; only the rank matters here
    std::size_t at = 0;
    for (int a = 0; a < R; ++a)
        for (int b = 0; b < R; ++b)
            for (int c = 0; c < R; ++c)
                for (int d = 0; d < R; ++d)
                    for (int e = 0; e < R; ++e) {
                        const rules::Show s{anyCard(a), anyCard(b), anyCard(c), anyCard(d), anyCard(e)};
                        byRanks[at++] = static_cast<unsigned char>(2 * rules::getfifteen(s) +
                                                                   2 * rules::getpairs(s) + rules::getruns(s));
                    }

    Distribution dist{};
    for (int i = 1; i <= 52; ++i)
        for (int j = i + 1; j <= 52; ++j)
            for (int k = j + 1; k <= 52; ++k)
                for (int l = k + 1; l <= 52; ++l) {
                    const std::size_t kept =
                        static_cast<std::size_t>(((cards::rankCode(i) * R + cards::rankCode(j)) * R +
                                                  cards::rankCode(k)) * R + cards::rankCode(l)) * R;
                    for (int s = 1; s <= 52; ++s) {
                        if (s == i || s == j || s == k || s == l) continue;
                        const rules::Show hand{i, j, k, l, s};
                        const std::size_t total = byRanks[kept + static_cast<std::size_t>(cards::rankCode(s))] +
                                                  static_cast<std::size_t>(rules::getflush(hand) + rules::getnob(hand));
                        if (total >= dist.size()) throw std::logic_error("show total out of range");
                        ++dist[total];
                    }
                }
    return dist;
}

} // namespace count
