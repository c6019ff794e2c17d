// How a table reaches its host and how that ends, over loopback: a refused
// connect says so and offers Retry (which connects once a host listens), a host
// that ends or removes the table leaves one line and one box before the window
// closes, and a taken game port moves a solo host and stops a multi-player one.
#include "server.h"
#include "tablefixture.h"
#include "testclient.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {

// A loopback port nobody listens on: connecting to it is refused.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct Ending {
    QStringList boxes; // "text" or "text [Retry]"
    bool closed = false;
    void watch(Tchat& table, std::function<bool(const QString&)> retry = nullptr) {
        table.setFailureBox([this, retry](const QString& text, bool offerRetry) {
            boxes << text + (offerRetry ? " [Retry]" : "");
            return offerRetry && retry && retry(text);
        });
        QObject::connect(&table, &Tchat::closed, [this] { closed = true; });
    }
};

QString lastChatLine(Tchat& table) {
    return table.chat()->pane()->toPlainText().split('\n', Qt::SkipEmptyParts).last().trimmed();
}

TEST(TableConnection, ARefusedConnectSaysSoAndClosesWhenNotRetried) {
    guard::setReporter([](const QString&) {});
    const quint16 port = closedPort();
    Tchat table(TableSetup{
        {"Sam", "127.0.0.1:" + QString::number(port), "x"}, nullptr, QStringLiteral("1"), 0});
    Ending ending;
    ending.watch(table);
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ending.closed; }, 5000));
    const QString why = QString("Could not reach 127.0.0.1 port %1: connection refused").arg(port);
    EXPECT_EQ(ending.boxes, QStringList{why + " [Retry]"});
    EXPECT_EQ(lastChatLine(table), why);
    guard::setReporter(nullptr);
}

TEST(TableConnection, RetryConnectsOnceAHostListensOnThePort) {
    QStringList errors;
    guard::setReporter([&](const QString& t) { errors << t; });
    const quint16 port = closedPort();
    std::unique_ptr<TServer> host;
    Tchat table(
        TableSetup{{"Sam", "127.0.0.1:" + QString::number(port)}, nullptr, QStringLiteral("1"), 0});
    Ending ending;
    ending.watch(table, [&](const QString&) {
        // The host starts while the box is open; then the player chooses Retry.
        host = std::make_unique<TServer>();
        host->listenOn(QString::number(port));
        return true;
    });
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.state().shownName(1) == "Sam"; }, 5000));
    EXPECT_EQ(table.state().myseat(), 1);
    EXPECT_EQ(
        ending.boxes,
        QStringList{
            QString("Could not reach 127.0.0.1 port %1: connection refused [Retry]").arg(port)});
    EXPECT_FALSE(ending.closed);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    guard::setReporter(nullptr);
}

TEST(TableConnection, ALostHostIsOneLineAndOneBoxBeforeTheWindowCloses) {
    enum class How { HostEnds, HostRemovesTable };
    for (How how : {How::HostEnds, How::HostRemovesTable}) {
        SCOPED_TRACE(how == How::HostEnds ? "host ends" : "host removes the table");
        guard::setReporter([](const QString&) {});
        auto host = std::make_unique<TServer>();
        host->listenOn("0");
        TestClient first(host->port());
        ASSERT_TRUE(first.waitLine("CMD_sendlogininfo+1"));
        first.send("CMD_logininfo+1+2.0.5+Ann");
        Tchat table(
            TableSetup{{"Sam", "127.0.0.1", "x"}, nullptr, QString::number(host->port()), 0});
        Ending ending;
        ending.watch(table);
        table.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table.state().shownName(2) == "Sam"; }, 5000));
        if (how == How::HostEnds)
            host.reset();
        else
            first.send("CMD_kickhim+1+2+");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ending.closed; }, 5000));
        const QString said =
            how == How::HostEnds ? "The host closed the game" : "You were removed from the game";
        EXPECT_EQ(ending.boxes, QStringList{said});
        EXPECT_EQ(lastChatLine(table), said);
        guard::setReporter(nullptr);
    }
}

} // namespace

namespace {

// Another program holds the game port on loopback.
struct BusyPort {
    QTcpServer holder;
    BusyPort() { holder.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QString::number(holder.serverPort()); }
};

TEST(TableHosting, SoloTablesFallBackToAFreeLoopbackPortWhenTheGamePortIsTaken) {
    QStringList errors;
    guard::setReporter([&](const QString& t) { errors << t; });
    BusyPort busy;
    ASSERT_TRUE(busy.holder.isListening());
    // Two solo games on one machine, both told to use the taken port.
    TServer hostA, hostB;
    Tchat tableA(TableSetup{{}, &hostA, busy.port(), 0});
    Tchat tableB(TableSetup{{}, &hostB, busy.port(), 0});
    tableA.show();
    tableB.show();
    for (Tchat* t : {&tableA, &tableB})
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->state().shownName(1) == "You"; }, 5000));
    EXPECT_NE(QString::number(hostA.port()), busy.port());
    EXPECT_NE(QString::number(hostB.port()), busy.port());
    EXPECT_NE(hostA.port(), hostB.port());
    // Bound to 127.0.0.1 alone: another loopback address may still take the same port.
    QTcpServer beside;
    EXPECT_TRUE(beside.listen(QHostAddress("127.0.0.2"), hostA.port()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    guard::setReporter(nullptr);
}

TEST(TableHosting, AMultiPlayerHostOnATakenPortIsOneMessageAndTheWindowCloses) {
    guard::setReporter([](const QString&) {});
    BusyPort busy;
    TServer host;
    Tchat table(TableSetup{{"Sam", "127.0.0.1", "true"}, &host, busy.port(), 0});
    Ending ending;
    ending.watch(table);
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ending.closed; }, 5000));
    const QString why =
        QString("Could not host the game on port %1: the port is in use").arg(busy.port());
    EXPECT_EQ(ending.boxes, QStringList{why});
    EXPECT_EQ(lastChatLine(table), why);
    EXPECT_FALSE(table.state().connected());
    guard::setReporter(nullptr);
}

} // namespace
