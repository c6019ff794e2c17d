// The host's bounds on what a peer can make it hold: output a peer does not read, and
// chat lines and names cut at a character boundary before they are relayed.
#include "hostfixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A peer that logs in and then never reads: a raw socket with a tiny receive window.
class Sleeper {
  public:
    explicit Sleeper(quint16 port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 2048;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Sleeper() { ::close(fd_); }
    bool ok() const { return ok_; }
    void send(const QByteArray& text) {
        const QByteArray bytes = text + '\xff';
        ok_ = ok_ && ::send(fd_, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
    }

  private:
    int fd_ = -1;
    bool ok_ = false;
};

QByteArray repeat(const char* utf8, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += utf8;
    return out;
}

} // namespace

using Limits = HostFixture;

// Seat 2 stops reading during a game while slot 1 keeps chatting: the host keeps at most the
// cap for it, then closes it as any departure: the others hear it, the computer takes the
// seat, the game goes on and the host serves everyone else.
TEST_F(Limits, AReaderThatNeverReadsIsClosedPastTheOutputCapAndTheGameGoesOn) {
    constexpr qsizetype kCap = 64 * 1024;
    server.setOutputCap(kCap);
    speed = 100000;
    QStringList log;
    QObject::connect(&server, &TServer::log, [&](const QString& l) { log << l; });
    seat(1);
    Sleeper sleeper(server.port());
    ASSERT_TRUE(sleeper.ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.slotConnected(2); }, 5000));
    sleeper.send("CMD_logininfo+2+2.0.5+Sleepy");
    ASSERT_TRUE(client(1).waitLine("CMD_newplayerinfo+2+Sleepy"));
    TestClient& three = connect();
    three.send("CMD_logininfo+3+2.0.5+P3");
    ASSERT_TRUE(three.waitLine("CMD_newplayerinfo+3+P3"));
    // A long name makes each relay about 2 KB; the system takes a good deal before the cap.
    const QByteArray name(1000, 'N');
    client(1).send("CMD_logininfo+1+2.0.5+" + name);
    client(1).send("CMD_startgame+P1+1+1+");
    ASSERT_TRUE(client(1).waitLine("CMD_playergive+1+1+1+"));

    const QByteArray relay = "CMD_chat+" + name + " chats: " + QByteArray(990, 'x') + "|clBlack";
    qsizetype most = 0;
    bool closed = false;
    for (int round = 0; round < 100 && !closed; ++round) {
        three.lines.clear();
        for (int i = 0; i < 20; ++i)
            client(1).send("CMD_chat+1+" + QByteArray(990, 'x') + "|clBlack");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                most = std::max(most, server.unsentBytes(2));
                return three.lines.count(relay) == 20;
            },
            20000));
        closed = !server.slotConnected(2);
    }
    ASSERT_TRUE(closed) << "the sleeping reader was never closed";
    EXPECT_LE(most, kCap + relay.size() + 1); // the cap and the one message that passed it
    EXPECT_TRUE(log.contains(QString("Slot 2: more than %1 bytes not read; closing").arg(kCap)))
        << log.join('\n').toStdString();
    ASSERT_TRUE(client(1).waitLine("CMD_playerdisconnected+2+Sleepy"));
    ASSERT_TRUE(three.waitLine("CMD_playerdisconnected+2+Sleepy"));
    ASSERT_TRUE(client(1).waitLine("CMD_setcrib+2+", 20000)); // the computer discards for seat 2
    client(1).send("CMD_sendcard+1+1+2+");
    ASSERT_TRUE(three.waitPrefix("CMD_turnover+", 20000));
    // The freed slot is handed out again.
    TestClient& again = *clients.emplace_back(std::make_unique<TestClient>(server.port()));
    ASSERT_TRUE(again.waitLine("CMD_sendlogininfo+2"));
}

