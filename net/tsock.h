#pragma once
// TSock: a non-blocking IPv4 stream socket component over Qt's sockets. One
// object is a listener, a connection accepted from a listener, or a client.
// Outcomes arrive later as events on the UI thread; handlers are optional.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>

class QHostAddress;
class QTcpServer;
class QTcpSocket;

namespace net {

class ESockException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class TSocketInfo { Lookup, Connect, Close, Listen, Receive, Send, Accept, Error };
const char* infoKindName(TSocketInfo kind); // "Lookup" ... "Error"

class TSock : public QObject {
    Q_OBJECT
  public:
    explicit TSock(QObject* parent = nullptr);
    ~TSock() override;

    // Settings.
    QString hostName() const { return hostName_; }
    QString portName() const { return portName_; }
    void setHostName(const QString& name);
    void setPortName(const QString& name);
    // The address a listener binds to; empty means every IPv4 interface.
    QString bindAddress() const { return bindAddress_; }
    void setBindAddress(const QString& address);
    // A port by number or by TCP service name ("cribbage" is 7772 everywhere); throws
    // ESockException when there is no such service.
    static quint16 servicePort(const QString& portName);
    bool listen() const { return listening_; }
    void setListen(bool on); // throws ESockException
    int Tag = 0;

    // Operations.
    bool Open();                              // start connecting; returns the connected flag
    bool Close();                             // true when the platform's close succeeded
    bool Drop();                              // Close, throwing away what is not sent yet
    bool Send(const QByteArray& bytes);       // throws when there is no socket
    QByteArray Receive(qsizetype limit = -1); // -1 takes everything
    bool Accept(TSock*& accepted);            // the waiting connection onto a new TSock

    bool connected() const { return connected_; }
    // Bytes handed to Send that the system has not taken yet (the peer is slow or not reading).
    qsizetype unsentBytes() const;
    bool hasSocket() const;
    quint16 localPort() const; // the port a listener is bound to (listen on "0" for any)
    QString peerAddress() const { return peerAddress_; }

    // Events.
    std::function<void(TSock*)> OnConnect;
    std::function<void(TSock*)> OnDisconnect;
    std::function<void(TSock*, TSocketInfo, const QString&)> OnInfo;
    std::function<void(TSock*, qsizetype)> OnRead;
    std::function<void(TSock*)> OnWrite;
    std::function<void(TSock*)> OnAccept;

  private:
    void info(TSocketInfo kind, const QString& text);
    quint16 lookupPort();
    QHostAddress lookupHost(const QString& name);
    void adopt(QTcpSocket* socket);
    void onReadable();
    void onPeerClosed();
    void onError(int error);
    void flush();
    void release(); // closes the platform socket, no events

    QString hostName_, portName_, bindAddress_;
    bool listening_ = false;
    bool connected_ = false;
    bool inDestructor_ = false;
    bool readPending_ = false;
    bool dropUnsent_ = false;
    QPointer<QTcpSocket> socket_;
    QPointer<QTcpServer> server_;
    QByteArray receiveBuffer_;
    QByteArray sendBuffer_;
    QString peerAddress_;
};

} // namespace net
