// The chat pane: appending coloured lines, scroll-off, links, its menu and its look.
#include "chatpane.h"

#include "colourqt.h"
#include "guard.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace chat {

ChatPane::ChatPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("mainchat"));
    setReadOnly(true);
    // A read-only log needs no undo stack, which would otherwise record every appended line.
    setUndoRedoEnabled(false);
    // This only limits pasted or dropped input; addlinetochat still applies colours and weights
    // through character formats.
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(5);

    QPalette pal = palette();
    const QColor cream = colourtext::toQColor(kPaneBackground);
    const QColor ink = colourtext::toQColor(kPaneText);
    // All three groups get the cream and ink, so the pane keeps its look while unfocused or
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, cream);
        pal.setColor(group, QPalette::Text, ink);
    }
    // The selection stays visible while the entry line has the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    // The style's own scroll bar is a pale handle on a pale groove and all but
    // vanishes on the cream: a wooden handle, like the peg board, in a deeper
    // cream groove. No step arrows: a style sheet cannot draw their glyphs
    // without image files, and the wheel, the handle and the groove scroll.
    verticalScrollBar()->setStyleSheet(QStringLiteral(R"(
QScrollBar:vertical {
    background: #ecd9a6; width: 12px; margin: 0;
    border-left: 1px solid #c9ad72;
}
QScrollBar::handle:vertical {
    min-height: 28px; margin: 1px; border-radius: 4px;
    border: 1px solid #5a3410;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0,
        stop:0 #c98e50, stop:0.45 #b07238, stop:1 #875022);
}
QScrollBar::handle:vertical:hover {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0,
        stop:0 #d9a062, stop:0.45 #c08244, stop:1 #94602c);
}
QScrollBar::handle:vertical:pressed {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0,
        stop:0 #9a6330, stop:0.45 #85511f, stop:1 #6a3c14);
}
QScrollBar::handle:vertical:disabled { background: none; border: none; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }
)"));
    setTextSize(8);
    // Mouse tracking delivers mouseMoveEvent without a button held, so the cursor can turn into a
    // hand over a link.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);

    // setLinkOpener replaces this; with an empty opener a click selects the link but opens
    // nothing.
    opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    copy_ = new QAction(tr("Copy"), this);
    copy_->setObjectName(QStringLiteral("Copy1"));
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy_, &QAction::triggered, this, [this] { guard::run([this] { copy(); }); });

    // Both actions toggle setScrollOff, which then sets the other one's check mark, so the pane
    // menu and the Options menu agree.
    auto makeScrollOff = [this](const char* name) {
        auto* a = new QAction(tr("Scroll Chat Off"), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        connect(a, &QAction::toggled, this, [this](bool on) { setScrollOff(on); });
        return a;
    };
    scrollOff1_ = makeScrollOff("ScrollChatOff1");
    scrollOff2_ = makeScrollOff("ScrollChatOff2");

    clear_ = new QAction(tr("Clear Main Chat"), this);
    clear_->setObjectName(QStringLiteral("ClearMainChat1"));
    connect(clear_, &QAction::triggered, this, [this] { guard::run([this] { clearChat(); }); });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("popup_chat"));
    menu_->addAction(copy_);
    menu_->addAction(scrollOff1_);
    menu_->addAction(clear_);
}

void ChatPane::setScrollOff(bool on) {
    // Computed before the assignment so the signal below fires only on a real change; setting true
    // twice emits once.
    const bool changed = on != scrollOff_;
    scrollOff_ = on;
    for (QAction* a : {scrollOff1_, scrollOff2_}) {
        // Without the blocker, setChecked would emit toggled and call setScrollOff again from
        // inside itself.
        const QSignalBlocker block(a);
        a->setChecked(on);
    }
    if (changed) emit scrollOffChanged(on);
}

int ChatPane::textSize() const {
    return font().pointSize();
}

