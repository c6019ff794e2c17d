#include "cards.h"
#include "count.h"
#include "rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

namespace {

using rules::Show;
using rules::ShowPoints;

// "5C 5D 5H JS 5S" -> card numbers, the starter last.
Show hand(const std::string& text) {
    std::istringstream in(text);
    Show s{};
    std::string w;
    for (int& c : s) {
        in >> w;
        c = count::parseCard(w);
        if (c == 0) throw std::invalid_argument("bad card in test: " + w);
    }
    return s;
}

// A second, deliberately different counter: fifteens by recursion, pairs and
// runs from a rank histogram (runs = length x product of multiplicities over each
// maximal stretch, the Ace standing at both ends).
int fifteensFrom(const int* v, int n, int sum) {
    if (sum == 15) return 1; // every value is at least 1: no larger set can make 15 too
    if (n == 0 || sum > 15) return 0;
    return fifteensFrom(v + 1, n - 1, sum + v[0]) + fifteensFrom(v + 1, n - 1, sum);
}

ShowPoints reference(const Show& s) {
    ShowPoints p;
    int values[5];
    int hist[16] = {};
    for (int i = 0; i < 5; ++i) {
        const int rank = (s[i] - 1) % 13 + 1; // Ace 1 .. King 13, computed afresh
        values[i] = std::min(rank, 10);
        ++hist[rank];
    }
    hist[14] = hist[1];
    p.fifteens = 2 * fifteensFrom(values, 5, 0);
    for (int r = 1; r <= 13; ++r) p.pairs += hist[r] * (hist[r] - 1);
    for (int r = 1; r <= 14;) {
        if (hist[r] == 0) {
            ++r;
            continue;
        }
        int len = 0, ways = 1;
        while (r <= 14 && hist[r] > 0) ways *= hist[r++], ++len;
        if (len >= 3) p.runs += len * ways;
    }
    const int suit0 = (s[0] - 1) / 13;
    bool four = true;
    for (int i = 1; i < 4; ++i) four = four && (s[i] - 1) / 13 == suit0;
    p.flush = four ? ((s[4] - 1) / 13 == suit0 ? 5 : 4) : 0;
    for (int i = 0; i < 4; ++i)
        if (s[i] % 13 == 11 && (s[i] - 1) / 13 == (s[4] - 1) / 13) p.nob = 1;
    p.total = p.fifteens + p.pairs + p.runs + p.flush + p.nob;
    return p;
}

void PrintTo(const ShowPoints& p, std::ostream* os) {
    *os << "{15s " << p.fifteens << ", pairs " << p.pairs << ", runs " << p.runs << ", flush " << p.flush
        << ", nob " << p.nob << ", total " << p.total << "}";
}

} // namespace

namespace rules {
void PrintTo(const ShowPoints& p, std::ostream* os) { ::PrintTo(p, os); }
} // namespace rules

TEST(Show, CountsKnownHands) {
    struct Case {
        const char* cards;
        ShowPoints want; // fifteens, pairs, runs, flush, nob, total
    } cases[] = {
        {"5C 5D 5H 5S JC", {16, 12, 0, 0, 0, 28}}, // the starter Jack never scores nobs
        {"5C 5D 5H JS 5S", {16, 12, 0, 0, 1, 29}},
        {"AC 2D 3C QC KC", {4, 0, 6, 0, 0, 10}}, // Ace-2-3 and Queen-King-Ace
        {"2C 3D 4H TS 9D", {4, 0, 3, 0, 0, 7}},  // cards 2, 16, 30, 49, starter 22
        {"2H 4H 6H 8H TC", {0, 0, 0, 4, 0, 4}},  // four of a suit, starter off suit
        {"2H 4H 6H 8H TH", {0, 0, 0, 5, 0, 5}},
        {"2H 4H 6H 8C TH", {0, 0, 0, 0, 0, 0}}, // three of a suit and the starter: no flush
        {"JH 2C 9D KS AH", {0, 0, 0, 0, 1, 1}}, // nobs with an Ace starter
        {"JC 2C 9D KS AH", {0, 0, 0, 0, 0, 0}}, // Jack of another suit
        {"3C 4D 4H 5S 9C", {0, 2, 6, 0, 0, 8}},  // double run: 3-4-5 twice
        {"3C 3D 4H 4S 5C", {4, 4, 12, 0, 0, 20}}, // double double run
        {"3C 4D 5H 6S 6C", {6, 2, 8, 0, 0, 16}},  // two runs of four
        {"AC TD JH QS KC", {0, 0, 5, 0, 0, 5}},  // run of five with the Ace above the King
        {"AC JD QH KS 7C", {0, 0, 4, 0, 0, 4}},   // Ace-Jack-Queen-King
        {"KC AD 2H 8S 9C", {0, 0, 0, 0, 0, 0}},   // King-Ace-2 is no run
        {"JC QC 4D 6H 9S", {2, 0, 0, 0, 0, 2}},   // Jack and Queen do not pair
    };
    for (const Case& c : cases) {
        const Show s = hand(c.cards);
        EXPECT_EQ(rules::countShow(s), c.want) << c.cards;
        EXPECT_EQ(rules::getfifteen(s) * 2, c.want.fifteens) << c.cards;
        EXPECT_EQ(rules::getpairs(s) * 2, c.want.pairs) << c.cards;
    }
}

