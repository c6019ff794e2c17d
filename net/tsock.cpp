/*
 * Wraps Qt's TCP server and socket in a socket object driven by callbacks. A listener made by
 * setListen calls OnAccept, and Accept wraps each pending connection in a new TSock that is given
 * the listener's handlers. Send appends to a send buffer that flush writes once the connection is
 * up, and incoming data is gathered into a receive buffer that Receive drains. Status and errors
 * reach OnInfo as text, with Close reporting "Socket Closed". release detaches the Qt objects and
 * lets unsent bytes linger unless Drop asked for them to be discarded.
 */
#include "tsock.h"

#include "guard.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <array>
#include <netdb.h>

namespace net {

namespace {

// The most bytes taken from the platform socket on one readable notification; anything beyond it
// is picked up by a queued re-read.
constexpr qsizetype kReadArea = 32768;
constexpr int kLingerMs = 5000; // how long a closed socket may take to flush its last bytes

// Host names are resolved once per process and then served from here.
QHash<QString, QHostAddress>& hostCache() {
    // Built on first use and never trimmed, so a name keeps its first IPv4 address for the life of
    // the process.
    static QHash<QString, QHostAddress> cache;
    return cache;
}

struct ErrorName {
    int code;
    const char* name;
};

// Qt's socket errors shown as the POSIX errno they stand for.
ErrorName errorName(int qtError) {
    // A code not in the list becomes 1000 plus Qt's value, which keeps it clear of the listed
    // errno numbers.
    switch (static_cast<QAbstractSocket::SocketError>(qtError)) {
    case QAbstractSocket::ConnectionRefusedError: return {111, "ECONNREFUSED"};
    case QAbstractSocket::RemoteHostClosedError: return {104, "ECONNRESET"};
    case QAbstractSocket::HostNotFoundError: return {113, "EHOSTUNREACH"};
    case QAbstractSocket::SocketAccessError: return {13, "EACCES"};
    case QAbstractSocket::SocketResourceError: return {24, "EMFILE"};
    case QAbstractSocket::SocketTimeoutError: return {110, "ETIMEDOUT"};
    case QAbstractSocket::NetworkError: return {101, "ENETUNREACH"};
    case QAbstractSocket::AddressInUseError: return {98, "EADDRINUSE"};
    case QAbstractSocket::SocketAddressNotAvailableError: return {99, "EADDRNOTAVAIL"};
    default: return {1000 + qtError, "UNKNOWN ERROR"};
    }
}

bool startsWithDigit(const QString& s) { return !s.isEmpty() && s.at(0).isDigit(); }

} // namespace

// The names follow the enum's declaration order, so kind must be one of the eight enum values.
const char* infoKindName(TSocketInfo kind) {
    static const char* const names[] = {"Lookup", "Connect", "Close", "Listen",
                                        "Receive", "Send", "Accept", "Error"};
    return names[static_cast<int>(kind)];
}

TSock::TSock(QObject* parent) : QObject(parent) {}

// Calls release rather than Close, so no "Socket Closed" report is made; inDestructor_ also mutes
// any info raised along the way.
TSock::~TSock() {
    // Handlers may belong to an owner that is being torn down too: close quietly.
    inDestructor_ = true;
    if (listening_ || connected_ || hasSocket()) {
        listening_ = false;
        release();
    }
}

bool TSock::hasSocket() const { return socket_ || server_; }

quint16 TSock::localPort() const {
    if (server_) return server_->serverPort();
    if (socket_) return socket_->localPort();
    return 0;
}

// Whatever the handler throws is replaced by ESockException, so callers only ever see that one
// type.
void TSock::info(TSocketInfo kind, const QString& text) {
    if (inDestructor_ || !OnInfo) return;
    try {
        OnInfo(this, kind, text);
    } catch (...) {
        throw ESockException("Error here");
    }
}

// When connected, this only warns; the name is still stored and is used by the next Open.
void TSock::setHostName(const QString& name) {
    if (connected_) info(TSocketInfo::Lookup, "Setting HostName While Connected Has No Effect");
    hostName_ = name;
}

void TSock::setPortName(const QString& name) {
    if (connected_) info(TSocketInfo::Lookup, "Setting PortName While Connected Has No Effect");
    portName_ = name;
}

// A leading digit means a number: "7772" gives 7772, while "70000" or "12ab" fall through to the
// throw. "cribbage" is fixed at 7772 without asking the system, any other name is looked up as a
// tcp service, and an empty name throws.
quint16 TSock::servicePort(const QString& portName) {
    if (startsWithDigit(portName)) {
        bool ok = false;
        const uint port = portName.toUInt(&ok);
        if (ok && port <= 65535) return static_cast<quint16>(port);
    } else if (portName == "cribbage") {
        return 7772;
    } else if (!portName.isEmpty()) {
        // The system's services database; the reentrant call keeps no shared state.
        const QByteArray name = portName.toLocal8Bit();
        servent entry{};
        servent* found = nullptr;
        // Holds the strings of the entry. If the space is too small the call fails, and the name
        // is treated as not found.
        std::array<char, 4096> scratch{};
        // s_port is in network byte order, hence ntohs.
        if (::getservbyname_r(name.constData(), "tcp", &entry, scratch.data(), scratch.size(),
                              &found) == 0 &&
            found)
            return ntohs(static_cast<uint16_t>(found->s_port));
    }
    throw ESockException("Port Lookup - Could Not Find Service Entry");
}

quint16 TSock::lookupPort() {
    info(TSocketInfo::Lookup, "Lookup Of Port " + portName_);
    return servicePort(portName_);
}

void TSock::setBindAddress(const QString& address) {
    if (listening_) info(TSocketInfo::Lookup, "Setting BindAddress While Listening Has No Effect");
    bindAddress_ = address;
}

// A dotted IPv4 address is taken as it is; a name is resolved once per process.
QHostAddress TSock::lookupHost(const QString& name) {
    // A text starting with a digit must parse as IPv4 or it throws. A name is resolved by the
    // blocking QHostInfo::fromName and only its first IPv4 result is cached, so a name with no
    // IPv4 result throws and is looked up again next time.
    info(TSocketInfo::Lookup, "Lookup Of Host " + name);
    QHostAddress address;
    if (startsWithDigit(name)) {
        if (!address.setAddress(name) || address.protocol() != QAbstractSocket::IPv4Protocol)
            throw ESockException("Host Lookup - Could Not Find Host Entry");
        return address;
    }
    if (hostCache().contains(name)) return hostCache().value(name);
    const QHostInfo found = QHostInfo::fromName(name);
    for (const QHostAddress& a : found.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            hostCache().insert(name, a);
            return a;
        }
    throw ESockException("Host Lookup - Could Not Find Host Entry");
}

// While a socket or listener exists, this does nothing and returns the current state. The
// connection completes later: the connected handler sets connected_, flushes bytes that Send
// queued meanwhile, then calls OnConnect.
bool TSock::Open() {
    if (hasSocket()) return connected_;
    const quint16 port = lookupPort();
    const QHostAddress address =
        hostName_.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : lookupHost(hostName_);
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    connect(socket, &QTcpSocket::connected, this, [this] {
        guard::run([this] {
            connected_ = true;
            info(TSocketInfo::Connect, "Non-Blocking Socket Connected");
            flush();
            if (OnConnect) OnConnect(this);
        });
    });
    socket->connectToHost(address, port);
    return connected_;
}

// Wires the platform socket's notifications to this object.
void TSock::adopt(QTcpSocket* socket) {
    socket_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this] { guard::run([this] { onReadable(); }); });
    connect(socket, &QTcpSocket::disconnected, this, [this] { guard::run([this] { onPeerClosed(); }); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { guard::run([this, e] { onError(e); }); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64) {
        guard::run([this] {
            if (socket_ && socket_->bytesToWrite() > 0) return; // not writable again yet
            info(TSocketInfo::Send, "Non-Blocking Outgoing Data");
            if (OnWrite) OnWrite(this);
        });
    });
}

