// The table against a real host over loopback: a solo start logs in as "You",
// a game fills the seats with the computer players, and a lost connection
// closes the window.
#include "server.h"
#include "tablefixture.h"
#include "testclient.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

TEST(TableLoopback, SoloStartConnectsLogsInAndPlaysAgainstTheComputer) {
    QStringList errors;
    guard::setReporter([&](const QString& t) { errors << t; });
    auto server = std::make_unique<TServer>();
    Tchat table(TableSetup{{}, server.get(), QStringLiteral("0"), 0});
    QList<QByteArray> sent;
    table.session().setSendTap([&](const QByteArray& m) { sent << m; });
    QStringList boxes;
    table.setMessageBox([&](const QString& t) { boxes << t; });
    int lobbyWindows = 0;
    table.setDownloadOpener([&] { ++lobbyWindows; });
    table.show(); // the first show reads the (empty) command line: solo
    auto chat = [&] { return table.chat()->pane()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat().contains("You are Connected."); }, 5000))
        << chat().toStdString();
    EXPECT_TRUE(chat().startsWith("Loading Solo Game..Please wait."));
    EXPECT_EQ(lobbyWindows, 1) << "a solo start offers the lobby";
    EXPECT_TRUE(table.state().isHost());
    EXPECT_EQ(table.state().myseat(), 1);
    EXPECT_EQ(table.state().playerName(), "You");
    EXPECT_EQ(table.state().hostAddress(), "127.0.0.1");
    EXPECT_EQ(table.state().shownName(1), "You") << "the name the host announced";
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0], QByteArray("CMD_logininfo+1+2.0.5+You\xff\xff"));
    EXPECT_TRUE(table.findChild<QWidget*>("button_start")->isVisible());
    EXPECT_TRUE(table.startGameAction()->isEnabled());

    // Options > Computer Players > Expert: the host in this process seats the Expert from the
    // next game on.
    EXPECT_EQ(server->game().computer(2), host::Computer::classic());
    table.findChild<QAction*>("ExpertComputer1")->trigger();
    table.session().send("CMD_startgame+You+1+3+\xff");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return chat().contains("You has started a 4 Player Game."); }, 5000));
    for (int s = 2; s <= 4; ++s)
        EXPECT_EQ(server->game().computer(s), host::Computer::expert());
    const QStringList names{"You", "Viva", "Klick", "Kling"};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(table.findChild<QLabel*>(QStringLiteral("label_playername%1").arg(s))->text(),
                  names[s - 1]);

    // The host ends: the table's connection reports "Socket Closed" and the window closes.
    server.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table.isVisible(); }, 5000));
    EXPECT_EQ(boxes, QStringList{"The host closed the game"});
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
        {{"Sam", "127.0.0.1"}, false, true, "Loading Multi-player Game.. Please Wait."},
        {{"Sam", "127.0.0.1:PORT", "x"}, false, true, "Loading Multi-player Game.. Please Wait."},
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
        // "HOST:PORT" names the remote port itself; the game port is then one nobody uses.
        QStringList params = c.params;
        const bool portInText = params.size() > 1 && params[1].endsWith(":PORT");
        if (portInText) params[1].replace("PORT", QString::number(remote.port()));
        const QString gamePort = c.hosts       ? QStringLiteral("0")
                                 : portInText ? QStringLiteral("1")
                                              : QString::number(remote.port());
        Tchat table(TableSetup{params, &local, gamePort, 0});
        int lobbyWindows = 0;
        table.setDownloadOpener([&] { ++lobbyWindows; });
        table.processparams();
        EXPECT_EQ(lobbyWindows, 0) << "the lobby started this table";
        EXPECT_EQ(table.chat()->pane()->toPlainText().trimmed(), c.firstLine);
        EXPECT_EQ(table.state().isHost(), c.hosts);
        if (c.connects) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return table.state().connected(); }, 5000));
            // The host announces the name it recorded for slot 1.
            ASSERT_TRUE(QTest::qWaitFor([&] { return table.state().shownName(1) == "Sam"; }, 5000));
            EXPECT_EQ(table.state().playerName(), "Sam");
        } else {
            QTest::qWait(50);
            EXPECT_FALSE(table.state().connected());
            // The remote host's first slot is still free.
            TestClient probe(remote.port());
            EXPECT_TRUE(probe.waitLine("CMD_sendlogininfo+1"));
        }
        // Whoever connects first gets slot 1 and with it the hosting player's controls.
        EXPECT_EQ(table.startGameAction()->isEnabled(), c.connects);
    }
    guard::setReporter(nullptr);
}

