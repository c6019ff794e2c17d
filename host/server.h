#pragma once
// TServer: the game host's connections (listener, nine slots, log-in, relays, kick, departures).
// The game itself is a Game, which speaks to the tables through this host. Never a widget.
#include "cards.h"
#include "game.h"
#include "message.h"
#include "rng.h"
#include "tsock.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class TServer : public QObject, private host::GameIO {
    Q_OBJECT
  public:
    explicit TServer(QObject* parent = nullptr);
    ~TServer() override;

    // Hosting: switch the listener on (throws net::ESockException) or off. An empty
    // address listens on every IPv4 interface; after a failure listenOn may be tried again.
    void listenOn(const QString& port, const QString& bindAddress = {});
    void stopListening();
    quint16 port() const { return Sock1.localPort(); }

    // The computer-player speed in ms, read each time a step is paced.
    void setSpeedProvider(std::function<int()> speed) { game_.setSpeedProvider(std::move(speed)); }
    Rng& rng() { return rng_; }
    // Which computer plays the seats the host plays, asked at every game start.
    void setComputerProvider(std::function<host::Computer()> who) {
        game_.setComputerProvider(std::move(who));
    }

    // Closes a slot's connection; its close report does the rest.
    void disconnectsock(int slot);

    // ---- Reading ------------------------------------------------------------
    const host::Game& game() const { return game_; }
    int slotCount() const { return slotcount; } // slots handed out so far
    QByteArray slotName(int slot) const;
    bool slotConnected(int slot) const;
    bool watching(int seat) const;          // its table chose "just watch"
    qsizetype pendingBytes(int slot) const; // received without an end byte yet
    qsizetype unsentBytes(int slot) const;  // sent but not yet taken by the peer

    // The most output a connection may leave unsent before it is closed (1 MiB; tests lower it).
    void setOutputCap(qsizetype bytes) { outputCap_ = bytes; }
    bool queueRunning() const { return socktimer.isActive(); }
    bool pacingRunning() const { return timer1.isActive(); }

  signals:
    // One line per accepted connection, log-in, departure and dropped message.
    void log(const QString& line);

  private:
    void Sock1Accept(net::TSock* listener);
    void Sock1Read(net::TSock* sock);
    int takeSlot(); // the slot for a new connection; 0 when the table is full
    void admit(int slot, net::TSock* sock);
    void received(net::TSock* sock, const QByteArray& bytes);
    void socktimerTimer();
    void tempsockDisconnect(net::TSock* sock);
    void tempsockInfo(net::TSock* sock, net::TSocketInfo kind, const QString& text);
    void processline(int slot, const QByteArray& line);
    void overflow(int slot);
    void registerCommands();

    // GameIO
    void sendTo(int slot, const QByteArray& msg) override;
    void broadcast(const QByteArray& msg) override;
    void broadcastExcept(int slot, const QByteArray& msg) override;
    bool isConnected(int slot) const override { return slotConnected(slot); }
    bool isComputer(int seat) const override;
    void startPacing(int intervalMs) override { timer1.start(intervalMs); }
    void stopPacing() override { timer1.stop(); }
    bool pacing() const override { return timer1.isActive(); }
    void logLine(const QString& line) override { emit log(line); }

    // One record per connection slot 1..9.
    struct Slot {
        static constexpr qsizetype kMaxPending = 64 * 1024; // bytes without an end byte
        static constexpr qsizetype kMaxUnsent = 1024 * 1024; // output the peer has not read
        QByteArray name;
        net::TSock* sock = nullptr;
        bool connected = false;
        bool autoplay = false; // "just watch": the computer plays this seat
        bool overflowed = false; // past the output cap: nothing more is sent, it is closing
        proto::Framer pending{kMaxPending};
    };
    struct Queued {
        int slot;
        QByteArray line;
    };

    Rng rng_;
    host::Game game_{*this, rng_};
    std::array<Slot, cards::kMaxSlots + 1> slots_{}; // by slot 1..9
    int slotcount = 0;
    qsizetype outputCap_ = Slot::kMaxUnsent;
    QTimer timer1;    // paces the game's steps
    QTimer socktimer; // takes one received message per tick
    QList<Queued> receivedlist;
    net::TSock Sock1; // after the slots: its sockets report their close while it goes
    proto::Dispatcher<int> commands_;

    // The fuzz harness: connections without a platform socket, the queue and the clock by hand.
    friend class TServerProbe;
};