void TSock::onReadable() {
    // At most one queued re-read is outstanding; the flag is cleared on entry so that this pass
    // may queue the next one.
    readPending_ = false;
    if (!socket_) return;
    const QByteArray chunk = socket_->read(kReadArea);
    receiveBuffer_ += chunk;
    info(TSocketInfo::Receive, "Non-Blocking Incoming Data");
    // OnRead gets the size of the whole receive buffer, so bytes the handler leaves unreceived are
    // counted again in the next report.
    if (OnRead) OnRead(this, receiveBuffer_.size());
    // More waiting data gives another readable notification.
    if (socket_ && socket_->bytesAvailable() > 0 && !readPending_) {
        readPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { guard::run([this] { onReadable(); }); }, Qt::QueuedConnection);
    }
}

void TSock::onPeerClosed() {
    if (!socket_) return;
    // Data that arrived together with the close is still delivered.
    while (socket_ && socket_->bytesAvailable() > 0) onReadable();
    // OnDisconnect runs before Close. If the handler closes the socket itself, this Close finds
    // nothing to release and only repeats the "Socket Closed" report.
    if (OnDisconnect) OnDisconnect(this);
    Close();
}

void TSock::onError(int error) {
    if (error == QAbstractSocket::RemoteHostClosedError) return; // reported as a peer close
    const ErrorName e = errorName(error);
    info(TSocketInfo::Error,
         QString("Error #%1 (%2)").arg(e.code).arg(QString::fromLatin1(e.name)));
}

