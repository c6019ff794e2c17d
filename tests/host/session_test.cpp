#include "hostfixture.h"

using Session = HostFixture;

TEST_F(Session, SlotsAreHandedOutInOrderReusedAndRefusedWhenFull) {
    for (int i = 1; i <= 9; ++i) {
        TestClient& c = connect();
        EXPECT_EQ(c.lines.value(0), "CMD_sendlogininfo+" + QByteArray::number(i));
    }
    clients.push_back(std::make_unique<TestClient>(server.port()));
    TestClient& tenth = *clients.back();
    ASSERT_TRUE(tenth.waitLine("CMD_full+"));
    ASSERT_TRUE(tenth.waitFor([&] { return tenth.closed(); }));
    EXPECT_EQ(server.slotcount, 9);

    client(2).sock.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.players[2].connected; }, 5000));
    TestClient& again = connect();
    EXPECT_EQ(again.lines.value(0), "CMD_sendlogininfo+2");
    EXPECT_EQ(server.slotcount, 9);
}

TEST_F(Session, LogInIsAnsweredInOrderAndAWrongVersionIsReported) {
    TestClient& one = connect();
    one.send("CMD_logininfo+1+2.0.5+Ann");
    ASSERT_TRUE(one.waitLine("CMD_newplayerinfo+1+Ann"));
    TestClient& two = connect();
    two.send(QByteArray("CMD_logininfo+2+1.9+Sam") + '\xff'); // the table's log-in ends with two end bytes
    ASSERT_TRUE(two.waitLine("CMD_wrongversion+"));
    EXPECT_EQ(two.lines, (QList<QByteArray>{"CMD_sendlogininfo+2", "CMD_newplayerinfo+2+Sam",
                                            "CMD_existingplayers+1+Ann", "CMD_wrongversion+"}));
    ASSERT_TRUE(one.waitLine("CMD_havewrongversion+Sam"));
    EXPECT_EQ(one.lines.mid(2), (QList<QByteArray>{"CMD_newplayerinfo+2+Sam", "CMD_havewrongversion+Sam"}));
    EXPECT_TRUE(server.players[2].connected);
}

TEST_F(Session, ChatReachesEveryoneWholeAndSpoofedSlotsAreIgnored) {
    seat(3);
    client(2).send("CMD_chat+2+1+1=2, a+b|clRed");
    client(2).send("CMD_chat+3+I am P3|clRed");       // claims another slot
    client(2).send("CMD_logininfo+1+2.0.5+Mallory");  // would overwrite slot 1's name
    client(2).send("CMD_action+2+waves|$00FF0000");
    for (int s = 1; s <= 3; ++s) {
        ASSERT_TRUE(client(s).waitLine("CMD_action+P2 waves|$00FF0000"));
        EXPECT_EQ(client(s).lines, (QList<QByteArray>{"CMD_chat+P2 chats: 1+1=2, a+b|clRed",
                                                      "CMD_action+P2 waves|$00FF0000"}));
    }
    EXPECT_EQ(server.players[1].name, "P1");
}

TEST_F(Session, OnlyTheHostingSlotMayKick) {
    seat(3);
    client(2).send("CMD_kickhim+1+3+");
    client(2).send("CMD_kickhim+2+3+");
    settle(150);
    EXPECT_TRUE(server.players[3].connected);
    EXPECT_FALSE(client(3).closed());
    client(1).send("CMD_kickhim+1+3+");
    ASSERT_TRUE(client(3).waitFor([&] { return client(3).closed(); }));
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+3+P3"));
    ASSERT_TRUE(client(2).waitLine("CMD_playerdisconnected+3+P3"));
    EXPECT_FALSE(server.players[3].connected);
    EXPECT_TRUE(server.players[3].name.isEmpty());
}

TEST_F(Session, AStreamWithoutEndByteClosesOnlyThatConnection) {
    seat(3);
    QByteArray flood(1024 * 1024, 'A');
    client(3).sendRaw(flood);
    ASSERT_TRUE(client(3).waitFor([&] { return client(3).closed(); }, 10000));
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+3+P3"));
    client(2).send("CMD_chat+2+still here|clBlack");
    ASSERT_TRUE(client(1).waitLine("CMD_chat+P2 chats: still here|clBlack"));
    EXPECT_TRUE(server.players[3].pending.pending().isEmpty());
}

TEST_F(Session, BadFieldsAreDroppedWithoutTouchingState) {
    seat(2);
    QStringList log;
    QObject::connect(&server, &TServer::log, [&](const QString& l) { log << l; });
    const QList<QByteArray> bad = {
        "CMD_chat+x+hi|clRed", "CMD_logininfo+12+2.0.5+Big", "CMD_kickhim+1+0+",
        "CMD_justwatch+-1+1",  "CMD_startgame+P1+1+7+",      "CMD_startgame+P1+1+two+",
        "CMD_playasound+1+",   "CMD_chat+",                  "CMD_unknown+1+",
    };
    for (const QByteArray& m : bad) client(1).send(m);
    client(1).send("CMD_chat+1+ok|clBlack");
    ASSERT_TRUE(client(2).waitLine("CMD_chat+P1 chats: ok|clBlack"));
    EXPECT_EQ(client(2).lines, QList<QByteArray>{"CMD_chat+P1 chats: ok|clBlack"});
    EXPECT_FALSE(server.gamerunning);
    EXPECT_TRUE(server.players[1].connected && server.players[2].connected);
    EXPECT_GE(log.filter("dropped a bad message").size(), 6);
}

TEST_F(Session, JustWatchBeforeAnyGameChangesNothing) {
    seat(2);
    client(2).send("CMD_justwatch+2+1");
    client(2).send("CMD_chat+2+x|clBlack");
    ASSERT_TRUE(client(2).waitPrefix("CMD_chat+"));
    EXPECT_EQ(client(2).lines.size(), 1);
    EXPECT_FALSE(server.players[2].autoplay);
    client(2).send("CMD_justwatch+2+2"); // taking a seat back is honoured any time
    ASSERT_TRUE(client(1).waitLine("CMD_justwatching+2+2"));
}

TEST_F(Session, IdleHostStopsItsQueueTimer) {
    seat(1);
    client(1).send("CMD_chat+1+x|clBlack");
    ASSERT_TRUE(client(1).waitPrefix("CMD_chat+"));
    EXPECT_FALSE(server.socktimer.isActive());
    EXPECT_FALSE(server.timer1.isActive());
}
