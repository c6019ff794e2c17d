/*
 * Checks the classic computer player's choices. computerPlay picks a hand position for the play
 * from the running total, the number of cards in the current sequence and the last rank, and
 * computerDiscard picks one or two positions to give to the crib. Hands are written as card names
 * and placed into positions 1 to 6 by a small parser. Every answer is a hand position, with 0
 * meaning no card.
 */
#include "count.h"
#include "rules.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// "6C TD - 5S" -> hand positions 1.. in order; "-" is an empty place.
rules::Hand hand(const std::string& text) {
    rules::Hand h{};
    std::istringstream in(text);
    std::string w;
    // Words fill positions from 1 and stop after six. A "-" leaves its place at 0, and since
    // parseCard answers 0 for a name it does not know, any other 0 throws.
    for (int pos = 1; pos <= 6 && in >> w; ++pos) {
        h[pos] = w == "-" ? 0 : count::parseCard(w);
        if (w != "-" && h[pos] == 0) throw std::invalid_argument("bad card in test: " + w);
    }
    return h;
}

} // namespace

namespace rules {
// Lets gtest print a Discard as its two positions when an expectation fails.
void PrintTo(const Discard& d, std::ostream* os) { *os << "{" << d.first << ", " << d.second << "}"; }
} // namespace rules

TEST(ComputerPlay, ChoosesByTheFirstRuleThatFits) {
    // Rank codes are given as computerPlay takes them, King 0 and Jack 11, and a seqcount of 0
    // marks a lead. For example, with "KC 5D" on 25 the King would make 35 and the 5 makes 30, so
    // the answer is position 2.
    constexpr int K = 0, J = 11;
    struct Case {
        const char* cards;
        int total, seqcount, lastRank, want;
        const char* why;
    } cases[] = {
        {"2C 6D", 9, 1, 9, 2, "fifteen before anything in a lower place"},
        {"QC KD", 21, 2, 5, 1, "thirty-one, lowest place"},
        {"KC 5D", 25, 3, K, 2, "the King would pass 31, no rule but the last fits"},
        {"5C TD 8H", 0, 0, 0, 3, "lead neither a 5 nor a ten-card"},
        {"5C JD", 0, 0, 0, 2, "lead a ten-card before a 5"},
        {"5C 5D", 0, 0, 0, 1, "only 5s: the first"},
        {"KC 8D", 0, 0, K, 2, "leading: the rank passed as the last card is ignored"},
        {"- - 7H 9S", 0, 0, 0, 3, "empty places are skipped"},
        {"KC QD", 28, 3, 3, 0, "nothing fits"},
        {"3C 5D", 10, 2, 3, 2, "fifteen beats a pair"},
        {"4C KD", 21, 3, 4, 2, "thirty-one beats a pair"},
        {"2C 4D", 20, 3, 4, 2, "pair"},
        {"QC JD", 20, 2, J, 2, "a Jack pairs only a Jack"},
        {"5C 8D", 12, 2, 7, 1, "not leading: the leading rules do not apply"},
        {"TC KD", 5, 1, 5, 1, "both make fifteen: the lower place"},
        {"9C 5D 3H", 25, 3, 6, 2, "no rule but the last: the first card that fits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::computerPlay(hand(c.cards), c.total, c.seqcount, c.lastRank), c.want) << c.why;
}

TEST(ComputerDiscard, FollowsThePasses) {
    struct Case {
        const char* cards;
        int gametype;
        rules::Discard want;
        const char* why;
    } cases[] = {
        {"6C TD 3H 5S 3D QC", 1, {1, 5}, "first in pass 2, second replaced by the later 3 in pass 5"},
        {"6C TD 3H 5S 3D", 2, {1, 0}, "one card in a three-player game"},
        {"6C TD 3H 5S 3D", 3, {1, 0}, "one card in a four-player game"},
        {"6C TD 3H 5S 3D", 4, {1, 0}, "one card in a partnership game"},
        {"AC 3D 7H 9S 5C 5D", 1, {1, 4}, "first the lowest, second the highest candidate of pass 1"},
        {"KC 5C 5D 5H 5S", 2, {1, 0}, "a King never makes fifteen"},
        {"7C 7D TH JS 2C 2D", 1, {1, 6}, "ten and Jack pair each other, so nothing is thrown before pass 5"},
    };
    for (const Case& c : cases) {
        // A fresh generator with the same seed for each case keeps any chance step repeatable.
        Rng rng(1);
        EXPECT_EQ(rules::computerDiscard(hand(c.cards), c.gametype, rng), c.want) << c.why;
    }
}

TEST(ComputerDiscard, RandomFallbackGivesDistinctHeldPlaces) {
    // Every card is kept by every pass, so the choice falls to chance.
    const rules::Hand six = hand("5C 5D 5H 5S TC TD");
    const rules::Hand five = hand("5C 5D 5H 5S TC");
    std::set<int> firsts, seconds;
    // Two generators share each seed so that the second call can be checked to repeat the first.
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Rng a(seed), b(seed);
        const rules::Discard d = rules::computerDiscard(six, 1, a);
        ASSERT_GE(d.first, 1);
        ASSERT_LE(d.first, 6);
        ASSERT_GE(d.second, 1);
        ASSERT_LE(d.second, 6);
        ASSERT_NE(d.first, d.second);
        ASSERT_EQ(rules::computerDiscard(six, 1, b), d) << "the same seed gives the same choice";
        firsts.insert(d.first);
        seconds.insert(d.second);

        // Generator a is reused here after the six-card call, so this call starts from a generator
        // that has already moved on.
        const rules::Discard one = rules::computerDiscard(five, 3, a);
        ASSERT_GE(one.first, 1);
        ASSERT_LE(one.first, 5);
        ASSERT_EQ(one.second, 0);
    }
    // Over 300 seeds, each of the six positions should have come up both as first and as second.
    EXPECT_EQ(firsts.size(), 6u);
    EXPECT_EQ(seconds.size(), 6u);
}
