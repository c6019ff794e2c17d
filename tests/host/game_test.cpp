// The game driven directly: moves and clock ticks in, recorded messages and state out; no sockets.
#include "cards.h"
#include "game.h"

#include <QMap>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace host;

namespace {

// Card number from a rank (1 Ace .. 13 King) and a suit (1..4).
int c(int rank, int suit = 1) {
    // Cards run 1..52 suit by suit: c(9, 4) = 39 + 9 = 48, the starter in every play() position,
    // and c(1, 2) = 14, the starter turned over in the deal test.
    return (suit - 1) * 13 + rank;
}
QByteArray n(int v) {
    // Decimal text of a card number, for splicing into expected protocol lines.
    return QByteArray::number(v);
}

// The given cards on top, dealt first; the rest in order below them.
Deck stacked(std::initializer_list<int> top) {
    Deck d{};
    // Indexed by card number 1..52; marks the cards already placed so the fill below skips them.
    std::array<bool, 53> used{};
    // Places count from 1: with 13 cards on top, the other 39 fill places 14..52 in rising card
    // order.
    int place = 1;
    for (int card : top) {
        d[place++] = card;
        used[card] = true;
    }
    for (int card = 1; card <= 52; ++card)
        if (!used[card]) d[place++] = card;
    return d;
}

// Records what each connected slot receives (without the end byte) and stands in for
// the pacing clock, which the tests tick by hand.
class FakeIO : public GameIO {
  public:
    void sendTo(int slot, const QByteArray& msg) override {
        // Slots without a table record nothing, as a real host would send to no one; chopped(1)
        // drops the end byte so tests compare bare text.
        if (connected.count(slot)) received[slot] << msg.chopped(1);
    }
    void broadcast(const QByteArray& msg) override {
        // Goes through sendTo for every slot, so the connected set alone decides who records a
        // broadcast.
        for (int s = 1; s <= cards::kMaxSlots; ++s)
            sendTo(s, msg);
    }
    void broadcastExcept(int slot, const QByteArray& msg) override {
        for (int s = 1; s <= cards::kMaxSlots; ++s)
            if (s != slot) sendTo(s, msg);
    }
    bool isConnected(int slot) const override { return connected.count(slot) > 0; }
    // A seat is computer-played when its slot has no table or its table only watches; seat and
    // slot numbers are compared directly.
    bool isComputer(int seat) const override { return !isConnected(seat) || watching.count(seat); }
    // Nothing is timed here: tests call tick() themselves, and interval keeps the last period so a
    // test can check which speed was read.
    void startPacing(int intervalMs) override {
        running = true;
        interval = intervalMs;
    }
    void stopPacing() override { running = false; }
    bool pacing() const override { return running; }
    void logLine(const QString&) override {}

    // Keeps the slot's lines in arrival order; a slot that received nothing yields an empty list.
    QList<QByteArray> withPrefix(int slot, const QByteArray& prefix) const {
        QList<QByteArray> out;
        for (const QByteArray& l : received.value(slot))
            if (l.startsWith(prefix)) out << l;
        return out;
    }
    void clear() { received.clear(); }

    // By default the first two slots hold tables, enough for a two-seat game.
    std::set<int> connected{1, 2};
    std::set<int> watching; // seats on "just watch"
    QMap<int, QList<QByteArray>> received;
    bool running = false;
    int interval = 0;
};

} // namespace

