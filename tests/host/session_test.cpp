// The host over real loopback sockets: slots, log-in, relays, kick, bad input, and how
// departures and late joiners reach the game.
#include "hostfixture.h"

using Session = HostFixture;

// Nine connections take slots 1 to 9 in turn, and each one's first framed line offers it that
// slot's number. A tenth is refused. Closing slot 2 frees that slot, and the next connection is
// offered 2 rather than a new number, so the count stays at nine.
TEST_F(Session, SlotsAreHandedOutInOrderReusedAndRefusedWhenFull) {
    for (int i = 1; i <= 9; ++i) {
        TestClient& c = connect();
        EXPECT_EQ(c.lines.value(0), "CMD_sendlogininfo+" + QByteArray::number(i));
    }
    // The tenth table is built by hand rather than through connect(); the host must answer it with
    // CMD_full+ and then close it.
    clients.push_back(std::make_unique<TestClient>(server.port()));
    TestClient& tenth = *clients.back();
    ASSERT_TRUE(tenth.waitLine("CMD_full+"));
    ASSERT_TRUE(tenth.waitFor([&] { return tenth.closed(); }));
    EXPECT_EQ(server.slotCount(), 9);

    client(2).sock.close();
    // The host learns of the close through the event loop, so the test polls until slot 2 reads as
    // disconnected before reconnecting; only then does the reuse check below see a free slot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.slotConnected(2); }, 5000));
    TestClient& again = connect();
    EXPECT_EQ(again.lines.value(0), "CMD_sendlogininfo+2");
    EXPECT_EQ(server.slotCount(), 9);
}

// Slot 1 logs in with version 2.0.5; slot 2 logs in with 1.9. Slot 2's lines give the order: the
// slot offer, its own announcement, the player already there, then CMD_wrongversion+. Slot 1 hears
// the newcomer and then CMD_havewrongversion+Sam. A wrong version is reported, but the slot stays
// connected.
TEST_F(Session, LogInIsAnsweredInOrderAndAWrongVersionIsReported) {
    TestClient& one = connect();
    one.send("CMD_logininfo+1+2.0.5+Ann");
    ASSERT_TRUE(one.waitLine("CMD_newplayerinfo+1+Ann"));
    TestClient& two = connect();
    // The empty frame left by the extra byte must produce nothing, since the exact list of
    // expected lines below has no entry for it.
    two.send(QByteArray("CMD_logininfo+2+1.9+Sam") +
             '\xff'); // the table's log-in ends with two end bytes
    ASSERT_TRUE(two.waitLine("CMD_wrongversion+"));
    EXPECT_EQ(two.lines, (QList<QByteArray>{"CMD_sendlogininfo+2", "CMD_newplayerinfo+2+Sam",
                                            "CMD_existingplayers+1+Ann", "CMD_wrongversion+"}));
    ASSERT_TRUE(one.waitLine("CMD_havewrongversion+Sam"));
    // mid(2) skips slot 1's slot offer and its own log-in announcement.
    EXPECT_EQ(one.lines.mid(2),
              (QList<QByteArray>{"CMD_newplayerinfo+2+Sam", "CMD_havewrongversion+Sam"}));
    EXPECT_TRUE(server.slotConnected(2));
}

// Slot 2 sends a chat, a chat under slot 3's number, a log-in under slot 1's number, and an
// action. The chat body keeps its "+" signs and reaches every table, the sender included, prefixed
// with the sender's name. The two spoofed messages leave no line at any table, and slot 1 keeps
// the name P1.
TEST_F(Session, ChatReachesEveryoneWholeAndSpoofedSlotsAreIgnored) {
    seat(3);
    client(2).send("CMD_chat+2+1+1=2, a+b|clRed");
    client(2).send("CMD_chat+3+I am P3|clRed");      // claims another slot
    client(2).send("CMD_logininfo+1+2.0.5+Mallory"); // would overwrite slot 1's name
    client(2).send("CMD_action+2+waves|$00FF0000");
    // Waiting for the last message slot 2 sent means any relay of its earlier messages would
    // already have arrived, so each table's full line list can be checked.
    for (int s = 1; s <= 3; ++s) {
        ASSERT_TRUE(client(s).waitLine("CMD_action+P2 waves|$00FF0000"));
        EXPECT_EQ(client(s).lines, (QList<QByteArray>{"CMD_chat+P2 chats: 1+1=2, a+b|clRed",
                                                      "CMD_action+P2 waves|$00FF0000"}));
    }
    EXPECT_EQ(server.slotName(1), "P1");
}

