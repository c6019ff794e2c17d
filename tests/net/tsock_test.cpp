// TSock over real loopback sockets: ordering, closes, refusals, errors, binding and port names.
#include "tsock.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace net;

namespace {

// A listener on an ephemeral loopback port that keeps what its connections report.
struct Server {
    TSock listener;
    // Filled by OnAccept, one entry per connection taken.
    std::vector<TSock*> accepted;
    QByteArray received;
    QStringList infos;
    int disconnects = 0;
    // When set, OnDisconnect closes the socket itself, so the close test can compare the report
    // counts with and without an owner's close.
    bool closeInDisconnect = false;

    explicit Server(const QString& bindAddress = {}) {
        listener.setPortName("0");
        listener.setBindAddress(bindAddress);
        // These handlers are set before setListen. Accepted sockets report through them, which is
        // how a client's bytes end up in received.
        listener.OnRead = [this](TSock* s, qsizetype) { received += s->Receive(); };
        listener.OnInfo = [this](TSock*, TSocketInfo, const QString& t) { infos << t; };
        listener.OnDisconnect = [this](TSock* s) {
            ++disconnects;
            if (closeInDisconnect) s->Close();
        };
        // Accept fills s and returns true when a connection was taken; only then is s kept.
        listener.OnAccept = [this](TSock* l) {
            TSock* s = nullptr;
            if (l->Accept(s)) accepted.push_back(s);
        };
        // Port name "0" gives an ephemeral port, which port() reads back through localPort().
        listener.setListen(true);
    }
    QString port() const { return QString::number(listener.localPort()); }
};

// Builds a client that has not been opened for host and port. When infos is given, every info text
// the client reports is appended to it.
std::unique_ptr<TSock> client(const QString& port, QStringList* infos = nullptr,
                              const QString& host = "127.0.0.1") {
    auto c = std::make_unique<TSock>();
    c->setHostName(host);
    c->setPortName(port);
    if (infos) c->OnInfo = [infos](TSock*, TSocketInfo, const QString& t) { *infos << t; };
    return c;
}

} // namespace

// "first," (6 bytes) plus "second" with 0xFF and NUL (8 bytes) makes the 14 the server waits for.
// Send must queue them while the non-blocking connect is still under way and deliver them in
// order.
TEST(TSock, BytesSentBeforeConnectArriveInOrder) {
    Server server;
    QStringList infos;
    auto c = client(server.port(), &infos);
    EXPECT_FALSE(c->Open()); // non-blocking: not connected yet
    c->Send("first,");
    // The explicit length 8 keeps the trailing NUL, which a plain C string would drop.
    c->Send(QByteArray("second\xff\x00", 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() == 14; }, 5000));
    EXPECT_EQ(server.received, QByteArray("first,second\xff\x00", 14));
    EXPECT_TRUE(c->connected());
    EXPECT_TRUE(infos.contains("Lookup Of Port " + server.port()));
    EXPECT_TRUE(infos.contains("Lookup Of Host 127.0.0.1"));
    EXPECT_TRUE(infos.contains("Non-Blocking Socket Connected"));
    // The accepted object inherited the listener's info handler and was told about its settings.
    EXPECT_TRUE(server.infos.contains("Setting PortName While Connected Has No Effect"));
    EXPECT_TRUE(server.infos.contains("Setting HostName While Connected Has No Effect"));
    EXPECT_TRUE(server.infos.contains("Created New TSock Structure"));
    ASSERT_EQ(server.accepted.size(), 1u);
    EXPECT_EQ(server.accepted[0]->hostName(), "127.0.0.1");
}

// Runs once with the owner passive and once with the owner closing inside OnDisconnect. Either way
// a client close gives one disconnect, and a later Send on the accepted socket throws Not
// Connected.
TEST(TSock, PeerCloseReportsDisconnectThenSocketClosed) {
    for (bool closeInside : {false, true}) {
        SCOPED_TRACE(closeInside);
        Server server;
        server.closeInDisconnect = closeInside;
        auto c = client(server.port());
        c->Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.accepted.size() == 1; }, 5000));
        c->Close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.infos.contains("Socket Closed"); }, 5000));
        // The pause lets any second disconnect or close report arrive before the counts are
        // checked.
        QTest::qWait(50);
        EXPECT_EQ(server.disconnects, 1);
        // An owner closing inside OnDisconnect hears "Socket Closed" twice.
        EXPECT_EQ(server.infos.count("Socket Closed"), closeInside ? 2 : 1);
        EXPECT_FALSE(server.accepted[0]->connected());
        try {
            server.accepted[0]->Send("x");
            FAIL() << "send after close must throw";
        } catch (const ESockException& e) {
            EXPECT_STREQ(e.what(), "Send - Socket Not Connected");
        }
    }
}

// Leaving the scope destroys the probe and frees its port. Connecting there yields only an
// ECONNREFUSED error info, no "Socket Closed" and no connection, though the object still holds a
// socket.
TEST(TSock, RefusedConnectGivesOnlyAnErrorInfo) {
    quint16 freePort;
    {
        Server probe; // find a port, then free it
        freePort = probe.listener.localPort();
    }
    QStringList infos;
    auto c = client(QString::number(freePort), &infos);
    c->Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !infos.filter("Error #").isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(infos.filter("Error #").first().startsWith("Error #111 (ECONNREFUSED)"));
    EXPECT_FALSE(infos.contains("Socket Closed"));
    EXPECT_FALSE(c->connected());
    EXPECT_TRUE(c->hasSocket());
}