class GameTest : public ::testing::Test {
  protected:
    // A play position: `hands` by seat, `cur` to move, `count` the cards of the current count.
    Position play(int type, int dealer, const std::map<int, std::vector<int>>& hands, int cur,
                  std::vector<int> count = {}) {
        Position p;
        p.gametype = type;
        p.dealer = dealer;
        p.turn = cur;
        p.starter = c(9, 4);
        for (const auto& [s, held] : hands)
            for (size_t i = 0; i < held.size(); ++i)
                p.hands[s][i + 1] = held[i];
        p.count = std::move(count);
        return p;
    }
    void ticks(int k) {
        for (int i = 0; i < k; ++i)
            game.tick();
    }
    // Seat 1 plays the round's last card; the show follows five ticks later and the wait
    // for Done begins.
    void reachTheShowWait() {
        // Seat 1 deals and holds a single 5, so playing it ends the round's play.
        Position p = play(1, 1, {{1, {c(5)}}}, 1);
        p.kept[1] = {c(1, 2), c(2), c(3), c(4)};
        p.kept[2] = {c(1, 3), c(2, 2), c(3, 2), c(4, 2)};
        p.crib = {c(1, 4), c(2, 3), c(3, 3), c(4, 3)};
        game.setPosition(p);
        game.playcard(1, 1);
        ASSERT_EQ(game.pendingStep(), Step::Show);
        game.clickdone(1); // before the show: ignored
        EXPECT_FALSE(game.seat(1).done);
        ticks(5);
        // Each seat receives its own final line, so the show is addressed seat by seat.
        ASSERT_EQ(io.received[1].mid(2, 1), QList<QByteArray>{"CMD_final+1+"});
        ASSERT_EQ(io.withPrefix(2, "CMD_final"), QList<QByteArray>{"CMD_final+2+"});
        ASSERT_EQ(game.pendingStep(), Step::NextRound);
        // The wait for Done is 30 ticks, counted down by tick().
        ASSERT_EQ(game.ticksLeft(), 30);
        ASSERT_TRUE(io.pacing());
    }

    FakeIO io;
    // A fixed seed keeps shuffles and computer choices the same on every run.
    Rng rng{12345};
    Game game{io, rng};
};

TEST_F(GameTest, DealsFromTheTopAndTwoPlayersMustGiveTwoDifferentCards) {
    // Seat 1 gets the odd places, seat 2 the even ones; place 13 is the starter.
    game.setShuffle([](Rng&) {
        return stacked(
            {c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(12), c(13), c(1, 2)});
    });
    // Seat 1's mycards pairs each place with its card: places 1..6 hold 1, 3, 5, 7, 9, 12, the odd
    // places of the stacked deck.
    game.startgame("P1", "1", 1);
    EXPECT_EQ(io.received[1], (QList<QByteArray>{"CMD_startgame+P1+1+1+", "CMD_startround+",
                                                 "CMD_mycards+1+6+1+1+2+3+3+5+4+7+5+9+6+12",
                                                 "CMD_playergive+1+1+1+"}));
    EXPECT_EQ(io.received[2].value(2), "CMD_mycards+2+6+1+2+2+4+3+6+4+8+5+10+6+13");
    io.clear();

    // A second card of 0 is no card: the seat is asked again and nothing enters the crib.
    game.sendcard(1, 1, 0);
    EXPECT_EQ(io.received[1], QList<QByteArray>{"CMD_needtwo+1+"});
    EXPECT_FALSE(game.seat(1).gave);
    EXPECT_EQ(game.crib().show[1], 0);
    game.sendcard(1, 1, 1); // the same card twice is not a discard
    game.sendcard(1, 1, 2);
    game.sendcard(1, 3, 4); // a seat gives once
    EXPECT_EQ(io.received[1], (QList<QByteArray>{"CMD_needtwo+1+", "CMD_gavecards+1+1+2+"}));
    // Seat 2 learns only that seat 1 has given, not which cards.
    EXPECT_EQ(io.received[2], QList<QByteArray>{"CMD_setcrib+1+"});
    EXPECT_EQ(game.phase(), cards::kDiscardTwo);

    // Seat 2 gives places 5 and 6, c(10) and c(13); with both shares in, starter 14 is turned and
    // play begins with seat 2.
    game.sendcard(2, 5, 6);
    EXPECT_EQ(
        io.received[1].mid(2),
        (QList<QByteArray>{"CMD_setcrib+2+", "CMD_turnover+14+0+1+0+3+0+", "CMD_nextplayer+2+3+"}));
    EXPECT_EQ(game.phase(), cards::kPlay);
    // Seat s gives crib place s, its second card place s + 2; the starter is place 5 everywhere.
    EXPECT_EQ(game.crib().show, (std::array<int, 6>{0, c(1), c(10), c(3), c(13), c(1, 2)}));
    EXPECT_EQ(game.seat(1).show, (std::array<int, 6>{0, c(5), c(7), c(9), c(12), c(1, 2)}));
    EXPECT_EQ(game.seat(2).show, (std::array<int, 6>{0, c(2), c(4), c(6), c(8), c(1, 2)}));
}

