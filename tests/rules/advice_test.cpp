#include "advice.h"
#include "cards.h"
#include "count.h"
#include "rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rules::DiscardAdvice;

std::vector<int> cardsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> out;
    for (std::string w; in >> w;) {
        out.push_back(count::parseCard(w));
        if (out.back() == 0) throw std::invalid_argument("bad card in test: " + w);
    }
    return out;
}

std::vector<int> unseenOf(const std::vector<int>& dealt) {
    std::vector<int> out;
    for (int c = 1; c <= 52; ++c)
        if (std::find(dealt.begin(), dealt.end(), c) == dealt.end()) out.push_back(c);
    return out;
}

// Mean show of the kept four over every unseen starter, card by card.
double bruteHand(const std::vector<int>& keep, const std::vector<int>& dealt) {
    const std::vector<int> u = unseenOf(dealt);
    long sum = 0;
    for (int s : u) sum += rules::countShow({keep[0], keep[1], keep[2], keep[3], s}).total;
    return double(sum) / double(u.size());
}

// Two-player crib, card by card: every pair of other crib cards, every starter.
double bruteCrib2(const std::vector<int>& give, const std::vector<int>& dealt) {
    const std::vector<int> u = unseenOf(dealt);
    long sum = 0, n = 0;
    for (std::size_t a = 0; a < u.size(); ++a)
        for (std::size_t b = a + 1; b < u.size(); ++b)
            for (std::size_t s = 0; s < u.size(); ++s) {
                if (s == a || s == b) continue;
                const rules::ShowPoints p = rules::countShow({give[0], give[1], u[a], u[b], u[s]});
                sum += p.total - (p.flush == 4 ? 4 : 0); // the crib's flush needs the starter too
                ++n;
            }
    return double(sum) / double(n);
}

const DiscardAdvice& optionGiving(const std::vector<DiscardAdvice>& all, const std::vector<int>& give) {
    for (const DiscardAdvice& a : all)
        if (a.give == give) return a;
    throw std::logic_error("no such discard");
}

} // namespace

TEST(Advice, FiveFiveFiveJackKeptIsWorthItsHandCount) {
    // Kept 5C 5D 5H JS: 14 with any starter; a ten-card adds 6 (a Jack 8), the last
    // five makes 28, and the 12 unseen spades add nobs: (754 + 12) / 46.
    const std::vector<int> dealt = cardsOf("5C 5D 5H JS 2C 9D");
    const auto all = rules::adviseDiscard(dealt, true, 2);
    const DiscardAdvice& a = optionGiving(all, cardsOf("2C 9D"));
    EXPECT_EQ(a.keep, cardsOf("5C 5D 5H JS"));
    EXPECT_NEAR(a.hand, 766.0 / 46.0, 1e-12);
}

TEST(Advice, EveryOptionListedSortedAndSummed) {
    struct Case {
        const char* dealt;
        int players;
        std::size_t options;
    } cases[] = {{"5H 5D JS QC 2S 9H", 2, 15}, {"AC 2C 3C 4C 5C 6C", 2, 15}, {"JH 5S 5C KD QH 7D", 2, 15},
                 {"7C 8C 8D 9S AH", 3, 5},     {"JD 2D 3D 4D 5D", 4, 5},     {"KS QS AS 5H 10H", 3, 5}};
    for (const Case& c : cases) {
        const std::vector<int> dealt = cardsOf(c.dealt);
        for (bool mine : {true, false}) {
            SCOPED_TRACE(std::string(c.dealt) + (mine ? " my crib" : " their crib"));
            const auto all = rules::adviseDiscard(dealt, mine, c.players);
            ASSERT_EQ(all.size(), c.options);
            std::vector<std::vector<int>> gives;
            for (std::size_t i = 0; i < all.size(); ++i) {
                const DiscardAdvice& a = all[i];
                ASSERT_EQ(a.keep.size(), 4u);
                ASSERT_EQ(a.give.size(), c.players == 2 ? 2u : 1u);
                std::vector<int> both = a.keep;
                both.insert(both.end(), a.give.begin(), a.give.end());
                std::sort(both.begin(), both.end());
                std::vector<int> sorted = dealt;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(both, sorted);
                gives.push_back(a.give);
                EXPECT_GT(a.crib, 0.0);
                EXPECT_NEAR(a.total, mine ? a.hand + a.crib : a.hand - a.crib, 1e-9);
                EXPECT_NEAR(a.hand, bruteHand(a.keep, dealt), 1e-9);
                if (i > 0) {
                    EXPECT_GE(all[i - 1].total, a.total);
                }
            }
            std::sort(gives.begin(), gives.end());
            EXPECT_EQ(std::unique(gives.begin(), gives.end()), gives.end()) << "a discard listed twice";
        }
    }
}

TEST(Advice, TwoPlayerCribMatchesEveryDeal) {
    // Given cards that can make a flush and nobs, and a pair: each part of the crib counted.
    const std::vector<int> dealt = cardsOf("JS 5S 5C KD QH 7D");
    const auto all = rules::adviseDiscard(dealt, false, 2);
    for (const char* give : {"JS 5S", "5S 5C", "KD 7D", "QH 7D"}) {
        const DiscardAdvice& a = optionGiving(all, cardsOf(give));
        EXPECT_NEAR(a.crib, bruteCrib2(a.give, dealt), 1e-9) << give;
    }
}

TEST(Advice, TiesKeepTheDealtOrder) {
    // With 9C and KD kept, any two of the four 2s give the same hand and the same
    // crib (suits only matter for a flush or nobs, and none is possible): the six
    // equal options must keep the order of the dealt places.
    const std::vector<int> dealt = cardsOf("2C 2D 2H 2S 9C KD");
    const auto all = rules::adviseDiscard(dealt, true, 2);
    std::vector<std::vector<int>> twos;
    for (const DiscardAdvice& a : all)
        if (a.give[0] % 13 == 2 && a.give[1] % 13 == 2) {
            twos.push_back(a.give);
        }
    ASSERT_EQ(twos.size(), 6u);
    EXPECT_EQ(twos, (std::vector<std::vector<int>>{cardsOf("2C 2D"), cardsOf("2C 2H"), cardsOf("2C 2S"),
                                                   cardsOf("2D 2H"), cardsOf("2D 2S"), cardsOf("2H 2S")}));
}

TEST(Advice, RefusesBadDeals) {
    struct Case {
        std::vector<int> dealt;
        int players;
    } cases[] = {{{1, 2, 3, 4, 5}, 2},     {{1, 2, 3, 4, 5, 6}, 3}, {{1, 2, 3, 4, 5, 6}, 4},
                 {{1, 2, 3, 4, 5, 5}, 2},  {{1, 2, 3, 4, 53}, 3},   {{0, 2, 3, 4, 5}, 4},
                 {{1, 2, 3, 4, 5, 6}, 1},  {{1, 2, 3, 4, 5}, 5}};
    for (const Case& c : cases)
        EXPECT_THROW(rules::adviseDiscard(c.dealt, true, c.players), std::invalid_argument) << c.players;
}
