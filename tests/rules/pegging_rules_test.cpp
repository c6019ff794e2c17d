#include "rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rank codes: 0 King, 1 Ace, 2..10, 11 Jack, 12 Queen.
constexpr int K = 0, A = 1, J = 11, Q = 12;

std::string show(const std::vector<int>& pile) {
    std::string s;
    for (int r : pile) s += std::to_string(r) + ' ';
    return s;
}

} // namespace

namespace rules {
void PrintTo(const Extra& e, std::ostream* os) { *os << "{points " << e.points << ", kind " << e.kind << "}"; }
} // namespace rules

TEST(Pegging, ExtraForTheCardJustPlayed) {
    struct Case {
        std::vector<int> pile; // play order, the last card just played
        rules::Extra want;
    } cases[] = {
        {{5}, {0, 0}},
        {{5, 5}, {2, 3}},
        {{5, 5, 5}, {6, 2}},
        {{5, 5, 5, 5}, {12, 1}},
        {{4, 5, 5, 5}, {6, 2}},
        {{5, 4, 5}, {0, 0}},
        {{J, Q}, {0, 0}}, // same count value, different rank: no pair
        {{K, K}, {2, 3}},
        {{4, 6, 5}, {3, 4}},
        {{3, 4, 4, 5}, {0, 0}}, // a repeated rank spoils the last three and the last four
        {{5, 4, 6}, {3, 4}},
        {{5, 5, 4, 6}, {3, 4}}, // the last three run; the last four hold two 5s
        {{Q, K, A}, {3, 4}},
        {{Q, A, K}, {3, 4}},
        {{K, A, 2}, {0, 0}},
        {{A, Q, K, 2}, {0, 0}},
        {{J, Q, K, A}, {4, 5}},
        {{A, 2, 3, 9}, {0, 0}},
        {{A, 2, 3, 4}, {4, 5}},
        {{7, A, 2, 3, 4, 5}, {5, 6}}, // the 7 breaks the run of six
        {{6, A, 2, 3, 4, 5}, {6, 7}},
        {{A, 2, 3, 4, 5, 7, 6}, {7, 8}},
        {{2, 3, 4, 5, 6, 7, 8, A}, {8, 9}},
        {{4, 3, 4, 2}, {3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(rules::peggingExtra(c.pile), c.want) << show(c.pile);
}

TEST(Pegging, CheckforrunLooksOnlyAtTheLastLCards) {
    struct Case {
        std::vector<int> pile;
        int L, want;
    } cases[] = {
        {{4, 6, 5}, 3, 3},
        {{4, 6, 5}, 4, 0}, // longer than the pile
        {{9, 4, 6, 5}, 4, 0},
        {{9, 4, 6, 5}, 3, 3},
        {{Q, K, A}, 3, 3},
        {{K, A, 2}, 3, 0},
        {{A, 2, 3}, 3, 3},
        {{A, 2, 3}, 0, 0},
        {{3, 2, 4, 4}, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rules::checkforrun(c.pile, c.L), c.want) << show(c.pile) << "L " << c.L;
}

TEST(Pegging, ValuesThatAreNoRankScoreNothing) {
    // Out-of-range entries must neither crash the rank row nor pair or run.
    EXPECT_EQ(rules::peggingExtra(std::vector<int>{99, 99}), (rules::Extra{0, 0}));
    EXPECT_EQ(rules::peggingExtra(std::vector<int>{-1, 13, 14}), (rules::Extra{0, 0}));
    EXPECT_EQ(rules::peggingExtra(std::vector<int>{3, 4, 99, 5}), (rules::Extra{0, 0}));
    EXPECT_EQ(rules::peggingExtra(std::vector<int>{}), (rules::Extra{0, 0}));
}
