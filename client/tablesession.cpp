// The table's session: connecting, the receive queue, the session messages
// and the state they change, and sending.
#include "tablesession.h"

#include "cards.h"
#include "commands.h"
#include "guard.h"
#include "server.h"
#include "version.h"

using proto::FieldReader;

TableSession::TableSession(QObject* parent) : QObject(parent) {
    registerHandlers();
    timer1_.setInterval(1);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, [this] { guard::run([this] { Timer1Timer(); }); });
    sock_.OnRead = [this](net::TSock*, qsizetype) { receive(sock_.Receive()); };
    sock_.OnInfo = [this](net::TSock*, net::TSocketInfo k, const QString& t) { sockInfo(k, t); };
}

TableSession::~TableSession() {
    sock_.OnRead = nullptr;
    sock_.OnInfo = nullptr;
    sock11_.OnRead = nullptr;
    sock11_.OnInfo = nullptr;
}

void TableSession::hostpress(TServer& server, const QString& port, Reach reach) {
    const QString loopback = QStringLiteral("127.0.0.1");
    if (reach == Reach::Everyone) {
        server.listenOn(port);
    } else {
        try {
            server.listenOn(port, loopback);
        } catch (const net::ESockException&) {
            // Another program holds the game port: nobody else joins a solo game anyway.
            server.listenOn(QStringLiteral("0"), loopback);
        }
    }
    loginname_ = proto::toWire(state_.playerName());
    state_.setHost(true);
    sock_.setHostName(QStringLiteral("127.0.0.1"));
    // "0" asks for any free port (tests): connect to the one the host got.
    sock_.setPortName(QString::number(server.port()));
    open();
}

void TableSession::joinpress(const QString& host, const QString& port) {
    loginname_ = proto::toWire(state_.playerName());
    sock_.setHostName(host);
    sock_.setPortName(port);
    open();
}

void TableSession::reconnect() {
    if (sock_.connected()) return;
    failed_ = true; // the old socket's close is part of the failure
    sock_.Close();
    open();
}

void TableSession::open() {
    failed_ = false;
    closing_ = false;
    try {
        sock_.Open();
    } catch (const net::ESockException& e) {
        // A name that does not resolve fails at once, before any socket exists.
        failed_ = true;
        emit connectFailed(QString::fromUtf8(e.what()).startsWith(QLatin1String("Host Lookup"))
                               ? QStringLiteral("host not found")
                               : QString::fromUtf8(e.what()));
    }
}

namespace {
// The socket component's error text in words a player reads.
QString failureReason(const QString& info) {
    static const struct {
        const char* code;
        const char* words;
    } known[] = {
        {"ECONNREFUSED", "connection refused"},     {"ETIMEDOUT", "no answer in time"},
        {"EHOSTUNREACH", "host not found"},         {"ENETUNREACH", "network unreachable"},
        {"EADDRNOTAVAIL", "address not available"},
    };
    for (const auto& k : known)
        if (info.contains(QLatin1String(k.code))) return QString::fromLatin1(k.words);
    return info;
}
} // namespace

void TableSession::openLobbyLink(quint16 port) {
    try {
        sock11_.OnRead = [](net::TSock* s, qsizetype) { s->Receive(); }; // nothing is read
        sock11_.setHostName(QStringLiteral("127.0.0.1"));
        sock11_.setPortName(QString::number(port));
        sock11_.Open();
    } catch (const std::exception&) {
    }
}

void TableSession::receive(const QByteArray& bytes) {
    if (!framer_.feed(bytes, receivedlist_)) {
        // A message without an end byte past any sane size: drop what has come of it.
        framer_.clear();
        guard::report(QStringLiteral("Dropped an oversized message from the host"));
    }
    if (!receivedlist_.isEmpty()) wake();
}

void TableSession::wake() {
    if (!timer1_.isActive()) timer1_.start();
}

void TableSession::sockInfo(net::TSocketInfo kind, const QString& t) {
    // An error before the connection stands is a failed connect; once it stands the
    // close that follows any error says the rest.
    if (kind == net::TSocketInfo::Error && !sock_.connected() && !failed_) {
        failed_ = true;
        emit connectFailed(failureReason(t));
        return;
    }
    if (t != QLatin1String("Socket Closed") || closing_ || failed_) return;
    closing_ = true;
    finishWhenDrained();
}

// A host that refuses or ends a table often closes right after its last
// message; the table acts on the close only once it has read everything before.
void TableSession::finishWhenDrained() {
    if (receivedlist_.isEmpty())
        emit hostClosed();
    else
        wake();
}

void TableSession::Timer1Timer() {
    // The hook ticks even when the message's handler fails.
    struct Tick {
        TableSession* s;
        ~Tick() {
            const bool more = s->tickHook_ && s->tickHook_();
            if (s->receivedlist_.isEmpty() && !more) s->timer1_.stop();
            if (s->closing_ && s->receivedlist_.isEmpty()) {
                s->closing_ = false; // reported once
                emit s->hostClosed();
            }
        }
    } tick{this};
    processsocktimer();
}

