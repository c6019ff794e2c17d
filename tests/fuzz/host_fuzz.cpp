// libFuzzer target: the host fed arbitrary byte streams on several connections, with the
// pacing clock ticked by the input, so that games start and run through every phase. The
// connections have no platform socket (what the host sends them is dropped) and the
// receive queue and the clock are driven by hand: no event loop, no waiting.
//
// Input: records, each ended by the end byte 0xFF, so that a game's transcript reads as
// one. A record's first byte says what happens:
//   '1'..'9'  that slot sends the rest of the record and the end byte (a whole message)
//   'p' + '1'..'9'  that slot sends the rest without an end byte (a message split in reads)
//   'c'  a table connects            'x' + '1'..'9'  that slot's peer closes
//   't' + digits  that many clock ticks (one queued message and one game step each)
//   'q'  the queue is drained        anything else: one tick
// Checked: no exception escapes a handler (the host drops a bad message itself), the
// cards on the table stay distinct and in range, the count stays within its bounds.
#include "server.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "host_fuzz: %s\n", what);
    std::abort();
}

} // namespace

// Drives a TServer as its listener and timers would, without sockets.
class TServerProbe {
  public:
    explicit TServerProbe(TServer& s) : s_(s) {}

    void connect() {
        const int slot = s_.takeSlot();
        if (slot == 0) return;
        s_.admit(slot, new net::TSock(&s_.Sock1)); // no platform socket: sends are refused
    }
    void receive(int slot, const QByteArray& bytes) {
        if (net::TSock* sock = s_.slots_[slot].sock) s_.received(sock, bytes);
    }
    // The peer closed: the socket component reports the disconnect, then its close.
    void peerClosed(int slot) {
        if (net::TSock* sock = s_.slots_[slot].sock) s_.tempsockDisconnect(sock);
    }
    void takeOne() {
        if (s_.socktimer.isActive()) s_.socktimerTimer();
    }
    void drain() {
        for (int guard = 0; s_.socktimer.isActive() && guard < 100000; ++guard)
            s_.socktimerTimer();
    }
    // One interval: a message from the queue and a step of the pacing clock.
    void tick() {
        takeOne();
        if (s_.timer1.isActive()) s_.game_.tick();
    }

  private:
    TServer& s_;
};

namespace {

int slotOf(const QByteArray& record, int at) {
    const char c = record.size() > at ? record[at] : '0';
    return c >= '1' && c <= '9' ? c - '0' : 0;
}

void checkTable(const TServer& server) {
    const host::Game& g = server.game();
    if (!g.running()) return;
    std::set<int> seen;
    auto card = [&](int c) {
        if (c == 0) return;
        if (c < 1 || c > 52) fault("a card out of range");
        if (!seen.insert(c).second) fault("a card twice on the table");
    };
    for (int s = 1; s <= 4; ++s)
        for (int pos = 1; pos <= 6; ++pos)
            card(g.seat(s).hand[pos]);
    const host::Count& count = g.count();
    if (count.total < 0 || count.total > 31) fault("a count outside 0..31");
    if (count.seqcount < 0 || count.seqcount > host::Count::kPileSize) fault("a count too long");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        TServer server;
        server.rng().seed(7);
        server.setSpeedProvider([] { return 1; });
        // HOST_FUZZ_TRACE=1 shows the host's log, to see how far an input takes a game.
        static const bool trace = qEnvironmentVariableIsSet("HOST_FUZZ_TRACE");
        if (trace)
            QObject::connect(&server, &TServer::log,
                             [](const QString& l) { std::fprintf(stderr, "%s\n", qPrintable(l)); });
        TServerProbe probe(server);
        try {
            const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
            constexpr int kMaxTicks = 50000;
            int ticks = 0;
            qsizetype from = 0;
            while (from < input.size()) {
                qsizetype end = input.indexOf('\xff', from);
                if (end < 0) end = input.size();
                const QByteArray record = input.mid(from, end - from);
                from = end + 1;
                const char op = record.isEmpty() ? 'q' : record[0];
                if (op >= '1' && op <= '9') {
                    probe.receive(op - '0', record.mid(1) + '\xff');
                } else if (op == 'p') {
                    if (const int slot = slotOf(record, 1)) probe.receive(slot, record.mid(2));
                } else if (op == 'c') {
                    probe.connect();
                } else if (op == 'x') {
                    if (const int slot = slotOf(record, 1)) probe.peerClosed(slot);
                } else if (op == 't') {
                    // Bounded, so that an input of many long waits stays fast.
                    const int n = std::clamp(record.mid(1, 3).toInt(), 1, 999);
                    for (int i = 0; i < n && ticks < kMaxTicks; ++i, ++ticks)
                        probe.tick();
                } else if (op == 'q') {
                    probe.drain();
                } else {
                    probe.tick();
                }
                checkTable(server);
            }
            probe.drain();
            checkTable(server);
            if (trace) {
                const host::Game& g = server.game();
                std::fprintf(stderr, "running %d type %d phase %d scores %d %d %d %d\n",
                             g.running(), g.gameType(), g.phase(), g.seat(1).score, g.seat(2).score,
                             g.seat(3).score, g.seat(4).score);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "host_fuzz: escaped: %s\n", e.what());
            std::abort();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
