#include "rules.h"

#include <array>

namespace rules {
namespace {

// Run rank of a pile entry (rank code 0 King .. 12 Queen); 0 for a value that is
// no rank code, which then marks nothing and so never joins a run.
int runRankOfCode(int code) {
    if (code < 0 || code > 12) return 0;
    return code == 0 ? 13 : code;
}

bool lastEqual(std::span<const int> pile, std::size_t count) {
    const std::size_t n = pile.size();
    if (n < count || runRankOfCode(pile[n - count]) == 0) return false;
    for (std::size_t i = n - count + 1; i < n; ++i)
        if (pile[i] != pile[n - count]) return false;
    return true;
}

} // namespace

int checkforrun(std::span<const int> pile, int L) {
    const std::size_t n = pile.size();
    if (L < 1 || static_cast<std::size_t>(L) > n) return 0;

    // Places 1..14 of the rank row; an Ace also stands above the King at 14.
    std::array<bool, 16> marked{};
    std::array<bool, 16> played{};
    for (std::size_t k = n - static_cast<std::size_t>(L); k < n; ++k) {
        const int r = runRankOfCode(pile[k]);
        if (r == 0) continue;
        const bool last = k == n - 1;
        marked[r] = true;
        played[r] = played[r] || last;
        if (r == 1) {
            marked[14] = true;
            played[14] = played[14] || last;
        }
    }

    // Unbroken stretches of marked places, scanned upward; place 15 stays
    // unmarked and closes the last stretch.
    int length = 0;
    bool holdsPlayed = false;
    for (int place = 1; place <= 15; ++place) {
        if (marked[place]) {
            ++length;
            holdsPlayed = holdsPlayed || played[place];
            continue;
        }
        if (length == L && holdsPlayed) return L;
        length = 0;
        holdsPlayed = false;
    }
    return 0;
}

Extra peggingExtra(std::span<const int> pile) {
    if (lastEqual(pile, 4)) return {12, 1};
    if (lastEqual(pile, 3)) return {6, 2};
    if (lastEqual(pile, 2)) return {2, 3};
    const int n = static_cast<int>(pile.size());
    for (int L = 8; L >= 3; --L)
        if (L <= n && checkforrun(pile, L) == L) return {L, L + 1};
    return {};
}

} // namespace rules