void TableSession::processsocktimer() {
    if (receivedlist_.isEmpty()) return;
    const QByteArray line = receivedlist_.takeFirst();
    // A bad message is reported and dropped; the queue goes on with the next.
    guard::run([&] { dispatch(line); });
}

bool TableSession::dispatch(const QByteArray& line) {
    return commands_.dispatch(line);
}

void TableSession::send(const QByteArray& m) {
    if (sendTap_) sendTap_(m);
    if (sock_.hasSocket()) sock_.Send(m);
}

void TableSession::kickhim(int slot) {
    if (!state_.connected() || slot < 1) return;
    send(proto::message(cmd::kickhim, {state_.myseat(), slot}, proto::Trail::Plus));
}

void TableSession::justwatch(int seat, bool on) {
    if (!state_.connected() || seat < 1 || seat > TableState::kSeats) return;
    send(proto::message(cmd::justwatch, {seat, QByteArray(on ? "1" : "2")}, proto::Trail::None));
}

void TableSession::registerHandlers() {
    auto on = [this](const char* name, void (TableSession::*h)(FieldReader&)) {
        commands_.on(name, [this, h](FieldReader& r) { (this->*h)(r); });
    };
    auto chatLine = [this](FieldReader& r) { emit chatReceived(r.rest()); };
    on(cmd::sendlogininfo, &TableSession::sendloginfo);
    commands_.on(cmd::chat, chatLine);
    commands_.on(cmd::action, chatLine);
    on(cmd::newplayerinfo, &TableSession::newplayerinfo);
    commands_.on(cmd::havewrongversion,
                 [this](FieldReader& r) { emit otherHasWrongVersion(proto::fromWire(r.rest())); });
    commands_.on(cmd::wrongversion, [this](FieldReader&) { emit iHaveWrongVersion(); });
    on(cmd::existingplayers, &TableSession::newplayerinfo);
    on(cmd::playerdisconnected, &TableSession::playerdisconnected);
    on(cmd::startgame, &TableSession::startthegame);
    commands_.on(cmd::full, [this](FieldReader&) { emit tableFull(); });
    on(cmd::justwatching, &TableSession::justwatching);
    on(cmd::loadstats, &TableSession::loadstats);
    commands_.on(cmd::playasound, [this](FieldReader& r) {
        const int slot = r.number(1, cards::kMaxSlots);
        const QString clip = QString::fromLatin1(r.text());
        emit chatterSound(slot, clip);
    });
}

void TableSession::sendloginfo(FieldReader& r) {
    const int seat = r.number(1, cards::kMaxSlots);
    // The host gives a connection its seat once; a second offer would turn the table twice.
    if (state_.connected()) return;
    state_.setLoggedIn(seat);
    // The name carries its own end byte, so the log-in ends with two; the host drops the
    // empty line.
    send(proto::message(cmd::logininfo,
                        {seat, QByteArray(base::kVersion), loginname_ + proto::kEndByte},
                        proto::Trail::None));
    emit loggedIn(seat);
}

void TableSession::newplayerinfo(FieldReader& r) {
    const int slot = r.number(1, cards::kMaxSlots);
    const QString name = proto::fromWire(r.rest());
    if (slot <= TableState::kSeats)
        state_.seatPlayer(slot, name);
    else
        state_.addSpectator(slot, name);
    emit playerArrived(slot, name);
}

void TableSession::playerdisconnected(FieldReader& r) {
    const int slot = r.number(1, cards::kMaxSlots);
    const QString name = proto::fromWire(r.rest());
    // Only a removal names this table's own slot: the host then closes the connection.
    if (slot == state_.myseat()) {
        removed_ = true;
        return;
    }
    if (slot <= TableState::kSeats) {
        const QString shown = state_.shownName(slot);
        const bool wasPlayer = state_.occupant(slot) == TableState::Occupant::Player;
        state_.seatLeft(slot);
        emit playerLeft(slot, name, shown, wasPlayer);
        return;
    }
    if (state_.removeSpectator(slot, name)) emit spectatorLeft(slot, name);
}

void TableSession::startthegame(FieldReader& r) {
    const QString starter = proto::fromWire(r.text());
    const QByteArray points = r.text();
    const int type = r.number(1, 4);
    state_.startGame(type, cards::thresholdFor(points.constData()));
    emit gameStarted(starter, type);
}

void TableSession::loadstats(FieldReader& r) {
    const int slot = r.number();
    const int type = r.number(1, 4);
    const int threshold = r.number();
    const int phase = r.number(0, 3);
    const int dealer = r.number(0, 4);
    const int toMove = r.number(0, 4);
    std::array<int, TableState::kSeats + 1> scores{};
    for (int s = 1; s <= TableState::kSeats; ++s)
        scores[s] = r.number();
    if (slot != state_.myseat()) return;
    state_.loadStats(type, threshold, phase, dealer, toMove, scores);
    emit statsLoaded();
}

void TableSession::justwatching(FieldReader& r) {
    const int seat = r.number();
    const QByteArray flag = r.rest();
    if (seat < 1 || seat > TableState::kSeats) return;
    const bool on = flag == "1";
    state_.setWatching(seat, on);
    emit watchingChanged(seat, on);
}
