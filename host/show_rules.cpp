#include "rules.h"

#include "cards.h"

#include <algorithm>
#include <bit>

namespace rules {
namespace {

// A place that holds no valid card takes part in nothing: a damaged record must
// not be counted as a King (rank code 0) or crash the count.
bool present(int c) { return cards::isCard(c); }

// Ranks in any order form a run when, sorted, they rise by one each step, or
// when they are the Ace followed by the top N-1 ranks (the Ace above the King).
template <std::size_t N>
bool isRun(std::array<int, N> r) {
    for (int x : r)
        if (x < 1 || x > 13) return false;
    std::sort(r.begin(), r.end());
    bool rising = true;
    for (std::size_t i = 1; i < N; ++i)
        if (r[i] != r[i - 1] + 1) rising = false;
    if (rising) return true;
    if (r[0] != 1) return false;
    for (std::size_t i = 1; i < N; ++i)
        if (r[i] != 13 - static_cast<int>(N - 1 - i)) return false;
    return true;
}

} // namespace

bool checkfor3(std::array<int, 3> runRanks) { return isRun(runRanks); }
bool checkfor4(std::array<int, 4> runRanks) { return isRun(runRanks); }
bool checkfor5(std::array<int, 5> runRanks) { return isRun(runRanks); }

int getfifteen(const Show& cards) {
    // Sums of every subset, built from the subset without its lowest member.
    std::array<int, 32> sum{};
    std::array<bool, 32> valid{};
    valid[0] = true;
    int count = 0;
    for (unsigned mask = 1; mask < 32; ++mask) {
        const int low = std::countr_zero(mask);
        const unsigned rest = mask & (mask - 1);
        valid[mask] = valid[rest] && present(cards[low]);
        if (!valid[mask]) continue;
        sum[mask] = sum[rest] + cards::countValue(cards[low]);
        if (rest != 0 && sum[mask] == 15) ++count; // two cards or more
    }
    return count;
}

int getpairs(const Show& cards) {
    int count = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (present(cards[i]) && present(cards[j]) &&
                cards::rankCode(cards[i]) == cards::rankCode(cards[j]))
                ++count;
    return count;
}

int getruns(const Show& cards) {
    std::array<int, 5> r{};
    for (int i = 0; i < 5; ++i) r[i] = present(cards[i]) ? cards::runRank(cards[i]) : 0;
    if (checkfor5(r)) return 5;

    int points = 0;
    for (int skip = 0; skip < 5; ++skip) {
        std::array<int, 4> set{};
        for (int i = 0, k = 0; i < 5; ++i)
            if (i != skip) set[k++] = r[i];
        if (checkfor4(set)) points += 4;
    }
    if (points != 0) return points;

    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            for (int c = b + 1; c < 5; ++c)
                if (checkfor3({r[a], r[b], r[c]})) points += 3;
    return points;
}

int getflush(const Show& cards) {
    for (int i = 0; i < 4; ++i)
        if (!present(cards[i])) return 0;
    const int s = cards::suit(cards[0]);
    for (int i = 1; i < 4; ++i)
        if (cards::suit(cards[i]) != s) return 0;
    return present(cards[4]) && cards::suit(cards[4]) == s ? 5 : 4;
}

int getnob(const Show& cards) {
    if (!present(cards[4])) return 0;
    const int s = cards::suit(cards[4]);
    for (int i = 0; i < 4; ++i)
        if (present(cards[i]) && cards::rankCode(cards[i]) == 11 && cards::suit(cards[i]) == s) return 1;
    return 0;
}

ShowPoints countShow(const Show& cards) {
    ShowPoints p;
    p.fifteens = 2 * getfifteen(cards);
    p.pairs = 2 * getpairs(cards);
    p.runs = getruns(cards);
    p.flush = getflush(cards);
    p.nob = getnob(cards);
    p.total = p.fifteens + p.pairs + p.runs + p.flush + p.nob;
    return p;
}

} // namespace rules
