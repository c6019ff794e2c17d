#pragma once
// The chat pane `mainchat`: a read-only rich-text view of every chat line and
// every notice of the table. Everything that writes into it goes through
// addlinetochat.
//
// Menus: the pane's own context menu holds "Copy" (Ctrl+C), "Scroll Chat Off"
// (ScrollChatOff1) and "Clear Main Chat". The main window puts
// scrollOffOptionsAction() (ScrollChatOff2) and clearAction() into its Options
// menu; the Ctrl+S shortcut works through that entry. Both scroll-off entries
// always show the same state.
#include "chatrules.h"

#include <QPointer>
#include <QTextEdit>
#include <functional>

class QMenu;

namespace chat {

class ChatPane : public QTextEdit {
    Q_OBJECT
  public:
    using LinkOpener = std::function<void(const QUrl&)>;

    explicit ChatPane(QWidget* parent = nullptr);

    // Appends one line: everything up to and including the first ":" in bold,
    // the rest regular, all in `colour`. Follows the new line unless scroll-off
    // is set, in which case the view and the caret stay where they were.
    void addlinetochat(const QString& text, const QColor& colour);
    void addlinetochat(const QString& text, Colour colour);

    bool scrollOff() const { return scrollOff_; }
    void setScrollOff(bool on);

    // Point size of the pane's text.
    int textSize() const;
    void setTextSize(int points);

    // Empties the pane and hands the focus to the entry buddy.
    void clearChat();

    // Where the keyboard focus goes after a mouse release or a clear (the
    // entry line).
    void setEntryBuddy(QWidget* buddy) { buddy_ = buddy; }

    // How a clicked link is opened; by default QDesktopServices::openUrl.
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

    // The link under a point of the viewport, if any and if it may be opened.
    std::optional<Link> linkAt(const QPoint& viewportPos) const;

    QAction* copyAction() const { return copy_; }
    QAction* scrollOffPaneAction() const { return scrollOff1_; }
    QAction* scrollOffOptionsAction() const { return scrollOff2_; }
    QAction* clearAction() const { return clear_; }
    QMenu* paneMenu() const { return menu_; }

  signals:
    void scrollOffChanged(bool on);

  protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;

  private:
    bool scrollOff_ = false;
    QPointer<QWidget> buddy_;
    LinkOpener opener_;
    QAction* copy_;
    QAction* scrollOff1_;
    QAction* scrollOff2_;
    QAction* clear_;
    QMenu* menu_;
};

} // namespace chat
