#include "cards.h"
#include "hostfixture.h"

namespace {
// Card number from a rank (1 Ace .. 13 King) and a suit (1..4).
int c(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }
QByteArray n(int v) { return QByteArray::number(v); }
} // namespace

class Game : public HostFixture {
  protected:
    // Puts the round into the play with the given hands (positions 1..6), `cur` to move.
    void setupPlay(int type, int dealer, const std::map<int, std::vector<int>>& hands, int cur,
                   int total = 0, std::vector<int> count = {}) {
        server.gametype = type;
        server.threshold = 120;
        server.gamerunning = true;
        server.phase = cards::kPlay;
        server.dealer = dealer;
        server.starter = c(9, 4);
        for (int s = 1; s <= 4; ++s) {
            server.players[s].hand.fill(0);
            server.players[s].yourmove = false;
            server.players[s].gave = true;
        }
        for (const auto& [seat, cardsHeld] : hands)
            for (size_t i = 0; i < cardsHeld.size(); ++i) server.players[seat].hand[i + 1] = cardsHeld[i];
        server.total = total;
        server.seqcount = static_cast<int>(count.size());
        for (size_t i = 0; i < count.size(); ++i) {
            server.pile[i + 1] = cards::rankCode(count[i]);
            server.pilecards[i + 1] = count[i];
        }
        server.curplayer = cur;
        server.lastplayer = 0;
        server.players[cur].yourmove = true;
    }
    QList<QByteArray> after(int slot, const QByteArray& last) {
        EXPECT_TRUE(client(slot).waitLine(last)) << last.constData();
        return client(slot).lines;
    }
};

TEST_F(Game, TwoPlayerDiscardNeedsTwoCards) {
    seat(2);
    speed = 100000;
    server.startgame("P1", "1", 1);
    const int held1 = server.players[1].hand[1], held2 = server.players[1].hand[2];
    client(1).send("CMD_sendcard+1+1+0+");
    ASSERT_TRUE(client(1).waitLine("CMD_needtwo+1+"));
    EXPECT_FALSE(server.players[1].gave);
    EXPECT_EQ(server.players[cards::kCribRecord].hand[1], 0);
    client(1).send("CMD_sendcard+1+1+1+"); // the same card twice is not a discard
    client(1).send("CMD_sendcard+1+1+2+");
    ASSERT_TRUE(client(1).waitLine("CMD_gavecards+1+1+2+"));
    ASSERT_TRUE(client(2).waitLine("CMD_setcrib+1+"));
    EXPECT_EQ(server.players[cards::kCribRecord].hand[1], held1);
    EXPECT_EQ(server.players[cards::kCribRecord].hand[3], held2);
    EXPECT_EQ(client(1).withPrefix("CMD_gavecards").size(), 1);
    client(2).send("CMD_sendcard+2+5+6+");
    ASSERT_TRUE(client(1).waitPrefix("CMD_turnover+"));
    EXPECT_EQ(server.phase, cards::kPlay);
    // The crib holds four different cards and the starter; seat 2 leads after dealer 1.
    EXPECT_TRUE(client(2).waitLine("CMD_nextplayer+2+3+"));
    EXPECT_EQ(server.players[2].showhand[5], server.starter);
}

TEST_F(Game, ACardPastThirtyOneIsRefusedAndTheTurnStays) {
    seat(2);
    speed = 100000;
    setupPlay(1, 1, {{1, {c(13), c(6)}}, {2, {c(2)}}}, 1, 25, {c(10), c(5), c(10, 2)});
    server.playcard(1, 1);
    ASSERT_TRUE(client(1).waitLine("CMD_toomuch+1+"));
    EXPECT_EQ(server.curplayer, 1);
    EXPECT_TRUE(server.players[1].yourmove);
    server.playcard(1, 2);
    const auto lines = after(2, "CMD_total31+1+2+3+0+");
    EXPECT_EQ(lines, (QList<QByteArray>{"CMD_playcard+1+2+4+6+31+", "CMD_total31+1+2+3+0+"}));
    EXPECT_TRUE(client(2).withPrefix("CMD_toomuch").isEmpty());
    EXPECT_EQ(server.step, 2); // cards remain: a new count in 5 ticks
    EXPECT_EQ(server.ticks, 5);
}

