// Card arithmetic, game types, seat rotation and the order of the show.
#include "cards.h"

#include <gtest/gtest.h>

using namespace cards;

// Cards are numbered 1 to 52 in blocks of thirteen per suit, and each row gives card, suit, rank
// code, run rank and count value. For example, card 26 is suit 2 with rank code 0 (the King), run
// rank 13 and value 10, and card 45 is 45 - 39 = 6 in suit 4.
TEST(Cards, ArithmeticAtSuitBoundaries) {
    struct Case { int card, suit, rank, run, value; };
    const Case cases[] = {
        {1, 1, 1, 1, 1},    {10, 1, 10, 10, 10}, {11, 1, 11, 11, 10}, {12, 1, 12, 12, 10},
        {13, 1, 0, 13, 10}, {14, 2, 1, 1, 1},    {26, 2, 0, 13, 10},  {27, 3, 1, 1, 1},
        {39, 3, 0, 13, 10}, {40, 4, 1, 1, 1},    {45, 4, 6, 6, 6},    {52, 4, 0, 13, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(suit(c.card), c.suit);
        EXPECT_EQ(rankCode(c.card), c.rank);
        EXPECT_EQ(runRank(c.card), c.run);
        EXPECT_EQ(countValue(c.card), c.value);
    }
}

TEST(Cards, GameTypes) {
    // The arrays are indexed by game type 1 to 4, so index 0 only pads them. Type 1 deals six to
    // two players who give two each; the other types deal five and give one.
    const int players[] = {0, 2, 3, 4, 4}, dealt[] = {0, 6, 5, 5, 5}, given[] = {0, 2, 1, 1, 1};
    const Phase opens[] = {kNoRound, kDiscardTwo, kDiscardOne, kDiscardOne, kDiscardOne};
    for (int t = 1; t <= 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(playersIn(t), players[t]);
        EXPECT_EQ(cardsDealt(t), dealt[t]);
        EXPECT_EQ(cardsGiven(t), given[t]);
        EXPECT_EQ(isPartnership(t), t == 4);
        // The crib is four cards: what the seats give, and from the stock what is missing.
        EXPECT_EQ(players[t] * given[t] + (cribFromStock(t) ? 1 : 0), 4);
        EXPECT_EQ(discardPhase(t), opens[t]);
    }
    EXPECT_EQ(partnerOf(1), 3);
    EXPECT_EQ(partnerOf(2), 4);
    EXPECT_EQ(partnerOf(3), 1);
    EXPECT_EQ(partnerOf(4), 2);
    // A threshold name that is not recognised falls back to 120, as "x" shows.
    EXPECT_EQ(thresholdFor("1"), 120);
    EXPECT_EQ(thresholdFor("2"), 60);
    EXPECT_EQ(thresholdFor("x"), 120);
}

TEST(Cards, DealerAndTurnRotation) {
    // Seat 1 deals first in every game type (dealer 0 before the first round).
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(nextDealer(t, 0), 1);
    // The dealer moves to the next seat and wraps after the last player: with two players the deal
    // goes 1, 2, 1, and with three it goes 2, 3, 1.
    EXPECT_EQ(nextDealer(1, 1), 2);
    EXPECT_EQ(nextDealer(1, 2), 1);
    EXPECT_EQ(nextDealer(2, 3), 1);
    EXPECT_EQ(nextDealer(2, 2), 3);
    EXPECT_EQ(nextDealer(3, 4), 1);
    // nextSeat wraps the same way, by the number of seats in the game type.
    EXPECT_EQ(nextSeat(1, 2), 1);
    EXPECT_EQ(nextSeat(2, 3), 1);
    EXPECT_EQ(nextSeat(4, 3), 4);
}

// The show runs from the seat after the dealer round to the dealer, who counts last.
TEST(Cards, ShowOrderStartsAfterDealer) {
    EXPECT_EQ(showOrder(3, 1), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(showOrder(4, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(showOrder(2, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(showOrder(2, 1), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(showOrder(1, 1), (std::vector<int>{2, 1}));
    EXPECT_EQ(showOrder(1, 2), (std::vector<int>{1, 2}));
}
