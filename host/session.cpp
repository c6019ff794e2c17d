// Connections, log-in, relays, kick, "just watch" and departures; the game's way out.
#include "cards.h"
#include "commands.h"
#include "guard.h"
#include "server.h"
#include "version.h"

#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>

using proto::FieldReader;
using proto::message;
using proto::Trail;

namespace {

// Room for the colour after a chat line's "|": the longest colour text is far shorter.
constexpr qsizetype kMaxColourBytes = 32;

// A chat or action body is "<line>|<colour>", split at the first "|" as the tables read it:
// the line is cut like the tables cut their own, the colour is kept.
QByteArray cutChatBody(const QByteArray& body) {
    const qsizetype bar = body.indexOf('|');
    if (bar < 0) return proto::cutUtf8(body, proto::kMaxTextBytes);
    return proto::cutUtf8(body.left(bar), proto::kMaxTextBytes) + '|' +
           proto::cutUtf8(body.mid(bar + 1), kMaxColourBytes);
}

} // namespace

TServer::TServer(QObject* parent) : QObject(parent) {
    Sock1.setPortName("7772");
    Sock1.OnAccept = [this](net::TSock* l) { Sock1Accept(l); };
    socktimer.setInterval(10);
    connect(&socktimer, &QTimer::timeout, this,
            [this] { guard::run([this] { socktimerTimer(); }); });
    connect(&timer1, &QTimer::timeout, this, [this] { guard::run([this] { game_.tick(); }); });
    registerCommands();
}

TServer::~TServer() {
    for (Slot& p : slots_)
        p.sock = nullptr; // the sockets belong to Sock1
}

void TServer::listenOn(const QString& port, const QString& bindAddress) {
    Sock1.setPortName(port);
    Sock1.setBindAddress(bindAddress);
    try {
        Sock1.setListen(true);
    } catch (const net::ESockException&) {
        Sock1.Close(); // the failed listener keeps its handle; free it so a retry can bind
        throw;
    }
}

void TServer::stopListening() {
    Sock1.setListen(false);
}

void TServer::Sock1Accept(net::TSock* listener) {
    const int slot = takeSlot();
    if (slot == 0) {
        // Full: record 10 holds the connection just long enough to refuse it.
        net::TSock* refused = nullptr;
        if (!listener->Accept(refused)) return;
        refused->OnRead = nullptr;
        refused->OnDisconnect = nullptr;
        refused->OnInfo = nullptr;
        refused->Tag = 10;
        refused->Send(message(cmd::full, {}, Trail::None));
        refused->Close();
        refused->deleteLater();
        emit log("Refused a connection: the table is full");
        return;
    }
    net::TSock* sock = nullptr;
    if (!listener->Accept(sock)) return;
    admit(slot, sock);
}

int TServer::takeSlot() {
    int slot = 0;
    if (slotcount == 0) {
        slot = 1;
        slotcount = 1;
    } else {
        int i = 1;
        while (i < slotcount && slots_[i].connected)
            ++i;
        if (!slots_[i].connected) {
            slot = i;
        } else if (i == cards::kMaxSlots) {
            return 0; // full
        } else {
            slot = ++slotcount;
        }
    }
    return slot;
}

void TServer::admit(int slot, net::TSock* sock) {
    sock->Tag = slot;
    sock->OnRead = [this](net::TSock* s, qsizetype) { Sock1Read(s); };
    sock->OnDisconnect = [this](net::TSock* s) { tempsockDisconnect(s); };
    sock->OnInfo = [this](net::TSock* s, net::TSocketInfo k, const QString& t) {
        tempsockInfo(s, k, t);
    };
    sock->OnWrite = nullptr;
    Slot& p = slots_[slot];
    p.connected = true;
    p.sock = sock;
    p.overflowed = false;
    p.pending.clear();
    emit log(QString("Slot %1: connection from %2").arg(slot).arg(sock->hostName()));
    sendTo(slot, message(cmd::sendlogininfo, {slot}, Trail::None));
}

void TServer::Sock1Read(net::TSock* sock) {
    received(sock, sock->Receive());
}

void TServer::received(net::TSock* sock, const QByteArray& bytes) {
    const int slot = sock->Tag;
    // A socket that no longer owns its slot: its bytes are discarded.
    if (slot < 1 || slot > cards::kMaxSlots || slots_[slot].sock != sock) return;
    QList<QByteArray> lines;
    const bool withinCap = slots_[slot].pending.feed(bytes, lines);
    for (const QByteArray& line : lines)
        receivedlist.append({slot, line});
    if (!receivedlist.isEmpty() && !socktimer.isActive()) socktimer.start();
    if (!withinCap) {
        emit log(QString("Slot %1: more than %2 bytes without an end byte; closing")
                     .arg(slot)
                     .arg(Slot::kMaxPending));
        slots_[slot].pending.clear();
        disconnectsock(slot);
    }
}

void TServer::socktimerTimer() {
    if (receivedlist.isEmpty()) {
        socktimer.stop(); // quiet when idle
        return;
    }
    const Queued q = receivedlist.takeFirst();
    if (receivedlist.isEmpty()) socktimer.stop();
    processline(q.slot, q.line);
}