// Slot 2 tries to kick slot 3 twice: once under slot 1's number and once as itself, and neither
// attempt acts. Only slot 1's own kick closes slot 3. Afterwards the slot reads as disconnected
// and its name is cleared.
TEST_F(Session, OnlyTheHostingSlotMayKick) {
    seat(3);
    client(2).send("CMD_kickhim+1+3+");
    client(2).send("CMD_kickhim+2+3+");
    // Nothing arrives when a kick is ignored, so there is nothing to wait for; the test lets
    // events run for a fixed time before checking that slot 3 is still there.
    settle(150);
    EXPECT_TRUE(server.slotConnected(3));
    EXPECT_FALSE(client(3).closed());
    client(1).send("CMD_kickhim+1+3+");
    ASSERT_TRUE(client(3).waitFor([&] { return client(3).closed(); }));
    // The removed table was told before its connection closed.
    EXPECT_EQ(client(3).lines, QList<QByteArray>{"CMD_playerdisconnected+3+P3"});
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+3+P3"));
    ASSERT_TRUE(client(2).waitLine("CMD_playerdisconnected+3+P3"));
    EXPECT_FALSE(server.slotConnected(3));
    EXPECT_TRUE(server.slotName(3).isEmpty());
}

// One megabyte with no 0xFF end byte must cost only slot 3 its connection. The others hear the
// departure, chat still flows, and no bytes stay pending for slot 3. The wait is 10 seconds to
// allow for the size.
TEST_F(Session, AStreamWithoutEndByteClosesOnlyThatConnection) {
    seat(3);
    QByteArray flood(1024 * 1024, 'A');
    client(3).sendRaw(flood);
    ASSERT_TRUE(client(3).waitFor([&] { return client(3).closed(); }, 10000));
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+3+P3"));
    client(2).send("CMD_chat+2+still here|clBlack");
    ASSERT_TRUE(client(1).waitLine("CMD_chat+P2 chats: still here|clBlack"));
    EXPECT_EQ(server.pendingBytes(3), 0);
}

// The list mixes non-numeric and out-of-range fields, missing fields, an empty body and an unknown
// command. None may reach slot 2, start a game or drop a connection. The good chat sent last is a
// marker: once slot 2 has it, every bad message before it has been handled.
TEST_F(Session, BadFieldsAreDroppedWithoutTouchingState) {
    seat(2);
    QStringList log;
    QObject::connect(&server, &TServer::log, [&](const QString& l) { log << l; });
    const QList<QByteArray> bad = {
        "CMD_chat+x+hi|clRed",   "CMD_logininfo+12+2.0.5+Big",
        "CMD_kickhim+1+0+",      "CMD_justwatch+-1+1",
        "CMD_startgame+P1+1+7+", "CMD_startgame+P1+1+two+",
        "CMD_playasound+1+",     "CMD_chat+",
        "CMD_unknown+1+",
    };
    for (const QByteArray& m : bad)
        client(1).send(m);
    client(1).send("CMD_chat+1+ok|clBlack");
    ASSERT_TRUE(client(2).waitLine("CMD_chat+P1 chats: ok|clBlack"));
    EXPECT_EQ(client(2).lines, QList<QByteArray>{"CMD_chat+P1 chats: ok|clBlack"});
    EXPECT_FALSE(server.game().running());
    EXPECT_TRUE(server.slotConnected(1) && server.slotConnected(2));
    EXPECT_GE(log.filter("dropped a bad message").size(), 6);
}

