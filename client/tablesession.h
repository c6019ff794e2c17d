#pragma once
// TableSession: the table's connection to its host. It connects (hosting or
// joining), frames what the host sends into `receivedlist`, handles one
// message per Timer1 tick, keeps the table's state, and sends the player's
// choices. It draws nothing: the window follows its signals.
#include "message.h"
#include "tablegame.h"
#include "tablestate.h"
#include "tsock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class TServer;

class TableSession : public QObject {
    Q_OBJECT
  public:
    static constexpr qsizetype kMaxPending = 1 << 20; // bytes of one unfinished message

    explicit TableSession(QObject* parent = nullptr);
    ~TableSession() override;

    TableState& state() { return state_; }
    const TableState& state() const { return state_; }
    TableGame& game() { return game_; }
    // Adds the handler of a host command.
    void handle(const char* name, std::function<void(proto::FieldReader&)> handler) {
        commands_.on(name, std::move(handler));
    }

    // ---- Connecting --------------------------------------------------------------
    // Hosting: the local host listens on `port` ("0": any free one) and this table
    // connects to it. A solo game's host listens on loopback only, and on any free port
    // when `port` is taken; a multi-player host listens on every interface and throws
    // net::ESockException when the port is taken.
    enum class Reach { Loopback, Everyone };
    void hostpress(TServer& server, const QString& port, Reach reach = Reach::Everyone);
    void joinpress(const QString& host, const QString& port);
    // Connects again to the same host and port after connectFailed.
    void reconnect();
    QString hostName() const { return sock_.hostName(); }
    QString portName() const { return sock_.portName(); }
    // The lobby link is only held open; whether it works does not matter.
    void openLobbyLink(quint16 port);

    // ---- Receiving -----------------------------------------------------------------
    // Bytes from the host: framed into receivedlist.
    void receive(const QByteArray& bytes);
    const QList<QByteArray>& receivedlist() const { return receivedlist_; }
    // One Timer1 tick: one queued message, then the tick hook.
    void Timer1Timer();
    void processsocktimer();
    // Dispatches one queue line; true when a handler ran.
    bool dispatch(const QByteArray& line);
    bool timerRunning() const { return timer1_.isActive(); }
    // Called on every tick after the message; returns true while it still needs ticks
    // (the chat's phrase guard counts on them).
    void setTickHook(std::function<bool()> hook) { tickHook_ = std::move(hook); }
    void wake();

    // ---- Sending -------------------------------------------------------------------
    // Writes a finished message to the host connection.
    void send(const QByteArray& message);
    void setSendTap(std::function<void(const QByteArray&)> tap) { sendTap_ = std::move(tap); }
    void kickhim(int slot);
    // The host said this table itself left: it was removed from the game.
    bool removed() const { return removed_; }
    void justwatch(int seat, bool on);

  signals:
    void loggedIn(int seat);
    void chatReceived(const QByteArray& body); // a chat or action line, as the host sent it
    void playerArrived(int slot, const QString& name);
    // `shown` is what the seat showed before (empty for a spectator).
    void playerLeft(int slot, const QString& name, const QString& shown, bool wasPlayer);
    void spectatorLeft(int slot, const QString& name);
    void otherHasWrongVersion(const QString& name);
    void iHaveWrongVersion();
    void tableFull();
    void gameStarted(const QString& starter, int gametype);
    void statsLoaded();
    void watchingChanged(int seat, bool on);
    // A chatter sound someone chose: the sender's slot and the clip's name ("wave3").
    void chatterSound(int slot, const QString& clip);
    // The connection is gone and every message received before was handled.
    void hostClosed();
    // The host was never reached: why, in a few words ("connection refused").
    void connectFailed(const QString& reason);

  private:
    void registerHandlers();
    void sockInfo(net::TSocketInfo kind, const QString& text);
    void open();
    void finishWhenDrained();

    void sendloginfo(proto::FieldReader& r);
    void newplayerinfo(proto::FieldReader& r);
    void playerdisconnected(proto::FieldReader& r);
    void startthegame(proto::FieldReader& r);
    void loadstats(proto::FieldReader& r);
    void justwatching(proto::FieldReader& r);

    TableState state_;
    proto::Framer framer_{kMaxPending};
    proto::Dispatcher<> commands_;
    TableGame game_{state_, *this}; // after the dispatcher: it registers its handlers there
    QList<QByteArray> receivedlist_;
    QTimer timer1_;
    net::TSock sock_;
    net::TSock sock11_;
    QByteArray loginname_;
    bool removed_ = false;
    bool closing_ = false; // "Socket Closed" came; the queue is being drained
    bool failed_ = false;  // the connect failed; its own close is no lost host
    std::function<bool()> tickHook_;
    std::function<void(const QByteArray&)> sendTap_;
};
