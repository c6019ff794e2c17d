// The Expert's choices on hand-made positions, and its promises on many random ones.
#include "advice.h"
#include "cards.h"
#include "count.h"
#include "expert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace {

// Works like the parser in the computer tests but has no empty places: every word must be a card,
// up to six of them, filling positions from 1 upward.
rules::Hand hand(const std::string& text) {
    rules::Hand h{};
    std::istringstream in(text);
    std::string w;
    for (int pos = 1; pos <= 6 && in >> w; ++pos) {
        h[pos] = count::parseCard(w);
        if (h[pos] == 0) throw std::invalid_argument("bad card in test: " + w);
    }
    return h;
}

// Gives the cards of the count in play order, one per word.
std::vector<int> cardsOf(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(count::parseCard(w));
    return out;
}

// A two-player position: our hand, the count so far; the played cards are seen.
rules::PlayView position(const std::string& mine, const std::string& count, int nextHolds = 3) {
    rules::PlayView v;
    v.hand = hand(mine);
    v.count = cardsOf(count);
    // Marks each counted card as seen, indexed by its card number.
    for (int c : v.count)
        v.seen[c] = true;
    v.nextHolds = nextHolds;
    v.players = 2;
    return v;
}

// Turns an answered position into a card name. A 0, a position outside 1 to 6 and an empty place
// all read "none", so a wrong answer fails by name.
std::string cardAt(const rules::PlayView& v, int pos) {
    return pos >= 1 && pos <= 6 && v.hand[pos] ? count::cardName(v.hand[pos]) : std::string("none");
}

} // namespace

