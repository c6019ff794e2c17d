// The own hand's slots, sorting and picking rules.
#include "cards.h"
#include "handmodel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Press = HandModel::Press;

// The card number is (suit - 1) × 13 + rank, with 1 for the Ace and 13 for the King: card(5, 3) is
// 2 × 13 + 5 = 31 and card(13, 2) is 26.
int card(int rank, int suit) {
    return (suit - 1) * 13 + (rank == 13 ? 13 : rank);
}

// Hand positions in slot order, which sorting and removing rearrange.
QList<int> positions(const HandModel& h) {
    QList<int> out;
    for (const auto& c : h.cards())
        out << c.pos;
    return out;
}

// Builds a hand whose card at position n is the n-th value given, counting from 1.
HandModel dealt(std::initializer_list<int> cardsInPositionOrder) {
    HandModel h;
    int pos = 1;
    for (int c : cardsInPositionOrder)
        h.add(pos++, c);
    return h;
}

TEST(HandModel, GivenCardsCloseTheirGapsAndLowerTheRest) {
    HandModel h = dealt({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(positions(h), (QList<int>{1, 2, 3, 4, 5, 6}));
    // Position 3 is raised by a press during the play, so the check below also shows that removing
    // cards lowers the ones left.
    h.press(3, cards::kPlay);
    EXPECT_TRUE(h.remove(2));
    EXPECT_TRUE(h.remove(5));
    // The slots close up: positions 2 and 5 are gone and the other four keep their order.
    EXPECT_EQ(positions(h), (QList<int>{1, 3, 4, 6}));
    for (const auto& c : h.cards())
        EXPECT_FALSE(c.raised) << c.pos;
    EXPECT_FALSE(h.remove(5)) << "a position not in the hand changes nothing";
    EXPECT_EQ(h.cards().size(), 4);
}

TEST(HandModel, SortPutsAceLowKingHighAndKeepsEqualRanksInOrder) {
    // K, A, 5, 5 (the fives of different suits, the club first).
    HandModel h = dealt({card(13, 2), card(1, 3), card(5, 1), card(5, 4)});
    h.sort();
    // The King at position 1 goes last and the Ace at position 2 first; the two fives keep
    // positions 3 then 4, as dealt.
    EXPECT_EQ(positions(h), (QList<int>{2, 3, 4, 1}));
    // Tens and court cards by rank, not by count value.
    HandModel t = dealt({card(12, 1), card(10, 1), card(11, 1), card(13, 1), card(9, 1)});
    t.sort();
    // Q, 10, J, K, 9 at positions 1 to 5 sort to 9, 10, J, Q, K, which is positions 5, 2, 3, 1, 4.
    EXPECT_EQ(positions(t), (QList<int>{5, 2, 3, 1, 4}));
}

TEST(HandModel, PickingForTheCrib) {
    // The position pressed, the press result expected, and pick1, pick2 and the OK button's
    // visibility right after it.
    struct Step {
        int pos;
        Press press;
        int pick1, pick2;
        bool ok;
    };
    struct Case {
        const char* what;
        int phase;
        std::vector<Step> steps;
    } cases[] = {
        {"two cards: OK once both are picked",
         cards::kDiscardTwo,
         {{1, Press::Raised, 1, 0, false},
          {4, Press::Raised, 1, 4, true},
          {5, Press::Nothing, 1, 4, true}}},
        {"two cards: lowering one keeps OK, lowering both hides it",
         cards::kDiscardTwo,
         {{1, Press::Raised, 1, 0, false},
          {4, Press::Raised, 1, 4, true},
          {1, Press::Lowered, 0, 4, true},
          {2, Press::Raised, 2, 4, true},
          {2, Press::Lowered, 0, 4, true},
          {4, Press::Lowered, 0, 0, false}}},
        {"one card: a second cannot be raised; lowering hides OK",
         cards::kDiscardOne,
         {{3, Press::Raised, 3, 0, true},
          {2, Press::Nothing, 3, 0, true},
          {3, Press::Lowered, 0, 0, false},
          {2, Press::Raised, 2, 0, true}}},
        {"the play: a press plays, a raised card pressed again is lowered",
         cards::kPlay,
         {{2, Press::Play, 0, 0, false},
          {2, Press::Lowered, 0, 0, false},
          {9, Press::Nothing, 0, 0, false}}},
    };
    // Each case starts from a fresh hand at positions 1 to 6 after startPicking, so no step sees
    // an earlier case's picks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandModel h = dealt({1, 2, 3, 4, 5, 6});
        h.startPicking();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.pos);
            // Picks keep their place: lowering pick1 leaves pick2 alone and the next raise fills
            // the empty pick1, as in 1, 4 lowered to 0, 4 and then raised to 2, 4.
            EXPECT_EQ(h.press(s.pos, c.phase), s.press);
            EXPECT_EQ(h.pick1(), s.pick1);
            EXPECT_EQ(h.pick2(), s.pick2);
            EXPECT_EQ(h.okVisible(), s.ok);
            // A Raised or Play result must leave the card raised; slotOf maps the position to its
            // index in cards().
            if (s.press == Press::Raised || s.press == Press::Play) {
                EXPECT_TRUE(h.cards()[h.slotOf(s.pos)].raised);
            }
        }
    }
}