// Bytes stay in sendBuffer_ until the socket is connected, and a failed write (-1) keeps them all.
void TSock::flush() {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState || sendBuffer_.isEmpty())
        return;
    const qint64 n = socket_->write(sendBuffer_);
    if (n > 0) sendBuffer_.remove(0, n);
}

// The Qt objects are detached and the pointers nulled first, so their late signals no longer reach
// this object. A connected socket is unparented so it can outlive this object for up to kLingerMs;
// it is deleted on its disconnected signal or by the timer, whichever comes first. An unconnected
// socket, or any socket under Drop, is aborted at once.
void TSock::release() {
    if (QTcpSocket* s = socket_) {
        socket_ = nullptr;
        s->disconnect(this);
        s->setParent(nullptr);
        if (s->state() == QAbstractSocket::UnconnectedState || dropUnsent_) {
            s->abort();
            s->deleteLater();
        } else {
            // Let queued bytes (such as a refusal) go out before the socket goes.
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(kLingerMs, s, [s] {
                s->abort();
                s->deleteLater();
            });
            s->disconnectFromHost();
        }
    }
    if (QTcpServer* srv = server_) {
        server_ = nullptr;
        srv->disconnect(this);
        srv->close();
        srv->deleteLater();
    }
    connected_ = false;
}

// Returns whether there was anything to release. Bytes never handed to Qt are discarded. The
// report is skipped only while listening_ is still set, as when Close is called directly on a
// running listener.
bool TSock::Close() {
    const bool had = hasSocket();
    release();
    sendBuffer_.clear();
    if (!listening_) info(TSocketInfo::Close, "Socket Closed");
    listening_ = false;
    return had;
}

// dropUnsent_ is set only for this Close, so release aborts the connection at once instead of
// letting queued bytes linger.
bool TSock::Drop() {
    dropUnsent_ = true;
    const bool had = Close();
    dropUnsent_ = false;
    return had;
}

// Counts the bytes still waiting for the connection plus those Qt has taken but not yet written.
qsizetype TSock::unsentBytes() const {
    return sendBuffer_.size() + (socket_ ? socket_->bytesToWrite() : 0);
}

