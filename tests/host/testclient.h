/*
 * A TestClient starts connecting when it is constructed. On every readyRead it adds the incoming
 * bytes to buf and moves each complete frame into lines without its end byte. The wait helpers
 * spin the Qt event loop through QTest::qWaitFor, so lines only grows while a test is waiting.
 */
#pragma once
// A scripted table for host tests: a raw TCP connection that frames what it
// receives into lines and sends text with the end byte appended.
#include <QTcpSocket>
#include <QTest>
#include <functional>

class TestClient {
  public:
    explicit TestClient(quint16 port, const QString& host = "127.0.0.1") {
        QObject::connect(&sock, &QTcpSocket::readyRead, [this] {
            buf += sock.readAll();
            qsizetype at;
            // A read of "A\xffB\xffC" adds A and B to lines and leaves "C" in buf until a later
            // read finishes it.
            while ((at = buf.indexOf('\xff')) >= 0) {
                lines << buf.left(at);
                buf.remove(0, at + 1);
            }
        });
        sock.connectToHost(host, port);
    }
    void sendRaw(const QByteArray& bytes) {
        sock.write(bytes);
        sock.flush();
    }
    // Exactly one end byte is added, so text that already ends in 0xFF gives the host an extra,
    // empty frame.
    void send(const QByteArray& text) { sendRaw(text + '\xff'); }
    bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        return QTest::qWaitFor(done, ms);
    }
    bool waitLine(const QByteArray& line, int ms = 5000) {
        // line is captured by reference; that works because qWaitFor returns before this call
        // does.
        return waitFor([&] { return lines.contains(line); }, ms);
    }
    bool waitPrefix(const QByteArray& prefix, int ms = 5000) {
        return waitFor([&] { return !withPrefix(prefix).isEmpty(); }, ms);
    }
    QList<QByteArray> withPrefix(const QByteArray& prefix) const {
        QList<QByteArray> out;
        for (const QByteArray& l : lines)
            if (l.startsWith(prefix)) out << l;
        return out;
    }
    bool closed() const { return sock.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket sock;
    QByteArray buf;
    QList<QByteArray> lines;
};