TEST_F(Game, GoAndTheGoPointThenTheNextSeatLeads) {
    seat(2);
    setupPlay(1, 1, {{1, {c(4), c(9)}}, {2, {c(13, 2)}}}, 1, 23, {c(13), c(12), c(3)});
    server.playcard(1, 1);
    const auto lines = after(1, "CMD_nextplayer+2+3+");
    EXPECT_EQ(lines, (QList<QByteArray>{"CMD_playcard+1+1+4+4+27+", "CMD_hegoes+2+",
                                        "CMD_pegsgo+1+1+3+0+", "CMD_startagain+",
                                        "CMD_nextplayer+2+3+"}));
}

TEST_F(Game, ThirtyOneWithNoCardsLeftGoesToTheShow) {
    seat(2);
    setupPlay(1, 1, {{1, {c(7)}}}, 1, 24, {c(12), c(2), c(12, 2)});
    server.players[cards::kCribRecord].showhand = {0, c(1), c(2), c(3), c(4), server.starter};
    server.playcard(1, 1);
    const auto lines = after(1, "CMD_final+1+");
    EXPECT_EQ(lines.mid(0, 2), (QList<QByteArray>{"CMD_playcard+1+1+4+7+31+", "CMD_total31+1+2+3+0+"}));
    EXPECT_TRUE(client(1).withPrefix("CMD_pegslast").isEmpty()); // 31 alone, no last-card point
    EXPECT_TRUE(client(1).withPrefix("CMD_pegsgo").isEmpty());
}

TEST_F(Game, LastCardMakingFifteenScoresTwice) {
    seat(2);
    speed = 100000;
    setupPlay(1, 2, {{1, {c(5)}}}, 1, 10, {c(10)});
    server.playcard(1, 1);
    const auto lines = after(2, "CMD_pegslast+1+3+3+0+");
    EXPECT_EQ(lines, (QList<QByteArray>{"CMD_playcard+1+1+2+5+15+", "CMD_total15+1+2+3+0+",
                                        "CMD_pegslast+1+3+3+0+"}));
    EXPECT_EQ(server.step, 3);
}

TEST_F(Game, PairBeforeTheCardAndPartnersShareTheScore) {
    seat(4);
    speed = 100000;
    setupPlay(4, 4, {{1, {c(5, 2)}}, {2, {c(9)}}, {3, {c(8)}}, {4, {c(7)}}}, 1, 5, {c(5)});
    server.players[3].score = 40;
    server.players[1].score = 40;
    server.playcard(1, 1);
    ASSERT_TRUE(client(3).waitLine("CMD_nextplayer+2+3+"));
    const auto pair = client(3).withPrefix("CMD_extra");
    ASSERT_EQ(pair.size(), 1);
    EXPECT_EQ(pair[0], "CMD_extra+1+42+3+3+42+");
    EXPECT_LT(client(3).lines.indexOf(pair[0]), client(3).lines.indexOf("CMD_playcard+1+1+2+18+10+"));
}

TEST_F(Game, HeelsCanWinBeforeAnyCard) {
    seat(2);
    speed = 100000;
    server.startgame("P1", "1", 1);
    server.players[1].score = 119;
    // Put a Jack that nobody holds on top of the stock as the starter.
    for (int jack : {11, 24, 37, 50}) {
        bool dealt = false;
        for (int i = 1; i <= 12; ++i) dealt |= server.deck[i] == jack;
        if (!dealt) {
            server.deck[13] = jack;
            break;
        }
    }
    const int starter = server.deck[13];
    client(1).send("CMD_sendcard+1+1+2+");
    client(2).send("CMD_sendcard+2+1+2+");
    ASSERT_TRUE(client(2).waitLine("CMD_winner+1+0+"));
    const auto lines = client(2).lines;
    const int turn = lines.indexOf("CMD_turnover+" + n(starter) + "+2+1+121+3+0+");
    ASSERT_GE(turn, 0);
    EXPECT_EQ(lines.indexOf("CMD_winner+1+0+"), turn + 1);
    EXPECT_TRUE(client(2).withPrefix("CMD_nextplayer").isEmpty());
    EXPECT_FALSE(server.gamerunning);
}

TEST_F(Game, DoneFromEverySeatStartsTheNextRoundSooner) {
    seat(2);
    speed = 100000;
    setupPlay(1, 1, {}, 1);
    server.roundlatch = true;
    for (int s : {1, 2, cards::kCribRecord})
        server.players[s].showhand = {0, c(1, s % 4 + 1), c(2), c(3), c(4), server.starter};
    server.clickdone(1); // before the show: ignored
    EXPECT_FALSE(server.players[1].done);
    server.figurescores();
    ASSERT_TRUE(client(1).waitLine("CMD_final+1+"));
    ASSERT_TRUE(client(2).waitLine("CMD_final+2+"));
    EXPECT_EQ(server.step, 1);
    EXPECT_EQ(server.ticks, 30);
    client(1).send("CMD_clickdone+1+");
    client(1).send("CMD_clickdone+2+"); // someone else's Done is not ours to press
    QTest::qWait(100);
    EXPECT_EQ(server.step, 1);
    client(2).send("CMD_clickdone+2+");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.step == 6; }, 5000));
    EXPECT_EQ(server.ticks, 3);
    speed = 1;
    server.arm(6, 3);
    ASSERT_TRUE(client(1).waitLine("CMD_startround+"));
}

