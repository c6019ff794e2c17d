/*
 * Holds the spectators in a list of "seat: name" entries made by entry(), beside a label that
 * shows while the list is empty. add and remove keep that label in step; remove and contains match
 * whole entry text. A right-click makes the item under the pointer current and opens a menu. The
 * menu's one action, enabled by setHosting, reads the seat number before the current entry's colon
 * and passes it to the function set with setKicker.
 */
#include "spylist.h"

#include "art.h"
#include "guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

// Qt::Window makes this a top-level window even though it has a parent.
Tspylist::Tspylist(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Tspylist"));
    setWindowTitle(QStringLiteral("Cribbage - Spectators"));
    resize(220, 260);
    art::applyFelt(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("listbox_spy"));
    art::styleCreamPanel(list_);
    empty_ = new QLabel(QStringLiteral("Nobody is watching."), this);
    empty_->setObjectName(QStringLiteral("label_nobody"));
    art::styleOnFelt(empty_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(art::feltHeading(QStringLiteral("Spectators"), this));
    layout->addWidget(empty_);
    layout->addWidget(list_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("popup_spy"));
    remove_ = menu_->addAction(QStringLiteral("Remove From Game"));
    remove_->setObjectName(QStringLiteral("RemoveFromGame1"));
    // Disabled until setHosting(true); removeSelected checks the same flag, so a direct call does
    // nothing on a table that is not hosting.
    remove_->setEnabled(false);
    connect(remove_, &QAction::triggered, this,
            [this] { guard::run([this] { removeSelected(); }); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Right-clicking an item makes it current so the menu acts on it; on empty space the
        // previous current item stays.
        if (QListWidgetItem* item = list_->itemAt(pos)) list_->setCurrentItem(item);
        menu_->popup(list_->viewport()->mapToGlobal(pos));
    });
}

QString Tspylist::entry(int seat, const QString& name) {
    return QString::number(seat) + QStringLiteral(": ") + name;
}

void Tspylist::add(const QString& e) {
    list_->addItem(e);
    empty_->setVisible(false);
}

// Only the first matching item is taken out; an entry added twice needs two calls.
bool Tspylist::remove(const QString& e) {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == e) {
            delete list_->takeItem(i);
            empty_->setVisible(list_->count() == 0);
            return true;
        }
    return false;
}

bool Tspylist::contains(const QString& e) const {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == e) return true;
    return false;
}

QStringList Tspylist::entries() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

void Tspylist::setHosting(bool on) {
    remove_->setEnabled(on);
}

void Tspylist::removeSelected() {
    if (!remove_->isEnabled() || !kick_) return;
    const QListWidgetItem* item = list_->currentItem();
    if (!item) return;
    const QString text = item->text();
    bool ok = false;
    // "12: Ann" gives 12. Text without a colon makes left(-1) return the whole string, which fails
    // toInt, so no one is kicked; seat 0 is refused as well.
    const int seat = text.left(text.indexOf(QLatin1Char(':'))).toInt(&ok);
    if (ok && seat > 0) kick_(seat);
}

void Tspylist::keyPressEvent(QKeyEvent* e) {
    // Escape with any modifier goes to the base handler.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