// What a peer sends as a chat line, an action or a name is cut to 1000 bytes without
// splitting a character; the colour after the line's "|" stays.
TEST_F(Limits, ChatLinesAndNamesAreCutAtACharacterBoundary) {
    struct Case {
        const char* what;
        QByteArray text;
        qsizetype keeps; // bytes of text that arrive
    } cases[] = {
        {"ASCII at the limit", QByteArray(1000, 'a'), 1000},
        {"ASCII past the limit", QByteArray(1500, 'a'), 1000},
        {"two-byte char across 1000", QByteArray(999, 'a') + repeat("\xc3\xa9", 10), 999},
        {"three-byte char ending at 1000", QByteArray(997, 'a') + repeat("\xe2\x82\xac", 5), 1000},
        {"three-byte char from 998", QByteArray(998, 'a') + repeat("\xe2\x82\xac", 5), 998},
        {"three-byte char from 999", QByteArray(999, 'a') + repeat("\xe2\x82\xac", 5), 999},
        {"three-byte chars only", repeat("\xe2\x82\xac", 400), 999},
        {"four-byte char ending at 1000", QByteArray(996, 'a') + repeat("\xf0\x9f\x82\xa1", 3), 1000},
        {"four-byte char from 997", QByteArray(997, 'a') + repeat("\xf0\x9f\x82\xa1", 3), 997},
        {"four-byte char from 999", QByteArray(999, 'a') + repeat("\xf0\x9f\x82\xa1", 3), 999},
        {"four-byte chars only", repeat("\xf0\x9f\x82\xa1", 300), 1000},
        {"continuation bytes only: never longer", QByteArray(1200, '\x80'), 997},
    };
    seat(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray cut = c.text.left(c.keeps);
        client(2).lines.clear();
        client(1).send("CMD_chat+1+" + c.text + "|clRed");
        ASSERT_TRUE(client(2).waitLine("CMD_chat+P1 chats: " + cut + "|clRed"))
            << client(2).lines.value(0).size();
        client(1).send("CMD_action+1+" + c.text + "|$00FF0000");
        ASSERT_TRUE(client(2).waitLine("CMD_action+P1 " + cut + "|$00FF0000"));
        client(1).send("CMD_logininfo+1+2.0.5+" + c.text);
        ASSERT_TRUE(client(2).waitLine("CMD_newplayerinfo+1+" + cut));
        EXPECT_EQ(server.slotName(1), cut);
        client(1).send("CMD_logininfo+1+2.0.5+P1");
        ASSERT_TRUE(client(2).waitLine("CMD_newplayerinfo+1+P1"));
    }
    // A colour that is no colour cannot carry a long text past the cut either.
    client(2).lines.clear();
    client(1).send("CMD_chat+1+hi|" + QByteArray(5000, 'c'));
    ASSERT_TRUE(client(2).waitPrefix("CMD_chat+P1 chats: hi|"));
    EXPECT_EQ(client(2).lines.value(0), "CMD_chat+P1 chats: hi|" + QByteArray(32, 'c'));
}

// A table that logs in and leaves while its log-in still waits in the busy queue: the log-in
// goes with the connection. Once it held the slot with no connection behind it, the table
// filled up with ghosts and every later connection was refused as "full".
TEST_F(Limits, MessagesQueuedByAConnectionThatLeftGoWithIt) {
    seat(1);
    for (int i = 0; i < 30; ++i)
        client(1).send("CMD_chat+1+busy|clBlack");
    TestClient& brief = connect();
    brief.send("CMD_logininfo+2+2.0.5+Ghost");
    brief.send("CMD_chat+2+after I left|clBlack");
    brief.sock.flush();
    brief.sock.abort();
    ASSERT_TRUE(client(1).waitFor(
        [&] { return client(1).withPrefix("CMD_chat+P1 chats: busy").size() == 30; }, 20000));
    client(1).send("CMD_chat+1+done|clBlack");
    ASSERT_TRUE(client(1).waitLine("CMD_chat+P1 chats: done|clBlack"));
    EXPECT_FALSE(server.slotConnected(2));
    EXPECT_TRUE(client(1).withPrefix("CMD_newplayerinfo+2+").isEmpty());
    EXPECT_TRUE(client(1).withPrefix("CMD_chat+Ghost").isEmpty());
    TestClient& next = connect();
    EXPECT_EQ(next.lines.value(0), "CMD_sendlogininfo+2");
}