TEST(HandModel, OkSendsThePickLeftFirst) {
    HandModel h = dealt({1, 2, 3, 4, 5, 6});
    h.press(2, cards::kDiscardTwo);
    h.press(5, cards::kDiscardTwo);
    // This hand was never started with startPicking, yet the presses still pick; picks() gives
    // pick1 first, so raising 2 then 5 yields (2, 5).
    EXPECT_EQ(h.picks(), std::make_pair(2, 5));
    h.press(2, cards::kDiscardTwo); // lowered: pick 1 empty, pick 2 still 5
    // With pick1 lowered, the remaining pick 5 comes first and the second is 0.
    EXPECT_EQ(h.picks(), std::make_pair(5, 0));
}

TEST(HandModel, ARedealReplacesAPositionAndTheHandHoldsTenAtMost) {
    HandModel h;
    h.add(1, 7);
    // A second card at the same position replaces the first instead of taking a new slot.
    h.add(1, 9);
    ASSERT_EQ(h.cards().size(), 1);
    EXPECT_EQ(h.cards()[0].card, 9);
    // Positions 2 to 20 would add 19 more cards; the hand stops at HandModel::kSlots.
    for (int pos = 2; pos <= 20; ++pos)
        h.add(pos, pos);
    EXPECT_EQ(h.cards().size(), HandModel::kSlots);
}

} // namespace

TEST(HandModel, PickExactlyRaisesAWholePickOrNothing) {
    struct Case {
        const char* what;
        int phase;
        QList<int> positions;
        bool taken;
        int pick1, pick2;
        bool ok;
    } cases[] = {
        {"two to give", cards::kDiscardTwo, {5, 2}, true, 5, 2, true},
        {"one to give", cards::kDiscardOne, {3}, true, 3, 0, true},
        {"too few for the phase", cards::kDiscardTwo, {2}, false, 1, 0, false},
        {"too many for the phase", cards::kDiscardOne, {2, 3}, false, 1, 0, false},
        {"a card twice", cards::kDiscardTwo, {2, 2}, false, 1, 0, false},
        {"a position not in the hand", cards::kDiscardTwo, {2, 7}, false, 1, 0, false},
        {"not while playing", cards::kPlay, {2}, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Six different cards at positions 1 to 6; beyond being in the hand, which cards they are
        // plays no part.
        HandModel h = dealt({card(1, 1), card(5, 2), card(5, 3), card(11, 4), card(12, 1), card(9, 2)});
        h.startPicking();
        // Pressed under the two-card phase, this leaves pick1 = 1 and OK hidden, the state every
        // failing case must find unchanged.
        h.press(1, cards::kDiscardTwo); // a pick of the player's own that the line replaces
        // A success lowers the player's own pick and raises exactly the given positions; a list of
        // the wrong length for the phase, a repeat, an absent position or the play phase changes
        // nothing.
        EXPECT_EQ(h.pickExactly(c.positions, c.phase), c.taken);
        EXPECT_EQ(h.pick1(), c.pick1);
        EXPECT_EQ(h.pick2(), c.pick2);
        EXPECT_EQ(h.okVisible(), c.ok);
        QList<int> raised;
        for (const auto& k : h.cards())
            if (k.raised) raised << k.pos;
        // Both lists are sorted because positions may be given in any order, as in {5, 2}.
        std::sort(raised.begin(), raised.end());
        // On failure only position 1, the earlier press, is still raised.
        QList<int> want = c.taken ? c.positions : QList<int>{1};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(raised, want);
    }
}
