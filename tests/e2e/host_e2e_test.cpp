// The real cribbage-host process, played against over loopback.
#include "testclient.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Starts the host binary with port 0 and the given speed, then reads its first stdout line to
// learn the port it listens on. The destructor stops a host that is still running when the test
// ends.
class HostProcess {
  public:
    explicit HostProcess(int speed, const QStringList& more = {}) {
        proc.start(CRIBBAGE_HOST_BIN,
                   QStringList{"--port", "0", "--speed", QString::number(speed)} + more);
        // EXPECT is used, not ASSERT, since a constructor cannot use ASSERT; on failure the port
        // stays 0 and the test's later waits fail.
        EXPECT_TRUE(proc.waitForStarted(5000));
        EXPECT_TRUE(proc.waitForReadyRead(5000));
        first = proc.readLine().trimmed();
        EXPECT_TRUE(first.startsWith("Listening on ")) << first.constData();
        port = static_cast<quint16>(first.split(' ').last().toUInt());
    }
    ~HostProcess() {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(5000);
        }
    }
    QProcess proc;
    QByteArray first; // the start line
    quint16 port = 0;
};

// Returns the numeric fields after the command name, dropping empty ones. "CMD_winner+3+1" gives
// [3, 1], a trailing "+" adds nothing, and a non-number reads as 0.
QList<int> fields(const QByteArray& line) {
    QList<int> out;
    const QList<QByteArray> parts = line.split('+');
    for (int i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty()) out << parts[i].toInt();
    return out;
}

} // namespace

TEST(HostProcess, ServesSlotsAndStopsCleanlyOnSigterm) {
    HostProcess host(1000);
    // Slots are given in connection order, so the first client is told slot 1 and the second slot
    // 2; Ann's login on slot 1 is announced to slot 2.
    TestClient a(host.port), b(host.port);
    ASSERT_TRUE(a.waitLine("CMD_sendlogininfo+1"));
    ASSERT_TRUE(b.waitLine("CMD_sendlogininfo+2"));
    a.send("CMD_logininfo+1+2.0.5+Ann");
    ASSERT_TRUE(b.waitLine("CMD_newplayerinfo+1+Ann"));
    // On Unix QProcess::terminate sends SIGTERM, and the host must then exit by itself, normally
    // and with status 0.
    host.proc.terminate();
    ASSERT_TRUE(host.proc.waitForFinished(5000));
    EXPECT_EQ(host.proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.proc.exitCode(), 0);
    // The start line was already read in the constructor, so the rest of stdout is the log, read
    // whole once the process has ended.
    const QByteArray log = host.proc.readAllStandardOutput();
    EXPECT_TRUE(log.contains("Slot 1: connection from 127.0.0.1"));
    EXPECT_TRUE(log.contains("Slot 1: Ann logged in"));
    EXPECT_TRUE(log.contains("Stopping"));
}

// Another loopback address stands for another machine: on Linux all of 127/8 is loopback.
TEST(HostProcess, BoundToOneAddressItSaysWhereAndServesOnlyThere) {
    HostProcess host(1000, {"--bind", "127.0.0.1"});
    EXPECT_EQ(host.first, "Listening on 127.0.0.1 port " + QByteArray::number(host.port));
    ASSERT_NE(host.port, 0);
    TestClient here(host.port, "127.0.0.1");
    ASSERT_TRUE(here.waitLine("CMD_sendlogininfo+1"));
    TestClient elsewhere(host.port, "127.0.0.2");
    ASSERT_TRUE(elsewhere.waitFor([&] { return elsewhere.closed(); }));
    EXPECT_EQ(elsewhere.sock.error(), QAbstractSocket::ConnectionRefusedError);

    HostProcess everywhere(1000);
    EXPECT_EQ(everywhere.first,
              "Listening on every interface port " + QByteArray::number(everywhere.port));
    // Without --bind, the same client address reaches the host and is given slot 1.
    TestClient far(everywhere.port, "127.0.0.2");
    EXPECT_TRUE(far.waitLine("CMD_sendlogininfo+1"));
}

