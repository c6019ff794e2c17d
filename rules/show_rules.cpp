#include "rules.h"

#include "cards.h"

#include <bit>

namespace rules {
namespace {

// A place that holds no valid card takes part in nothing: a damaged record must
// not be counted as a King (rank code 0) or crash the count.
bool present(int c) { return cards::isCard(c); }

// Ranks in any order form a run when they are N different ranks in unbroken
// order, or the Ace with the top N-1 ranks (the Ace standing above the King).
template <std::size_t N>
bool isRun(const std::array<int, N>& r) {
    unsigned mask = 0;
    for (int x : r) {
        if (x < 1 || x > 13 || (mask & (1u << x)) != 0) return false; // no rank, or a repeated one
        mask |= 1u << x;
    }
    constexpr unsigned block = (1u << N) - 1;
    constexpr unsigned aceHigh = (1u << 1) | (((1u << (N - 1)) - 1) << (14 - (N - 1)));
    return (mask >> std::countr_zero(mask)) == block || mask == aceHigh;
}

} // namespace

bool checkfor3(std::array<int, 3> runRanks) { return isRun(runRanks); }
bool checkfor4(std::array<int, 4> runRanks) { return isRun(runRanks); }
bool checkfor5(std::array<int, 5> runRanks) { return isRun(runRanks); }

int getfifteen(const Show& cards) {
    // A place without a card gets a value no set can carry to 15.
    std::array<int, 5> value{};
    for (int i = 0; i < 5; ++i) value[i] = present(cards[i]) ? cards::countValue(cards[i]) : 100;
    // Sums of every subset, each built from the subset without its lowest member.
    std::array<int, 32> sum{};
    int count = 0;
    for (unsigned mask = 1; mask < 32; ++mask) {
        const unsigned rest = mask & (mask - 1);
        sum[mask] = sum[rest] + value[std::countr_zero(mask)];
        count += sum[mask] == 15 && rest != 0; // two cards or more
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
