#pragma once
// TableConnection: how the table reaches its host and what it says when that
// fails. A refused or failed connect, a lost host or a bad command line ends in
// one line in the chat and a box before the window closes; a failed connect's
// box offers Retry.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class TableSession;

class TableConnection : public QObject {
    Q_OBJECT
  public:
    // Shows `text`; with `offerRetry` the player may choose Retry, and the box returns true
    // for it.
    using Box = std::function<bool(const QString& text, bool offerRetry)>;

    // `line` writes a chat line; `close` closes the window.
    TableConnection(TableSession& session, QWidget* window,
                    std::function<void(const QString&)> line, std::function<void()> close);

    void setBox(Box box) { box_ = std::move(box); }
    // The one-button box hook, used when no Box is set.
    void setPlainBox(std::function<void(const QString&)> box) { plainBox_ = std::move(box); }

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
    Box box_;
    std::function<void(const QString&)> plainBox_;
    bool ended_ = false; // a notice was given or the host explained itself
};