TEST(HostProcess, ABadAddressOrPortIsOneLineOnStderrAndStatus2) {
    const std::pair<QStringList, QByteArray> cases[] = {
        {{"--bind", "300.1.1.1"}, "--bind needs an IPv4 address"},
        {{"--bind", "::1"}, "--bind needs an IPv4 address"},
        {{"--bind", ""}, "--bind needs an IPv4 address"},
        {{"--bind", "192.0.2.1"}, "--bind 192.0.2.1 is no address of this machine"},
        {{"--port", "65536"}, "--port needs a number 0-65535"},
        {{"--computer", "wizard"}, "--computer takes classic or expert, not \"wizard\""},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess proc;
        // The case's arguments follow "--port 0", so each case's own argument is the only bad one.
        proc.start(CRIBBAGE_HOST_BIN, QStringList{"--port", "0"} + args);
        ASSERT_TRUE(proc.waitForFinished(5000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
        // The host must end with status 2, one line on stderr prefixed "cribbage-host: " and an
        // empty stdout, so it fails before its "Listening on" line.
        EXPECT_EQ(proc.exitCode(), 2);
        const QByteArray err = proc.readAllStandardError();
        EXPECT_TRUE(err.startsWith("cribbage-host: " + text)) << err.constData();
        EXPECT_EQ(err.count('\n'), 1);
        EXPECT_TRUE(proc.readAllStandardOutput().isEmpty());
    }
}

// One table starts a game and hands its own seat to the computer: the computer (classic or
// Expert) plays every seat to a single winner, for every game type and both targets.
class ComputerGames : public ::testing::TestWithParam<const char*> {};

TEST_P(ComputerGames, TheComputerPlaysWholeGamesOfEveryKind) {
    HostProcess host(1, {"--computer", GetParam()});
    TestClient table(host.port);
    ASSERT_TRUE(table.waitLine("CMD_sendlogininfo+1"));
    table.send("CMD_logininfo+1+2.0.5+Watcher");
    ASSERT_TRUE(table.waitLine("CMD_newplayerinfo+1+Watcher"));
    // Eight games run in turn on one host and one connection: game types 1 to 4, each with points
    // 1 and 2.
    for (int type = 1; type <= 4; ++type)
        for (int points : {1, 2}) {
            SCOPED_TRACE(QString("type %1 points %2").arg(type).arg(points).toStdString());
            // Emptied before each game so the replay below sees only that game's lines.
            table.lines.clear();
            table.send("CMD_startgame+Watcher+" + QByteArray::number(points) + "+" +
                       QByteArray::number(type) + "+");
            // Seat 1, the table's own seat, is handed over, so the computer plays every seat.
            table.send("CMD_justwatch+1+1");
            ASSERT_TRUE(table.waitPrefix("CMD_winner+", 30000));
            // A short pause lets any line the host sends after the winner arrive, so the check
            // that the winner line comes last can catch it.
            QTest::qWait(20);
            const QList<QByteArray> winners = table.withPrefix("CMD_winner+");
            ASSERT_EQ(winners.size(), 1);
            EXPECT_EQ(table.lines.last(), winners[0]); // nothing after the winner

            // Replay the scores and counts as a referee would.
            const int threshold = points == 2 ? 60 : 120;
            std::map<int, int> score;
            int total = 0, count = 0;
            // Indices below are into fields(l), which leaves out the command name.
            for (const QByteArray& l : table.lines) {
                const QList<int> f = fields(l);
                // Each card played adds one to the running count, which f[2] must match, and the
                // total in f[4] never passes 31. Both restart at CMD_startagain and
                // CMD_startround.
                if (l.startsWith("CMD_playcard+")) {
                    ++count;
                    EXPECT_EQ(f[2], count) << l.constData();
                    total = f[4];
                    EXPECT_LE(total, 31);
                } else if (l.startsWith("CMD_startagain+") || l.startsWith("CMD_startround+")) {
                    total = count = 0;
                } else if (l.startsWith("CMD_extra+")) {
                    // A CMD_extra line must raise the first seat's score before that score is
                    // recorded.
                    EXPECT_GT(f[1], score[f[0]]);
                    score[f[0]] = f[1];
                    score[f[3]] = f[4];
                } else if (l.startsWith("CMD_total31+") || l.startsWith("CMD_total15+") ||
                           l.startsWith("CMD_pegslast+") || l.startsWith("CMD_pegsgo+")) {
                    score[f[0]] = f[1];
                    score[f[2]] = f[3];
                    // In game type 4, the two seats a scoring line names must end on the same
                    // score.
                    if (type == 4) {
                        EXPECT_EQ(f[3], f[1]);
                    }
                } else if (l.startsWith("CMD_endscore+") && f[1] != 5) {
                    score[f[1]] = f[2];
                    score[f[3]] = f[4];
                } else if (l.startsWith("CMD_turnover+")) {
                    score[f[2]] = f[3];
                    score[f[4]] = f[5];
                }
            }
            // w[0] is the winning seat; w[1] is checked below against the seat two on in type 4.
            const QList<int> w = fields(winners[0]);
            // Points 2 plays to a threshold of 60 and points 1 to 120, and the winner's last
            // replayed score must have passed it.
            EXPECT_GT(score[w[0]], threshold);
            // In type 4 the partner is the seat two on: winner 1 gives (2 % 4) + 1 = 3, and winner
            // 3 gives (4 % 4) + 1 = 1. Other types send 0.
            EXPECT_EQ(w[1], type == 4 ? (w[0] + 1) % 4 + 1 : 0);
            // This checks for a single winner: every seat except the winner, and in type 4 the
            // winner's partner, must end at or below the threshold.
            for (const auto& [seat, s] : score) {
                if (seat != w[0] && !(type == 4 && seat == w[1])) {
                    EXPECT_LE(s, threshold) << "seat " << seat;
                }
            }
        }
}

// The two test instances are named after their parameter, "classic" and "expert".
INSTANTIATE_TEST_SUITE_P(Kinds, ComputerGames, ::testing::Values("classic", "expert"),
                         [](const auto& info) { return std::string(info.param); });
