// The table against a real host over loopback: a solo start logs in as "You",
// a game fills the seats with the computer players, and a lost connection
// closes the window.
#include "server.h"
#include "tablefixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(TableLoopback, SoloStartConnectsLogsInAndPlaysAgainstTheComputer) {
    QStringList errors;
    guard::setReporter([&](const QString& t) { errors << t; });
    TServer server;
    Tchat table(TableSetup{{}, &server, QStringLiteral("0"), 0});
    QList<QByteArray> sent;
    table.setSendTap([&](const QByteArray& m) { sent << m; });
    table.show(); // the first show reads the (empty) command line: solo
    auto chat = [&] { return table.chat()->pane()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat().contains("You are Connected."); }, 5000))
        << chat().toStdString();
    EXPECT_TRUE(chat().startsWith("Loading Solo Game..Please wait."));
    EXPECT_TRUE(table.ishost);
    EXPECT_EQ(table.myseat, 1);
    EXPECT_EQ(table.playername, "You");
    EXPECT_EQ(table.hostaddress, "127.0.0.1");
    EXPECT_EQ(server.slotName(1), "You");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], QByteArray("CMD_logininfo+1+2.0.5+You\xff\xff"));
    EXPECT_TRUE(table.findChild<QWidget*>("button_start")->isVisible());
    EXPECT_TRUE(table.startGameAction()->isEnabled());

    table.send("CMD_startgame+You+1+3+\xff");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return chat().contains("You has started a 4 Player Game."); }, 5000));
    const QStringList names{"You", "Viva", "Klick", "Kling"};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(table.seatLabel("label_playername", s)->text(), names[s - 1]);

    // The host ends: the table's connection reports "Socket Closed" and the window closes.
    server.disconnectsock(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table.isVisible(); }, 5000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    guard::setReporter(nullptr);
}

TEST(TableLoopback, ParametersDecideBetweenHostingJoiningAndWaiting) {
    struct Case {
        QStringList params;
        bool hosts, connects;
        QString firstLine;
    } cases[] = {
        {{"Sam", "10.9.9.9", "true"}, true, true, "Loading Multi-player Game.. Please Wait."},
        {{"Sam", "127.0.0.1", "True"}, false, true, "Loading Multi-player Game.. Please Wait."},
        {{"Sam", "127.0.0.1"}, false, false, "Loading Multi-player Game.. Please Wait."},
        {{"Sam"}, false, false, "Loading Multi-player Game.. Please Wait."},
    };
    guard::setReporter([](const QString&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.join(' ').toStdString());
        // A joining table needs a host somewhere: this one listens on its own and is not the
        // table's.
        TServer remote;
        remote.listenOn("0");
        TServer local;
        Tchat table(TableSetup{c.params, &local,
                               c.hosts ? QStringLiteral("0") : QString::number(remote.port()), 0});
        table.processparams();
        EXPECT_EQ(table.chat()->pane()->toPlainText().trimmed(), c.firstLine);
        EXPECT_EQ(table.ishost, c.hosts);
        if (c.connects) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return table.connected; }, 5000));
            TServer& host = c.hosts ? local : remote;
            ASSERT_TRUE(QTest::qWaitFor([&] { return host.slotName(1) == "Sam"; }, 5000));
            EXPECT_EQ(table.playername, "Sam");
        } else {
            QTest::qWait(50);
            EXPECT_FALSE(table.connected);
            EXPECT_FALSE(remote.slotConnected(1));
        }
        EXPECT_EQ(table.startGameAction()->isEnabled(), c.hosts);
    }
    guard::setReporter(nullptr);
}

} // namespace