void ChatPane::setTextSize(int points) {
    // Zero and negative sizes are ignored; the font keeps its old size.
    if (points <= 0) return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void ChatPane::addlinetochat(const QString& text, Colour colour) {
    addlinetochat(text, colourtext::toQColor(colour));
}

void ChatPane::addlinetochat(const QString& text, const QColor& colour) {
    // Painting stays off while the view jumps to the end and back, and is turned on again once the
    // scroll position is settled.
    setUpdatesEnabled(false);
    QScrollBar* bar = verticalScrollBar();
    // Scroll value and caret are read before inserting, since the insertion may move both.
    const int keptScroll = bar->value();
    const int keptCaret = textCursor().position();

    // Example: "Ann: hi" gives head "Ann:" in bold and rest " hi" regular; "a:b:c" splits at the
    // first colon; text with no colon is all regular.
    const qsizetype colon = text.indexOf(u':');
    const QString head = colon < 0 ? QString() : text.left(colon + 1);
    const QString rest = colon < 0 ? text : text.mid(colon + 1);

    QTextCharFormat bold;
    bold.setForeground(colour);
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat regular;
    regular.setForeground(colour);
    regular.setFontWeight(QFont::Normal);

    // A cursor of its own at the end, so the user's caret or selection never decides where a line
    // goes.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The edit block turns the up to three insertions into one document change.
    end.beginEditBlock();
    if (!head.isEmpty()) end.insertText(head, bold);
    if (!rest.isEmpty()) end.insertText(rest, regular);
    // The new block ends this line, so the next append starts on a fresh line.
    end.insertBlock(QTextBlockFormat(), regular);
    end.endEditBlock();

    if (scrollOff_) {
        QTextCursor caret(document());
        // characterCount() counts the closing paragraph separator, so characterCount() - 1 is the
        // last position a cursor may take.
        caret.setPosition(qMin(keptCaret, document()->characterCount() - 1));
        setTextCursor(caret);
        bar->setValue(keptScroll);
    } else {
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
        // The bar is pinned to its maximum so the newest line sits at the bottom of the view.
        bar->setValue(bar->maximum());
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void ChatPane::clearChat() {
    clear();
    // buddy_ is a QPointer and turns null if the entry widget is destroyed, hence the check.
    if (buddy_) buddy_->setFocus(Qt::OtherFocusReason);
}

std::optional<Link> ChatPane::linkAt(const QPoint& viewportPos) const {
    // Viewport point plus the scroll offsets gives document coordinates; e.g. y 10 with the bar at
    // 300 is document y 310.
    const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                         viewportPos.y() + verticalScrollBar()->value());
    // With ExactHit, a point over no character, such as the blank space right of a short line,
    // gives -1.
    const int pos = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0) return std::nullopt;
    // A token never crosses a line, so the line under the point is enough;
    // the pane keeps every line and may grow long.
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid()) return std::nullopt;
    // findLink works on an offset within the line: a block at 120 and pos 127 give offset 7; a
    // link start of 3 becomes 123 below.
    std::optional<Link> link = findLink(block.text(), pos - block.position());
    // Links that opensLink rejects are reported as none, so they get neither a hand cursor nor a
    // click.
    if (!link || !opensLink(linkUrl(link->text))) return std::nullopt;
    link->start += block.position();
    return link;
}

void ChatPane::mouseMoveEvent(QMouseEvent* e) {
    // The base runs first so drag selection keeps working; only the cursor shape is added.
    QTextEdit::mouseMoveEvent(e);
    guard::run([&] {
        viewport()->setCursor(linkAt(e->position().toPoint()) ? Qt::PointingHandCursor
                                                              : Qt::ArrowCursor);
    });
}

void ChatPane::mousePressEvent(QMouseEvent* e) {
    std::optional<Link> link;
    // Only a left click looks for a link; other buttons and clicks beside a link go to the base
    // handler.
    if (e->button() == Qt::LeftButton) guard::run([&] { link = linkAt(e->position().toPoint()); });
    if (!link) {
        QTextEdit::mousePressEvent(e);
        return;
    }
    // The base handler is not called, so a link click starts no drag selection; the link is
    // selected here instead and then opened.
    e->accept();
    guard::run([&] {
        QTextCursor select(document());
        select.setPosition(link->start);
        select.setPosition(link->start + link->length, QTextCursor::KeepAnchor);
        setTextCursor(select);
        if (opener_) opener_(linkUrl(link->text));
    });
}

void ChatPane::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    // After every release the focus goes back to the entry line, so typing continues there.
    if (buddy_) buddy_->setFocus(Qt::MouseFocusReason);
}

void ChatPane::contextMenuEvent(QContextMenuEvent* e) {
    // Copy is offered only while text is selected.
    copy_->setEnabled(textCursor().hasSelection());
    menu_->popup(e->globalPos());
    e->accept();
}

QMimeData* ChatPane::createMimeDataFromSelection() const {
    // Plain text only: the colours and weights stay in the pane.
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

} // namespace chat