// Throws on a listener or after a close; otherwise it always returns true, and an empty send makes
// no report.
bool TSock::Send(const QByteArray& bytes) {
    if (server_) throw ESockException("Send - Cannot Send On A Listener Socket");
    if (!socket_) throw ESockException("Send - Socket Not Connected");
    sendBuffer_ += bytes;
    if (sendBuffer_.isEmpty()) return true;
    info(TSocketInfo::Send, "Non-Blocking Outgoing Data");
    flush(); // before the connect completes the bytes wait for it
    return true;
}

// A negative limit, or one at least as large as the buffer, hands over the whole buffer; a smaller
// one takes that many bytes from the front. For example, with 10 buffered and a limit of 4, 6
// remain. After a close, buffered bytes can still be read, and only an empty buffer throws.
QByteArray TSock::Receive(qsizetype limit) {
    if (server_) throw ESockException("Receive - Cannot Receive On A Listener Socket");
    if (!socket_ && receiveBuffer_.isEmpty()) throw ESockException("Receive - Socket Not Connected");
    if (limit < 0 || limit >= receiveBuffer_.size()) {
        QByteArray all;
        all.swap(receiveBuffer_);
        return all;
    }
    QByteArray part = receiveBuffer_.left(limit);
    receiveBuffer_.remove(0, limit);
    return part;
}

void TSock::setListen(bool on) {
    if (on) {
        if (listening_) {
            info(TSocketInfo::Listen, "Listening Already Running");
            return;
        }
        if (hasSocket()) throw ESockException("Listen - Socket Already In Use");
        // server_ is set before the lookups and the bind, so a failure leaves hasSocket true; a
        // later setListen(true) then throws until Close releases it.
        auto* server = new QTcpServer(this);
        server_ = server;
        // At most five connections wait for Accept before Qt pauses taking more.
        server->setMaxPendingConnections(5);
        const quint16 port = lookupPort();
        const QHostAddress address =
            bindAddress_.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : lookupHost(bindAddress_);
        connect(server, &QTcpServer::newConnection, this, [this] {
            guard::run([this] {
                if (OnAccept) OnAccept(this);
            });
        });
        if (!server->listen(address, port))
            throw ESockException("Listen - Error Binding Socket"); // the handle is kept
        listening_ = true;
        info(TSocketInfo::Listen, "Listening Started");
    } else {
        // listening_ is cleared before Close, so stopping also sends the "Socket Closed" report
        // ahead of "Listening Stopped".
        listening_ = false;
        Close();
        info(TSocketInfo::Listen, "Listening Stopped");
    }
}

// The new TSock is a child of the listener and is given its read, write, disconnect and info
// handlers, but not OnAccept or OnConnect. When Qt has no pending connection, this returns false
// rather than throwing.
bool TSock::Accept(TSock*& accepted) {
    accepted = nullptr;
    if (!listening_ || !server_) throw ESockException("Accept - Socket Not In Listening Mode");
    QTcpSocket* s = server_->nextPendingConnection();
    if (!s) {
        info(TSocketInfo::Accept, "Could Not Accept Connection");
        return false;
    }
    peerAddress_ = QHostAddress(s->peerAddress().toIPv4Address()).toString();
    auto* sock = new TSock(this);
    s->setParent(sock);
    sock->OnRead = OnRead;
    sock->OnWrite = OnWrite;
    sock->OnDisconnect = OnDisconnect;
    sock->OnInfo = OnInfo;
    sock->adopt(s);
    sock->connected_ = true;
    // connected_ is already set, so both setters send their "no effect" notice to the new socket's
    // OnInfo while still storing the names.
    sock->setPortName(portName_);
    sock->setHostName(peerAddress_);
    info(TSocketInfo::Accept, "Created New TSock Structure");
    accepted = sock;
    // Bytes may already wait on the new connection.
    if (s->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            sock, [sock] { guard::run([sock] { sock->onReadable(); }); }, Qt::QueuedConnection);
    return true;
}

} // namespace net
