// The discard hint from the table's state: when it is offered, whose crib it
// counts, its lines by hand position, and raising a line without sending it.
#include "advice.h"
#include "cards.h"
#include "clientfixture.h"
#include "discardhint.h"

namespace {

// 5♥ 5♦ J♠ Q♣ 2♠ 9♥ in hand positions 1..6.
const QByteArray kSixCards = "CMD_mycards+1+6+1+31+2+18+3+50+4+12+5+41+6+35";
// The card numbers of kSixCards in hand-position order, so the card at position p is kSixNumbers[p
// - 1]; the advice is computed on these numbers.
const std::vector<int> kSixNumbers{31, 18, 50, 12, 41, 35};

// Collects the hand positions of the cards marked raised, in the order the hand model holds them,
// so a test can see what a chosen line raised while nothing is sent.
QList<int> raised(const TableState& s) {
    QList<int> out;
    for (const auto& c : s.hand().cards())
        if (c.raised) out << c.pos;
    return out;
}

// Before any playergive message the hint is off and gives no lines, even though the six cards are
// already in hand.
TEST_F(ClientTest, TheHintListsEveryDiscardByHandPosition) {
    sitDown(1, 1);
    feed(kSixCards);
    EXPECT_FALSE(hint::available(state())) << "not before the turn to give";
    EXPECT_TRUE(hint::lines(state()).isEmpty());
    for (bool mine : {true, false}) {
        SCOPED_TRACE(mine ? "my crib" : "their crib");
        // The field after the seat is the dealer: seat 1 dealing makes the crib mine, seat 2
        // dealing makes it the other player's, and the same six cards are checked both ways.
        feed(mine ? "CMD_playergive+1+1+1+" : "CMD_playergive+1+2+1+");
        ASSERT_TRUE(hint::available(state()));
        EXPECT_EQ(hint::myCrib(state()), mine);
        const QList<hint::Line> lines = hint::lines(state());
        // The hint must agree with the advice computed directly from the same numbers and crib
        // owner, line for line and in the same order.
        const auto advice = rules::adviseDiscard(kSixNumbers, mine, 2);
        // Fifteen lines, because there are 6 × 5 / 2 = 15 ways to give two of six cards.
        ASSERT_EQ(lines.size(), 15);
        for (int i = 0; i < lines.size(); ++i) {
            const hint::Line& l = lines[i];
            ASSERT_EQ(l.keep.size(), 4);
            ASSERT_EQ(l.give.size(), 2);
            // Positions name the same cards the advice names.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(kSixNumbers[l.keep[k] - 1], advice[i].keep[k]);
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(kSixNumbers[l.give[k] - 1], advice[i].give[k]);
            EXPECT_EQ(l.total, advice[i].total);
            // Only the first line carries the best flag.
            EXPECT_EQ(l.best, i == 0);
        }
        // Keeping the fives with the Jack and the Queen is best either way.
        EXPECT_EQ(lines[0].keepText, QStringLiteral("5\u2665 5\u2666 J\u2660 Q\u2663"));
        EXPECT_EQ(lines[0].giveText, QStringLiteral("2\u2660 9\u2665"));
        EXPECT_EQ(lines[0].give, (QList<int>{5, 6}));
    }
}

TEST_F(ClientTest, AChosenLineIsRaisedForOkAndNothingIsSent) {
    sitDown(1, 1);
    feed(kSixCards);
    // Before the turn to give, the request is ignored and nothing is raised.
    session->game().raiseToGive({5, 6});
    EXPECT_TRUE(raised(state()).isEmpty()) << "not before the turn to give";
    feed("CMD_playergive+1+1+1+");
    // The player's own pick at position 1, which the chosen line then replaces.
    session->game().cardimagesMouseDown(1, true);
    session->game().raiseToGive({5, 6});
    EXPECT_EQ(raised(state()), (QList<int>{5, 6})) << "the line replaces the player's own pick";
    EXPECT_TRUE(state().hand().okVisible());
    // A one-card line does not fit a two-card discard, so the earlier raise of 5 and 6 stays as it
    // was.
    session->game().raiseToGive({3});
    EXPECT_EQ(raised(state()), (QList<int>{5, 6})) << "one card is no discard for two players";
    // Raising only prepares the OK button; nothing goes to the server until OK is pressed.
    EXPECT_TRUE(sent.isEmpty());
    session->game().button_okClick();
    // OK sends the two raised positions, 5 then 6.
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_sendcard+1+5+6+\xff"});
    EXPECT_FALSE(hint::available(state())) << "the discard is done";
}

TEST_F(ClientTest, NoHintOnceACardOfTheDiscardHasGone) {
    sitDown(1, 1);
    feed(kSixCards);
    feed("CMD_playergive+1+1+1+");
    // The player gives position 2 by hand and confirms, so the hand no longer holds the six cards
    // the advice was made for.
    session->game().cardimagesMouseDown(2, true);
    session->game().button_okClick();
    feed("CMD_gavecards+1+2+0+");
    feed("CMD_needtwo+1+");
    // The client is picking again, yet the hint stays off.
    EXPECT_TRUE(state().picking());
    EXPECT_FALSE(hint::available(state())) << "five cards left: the advice is for the whole deal";
}

TEST_F(ClientTest, TheCribIsMineWhenIOrMyPartnerDeal) {
    struct Case {
        int type, me, dealer;
        bool mine;
    } cases[] = {{1, 1, 1, true},  {1, 2, 1, false}, {2, 3, 3, true},  {2, 1, 2, false},
                 {3, 1, 3, false}, {4, 1, 3, true},  {4, 2, 4, true},  {4, 1, 2, false}};
    // The third field of playergive is the dealer; in type 4 the cases pair seat 1 with 3 and seat
    // 2 with 4 as crib owners, while in types 2 and 3 only the dealer's own seat owns it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " seat " << c.me << " dealer " << c.dealer);
        // fresh() starts over so the seat and hand of the previous case cannot carry over.
        fresh();
        sitDown(c.me, c.type);
        const QByteArray me = QByteArray::number(c.me);
        // Only type 1 deals six cards; the other types get the first five of the same cards.
        feed(c.type == 1 ? "CMD_mycards+" + me + "+6+1+31+2+18+3+50+4+12+5+41+6+35"
                         : "CMD_mycards+" + me + "+5+1+31+2+18+3+50+4+12+5+41");
        feed("CMD_playergive+" + me + "+" + QByteArray::number(c.dealer) + "+" +
             QByteArray::number(cards::discardPhase(c.type)) + "+");
        ASSERT_TRUE(hint::available(state()));
        EXPECT_EQ(hint::myCrib(state()), c.mine);
        const QList<hint::Line> lines = hint::lines(state());
        // A five-card hand gives one card, so there is one line per card, five in all; a six-card
        // hand gives two, in 15 lines.
        ASSERT_EQ(lines.size(), c.type == 1 ? 15 : 5);
        EXPECT_EQ(lines[0].give.size(), c.type == 1 ? 2 : 1);
    }
}

} // namespace