TEST_F(GameTest, ACardPastThirtyOneIsRefusedAndTheTurnStays) {
    game.setSpeedProvider([] { return 250; });
    // The count stands at 10 + 5 + 10 = 25; the King in place 1 would make 35, the 6 in place 2
    // makes exactly 31.
    game.setPosition(play(1, 1, {{1, {c(13), c(6)}}, {2, {c(2)}}}, 1, {c(10), c(5), c(10, 2)}));
    game.playcard(1, 1);
    EXPECT_EQ(io.received[1], QList<QByteArray>{"CMD_toomuch+1+"});
    EXPECT_EQ(game.turn(), 1);
    EXPECT_TRUE(game.seat(1).yourmove);
    game.playcard(1, 2);
    // Seat 2 sees seat 1 play place 2 as the count's fourth card, card 6, for 31.
    EXPECT_EQ(io.received[2],
              (QList<QByteArray>{"CMD_playcard+1+2+4+6+31+", "CMD_total31+1+2+3+0+"}));
    EXPECT_EQ(game.pendingStep(), Step::NewCount); // cards remain: a new count in 5 ticks
    EXPECT_EQ(game.ticksLeft(), 5);
    EXPECT_TRUE(io.pacing());
    // The pacing interval comes from the speed provider, 250 ms here.
    EXPECT_EQ(io.interval, 250);
}

TEST_F(GameTest, GoAndTheGoPointThenTheNextSeatLeads) {
    // The count is 10 + 10 + 3 = 23; seat 1's 4 makes 27, and seat 2's only card, a King, would
    // make 37, so seat 2 cannot play.
    game.setPosition(play(1, 1, {{1, {c(4), c(9)}}, {2, {c(13, 2)}}}, 1, {c(13), c(12), c(3)}));
    game.playcard(1, 1);
    EXPECT_EQ(io.received[1], (QList<QByteArray>{"CMD_playcard+1+1+4+4+27+", "CMD_hegoes+2+"}));
    EXPECT_EQ(game.pendingStep(), Step::NextPlayer);
    // The go point waits one tick; seat 1's 9 would make 36, so nobody continues and a new count
    // follows two ticks later.
    EXPECT_EQ(game.ticksLeft(), 1);
    game.tick();
    EXPECT_EQ(io.received[1].value(2), "CMD_pegsgo+1+1+3+0+");
    EXPECT_EQ(game.pendingStep(), Step::NewCount);
    ticks(2);
    EXPECT_EQ(io.received[1].mid(3), (QList<QByteArray>{"CMD_startagain+", "CMD_nextplayer+2+3+"}));
    EXPECT_EQ(game.count().total, 0);
    EXPECT_FALSE(io.pacing()); // a person moves next: nothing is paced
}

TEST_F(GameTest, EachPacedStepReadsTheSpeedAgain) {
    int speed = 250;
    game.setSpeedProvider([&] { return speed; });
    game.setPosition(play(1, 1, {{1, {c(4), c(9)}}, {2, {c(13, 2)}}}, 1, {c(13), c(12), c(3)}));
    game.playcard(1, 1); // "he goes" is paced
    EXPECT_EQ(io.interval, 250);
    speed = 0;   // no usable speed: one second
    game.tick(); // the go point, then a new count is paced
    ASSERT_EQ(game.pendingStep(), Step::NewCount);
    EXPECT_EQ(io.interval, 1000);
}

TEST_F(GameTest, ThirtyOneWithNoCardsLeftGoesToTheShow) {
    // 10 + 4 + 10 = 24, and seat 1's last card, a 7, makes 31 with no card left in any hand.
    Position p = play(1, 1, {{1, {c(7)}}}, 1, {c(12), c(4), c(12, 2)});
    p.kept[1] = {c(1), c(2), c(3), c(7)};
    p.kept[2] = {c(12), c(4), c(12, 2), c(8, 3)};
    p.crib = {c(1, 2), c(2, 2), c(3, 2), c(4, 2)};
    game.setPosition(p);
    game.playcard(1, 1);
    EXPECT_EQ(game.pendingStep(), Step::Show);
    // The show is paced five ticks: after four, seat 1 has only the playcard and total31 lines.
    ticks(4);
    EXPECT_EQ(io.received[1].size(), 2);
    game.tick();
    EXPECT_EQ(
        io.received[1].mid(0, 3),
        (QList<QByteArray>{"CMD_playcard+1+1+4+7+31+", "CMD_total31+1+2+3+0+", "CMD_final+1+"}));
    EXPECT_TRUE(io.withPrefix(1, "CMD_pegslast").isEmpty()); // 31 alone, no last-card point
    EXPECT_TRUE(io.withPrefix(1, "CMD_pegsgo").isEmpty());
}