TEST(ExpertPlay, TakesThePointsAndStaysClearOfTheOpponentsFifteenAnd31) {
    struct Case {
        const char* mine;
        const char* count;
        const char* want; // the card to play; "!X" = anything but X
        const char* why;
    } cases[] = {
        {"5C 9D AS", "KH", "5C", "fifteen for two"},
        {"7C 3D 2S", "KH 4D QS", "7C", "thirty-one for two"},
        {"4C 5D 8H", "", "!5D", "a 5 led leaves 5: every ten-card makes fifteen"},
        {"KC 8D 2S", "JH AD", "!KC", "the King leaves 21: every ten-card makes 31"},
        {"6C 9D QS", "QH 3D", "!6C", "21 again, by a 6"},
        {"3C 3D 9S KH", "3H", "3C", "a pair of threes for two, and 9 is no fifteen for them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " on [" + c.count + "]: " + c.why);
        const rules::PlayView v = position(c.mine, c.count);
        const std::string got = cardAt(v, rules::expertPlay(v));
        // A want that starts with '!' is compared without that character and must not match.
        if (c.want[0] == '!')
            EXPECT_NE(got, c.want + 1);
        else
            EXPECT_EQ(got, c.want);
    }
}

TEST(ExpertPlay, WithTheOthersOutItPlaysTheLineThatScoresMost) {
    // Count 20, the opponent holds nothing: 4 (24) then 7 (31) scores 2; the 7 first (27)
    // leaves the 4 to make 31 as well, but the 9 (29) would strand both.
    const rules::PlayView v = position("9C 4D 7S", "KH QD", 0);
    const std::string got = cardAt(v, rules::expertPlay(v));
    EXPECT_NE(got, "9C");
}

// Whatever the position, the Expert answers a card of its hand that keeps the count at 31 or
// less, and 0 exactly when no card fits; with every idea on or off.
TEST(ExpertPlay, AlwaysALegalCardOrNone) {
    // A fixed seed makes the 3000 random positions the same on every run, for both the default
    // ideas and noIdeas().
    std::mt19937 gen(2024);
    for (const rules::ExpertIdeas& ideas : {rules::ExpertIdeas{}, rules::noIdeas()}) {
        for (int trial = 0; trial < 3000; ++trial) {
            std::vector<int> deck(52);
            for (int i = 0; i < 52; ++i)
                deck[static_cast<std::size_t>(i)] = i + 1;
            std::shuffle(deck.begin(), deck.end(), gen);
            rules::PlayView v;
            // Picks two to four players and deals one to four cards into random places. Two cards
            // may land in the same place, so the hand can hold fewer cards.
            v.players = 2 + static_cast<int>(gen() % 3);
            const int held = 1 + static_cast<int>(gen() % 4);
            std::size_t next = 0;
            for (int k = 0; k < held; ++k)
                v.hand[1 + static_cast<int>(gen() % 6)] = deck[next++];
            int total = 0;
            // The count takes its cards from the same shuffled deck, so none of them repeats a
            // hand card. It stops before passing 31, by chance one time in four per card, or at
            // seven cards.
            while (v.count.size() < 7) {
                const int c = deck[next];
                if (total + cards::countValue(c) > 31 || gen() % 4 == 0) break;
                total += cards::countValue(c);
                v.count.push_back(c);
                v.seen[c] = true;
                ++next;
            }
            v.nextHolds = static_cast<int>(gen() % 5);
            // fits is true exactly when some held card keeps the total at 31 or less, which
            // decides whether 0 is the right answer.
            bool fits = false;
            for (int pos = 1; pos <= 6; ++pos)
                fits = fits || (v.hand[pos] && total + cards::countValue(v.hand[pos]) <= 31);
            const int pos = rules::expertPlay(v, ideas);
            if (!fits) {
                EXPECT_EQ(pos, 0) << "trial " << trial;
                continue;
            }
            ASSERT_GE(pos, 1) << "trial " << trial;
            ASSERT_LE(pos, 6);
            ASSERT_NE(v.hand[pos], 0) << "an empty place, trial " << trial;
            EXPECT_LE(total + cards::countValue(v.hand[pos]), 31) << "trial " << trial;
        }
    }
}

// The Expert gives the advice's best line, by hand positions, for every game type and both
// owners of the crib; without its discard idea it is the classic computer.
TEST(ExpertDiscard, GivesTheAdvicesBestLine) {
    // Each game type gets 40 deals from the top of a shuffled deck, and the same cards go to
    // adviseDiscard in the same order. Even trials take our crib and odd trials theirs.
    Rng rng(5);
    std::mt19937 gen(99);
    for (int gametype = 1; gametype <= 4; ++gametype) {
        const int dealt = cards::cardsDealt(gametype);
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<int> deck(52);
            for (int i = 0; i < 52; ++i)
                deck[static_cast<std::size_t>(i)] = i + 1;
            std::shuffle(deck.begin(), deck.end(), gen);
            rules::Hand h{};
            for (int pos = 1; pos <= dealt; ++pos)
                h[pos] = deck[static_cast<std::size_t>(pos - 1)];
            const bool mine = trial % 2 == 0;
            const std::vector<rules::DiscardAdvice> lines = rules::adviseDiscard(
                std::span<const int>(deck.data(), static_cast<std::size_t>(dealt)), mine,
                cards::playersIn(gametype));
            // given turns a discard's positions into its sorted cards, and totalOf finds the
            // advice line that gives the same cards, so the order within either list does not
            // matter.
            auto given = [&](const rules::Discard& d) {
                std::vector<int> g{h[d.first]};
                if (d.second) g.push_back(h[d.second]);
                std::sort(g.begin(), g.end());
                return g;
            };
            auto totalOf = [&](const std::vector<int>& g) {
                for (const rules::DiscardAdvice& l : lines) {
                    std::vector<int> lg = l.give;
                    std::sort(lg.begin(), lg.end());
                    if (lg == g) return l.total;
                }
                // A discard missing from the advice fails the test, and the far-off value returned
                // also makes the total comparison below fail.
                ADD_FAILURE() << "not a discard of the hand";
                return -1e9;
            };
            const rules::Discard best = rules::expertDiscard(h, gametype, mine, rng);
            ASSERT_TRUE(best.first >= 1 && best.first <= dealt);
            // Two cards go to the crib only in game type 1; in the other types second is 0.
            EXPECT_EQ(best.second != 0, gametype == 1);
            EXPECT_NE(best.first, best.second);
            // Ties are allowed: the Expert's discard need only match the total of the first line,
            // not its cards.
            EXPECT_DOUBLE_EQ(totalOf(given(best)), lines.front().total);
            // Both calls get equal seeds, so any chance step in the classic discard is taken the
            // same way.
            Rng a(8), b(8);
            EXPECT_EQ(rules::expertDiscard(h, gametype, mine, a, rules::noIdeas()),
                      rules::computerDiscard(h, gametype, b));
        }
    }
}