void TServer::processline(int slot, const QByteArray& line) {
    try {
        commands_.dispatch(line, slot);
    } catch (const proto::ProtocolError& e) {
        emit log(QString("Slot %1: dropped a bad message (%2): %3")
                     .arg(slot)
                     .arg(QString::fromUtf8(e.what()))
                     .arg(QString::fromUtf8(line.left(80))));
    }
}

void TServer::sendTo(int slot, const QByteArray& msg) {
    if (!slotConnected(slot) || !slots_[slot].sock || slots_[slot].overflowed) return;
    Slot& p = slots_[slot];
    try {
        p.sock->Send(msg);
    } catch (const net::ESockException&) {
        // The connection is going; its close report does the rest.
        return;
    }
    if (p.sock && p.sock->unsentBytes() > outputCap_) overflow(slot);
}

// A peer that does not read would make the host keep everything for it: past the cap its
// connection is dropped. Not at once: this may be the middle of a broadcast or of a game
// step, and the departure tells the others and hands the seat to the computer.
void TServer::overflow(int slot) {
    Slot& p = slots_[slot];
    p.overflowed = true;
    emit log(QString("Slot %1: more than %2 bytes not read; closing").arg(slot).arg(outputCap_));
    QPointer<net::TSock> sock = p.sock;
    QMetaObject::invokeMethod(
        this,
        [this, slot, sock] {
            guard::run([&] {
                if (sock && slots_[slot].sock == sock) sock->Drop();
            });
        },
        Qt::QueuedConnection);
}

void TServer::broadcast(const QByteArray& msg) {
    for (int s = 1; s <= cards::kMaxSlots; ++s)
        sendTo(s, msg);
}

void TServer::broadcastExcept(int slot, const QByteArray& msg) {
    for (int s = 1; s <= cards::kMaxSlots; ++s)
        if (s != slot) sendTo(s, msg);
}

bool TServer::isComputer(int seat) const {
    return !slotConnected(seat) || slots_[seat].autoplay;
}

bool TServer::slotConnected(int slot) const {
    return slot >= 1 && slot <= cards::kMaxSlots && slots_[slot].connected;
}

QByteArray TServer::slotName(int slot) const {
    return slot >= 1 && slot <= cards::kMaxSlots ? slots_[slot].name : QByteArray();
}

bool TServer::watching(int seat) const {
    return seat >= 1 && seat <= cards::kSeats && slots_[seat].autoplay;
}

qsizetype TServer::unsentBytes(int slot) const {
    return slotConnected(slot) && slots_[slot].sock ? slots_[slot].sock->unsentBytes() : 0;
}

qsizetype TServer::pendingBytes(int slot) const {
    return slot >= 1 && slot <= cards::kMaxSlots ? slots_[slot].pending.pending().size() : 0;
}

void TServer::disconnectsock(int slot) {
    if (slot >= 1 && slot <= cards::kMaxSlots && slots_[slot].connected && slots_[slot].sock)
        slots_[slot].sock->Close();
}

void TServer::tempsockDisconnect(net::TSock* sock) {
    const int slot = sock->Tag;
    if (slot >= 1 && slot <= cards::kMaxSlots && slots_[slot].connected &&
        slots_[slot].sock == sock)
        sock->Close();
}

void TServer::tempsockInfo(net::TSock* sock, net::TSocketInfo, const QString& text) {
    if (text != "Socket Closed") return;
    const int slot = sock->Tag;
    // A second report for the same close, or one from a socket that lost its slot, is ignored.
    if (slot < 1 || slot > cards::kMaxSlots || slots_[slot].sock != sock) return;
    Slot& p = slots_[slot];
    const bool was = p.connected;
    const QByteArray name = p.name;
    p.sock = nullptr;
    p.connected = false;
    p.name.clear();
    p.autoplay = false;
    p.overflowed = false;
    p.pending.clear();
    // What the connection sent and the queue still holds goes with it: applied later it
    // would log a ghost in (a slot held with no connection) or speak for the next table.
    receivedlist.removeIf([slot](const Queued& q) { return q.slot == slot; });
    sock->deleteLater();
    if (!was) return;
    emit log(QString("Slot %1: %2 left").arg(slot).arg(QString::fromUtf8(name)));
    broadcastExcept(slot, message(cmd::playerdisconnected, {slot, name}, Trail::None));
    if (game_.running() && slot != 1) game_.handToComputer(slot);
}

