// Every point explained: the combinations add up to the show's count, kind by
// kind, and are said aloud the way players count.
#include "count.h"
#include "explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Fills a Show from the names in the given order, with the starter last.
rules::Show hand(std::initializer_list<const char*> names) {
    rules::Show s{};
    int i = 0;
    for (const char* n : names)
        s[i++] = count::parseCard(n);
    return s;
}

TEST(Explain, CombinationsAddUpToTheShowKindByKind) {
    std::mt19937 gen(29);
    std::array<int, 52> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    // Draws 200000 random five-card shows from a fixed seed. Each combination's points are summed
    // under its kind, from 0 for fifteens to 4 for nobs, and each sum must equal countShow's score
    // for that kind.
    for (int n = 0; n < 200000; ++n) {
        std::shuffle(deck.begin(), deck.end(), gen);
        const rules::Show s{deck[0], deck[1], deck[2], deck[3], deck[4]};
        std::array<int, 5> byKind{};
        for (const rules::Combination& c : rules::explain(s)) {
            byKind[c.kind] += c.points;
            // Every card named in a combination must be one of the five shown.
            ASSERT_TRUE(std::all_of(c.cards.begin(), c.cards.end(), [&](int card) {
                return std::find(s.begin(), s.end(), card) != s.end();
            }));
        }
        const rules::ShowPoints p = rules::countShow(s);
        // On a mismatch, the message shows count::line of the show and its five card names.
        ASSERT_EQ(byKind, (std::array<int, 5>{p.fifteens, p.pairs, p.runs, p.flush, p.nob}))
            << count::line(s) << " for " << count::cardName(s[0]) << ' ' << count::cardName(s[1])
            << ' ' << count::cardName(s[2]) << ' ' << count::cardName(s[3]) << ' '
            << count::cardName(s[4]);
    }
}

// Each phrase carries the running total, and when there is more than one phrase the last is joined
// by "and". A show with no points is said as "nineteen".
TEST(Explain, SaidAloud) {
    struct Case {
        rules::Show cards;
        std::string said;
    } cases[] = {
        {hand({"2H", "3H", "4H", "JH", "3S"}),
         "fifteen two, fifteen four, a pair is six, a run of three is nine, a run of three is "
         "twelve, and a flush of four is sixteen"},
        {hand({"5C", "TD", "JH", "QS", "KC"}),
         "fifteen two, fifteen four, fifteen six, fifteen eight, and a run of four is twelve"},
        {hand({"AH", "QD", "KS", "7C", "3D"}), "a run of three is three"}, // the Ace above the King
        {hand({"2C", "9D", "QS", "KH", "7C"}), "nineteen"},
        {hand({"4D", "8D", "TD", "JD", "QD"}),
         "a run of three is three, a flush of five is eight, and one for his nob is nine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(rules::countAloud(rules::explain(c.cards)), c.said);
    }
    // The best hand, 5C 5D 5H JS with the 5S starter, must end on the nob that takes the count to
    // twenty-nine.
    const std::vector<rules::Combination> best =
        rules::explain(hand({"5C", "5D", "5H", "JS", "5S"}));
    EXPECT_EQ(best.size(), 15u); // eight fifteens, six pairs, nobs
    const std::string said = rules::countAloud(best);
    EXPECT_TRUE(said.ends_with(", and one for his nob is twenty-nine")) << said;
}

} // namespace