TEST_F(Game, ThePlayerToMoveLeavesAndTheComputerPlaysOneTickLater) {
    seat(2);
    speed = 5;
    setupPlay(1, 1, {{1, {c(2), c(3)}}, {2, {c(4), c(6)}}}, 2);
    client(2).sock.close();
    ASSERT_TRUE(client(1).waitPrefix("CMD_playcard+2+"));
    EXPECT_EQ(client(1).lines.value(0), "CMD_playerdisconnected+2+P2");
    EXPECT_EQ(client(1).lines.value(1), "CMD_playcard+2+1+1+4+4+");
}

TEST_F(Game, ALateJoinerDuringThePlayIsBroughtUpToDateInOrder) {
    seat(2);
    speed = 100000;
    setupPlay(3, 2, {{1, {c(5), 0, c(6)}}, {2, {c(7)}}, {3, {0, c(8), c(9, 2)}}, {4, {c(10, 3)}}}, 3,
              20, {c(13), c(10, 2)});
    server.players[1].score = 7;
    server.players[4].score = 3;
    TestClient& three = connect();
    three.send("CMD_logininfo+3+2.0.5+P3");
    ASSERT_TRUE(three.waitPrefix("CMD_theircards+4+"));
    const QByteArray s = n(server.starter);
    EXPECT_EQ(three.lines, (QList<QByteArray>{
                               "CMD_sendlogininfo+3", "CMD_newplayerinfo+3+P3",
                               "CMD_existingplayers+1+P1", "CMD_existingplayers+2+P2",
                               "CMD_loadstats+3+3+120+3+2+3+7+0+0+3+",
                               "CMD_middlecards+" + s + "+20+2+13+23", // a King travels as a card
                               "CMD_theircards+1+2+", "CMD_theircards+2+1+",
                               "CMD_mycards+3+2+2+8+3+22", "CMD_nextplayer+3+3+",
                               "CMD_theircards+4+1+"}));
}

TEST_F(Game, ACountOfThirteenCardsOverwritesNothingAndReachesALateJoiner) {
    seat(2);
    speed = 100000;
    // Four Aces, four 2s and four 3s make 24; a 4 is the thirteenth card of the count.
    std::vector<int> count;
    for (int rank : {1, 2, 3})
        for (int suit = 1; suit <= 4; ++suit) count.push_back(c(rank, suit));
    setupPlay(3, 1, {{1, {c(4)}}, {2, {c(9)}}, {3, {c(10)}}, {4, {c(12)}}}, 1, 24, count);
    const int starter = server.starter;
    server.playcard(1, 1);
    ASSERT_TRUE(client(2).waitLine("CMD_playcard+1+1+13+4+28+"));
    EXPECT_EQ(server.seqcount, 13);
    EXPECT_EQ(server.starter, starter);
    EXPECT_EQ(server.pilecards[13], c(4));
    EXPECT_EQ(server.pile[13], 4);

    TestClient& late = connect(); // slot 3, during the play
    late.send("CMD_logininfo+3+2.0.5+P3");
    ASSERT_TRUE(late.waitPrefix("CMD_middlecards+"));
    QByteArray expected = "CMD_middlecards+" + n(starter) + "+28+13";
    for (int card : count) expected += "+" + n(card);
    expected += "+" + n(c(4));
    EXPECT_EQ(late.withPrefix("CMD_middlecards+").value(0), expected);
}

TEST_F(Game, ANewGameCancelsAStepPacedForTheOldOne) {
    seat(2);
    speed = 100000;
    setupPlay(1, 1, {{1, {c(5)}}, {2, {c(6)}}}, 1);
    server.arm(2, 5);
    ASSERT_TRUE(server.timer1.isActive());
    server.startgame("P1", "1", 1);
    EXPECT_FALSE(server.timer1.isActive()); // humans must discard: nothing is paced
    EXPECT_EQ(server.step, 0);
    EXPECT_EQ(server.phase, cards::kDiscardTwo);
}
