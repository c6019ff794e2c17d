/*
 * Builds the tally window and ties it to its Tally. The constructor lays out the totals panel, the
 * selected-player panel and the two check lists, then reads the file with Tally::startup; each
 * recorded game and the destructor write it back with Tally::shutdown. Every changed signal from
 * the Tally runs refresh, which rewrites the count labels, refills both lists and redraws the
 * selected player's panel. Check-mark changes are queued and run through guard::run, outside the
 * list's own signal. refresh and showSelected find the count labels again by object name
 * (mylabel_N and label_N), so those names bind the layout to them.
 */
#include "tallylist.h"

#include "art.h"
#include "art_button.h"
#include "guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kZero = QStringLiteral("0");

// A cream panel with dark text, as the score log and the chat use.
QWidget* panel(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("panel"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#panel { background: #f4ecd2; border: 1px solid #b9a97a;"
                                    " border-radius: 6px; } QLabel { color: #2b2416; }"));
    return w;
}

// Bold light text on the felt.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // it may carry a player's name
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: #f6f1dc; font-weight: bold;"));
    return label;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // player names come from the network: never markup
    l->setText(text);
    if (bold) l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

QListWidget* checkList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setStyleSheet(QStringLiteral("QListWidget { background: #f4ecd2; color: #2b2416;"
                                       " border: 1px solid #b9a97a; border-radius: 4px; }"));
    return list;
}

// Signals are blocked while the list is rebuilt, so clearing and adding items queues no
// itemChanged handlers. The current row is kept when it still exists; after a clear the
// currentRowChanged signal is also blocked, so callers redraw the selection themselves.
void fill(QListWidget* list, const QList<Tally::Entry>& entries) {
    const QSignalBlocker block(list);
    const int current = list->currentRow();
    list->clear();
    for (const auto& entry : entries) {
        auto* item = new QListWidgetItem(entry.name, list);
        // Items can be checked and selected but not edited, so itemChanged comes only from check
        // marks.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
}

} // namespace

Ttallylist::Ttallylist(const QString& path, QWidget* parent) : QWidget(parent), path_(path) {
    setObjectName(QStringLiteral("Ttallylist"));
    setWindowTitle(QStringLiteral("Cribbage - Tally List"));
    art::applyFelt(this);
    ask = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Cribbage"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    auto* root = new QVBoxLayout(this);

    // Your Total Tally
    root->addWidget(heading(QStringLiteral("Your Total Tally"), this));
    auto* mine = panel(this);
    auto* mineGrid = new QGridLayout(mine);
    mineGrid->addWidget(new QLabel(QStringLiteral("Total Games:"), mine), 0, 0);
    mineGrid->addWidget(label(QStringLiteral("mylabel_1"), kZero, mine, true), 0, 1);
    mineGrid->addWidget(new QLabel(QStringLiteral("Your Wins"), mine), 1, 0);
    mineGrid->addWidget(label(QStringLiteral("mylabel_2"), kZero, mine, true), 1, 1);
    // Labels mylabel_3 and mylabel_4 exist only so that refresh, which loops over columns 1 to 4,
    // finds a label for each. They stay hidden because row 0 uses columns 1 and 2 only.
    for (int column : {3, 4}) {
        auto* hidden = label(QStringLiteral("mylabel_%1").arg(column), kZero, mine);
        hidden->hide();
        mineGrid->addWidget(hidden, column - 1, 1);
    }
    root->addWidget(mine);

    // The selected tallied player
    label_hisnametop_ = heading(QStringLiteral("Player's Tally"), this);
    label_hisnametop_->setObjectName(QStringLiteral("label_hisnametop"));
    root->addWidget(label_hisnametop_);
    auto* his = panel(this);
    auto* hisGrid = new QGridLayout(his);
    hisGrid->addWidget(label({}, QStringLiteral("Total"), his, true), 0, 1);
    hisGrid->addWidget(label({}, QStringLiteral("Session"), his, true), 0, 2);
    label_hisname_ = label(QStringLiteral("label_hisname"), QStringLiteral("Player Wins:"), his);
    QLabel* captions[] = {new QLabel(QStringLiteral("Number of Games"), his), label_hisname_,
                          new QLabel(QStringLiteral("Your Wins:"), his),
                          new QLabel(QStringLiteral("Neither Won:"), his)};
    for (int line = 0; line < 4; ++line) {
        hisGrid->addWidget(captions[line], line + 1, 0);
        for (int half = 0; half < 2; ++half) {
            const int column = line + 1 + 4 * half;
            auto* value = label(QStringLiteral("label_%1").arg(column), kZero, his);
            hisGrid->addWidget(value, line + 1, half + 1);
            // The neither-won values (columns 4 and 8) are hidden along with their caption.
            if (line == 3) value->hide();
        }
    }
    captions[3]->hide(); // the "neither" counts are kept but not shown
    root->addWidget(his);

    // The two lists
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(heading(QStringLiteral("Players In Current Game"), this));
    checklist_ = checkList(QStringLiteral("checklist"), this);
    left->addWidget(checklist_);
    auto* right = new QVBoxLayout;
    right->addWidget(heading(QStringLiteral("Players Being Tallied"), this));
    listbox_tally_ = checkList(QStringLiteral("listbox_tally"), this);
    right->addWidget(listbox_tally_);
    lists->addLayout(left);
    lists->addLayout(right);
    root->addLayout(lists);

    auto* buttons = new QHBoxLayout;
    auto* done = new art::PictureButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("FlatButton1"));
    auto* reset = new art::PictureButton(QStringLiteral("Reset Tally"), this);
    reset->setObjectName(QStringLiteral("FlatButton2"));
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addWidget(reset);
    buttons->addStretch();
    root->addLayout(buttons);

    // A check mark handler rebuilds the lists (and may ask a question), so it
    // runs after the list has finished with the item that changed.
    connect(checklist_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Row and state are read now and passed by value, because the queued call runs after the
        // list may have rebuilt its items.
        const int row = checklist_->row(item);
        const bool checked = item->checkState() == Qt::Checked;
        QMetaObject::invokeMethod(
            this, [this, row, checked] { guard::run([&] { checklistClickCheck(row, checked); }); },
            Qt::QueuedConnection);
    });
    connect(listbox_tally_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = listbox_tally_->row(item);
        QMetaObject::invokeMethod(
            this, [this, row] { guard::run([&] { listbox_tallyClickCheck(row); }); },
            Qt::QueuedConnection);
    });
    // A selection change only redraws the panel and asks nothing, so it runs directly rather than
    // queued.
    connect(listbox_tally_, &QListWidget::currentRowChanged, this,
            [this] { guard::run([&] { listbox_tallyClick(); }); });
    connect(done, &QAbstractButton::clicked, this,
            [this] { guard::run([&] { FlatButton1Click(); }); });
    connect(reset, &QAbstractButton::clicked, this,
            [this] { guard::run([&] { FlatButton2Click(); }); });
    connect(&tally_, &Tally::changed, this, &Ttallylist::refresh);

    // FormCreate: read the tally file.
    const QString error = tally_.startup(path_);
    refresh();
    if (!error.isEmpty()) guard::report(error);
}