// A request to watch before any game has started is ignored. The chat sent after it is a marker,
// and once it comes back, slot 2 has exactly that one line and is not watching.
TEST_F(Session, JustWatchBeforeAnyGameChangesNothing) {
    seat(2);
    client(2).send("CMD_justwatch+2+1");
    client(2).send("CMD_chat+2+x|clBlack");
    ASSERT_TRUE(client(2).waitPrefix("CMD_chat+"));
    EXPECT_EQ(client(2).lines.size(), 1);
    EXPECT_FALSE(server.watching(2));
    client(2).send("CMD_justwatch+2+2"); // taking a seat back is honoured any time
    ASSERT_TRUE(client(1).waitLine("CMD_justwatching+2+2"));
}

// Once a single chat has been handled and nothing is left to send, neither the queue timer nor the
// pacing timer may still be running.
TEST_F(Session, IdleHostStopsItsQueueTimer) {
    seat(1);
    client(1).send("CMD_chat+1+x|clBlack");
    ASSERT_TRUE(client(1).waitPrefix("CMD_chat+"));
    EXPECT_FALSE(server.queueRunning());
    EXPECT_FALSE(server.pacingRunning());
}

// A two-player game started by slot 1; both tables are asked for their discards.
class InGame : public HostFixture {
  protected:
    // Seats two tables, has slot 1 start the game, then waits until each table has its own
    // CMD_playergive line.
    void start() {
        seat(2);
        client(1).send("CMD_startgame+P1+1+1+");
        ASSERT_TRUE(client(2).waitLine("CMD_playergive+2+1+1+"));
        ASSERT_TRUE(client(1).waitLine("CMD_playergive+1+1+1+"));
    }
};

// Slot 1 sends three moves under seat 2's number. Each is logged as ignored, seat 2 is not marked
// as having given, and slot 2 gets no crib line. The justwatch for seat 2 is honoured, and its
// reply also shows that the three moves before it were processed.
TEST_F(InGame, MovesClaimingAnotherSeatAreIgnored) {
    speed = 100000;
    start();
    QStringList log;
    QObject::connect(&server, &TServer::log, [&](const QString& l) { log << l; });
    client(1).send("CMD_sendcard+2+1+2+");
    client(1).send("CMD_playcard+2+1+");
    client(1).send("CMD_clickdone+2+");
    client(1).send("CMD_justwatch+2+2"); // slot 1 hosts: it may give a seat back
    ASSERT_TRUE(client(2).waitLine("CMD_justwatching+2+2"));
    EXPECT_EQ(log.filter("Slot 1: ignored").size(), 3) << log.join('\n').toStdString();
    EXPECT_FALSE(server.game().seat(2).gave);
    EXPECT_TRUE(client(2).withPrefix("CMD_setcrib").isEmpty());
}