// A second listener on a taken port fails to bind and reads as not listening. Trying again then
// fails with "Socket Already In Use" rather than a bind error.
TEST(TSock, ListenOnATakenPortAndOtherErrors) {
    Server server;
    TSock second;
    second.setPortName(server.port());
    auto expectThrow = [](auto&& f, const char* text) {
        try {
            f();
            ADD_FAILURE() << "expected " << text;
        } catch (const ESockException& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectThrow([&] { second.setListen(true); }, "Listen - Error Binding Socket");
    EXPECT_FALSE(second.listen());
    expectThrow([&] { second.setListen(true); }, "Listen - Socket Already In Use");
    expectThrow([&] { server.listener.Send("x"); }, "Send - Cannot Send On A Listener Socket");
    TSock idle;
    expectThrow([&] { idle.Send("x"); }, "Send - Socket Not Connected");
    expectThrow([&] { idle.Receive(); }, "Receive - Socket Not Connected");
    TSock* out = nullptr;
    expectThrow([&] { idle.Accept(out); }, "Accept - Socket Not In Listening Mode");
    TSock named;
    named.setPortName("no-such-service");
    expectThrow([&] { named.Open(); }, "Port Lookup - Could Not Find Service Entry");

    QStringList infos;
    server.listener.OnInfo = [&](TSock*, TSocketInfo, const QString& t) { infos << t; };
    // setListen(true) on a listener already listening only reports that; setListen(false) reports
    // the close and then the stop, in that order.
    server.listener.setListen(true);
    server.listener.setListen(false);
    EXPECT_EQ(infos, (QStringList{"Listening Already Running", "Socket Closed", "Listening Stopped"}));
}

TEST(TSock, LargeTransferArrivesWhole) {
    Server server;
    auto c = client(server.port());
    c->Open();
    QByteArray big(300000, 'a');
    // The bytes follow i*7, truncated to a char, so reordered or repeated chunks show up as a
    // mismatch and not only as a wrong size.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    c->Send(big);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() == big.size(); }, 10000));
    EXPECT_EQ(server.received, big);
}

// On Linux all of 127/8 is loopback, so a second loopback address stands for another machine.
TEST(TSock, AListenerBoundToOneAddressIsReachedOnlyThere) {
    struct Case {
        const char* bind;
        const char* target;
        bool reached;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true}, {"127.0.0.1", "127.0.0.2", false},
        {"127.0.0.2", "127.0.0.2", true}, {"127.0.0.2", "127.0.0.1", false},
        {"", "127.0.0.1", true},          {"", "127.0.0.2", true},
    };
    // An empty bind address accepts on both loopback addresses. A specific one is reached only at
    // that address, and a connection to the other one is refused. bindAddress() reads back what
    // was set.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.bind) + " <- " + k.target);
        Server server{QString(k.bind)};
        ASSERT_TRUE(server.listener.listen());
        EXPECT_EQ(server.listener.bindAddress(), k.bind);
        QStringList infos;
        auto c = client(server.port(), &infos, k.target);
        c->Open();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return c->connected() || !infos.filter("Error #").isEmpty(); }, 5000));
        // The short pause lets the server side take any accept before accepted is counted.
        QTest::qWait(30);
        EXPECT_EQ(c->connected(), k.reached);
        EXPECT_EQ(server.accepted.size(), k.reached ? 1u : 0u);
        if (!k.reached) {
            EXPECT_TRUE(infos.filter("Error #").value(0).startsWith("Error #111 (ECONNREFUSED)"));
        }
    }
}

TEST(TSock, ABadBindAddressFailsTheListen) {
    struct Case {
        const char* address;
        const char* error;
    };
    const Case cases[] = {
        {"127.0.0.256", "Host Lookup - Could Not Find Host Entry"},
        {"1.2.3.4.5", "Host Lookup - Could Not Find Host Entry"},
        {"::1", "Host Lookup - Could Not Find Host Entry"},
        {"192.0.2.1", "Listen - Error Binding Socket"}, // an address of no interface here
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.address);
        TSock listener;
        listener.setPortName("0");
        listener.setBindAddress(k.address);
        try {
            listener.setListen(true);
            ADD_FAILURE() << "expected " << k.error;
        } catch (const ESockException& e) {
            EXPECT_STREQ(e.what(), k.error);
        }
        EXPECT_FALSE(listener.listen());
    }
}

// Names come from the system's services database; only the lookup is checked, nothing connects.
TEST(TSock, APortIsANumberOrATcpServiceName) {
    // servicePort takes a decimal number from 0 to 65535 or a TCP service name, and the expected
    // 7772 for "cribbage" depends on the system's services database listing it.
    const std::pair<const char*, int> found[] = {
        {"0", 0},     {"7772", 7772}, {"65535", 65535}, {"cribbage", 7772},
        {"http", 80}, {"ssh", 22},    {"domain", 53},
    };
    for (const auto& [name, port] : found) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TSock::servicePort(name), port);
    }
    // Empty, too large, trailing letters, negative and unknown names all fail with the same lookup
    // error.
    for (const char* name : {"", "65536", "80x", "-1", "no-such-service"}) {
        SCOPED_TRACE(name);
        try {
            TSock::servicePort(name);
            ADD_FAILURE() << "expected a lookup error";
        } catch (const ESockException& e) {
            EXPECT_STREQ(e.what(), "Port Lookup - Could Not Find Service Entry");
        }
    }
    // A listener and a client take a named port the same way.
    TSock named;
    named.setPortName("no-such-service");
    EXPECT_THROW(named.setListen(true), ESockException);
}