Ttallylist::~Ttallylist() {
    // FormDestroy: write the tally back; nothing may stop the exit.
    tally_.shutdown(path_);
}

void Ttallylist::setSeats(const QStringList& names, int myseat, int seatcount) {
    tally_.setSeats({names, myseat, seatcount});
}

void Ttallylist::setSeatSource(std::function<Tally::Seats()> source) {
    tally_.setSeatSource(std::move(source));
}

// Nothing is written when the Tally ignores the game. While keepFile_ is set, shutdown writes
// nothing, so the damaged file stays untouched.
bool Ttallylist::addgame(const QString& winner, const QString& partner) {
    if (!tally_.addgame(winner, partner)) return false;
    // Keep the file current, so a crash or a kill cannot lose the game.
    tally_.shutdown(path_);
    return true;
}

void Ttallylist::ViewTally() {
    tally_.loadchecklist();
    show();
    raise();
    activateWindow();
}

QLabel* Ttallylist::valueLabel(const QString& name) const {
    return findChild<QLabel*>(name);
}

// valueLabel returns null when no child has that name, so every mylabel_N and label_N used here
// must be created in the constructor.
void Ttallylist::refresh() {
    for (int column = 1; column <= 4; ++column)
        valueLabel(QStringLiteral("mylabel_%1").arg(column))->setText(tally_.cell(column, 0));
    QList<Tally::Entry> tallied;
    for (const QString& name : tally_.talliedNames())
        tallied.append({name, true});
    fill(listbox_tally_, tallied);
    fill(checklist_, tally_.checklist());
    showSelected();
}

void Ttallylist::showSelected() {
    const int position = listbox_tally_->currentRow();
    // List position p maps to table row p + 1. With no selection or a stale position the panel
    // keeps its last values.
    if (position < 0 || position + 1 >= tally_.rowCount()) return;
    const int row = position + 1;
    for (int column = 1; column <= 8; ++column)
        valueLabel(QStringLiteral("label_%1").arg(column))->setText(tally_.cell(column, row));
    const QString name = tally_.cell(0, row);
    label_hisname_->setText(name + QStringLiteral(" Wins:"));
    label_hisnametop_->setText(name + QStringLiteral("'s Tally"));
}

void Ttallylist::checklistClickCheck(int index, bool checked) {
    tally_.checklistClickCheck(index, checked);
}

void Ttallylist::listbox_tallyClickCheck(int position) {
    QListWidgetItem* item = listbox_tally_->item(position);
    // Only removing a check mark asks anything; setting one, or an item that no longer exists,
    // does nothing.
    if (!item || item->checkState() == Qt::Checked) return;
    const QString name = item->text();
    if (ask(QStringLiteral("This will delete ") + name +
            QStringLiteral("'s Tally, Are you want to delete it?"))) {
        {
            // The selection is cleared with signals blocked before the row is removed. fill then
            // has no current row to restore, which would otherwise land on the next player.
            const QSignalBlocker block(listbox_tally_);
            listbox_tally_->setCurrentRow(-1);
        }
        tally_.stopTallying(position);
    } else {
        // Declining puts the check mark back with signals blocked, so the restore does not queue
        // this handler again.
        const QSignalBlocker block(listbox_tally_);
        item->setCheckState(Qt::Checked);
    }
}

void Ttallylist::listbox_tallyClick() {
    showSelected();
}

void Ttallylist::FlatButton1Click() {
    hide();
}

void Ttallylist::FlatButton2Click() {
    if (!ask(QStringLiteral("Are you sure you want to reset the Tally?"))) return;
    {
        const QSignalBlocker block(listbox_tally_);
        listbox_tally_->setCurrentRow(-1);
    }
    tally_.reset();
    // showSelected returns early without a selection, so the panel's counts are zeroed here by
    // hand.
    for (int column = 1; column <= 8; ++column)
        valueLabel(QStringLiteral("label_%1").arg(column))->setText(kZero);
}