TEST_F(GameTest, LastCardMakingFifteenScoresTwice) {
    // Seat 2 deals; seat 1's 5 on a 10 makes 15 and is also the last card, so it pegs for both.
    game.setPosition(play(1, 2, {{1, {c(5)}}}, 1, {c(10)}));
    game.playcard(1, 1);
    EXPECT_EQ(io.received[2], (QList<QByteArray>{"CMD_playcard+1+1+2+5+15+", "CMD_total15+1+2+3+0+",
                                                 "CMD_pegslast+1+3+3+0+"}));
    EXPECT_EQ(game.pendingStep(), Step::Show);
}

TEST_F(GameTest, PairBeforeTheCardAndPartnersShareTheScore) {
    io.connected = {1, 2, 3, 4};
    // Partnership game: seat 1's 5 of suit 2, card 18, pairs the 5 on the count, which becomes 10.
    Position p = play(4, 4, {{1, {c(5, 2)}}, {2, {c(9)}}, {3, {c(8)}}, {4, {c(7)}}}, 1, {c(5)});
    // Both partners start at 40, so the shared pair points show as 42 on seat 3.
    p.scores[1] = p.scores[3] = 40;
    game.setPosition(p);
    game.playcard(1, 1);
    EXPECT_EQ(io.received[3],
              (QList<QByteArray>{"CMD_extra+1+42+3+3+42+", "CMD_playcard+1+1+2+18+10+",
                                 "CMD_nextplayer+2+3+"}));
    EXPECT_EQ(game.seat(3).score, 42);
}

TEST_F(GameTest, HeelsCanWinBeforeAnyCard) {
    Position p;
    p.discarding = true;
    // Seat 1 starts at 119, so the two points for the turned Jack carry it to 121 before any card
    // is played.
    p.scores[1] = 119;
    for (int pos = 1; pos <= 6; ++pos) {
        p.hands[1][pos] = c(pos);
        p.hands[2][pos] = c(pos, 2);
    }
    p.stock = {c(11, 3)}; // a Jack is turned up
    game.setPosition(p);
    // Each seat gives places 1 and 2; the second give completes the crib and turns the starter
    // from the stock.
    game.sendcard(1, 1, 2);
    game.sendcard(2, 1, 2);
    const QList<QByteArray>& lines = io.received[2];
    ASSERT_GE(lines.size(), 2);
    // The starter is card 37, c(11, 3); the win ends the game at once, so no seat is asked to
    // move.
    EXPECT_EQ(
        lines.mid(lines.size() - 2),
        (QList<QByteArray>{"CMD_turnover+" + n(c(11, 3)) + "+2+1+121+3+0+", "CMD_winner+1+0+"}));
    EXPECT_TRUE(io.withPrefix(2, "CMD_nextplayer").isEmpty());
    EXPECT_FALSE(game.running());
}

TEST_F(GameTest, DoneFromEverySeatStartsTheNextRoundSooner) {
    reachTheShowWait();
    // A repeated Done from the same seat counts once: the wait goes on until seat 2 clicks too.
    game.clickdone(1);
    game.clickdone(1);
    EXPECT_EQ(game.pendingStep(), Step::NextRound);
    game.clickdone(2);
    EXPECT_EQ(game.pendingStep(), Step::AfterDone);
    // Once every seat is done, the next round starts three ticks later instead of waiting out the
    // rest of the 30.
    EXPECT_EQ(game.ticksLeft(), 3);
    io.clear();
    ticks(2);
    EXPECT_TRUE(io.received.isEmpty());
    game.tick();
    EXPECT_EQ(io.received[1].value(0), "CMD_startround+");
    // The deal passes from seat 1 to seat 2 for the new round.
    EXPECT_EQ(game.dealer(), 2);
}

