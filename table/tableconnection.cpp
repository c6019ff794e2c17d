// The connection's failures as the player sees them: a chat line, a box, Retry.
#include "tableconnection.h"

#include "guard.h"
#include "tablesession.h"

#include <QMessageBox>
#include <QPushButton>

TableConnection::TableConnection(TableSession& session, QWidget* window,
                                 std::function<void(const QString&)> line,
                                 std::function<void()> close)
    : QObject(window), session_(session), window_(window), line_(std::move(line)),
      close_(std::move(close)) {
    connect(&session_, &TableSession::connectFailed, this, &TableConnection::onConnectFailed);
    // Queued: the box opens from its own event, not inside the session's tick.
    connect(
        &session_, &TableSession::hostClosed, this,
        [this] { guard::run([this] { onHostClosed(); }); }, Qt::QueuedConnection);
}

void TableConnection::fail(const QString& text) {
    ended_ = true;
    line_(text);
    ask(text, false);
    close_();
}

void TableConnection::onConnectFailed(const QString& reason) {
    if (ended_) return;
    const QString text = QStringLiteral("Could not reach %1 port %2: %3")
                             .arg(session_.hostName(), session_.portName(), reason);
    line_(text);
    if (ask(text, true)) {
        line_(QStringLiteral("Connecting again.. Please Wait."));
        session_.reconnect();
        return;
    }
    ended_ = true;
    close_();
}

void TableConnection::onHostClosed() {
    if (ended_) return;
    // A removal closes the connection just like a host that ends: the host says neither.
    fail(QStringLiteral("The host closed the game"));
}

bool TableConnection::ask(const QString& text, bool offerRetry) {
    if (box_) return box_(text, offerRetry);
    if (plainBox_) {
        plainBox_(text);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cribbage"), text, QMessageBox::NoButton,
                    window_);
    QPushButton* retry =
        offerRetry ? box.addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole) : nullptr;
    box.addButton(QMessageBox::Close);
    box.exec();
    return retry && box.clickedButton() == retry;
}
