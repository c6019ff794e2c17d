#pragma once
// HostControls: what only the hosting player's table offers (Start Game, the
// seat pop-up, removing a spectator) and the questions those choices ask
// first. The hosting player is whoever the host gives slot 1, whether this
// program or another runs the host.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;
class TableSession;
class Tspylist;

class HostControls : public QObject {
    Q_OBJECT
  public:
    // Asks a yes/no question; true for yes.
    using Confirm = std::function<bool(const QString& question)>;

    HostControls(TableSession& session, QWidget* window, QAbstractButton* startButton,
                 QAction* startAction);

    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    void setSpyList(Tspylist* list);
    QMenu* seatMenu() const { return seatMenu_; }
    void setPopupSeat(int seat) { popupSeat_ = seat; }

    // Offers or withdraws the hosting player's controls.
    void offer(bool hosting);
    // The seat-name pop-up, on the hosting table only; never offers to remove one's own seat.
    void seatPopup(int seat, const QPoint& globalPos);
    // "Remove From Game": asks once, then asks the host; one's own seat is never removed.
    void removeFromGame(int slot);
    // Start Game asks once while a game runs; true when the game start may open.
    bool mayStartGame();

  private:
    bool ask(const QString& question);

    TableSession& session_;
    QWidget* window_;
    QAbstractButton* startButton_;
    QAction* startAction_;
    QMenu* seatMenu_;
    QAction* remove_;
    Tspylist* spylist_ = nullptr;
    int popupSeat_ = 0;
    Confirm confirm_;
};