TEST_F(GameTest, DoneWithOneTickLeftIsTooLate) {
    reachTheShowWait();
    // 29 of the 30 ticks have passed; Done is refused now, and the round starts once, on the last
    // tick.
    ticks(29);
    game.clickdone(1);
    game.clickdone(2);
    EXPECT_FALSE(game.seat(1).done);
    EXPECT_EQ(game.pendingStep(), Step::NextRound);
    game.tick();
    EXPECT_EQ(io.withPrefix(1, "CMD_startround").size(), 1);
}

TEST_F(GameTest, AHandedOverSeatGivesAtOnceAndPlaysOneTickLater) {
    Position give;
    give.discarding = true;
    for (int pos = 1; pos <= 6; ++pos) {
        give.hands[1][pos] = c(pos);
        give.hands[2][pos] = c(pos, 2);
    }
    game.setPosition(give);
    // Seat 2's table only watches, so handing it over makes the computer give at once, without
    // pacing.
    io.watching = {2};
    game.handToComputer(2);
    EXPECT_TRUE(game.seat(2).gave);
    EXPECT_EQ(io.received[1], QList<QByteArray>{"CMD_setcrib+2+"});

    io.clear();
    io.watching.clear();
    io.connected.erase(2); // the table of the seat to move leaves
    game.setPosition(play(1, 1, {{1, {c(2), c(3)}}, {2, {c(4), c(6)}}}, 2));
    // Seat 2 is now to move with no table: its play is paced one tick instead of made at once.
    game.handToComputer(2);
    EXPECT_TRUE(io.received.isEmpty());
    EXPECT_EQ(game.pendingStep(), Step::ComputerCard);
    EXPECT_EQ(game.ticksLeft(), 1);
    game.tick();
    // The computer plays place 1, card 4, as the first card of a count of 4.
    EXPECT_EQ(io.received[1].value(0), "CMD_playcard+2+1+1+4+4+");
}

TEST_F(GameTest, ALateJoinerIsBroughtUpToDateInOrder) {
    io.connected = {1, 2, 3};
    // Seat 1's middle place and seat 3's first place are empty: theircards counts only held cards,
    // 2 for seat 1, and mycards lists only seat 3's places 2 and 3.
    Position p =
        play(3, 2, {{1, {c(5), 0, c(6)}}, {2, {c(7)}}, {3, {0, c(8), c(9, 2)}}, {4, {c(10, 3)}}}, 3,
             {c(13), c(10, 2)});
    p.scores[1] = 7;
    p.scores[4] = 3;
    game.setPosition(p);
    game.catchUp(3);
    // The joiner hears the seats in order: those before it, its own cards and the seat to move,
    // then seat 4; the middle cards give starter 48, total 13 + 10 = 20 and two cards.
    EXPECT_EQ(io.received[3],
              (QList<QByteArray>{
                  "CMD_loadstats+3+3+120+3+2+3+7+0+0+3+",
                  "CMD_middlecards+" + n(c(9, 4)) + "+20+2+13+23", // a King travels as a card
                  "CMD_theircards+1+2+", "CMD_theircards+2+1+", "CMD_mycards+3+2+2+8+3+22",
                  "CMD_nextplayer+3+3+", "CMD_theircards+4+1+"}));
}

TEST_F(GameTest, ALateJoinerInTheDiscardsIsAskedOnlyForWhatItOwes) {
    io.connected = {1, 2, 3};
    Position p;
    p.gametype = 2;
    p.dealer = 3;
    p.discarding = true;
    for (int s = 1; s <= 3; ++s)
        for (int pos = 1; pos <= 5; ++pos)
            p.hands[s][pos] = c(pos + 5 * (s - 1));
    game.setPosition(p);
    // Seat 1 gives one card, place 2, before the joiners catch up.
    game.sendcard(1, 2, 0);
    io.clear();
    game.catchUp(2);
    game.catchUp(1);
    EXPECT_EQ(io.received[2],
              (QList<QByteArray>{"CMD_loadstats+2+2+120+2+3+3+0+0+0+0+", "CMD_theircards+1+4+",
                                 "CMD_mycards+2+5+1+6+2+7+3+8+4+9+5+10", "CMD_playergive+2+3+2+",
                                 "CMD_theircards+3+5+"}));
    EXPECT_TRUE(io.withPrefix(1, "CMD_playergive").isEmpty()); // seat 1 has given
    // Seat 1's own hand comes back without place 2, the card it gave.
    EXPECT_EQ(io.withPrefix(1, "CMD_mycards"),
              QList<QByteArray>{"CMD_mycards+1+4+1+1+3+3+4+4+5+5"});
}