TEST(Show, CribFlushIsCountedLikeAHand) {
    // The crib shares the hand's rules: four cards of a suit score 4 without the starter.
    EXPECT_EQ(rules::getflush(hand("AD 3D 7D 9D KS")), 4);
    EXPECT_EQ(rules::getflush(hand("AD 3D 7D 9S KD")), 0);
}

TEST(Show, RunChecks) {
    EXPECT_TRUE(rules::checkfor3({1, 12, 13}));
    EXPECT_TRUE(rules::checkfor3({13, 1, 12}));
    EXPECT_TRUE(rules::checkfor3({5, 3, 4}));
    EXPECT_FALSE(rules::checkfor3({13, 1, 2}));
    EXPECT_FALSE(rules::checkfor3({4, 4, 5}));
    EXPECT_FALSE(rules::checkfor3({1, 13, 13}));
    EXPECT_TRUE(rules::checkfor4({1, 11, 12, 13}));
    EXPECT_TRUE(rules::checkfor4({4, 1, 3, 2}));
    EXPECT_FALSE(rules::checkfor4({1, 2, 12, 13}));
    EXPECT_FALSE(rules::checkfor4({1, 10, 12, 13}));
    EXPECT_TRUE(rules::checkfor5({12, 10, 1, 11, 13}));
    EXPECT_TRUE(rules::checkfor5({9, 10, 11, 12, 13}));
    EXPECT_FALSE(rules::checkfor5({1, 2, 3, 12, 13}));
    EXPECT_FALSE(rules::checkfor5({0, 1, 2, 3, 4})); // 0 is no rank
}

TEST(Show, EmptyPlacesCountForNothing) {
    // A place without a card must not be read as a King (rank code 0, value 10).
    const Show s{5, 18, 0, 0, 0};
    EXPECT_EQ(rules::countShow(s), (ShowPoints{0, 2, 0, 0, 0, 2}));
    EXPECT_EQ(rules::getnob({11, 2, 3, 4, 0}), 0);
    EXPECT_EQ(rules::getflush({1, 2, 0, 4, 5}), 0);
    EXPECT_EQ(rules::getruns({11, 12, 0, 1, 0}), 0);
}

TEST(Show, AgreesWithIndependentCounterOnRandomHands) {
    std::mt19937 gen(20240611);
    std::array<int, 52> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    for (int n = 0; n < 200000; ++n) {
        std::shuffle(deck.begin(), deck.end(), gen);
        const Show s{deck[0], deck[1], deck[2], deck[3], deck[4]};
        const ShowPoints want = reference(s);
        ASSERT_EQ(rules::countShow(s), want)
            << count::cardName(s[0]) << ' ' << count::cardName(s[1]) << ' ' << count::cardName(s[2]) << ' '
            << count::cardName(s[3]) << ' ' << count::cardName(s[4]);
    }
}

TEST(Show, DistributionOfAllHandsMatchesIndependentCount) {
    count::Distribution want{};
    for (int i = 1; i <= 52; ++i)
        for (int j = i + 1; j <= 52; ++j)
            for (int k = j + 1; k <= 52; ++k)
                for (int l = k + 1; l <= 52; ++l)
                    for (int s = 1; s <= 52; ++s)
                        if (s != i && s != j && s != k && s != l) ++want.at(reference({i, j, k, l, s}).total);

    const count::Distribution got = count::distribution();
    for (std::size_t t = 0; t < want.size(); ++t) EXPECT_EQ(got[t], want[t]) << "total " << t;
    EXPECT_EQ(std::accumulate(got.begin(), got.end(), std::uint64_t{0}), 12994800u);
    // Facts that need no program: the only 29 is three 5s and the Jack of the
    // starter 5's suit (4 hands); 28 comes 76 ways; 19 and 25-27 cannot be made.
    EXPECT_EQ(got[29], 4u);
    EXPECT_EQ(got[28], 76u);
    for (int t : {19, 25, 26, 27}) EXPECT_EQ(got[static_cast<std::size_t>(t)], 0u) << t;
}
