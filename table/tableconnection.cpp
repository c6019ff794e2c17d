// The connection's failures as the player sees them: a chat line, a box, Retry.
#include "tableconnection.h"

#include "guard.h"
#include "hostport.h"
#include "server.h"
#include "tablesession.h"

#include <QMessageBox>
#include <QPushButton>

// Parented to the window, so the window's deletion ends this object as well.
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

// The HOST:PORT form overwrites setup.gamePort before hostpress or joinpress run, because both
// read the port from setup.
void TableConnection::start(TableSetup& setup) {
    const QStringList& params = setup.params;
    if (params.isEmpty()) {
        line_(QStringLiteral("Loading Solo Game..Please wait."));
        if (solo_) solo_();
        session_.state().setIdentity(QStringLiteral("You"), QStringLiteral("127.0.0.1"));
        hostpress(setup);
        return;
    }
    line_(QStringLiteral("Loading Multi-player Game.. Please Wait."));
    if (params.size() < 2) return; // announced, but there is no host to act on
    // "HOST:PORT" names another game port; the lobby passes a plain host.
    const HostPort where = parseHostPort(params[1], setup.gamePort);
    // A port error ends here, before the identity or the port is set: line, box and close all
    // happen in fail.
    if (!where.error.isEmpty()) return fail(where.error);
    session_.state().setIdentity(params[0], where.host);
    setup.gamePort = where.port;
    // Any third parameter but "true" joins, as does none.
    if (params.size() >= 3 && params[2] == QLatin1String("true"))
        hostpress(setup);
    else
        joinpress(setup);
    if (setup.lobbyPort != 0) session_.openLobbyLink(setup.lobbyPort);
}

void TableConnection::hostpress(const TableSetup& setup) {
    if (!setup.server) throw std::runtime_error("No game host in this program");
    if (speed_) setup.server->setSpeedProvider(speed_);
    if (expert_)
        setup.server->setComputerProvider([expert = expert_] {
            return expert() ? host::Computer::expert() : host::Computer::classic();
        });
    // The hosting player's controls wait for slot 1: another table may reach the host first.
    const bool solo = setup.params.isEmpty();
    try {
        session_.hostpress(*setup.server, setup.gamePort,
                           solo ? TableSession::Reach::Loopback : TableSession::Reach::Everyone);
    } catch (const net::ESockException&) {
        fail(QStringLiteral("Could not host the game on port %1: the port is in use")
                 .arg(setup.gamePort));
    }
}

void TableConnection::joinpress(const TableSetup& setup) {
    session_.joinpress(session_.state().hostAddress(), setup.gamePort);
}

// ended_ is set first, so a connect failure or host close that arrives while the modal box is open
// is ignored. The box offers no Retry here.
void TableConnection::fail(const QString& text) {
    ended_ = true;
    line_(text);
    ask(text, false);
    close_();
}

// Retry leaves ended_ false, so a further failure asks again; any other answer ends the table
// quietly after this one notice.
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
    fail(session_.removed() ? QStringLiteral("You were removed from the game")
                            : QStringLiteral("The host closed the game"));
}

// Priority goes to the Box hook, then the plain hook (which has no Retry, so the answer is false),
// then a real warning box. That box returns true only when its Retry button was the one clicked;
// closing it any other way gives false.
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