TEST(TableLoopback, ABadPortInTheHostTextIsOneMessageAndTheWindowCloses) {
    guard::setReporter([](const QString&) {});
    Tchat table(TableSetup{{"Sam", "127.0.0.1:99999"}, nullptr, QStringLiteral("1"), 0});
    QStringList events;
    table.setMessageBox([&](const QString& t) { events << "box: " + t; });
    QObject::connect(&table, &Tchat::closed, [&] { events << "closed"; });
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("closed"); }, 5000));
    const QString why = "Bad port in \"127.0.0.1:99999\": the port is a number from 1 to 65535";
    EXPECT_EQ(events, (QStringList{"box: " + why, "closed"}));
    EXPECT_EQ(table.chat()->pane()->toPlainText().split('\n', Qt::SkipEmptyParts).last(), why);
    EXPECT_FALSE(table.state().connected());
    guard::setReporter(nullptr);
}

// A separate host (as cribbage-host runs): the table given slot 1 is the hosting
// player and offers Start Game, the seat pop-up and removing spectators; the next does not.
TEST(TableLoopback, TheTableInSlotOneHostsWhoeverRunsTheHost) {
    guard::setReporter([](const QString&) {});
    TServer host;
    host.listenOn("0");
    const QString port = QString::number(host.port());
    Tspylist firstSpies, secondSpies;
    Tchat first(TableSetup{{"Ann", "127.0.0.1", "x"}, nullptr, port, 0});
    first.setSpyList(&firstSpies);
    first.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.state().shownName(1) == "Ann"; }, 5000));
    Tchat second(TableSetup{{"Bob", "127.0.0.1:" + port}, nullptr, QStringLiteral("1"), 0});
    second.setSpyList(&secondSpies);
    second.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state().shownName(2) == "Bob"; }, 5000));
    const struct {
        Tchat& table;
        Tspylist& spies;
        bool hosting;
    } tables[] = {{first, firstSpies, true}, {second, secondSpies, false}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table.state().playerName().toStdString());
        EXPECT_EQ(t.table.state().isHost(), t.hosting);
        EXPECT_EQ(t.table.findChild<QWidget*>("button_start")->isVisible(), t.hosting);
        EXPECT_EQ(t.table.startGameAction()->isEnabled(), t.hosting);
        EXPECT_EQ(t.spies.removeAction()->isEnabled(), t.hosting);
        emit t.table.findChild<QLabel*>("label_playername2")->customContextMenuRequested({2, 2});
        EXPECT_EQ(t.table.seatMenu()->isVisible(), t.hosting);
        t.table.seatMenu()->hide();
    }
    guard::setReporter(nullptr);
}

} // namespace

namespace {

// A host with every slot taken refuses a tenth table with "CMD_full" and closes
// at once; the table must still read the refusal and say so before it closes.
TEST(TableLoopback, AFullTableShowsGameIsFullBeforeTheWindowCloses) {
    guard::setReporter([](const QString&) {});
    TServer host;
    host.listenOn("0");
    std::vector<std::unique_ptr<TestClient>> nine;
    for (int i = 1; i <= 9; ++i) {
        nine.push_back(std::make_unique<TestClient>(host.port()));
        ASSERT_TRUE(nine.back()->waitPrefix("CMD_sendlogininfo+")) << "slot " << i;
    }
    Tchat table(
        TableSetup{{"Late", "127.0.0.1", "join"}, nullptr, QString::number(host.port()), 0});
    QStringList events;
    table.setMessageBox([&](const QString& t) { events << "box: " + t; });
    QObject::connect(&table, &Tchat::closed, [&] { events << "closed"; });
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("closed"); }, 5000));
    EXPECT_EQ(events.join(" | "), "box: Game is full | closed");
    guard::setReporter(nullptr);
}

} // namespace
