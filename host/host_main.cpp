// cribbage-host: the game host alone, without a window, for LAN servers and tests.
#include "guard.h"
#include "server.h"
#include "version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The self-pipe: the signal handler writes into end 1 and the event loop reads end 0 through a
// QSocketNotifier, so quitting happens in normal code rather than inside the handler. Both ends
// stay -1 until socketpair fills them.
int signalPipe[2] = {-1, -1};

// The handler only calls write(2), which may run in a signal handler. One byte is enough, because
// the notifier reads one byte for each activation. The result is ignored because a handler has
// nothing it could do about a failure.
void onSignal(int) {
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &b, 1);
}

// setAddress also accepts IPv6 text such as "::1", so the protocol check is what limits --bind to
// IPv4.
bool isIPv4(const QString& text) {
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol;
}

// Whether this machine has the address at all, told apart from a port that is taken.
bool canBind(const QString& address) {
    // Port 0 lets the system choose any free port, so a failure here means the address itself
    // cannot be bound, not that some port is taken.
    QTcpServer probe;
    return probe.listen(QHostAddress(address), 0);
}

// Each line is flushed at once, so a script reading through a pipe sees "Listening…" or "Stopping"
// straight away instead of when the buffer fills.
void out(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("cribbage-host");
    QCoreApplication::setApplicationVersion(base::kVersion);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The cribbage game host without a window. Tables connect to it over TCP; the computer\n"
        "plays every seat that has no player. Stops cleanly on SIGINT or SIGTERM.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"port",
                      "TCP port to listen on, a number or a service name (default 7772; 0 picks "
                      "a free one).",
                      "N", "7772"});
    parser.addOption({"bind",
                      "Listen only on this IPv4 address, such as 127.0.0.1 (default every "
                      "interface).",
                      "ADDRESS"});
    parser.addOption({"speed",
                      "Computer-player pace: one step every MS milliseconds (default 1000).", "MS",
                      "1000"});
    parser.addOption({"computer",
                      "The computer players: classic (the default) or expert (discards by "
                      "expected value, looks ahead in the play).",
                      "KIND", "classic"});
    parser.process(app);

    bool ok = false;
    const QString port = parser.value("port");
    // A value starting with a digit must be a whole number from 0 to 65535: "70000" fails the
    // range and "12ab" fails toUInt. A value starting with anything else, such as "http", goes to
    // listenOn as a service name. An empty value is refused.
    if (port.isEmpty() || (port.at(0).isDigit() && (port.toUInt(&ok) > 65535 || !ok))) {
        std::fprintf(stderr, "cribbage-host: --port needs a number 0-65535 or a service name\n");
        return 2;
    }
    const QString bind = parser.value("bind");
    // This is checked only when the option is given, because an empty address means every
    // interface to listenOn. An explicit empty --bind is refused.
    if (parser.isSet("bind") && (bind.isEmpty() || !isIPv4(bind))) {
        std::fprintf(stderr,
                     "cribbage-host: --bind needs an IPv4 address such as 127.0.0.1, not \"%s\"\n",
                     bind.toLocal8Bit().constData());
        return 2;
    }
    // toInt fails on anything that is not a number, and zero or a negative value is refused as
    // well. Every invalid argument exits with status 2.
    const int speed = parser.value("speed").toInt(&ok);
    if (!ok || speed <= 0) {
        std::fprintf(stderr, "cribbage-host: --speed needs a positive number of milliseconds\n");
        return 2;
    }

    // An unknown name gives an empty optional, which is reported below.
    const std::optional<host::Computer> computer =
        host::computerNamed(parser.value("computer").toUtf8());
    if (!computer) {
        std::fprintf(stderr, "cribbage-host: --computer takes classic or expert, not \"%s\"\n",
                     parser.value("computer").toLocal8Bit().constData());
        return 2;
    }

    // Guard reports go to stderr with the program prefix, which keeps stdout for the status lines.
    guard::setReporter([](const QString& text) {
        std::fprintf(stderr, "cribbage-host: %s\n", text.toLocal8Bit().constData());
    });

    // The pipe is created before the handlers are installed, so onSignal never writes to -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char b;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &b, 1);
        out("Stopping");
        app.quit();
    });
    // With SA_RESTART, a system call cut short by SIGINT or SIGTERM is restarted rather than
    // failing with EINTR.
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    TServer server;
    server.setSpeedProvider([speed] { return speed; });
    // The chosen computer is copied into the lambda once, and every game start is handed that
    // copy.
    server.setComputerProvider([who = *computer] { return who; });
    QObject::connect(&server, &TServer::log, &app, [](const QString& line) { out(line); });
    try {
        server.listenOn(port, bind);
    } catch (const std::exception& e) {
        // The probe tells two failures apart. An address this machine cannot bind exits with
        // status 2, like other bad arguments. Otherwise the listener's own error is reported with
        // the port, and the exit status is 1.
        if (!bind.isEmpty() && !canBind(bind)) {
            std::fprintf(stderr, "cribbage-host: --bind %s is no address of this machine\n",
                         bind.toLocal8Bit().constData());
            return 2;
        }
        std::fprintf(stderr, "cribbage-host: %s (port %s)\n", e.what(),
                     port.toLocal8Bit().constData());
        return 1;
    }
    // Without --bind the line stays as scripts that read the port from its last word expect.
    if (bind.isEmpty())
        out(QString("Listening on every interface port %1").arg(server.port()));
    else
        out(QString("Listening on %1 port %2")
                .arg(QHostAddress(bind).toString())
                .arg(server.port()));
    // The loop runs until a signal's byte wakes the notifier, which quits it; the exit code of
    // exec is returned.
    return app.exec();
}
