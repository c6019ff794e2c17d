/*
 * A one-line chat entry that holds a placeholder as its real text until the first key press.
 * Return or Enter becomes the sendRequested signal instead of editing the line. Every paste route
 * (the Ctrl+V key, and the "Paste" action shown in the context menu) goes through pasteReplacing,
 * which swaps the whole line for the clipboard text run through oneLine.
 */
#include "chatentry.h"

#include "chatrules.h"
#include "guard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace chat {

ChatEntry::ChatEntry(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("mychat"));
    QFont f(QStringLiteral("Sans Serif"), 10);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    // Because the placeholder is real text, text() returns it until keyPressEvent clears it.
    setText(kEntryPlaceholder);
    setTextColour(Qt::black);

    paste_ = new QAction(tr("Paste"), this);
    paste_->setObjectName(QStringLiteral("Paste1"));
    paste_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(paste_, &QAction::triggered, this,
            [this] { guard::run([this] { pasteReplacing(); }); });
}

void ChatEntry::setTextColour(const QColor& colour) {
    QPalette pal = palette();
    // Only the Active and Inactive groups change; Disabled keeps the style's colour, and
    // textColour reads Active.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Text, colour);
    setPalette(pal);
}

QColor ChatEntry::textColour() const {
    return palette().color(QPalette::Active, QPalette::Text);
}

void ChatEntry::pasteReplacing() {
    const QString text = QGuiApplication::clipboard()->text();
    // One line only: a pasted line break would show as a box and is never sent.
    if (!text.isEmpty()) setText(oneLine(text));
}

void ChatEntry::keyPressEvent(QKeyEvent* e) {
    // Any key clears the placeholder, Enter included, so Enter on an untouched line requests a
    // send of an empty line.
    if (text() == kEntryPlaceholder) clear();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The base handler is skipped, so QLineEdit's own Return handling does not run.
        e->accept();
        emit sendRequested();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        e->accept();
        // Handled here rather than by the base so the clipboard replaces the whole line instead of
        // inserting at the caret.
        guard::run([this] { pasteReplacing(); });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void ChatEntry::contextMenuEvent(QContextMenuEvent* e) {
    auto* menu = new QMenu(this);
    // A new menu is built per right-click and deleted when it closes; paste_ belongs to the entry,
    // so it outlives each menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(paste_);
    menu->popup(e->globalPos());
    e->accept();
}

} // namespace chat
