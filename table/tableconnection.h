#pragma once
// TableConnection: how the table reaches its host (the command line read,
// hosting or joining) and what it says when that fails. A refused or failed
// connect, a lost host, a bad command line or a taken game port ends in one
// line in the chat and a box before the window closes; a failed connect's box
// offers Retry.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TableSession;
class TServer;

// What the window is started with. The program passes its real command line
// and the host; tests pass their own and an ephemeral port.
struct TableSetup {
    QStringList params;                        // command-line parameters, program name excluded
    TServer* server = nullptr;                 // the local host (not owned)
    QString gamePort = QStringLiteral("7772"); // the game's TCP port ("0": any free one, tests)
    quint16 lobbyPort = 9001;                  // the lobby link; 0 opens none
};

class TableConnection : public QObject {
    Q_OBJECT
  public:
    // Shows `text`; with `offerRetry` the player may choose Retry, and the box returns true
    // for it.
    using Box = std::function<bool(const QString& text, bool offerRetry)>;

    // `line` writes a chat line; `close` closes the window.
    TableConnection(TableSession& session, QWidget* window,
                    std::function<void(const QString&)> line, std::function<void()> close);

    // Reads the command line: none is a solo game; NAME HOST joins HOST (or HOST:PORT);
    // a third parameter "true" hosts a multi-player game instead. `setup.gamePort`
    // becomes the port the command line names.
    void start(TableSetup& setup);
    // Hosting: the local host listens and this table connects to it.
    void hostpress(const TableSetup& setup);
    void joinpress(const TableSetup& setup);
    // The computer players' pace in ms, given to the local host.
    void setSpeedProvider(std::function<int()> speed) { speed_ = std::move(speed); }
    // Whether the local host's computer players are the Expert, read at every game start.
    void setExpertProvider(std::function<bool()> expert) { expert_ = std::move(expert); }

    void setBox(Box box) { box_ = std::move(box); }
    // The one-button box hook, used when no Box is set.
    void setPlainBox(std::function<void(const QString&)> box) { plainBox_ = std::move(box); }
    // Runs at a solo start (the lobby window).
    void setSoloStart(std::function<void()> solo) { solo_ = std::move(solo); }

    // A failure found before connecting (a bad port, a busy game port): line, box, close.
    void fail(const QString& text);
    // The host said why it ends (the table is full) and closes: that close needs no notice.
    void expectClose() { ended_ = true; }
    bool ended() const { return ended_; }

  private:
    void onConnectFailed(const QString& reason);
    void onHostClosed();
    bool ask(const QString& text, bool offerRetry);

    TableSession& session_;
    QWidget* window_;
    std::function<void(const QString&)> line_;
    std::function<void()> close_;
    std::function<int()> speed_;
    std::function<bool()> expert_;
    Box box_;
    std::function<void(const QString&)> plainBox_;
    std::function<void()> solo_;
    bool ended_ = false; // a notice was given or the host explained itself
};