// Reads a body completely before anything changes, so a bad field drops the
// whole message. A body that names another slot than its connection's is ignored.
void TServer::registerCommands() {
    auto own = [this](int from, int claimed, const char* what) {
        if (claimed == from) return true;
        emit log(QString("Slot %1: ignored %2 claiming slot %3").arg(from).arg(what).arg(claimed));
        return false;
    };
    commands_.on(cmd::logininfo, [this, own](FieldReader& r, int from) {
        const int slot = r.number(1, cards::kMaxSlots);
        const QByteArray version = r.text();
        const QByteArray name = proto::cutUtf8(r.rest(), proto::kMaxTextBytes);
        if (!own(from, slot, "a log-in")) return;
        slots_[slot].name = name;
        slots_[slot].connected = true;
        emit log(QString("Slot %1: %2 logged in (version %3)")
                     .arg(slot)
                     .arg(QString::fromUtf8(name))
                     .arg(QString::fromUtf8(version)));
        broadcast(message(cmd::newplayerinfo, {slot, name}, Trail::None));
        for (int i = 1; i <= cards::kMaxSlots; ++i)
            if (i != slot && slots_[i].connected)
                sendTo(slot, message(cmd::existingplayers, {i, slots_[i].name}, Trail::None));
        if (version != base::kVersion) {
            sendTo(1, message(cmd::havewrongversion, {name}, Trail::None));
            sendTo(slot, message(cmd::wrongversion, {}, Trail::None));
        }
        if (game_.running()) game_.catchUp(slot);
    });
    commands_.on(cmd::kickhim, [this, own](FieldReader& r, int from) {
        const int requester = r.number(1, cards::kMaxSlots);
        const int victim = r.number(1, cards::kMaxSlots);
        if (!own(from, requester, "a kick") || requester != 1) return;
        // The hosting player leaving would end the session for everyone.
        if (victim == requester) {
            emit log(QString("Slot %1: ignored a kick of its own slot").arg(from));
            return;
        }
        // The removed table hears it first, in the words every table already reads
        // (its own slot leaving), so it can say why its connection ends.
        if (slots_[victim].connected)
            sendTo(victim,
                   message(cmd::playerdisconnected, {victim, slots_[victim].name}, Trail::None));
        disconnectsock(victim);
    });
    commands_.on(cmd::chat, [this, own](FieldReader& r, int from) {
        const int slot = r.number(1, cards::kMaxSlots);
        const QByteArray text = cutChatBody(r.rest());
        if (!own(from, slot, "a chat line")) return;
        broadcast(message(cmd::chat, {slots_[slot].name + " chats: " + text}, Trail::None));
    });
    commands_.on(cmd::action, [this, own](FieldReader& r, int from) {
        const int slot = r.number(1, cards::kMaxSlots);
        const QByteArray text = cutChatBody(r.rest());
        if (!own(from, slot, "an action")) return;
        broadcast(message(cmd::action, {slots_[slot].name + " " + text}, Trail::None));
    });
    commands_.on(cmd::startgame, [this](FieldReader& r, int) {
        const QByteArray name = r.text();
        const QByteArray points = r.text();
        const int type = r.number(1, 4);
        // A new game starts with every seat played by its own table.
        for (int s = 1; s <= cards::kSeats; ++s)
            slots_[s].autoplay = false;
        game_.startgame(name, points, type);
    });
    commands_.on(cmd::justwatch, [this](FieldReader& r, int from) {
        const int seat = r.number();
        const QByteArray flag = r.rest();
        if (seat < 1 || seat > cards::kSeats) return;
        // Slot 1 is the hosting player: it may hand any seat to the computer and back.
        if (seat != from && from != 1) {
            emit log(QString("Slot %1: ignored just watch for seat %2").arg(from).arg(seat));
            return;
        }
        if (flag == "2") {
            slots_[seat].autoplay = false;
            broadcast(message(cmd::justwatching, {seat, QByteArray("2")}, Trail::None));
        } else if (flag == "1" && game_.running()) {
            slots_[seat].autoplay = true;
            broadcast(message(cmd::justwatching, {seat, QByteArray("1")}, Trail::None));
            game_.handToComputer(seat);
        }
    });
    commands_.on(cmd::sendcard, [this, own](FieldReader& r, int from) {
        const int seat = r.number(1, 4);
        const int pos1 = r.number(1, 6);
        const int pos2 = r.number(0, 6);
        if (!own(from, seat, "a discard")) return;
        game_.sendcard(seat, pos1, pos2);
    });
    commands_.on(cmd::playcard, [this, own](FieldReader& r, int from) {
        const int seat = r.number(1, 4);
        const int pos = r.number(1, 6);
        if (!own(from, seat, "a card")) return;
        game_.playcard(seat, pos);
    });
    commands_.on(cmd::clickdone, [this, own](FieldReader& r, int from) {
        const int seat = r.number(1, 4);
        if (!own(from, seat, "a done")) return;
        game_.clickdone(seat);
    });
    commands_.on(cmd::playasound, [this, own](FieldReader& r, int from) {
        const int slot = r.number(1, cards::kMaxSlots);
        const QByteArray rest = r.rest();
        // Tables only ever send "wave<n>+"; anything else is not relayed.
        static const QRegularExpression form("^wave[0-9]{1,2}\\+$");
        if (!form.match(QString::fromLatin1(rest)).hasMatch())
            throw proto::ProtocolError("Not a sound name");
        if (!own(from, slot, "a sound")) return;
        broadcast(message(cmd::playasound, {slot, rest}, Trail::None));
    });
}