// Slot 1 hosts whoever runs the host: on a stand-alone host its table starts the game, kicks
// a player, never itself, and hands its own seat to the computer, which then plays to a winner.
TEST_F(InGame, TheHostingSlotStartsKicksAndWatchesButNeverKicksItself) {
    // Slot 1's kick of its own slot is only logged, while its kick of slot 2 closes that table.
    // Slot 1 then watches, and the test waits up to 30 seconds for a CMD_winner line, with slot 1
    // still connected at the end.
    speed = 1;
    start();
    QStringList log;
    QObject::connect(&server, &TServer::log, [&](const QString& l) { log << l; });
    client(1).send("CMD_kickhim+1+1+");
    client(1).send("CMD_kickhim+1+2+");
    ASSERT_TRUE(client(2).waitFor([&] { return client(2).closed(); }));
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+2+P2"));
    EXPECT_TRUE(log.contains("Slot 1: ignored a kick of its own slot"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(server.slotConnected(1));
    EXPECT_FALSE(client(1).closed());

    client(1).send("CMD_justwatch+1+1");
    ASSERT_TRUE(client(1).waitLine("CMD_justwatching+1+1"));
    EXPECT_TRUE(server.watching(1));
    ASSERT_TRUE(client(1).waitPrefix("CMD_winner+", 30000));
    EXPECT_TRUE(server.slotConnected(1));
}

// The seat to move loses its table, by leaving or by "just watch": the computer plays it.
class HandOver : public InGame, public ::testing::WithParamInterface<bool> {};

// Both tables discard two cards. Seat 2 then loses its table, either because its socket closes or
// because it sends justwatch. Slot 1 must hear the matching notice first, then seat 2's play made
// by the computer. Only the watch case leaves slot 2 marked as watching.
TEST_P(HandOver, TheComputerPlaysTheSeatToMoveAfterTheNotice) {
    const bool leaves = GetParam();
    start();
    speed = 5;
    client(1).send("CMD_sendcard+1+1+2+");
    client(2).send("CMD_sendcard+2+1+2+");
    ASSERT_TRUE(client(2).waitLine("CMD_nextplayer+2+3+")); // dealer 1: seat 2 leads
    // After clearing, lines.value(0) is the first thing slot 1 hears after the hand-over.
    client(1).lines.clear();
    if (leaves)
        client(2).sock.close();
    else
        client(2).send("CMD_justwatch+2+1");
    ASSERT_TRUE(client(1).waitPrefix("CMD_playcard+2+"));
    EXPECT_EQ(client(1).lines.value(0),
              leaves ? "CMD_playerdisconnected+2+P2" : "CMD_justwatching+2+1");
    EXPECT_TRUE(client(1).lines.value(1).startsWith("CMD_playcard+2+"));
    EXPECT_EQ(server.watching(2), !leaves);
}

// Runs the hand-over test once with each bool: true closes the socket, false sends justwatch.
INSTANTIATE_TEST_SUITE_P(LeavesOrWatches, HandOver, ::testing::Bool());

// A third table joins mid-game. After logging in it hears its own announcement, both existing
// players, a stats line, and then one CMD_theircards line per seat. The wait is on seat 2's line
// because it comes last.
TEST_F(InGame, ALateJoinerHearsTheLogInThenTheGame) {
    speed = 100000;
    start();
    TestClient& three = connect();
    three.send("CMD_logininfo+3+2.0.5+P3");
    ASSERT_TRUE(three.waitPrefix("CMD_theircards+2+"));
    EXPECT_EQ(three.lines,
              (QList<QByteArray>{"CMD_sendlogininfo+3", "CMD_newplayerinfo+3+P3",
                                 "CMD_existingplayers+1+P1", "CMD_existingplayers+2+P2",
                                 "CMD_loadstats+3+1+120+1+1+1+0+0+0+0+", "CMD_theircards+1+6+",
                                 "CMD_theircards+2+6+"}));
}

// A host bound to one loopback address: another loopback address stands for another machine.
TEST(SessionBind, AHostBoundToOneAddressServesOnlyThereAndMayRetryAfterABusyPort) {
    TServer busy;
    busy.listenOn("0", "127.0.0.1");
    TServer server;
    EXPECT_THROW(server.listenOn(QString::number(busy.port()), "127.0.0.1"), net::ESockException);
    server.listenOn("0", "127.0.0.1"); // the retry a solo game makes when its port is taken
    ASSERT_NE(server.port(), 0);

    TestClient here(server.port(), "127.0.0.1");
    ASSERT_TRUE(here.waitLine("CMD_sendlogininfo+1"));
    TestClient elsewhere(server.port(), "127.0.0.2");
    ASSERT_TRUE(elsewhere.waitFor([&] { return elsewhere.closed(); }));
    EXPECT_EQ(elsewhere.sock.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_TRUE(elsewhere.lines.isEmpty());
    EXPECT_EQ(server.slotCount(), 1);
}
