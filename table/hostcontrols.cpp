// The hosting player's controls, the seat pop-up and the confirmations.
#include "hostcontrols.h"

#include "guard.h"
#include "spylist.h"
#include "tablesession.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>

// The seat menu is parented to the window. Each of its three actions acts on popupSeat_, the seat
// last set by seatPopup or setPopupSeat.
HostControls::HostControls(TableSession& session, QWidget* window, QAbstractButton* startButton,
                           QAction* startAction)
    : QObject(window), session_(session), window_(window), startButton_(startButton),
      startAction_(startAction), seatMenu_(new QMenu(window)) {
    seatMenu_->setObjectName(QStringLiteral("popup_seat"));
    remove_ = seatMenu_->addAction(QStringLiteral("Remove From Game"));
    remove_->setObjectName(QStringLiteral("RemoveFromGame2"));
    connect(remove_, &QAction::triggered, this,
            [this] { guard::run([this] { removeFromGame(popupSeat_); }); });
    QAction* set = seatMenu_->addAction(QStringLiteral("Set to Just Watch"));
    set->setObjectName(QStringLiteral("SettoJustWatch1"));
    connect(set, &QAction::triggered, this,
            [this] { guard::run([this] { session_.justwatch(popupSeat_, true); }); });
    QAction* unset = seatMenu_->addAction(QStringLiteral("Unset Just Watch"));
    unset->setObjectName(QStringLiteral("UnsetJustWatch1"));
    connect(unset, &QAction::triggered, this,
            [this] { guard::run([this] { session_.justwatch(popupSeat_, false); }); });
}

void HostControls::setSpyList(Tspylist* list) {
    spylist_ = list;
    // A null list only clears the pointer. A new list takes the current hosting state and removes
    // players through removeFromGame, so it asks the same question first.
    if (!list) return;
    list->setHosting(session_.state().isHost());
    list->setKicker([this](int slot) { removeFromGame(slot); });
}

void HostControls::offer(bool hosting) {
    // The state is recorded before anything else, so later calls to seatPopup and setSpyList read
    // the new value.
    session_.state().setHost(hosting);
    startButton_->setVisible(hosting);
    startAction_->setEnabled(hosting);
    if (spylist_) spylist_->setHosting(hosting);
}

void HostControls::seatPopup(int seat, const QPoint& globalPos) {
    // On a table that is not hosting, nothing opens and popupSeat_ keeps its old seat.
    if (!session_.state().isHost()) return;
    popupSeat_ = seat;
    remove_->setVisible(seat != session_.state().myseat());
    seatMenu_->popup(globalPos);
}

void HostControls::removeFromGame(int slot) {
    const TableState& st = session_.state();
    // A lost connection, slot 0 or below, or one's own seat stops here before any question is
    // asked.
    if (!st.connected() || slot < 1 || slot == st.myseat()) return;
    // Slots up to kSeats take the seat's shown name; higher slots are spectators, named from the
    // spectator list (empty if that slot is absent).
    const QString name =
        slot <= TableState::kSeats ? st.shownName(slot) : st.spectators().value(slot);
    if (!ask(QStringLiteral("Remove %1 from the game?").arg(name))) return;
    session_.kickhim(slot);
}

bool HostControls::mayStartGame() {
    const TableState& st = session_.state();
    // A game runs when a game type is set and the game is not over; otherwise no question is asked
    // and the start may open.
    const bool running = st.gametype() != 0 && !st.over();
    return !running || ask(QStringLiteral("A game is running. Start a new game?"));
}

bool HostControls::ask(const QString& question) {
    // When a confirm function is set, it answers in place of the message box, so no dialog opens.
    if (confirm_) return confirm_(question);
    return QMessageBox::question(window_, QStringLiteral("Cribbage"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