TEST_F(GameTest, ACountOfThirteenCardsOverwritesNothingAndReachesALateJoiner) {
    io.connected = {1, 2, 3};
    // Four Aces, four 2s and four 3s make 24; a 4 is the thirteenth card of the count.
    std::vector<int> count;
    for (int rank : {1, 2, 3})
        for (int suit = 1; suit <= 4; ++suit)
            count.push_back(c(rank, suit));
    // Seat 1 plays the thirteenth card of a single count, 24 + 4 = 28.
    game.setPosition(play(3, 1, {{1, {c(4)}}, {2, {c(9)}}, {3, {c(10)}}, {4, {c(12)}}}, 1, count));
    game.playcard(1, 1);
    EXPECT_EQ(io.received[2].value(0), "CMD_playcard+1+1+13+4+28+");
    EXPECT_EQ(game.count().seqcount, 13);
    // The starter is unchanged and place 13 of the pile holds the card, so a thirteen-card count
    // fits its arrays.
    EXPECT_EQ(game.starter(), c(9, 4));
    EXPECT_EQ(game.count().pilecards[13], c(4));
    EXPECT_EQ(game.count().pile[13], 4);

    game.catchUp(3);
    // The joiner gets starter 48, total 28 and 13 cards, then each card in play order.
    QByteArray expected = "CMD_middlecards+" + n(c(9, 4)) + "+28+13";
    for (int card : count)
        expected += "+" + n(card);
    expected += "+" + n(c(4));
    EXPECT_EQ(io.withPrefix(3, "CMD_middlecards+").value(0), expected);
}

TEST_F(GameTest, ANewGameCancelsAStepPacedForTheOldOne) {
    game.setPosition(play(1, 1, {{1, {c(6)}}, {2, {c(2)}}}, 1, {c(10), c(5), c(10, 2)}));
    game.playcard(1, 1); // 31: a new count is paced
    ASSERT_TRUE(io.pacing());
    ASSERT_EQ(game.pendingStep(), Step::NewCount);
    // Starting a new game drops the pending new count and stops pacing.
    game.startgame("P1", "1", 1);
    EXPECT_FALSE(io.pacing()); // humans must discard: nothing is paced
    EXPECT_EQ(game.pendingStep(), Step::None);
    EXPECT_EQ(game.phase(), cards::kDiscardTwo);
}

// Only a watcher's slot is connected: the computer plays every seat, driven by ticks alone.
TEST_F(GameTest, TheComputerPlaysAWholeGameOfEveryKindOnTicksAlone) {
    // No seat 1..4 has a table, so the computer plays every seat and only slot 5 records what is
    // broadcast.
    io.connected = {5};
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE(type);
        io.clear();
        game.startgame("P1", "2", type);
        // The bound stops a game that stalls; a finished game leaves no step pending.
        for (int i = 0; i < 100000 && game.running() && game.pendingStep() != Step::None; ++i)
            game.tick();
        ASSERT_FALSE(game.running());
        EXPECT_FALSE(io.pacing());
        EXPECT_EQ(io.interval, 1000); // no speed given: one second
        const QList<QByteArray> won = io.withPrefix(5, "CMD_winner+");
        ASSERT_EQ(won.size(), 1);
        // The winner message is the last line the game sends.
        EXPECT_EQ(io.received[5].last(), won[0]);
        const int seat = won[0].split('+').value(1).toInt();
        // The winner's score is read from the seat named in the winner line, the field after the
        // command.
        EXPECT_GT(game.seat(seat).score, game.threshold());
        EXPECT_EQ(game.threshold(), 60);
    }
}
