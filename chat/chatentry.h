#pragma once
// The entry line `mychat`. It starts with the placeholder "<Enter Chat Here>"
// as real text, which the first key press removes. Enter emits
// sendRequested() (the owner runs sendit) and is swallowed. Its context menu
// holds "Paste" (Ctrl+V), which replaces the whole line with the clipboard's
// text; Ctrl+V does the same.
#include <QLineEdit>

namespace chat {

class ChatEntry : public QLineEdit {
    Q_OBJECT
  public:
    explicit ChatEntry(QWidget* parent = nullptr);

    // The font colour of the line (the player's text colour).
    void setTextColour(const QColor& colour);
    QColor textColour() const;

    // Replaces the whole content with the clipboard's text, if it holds any.
    void pasteReplacing();

    QAction* pasteAction() const { return paste_; }

  signals:
    void sendRequested();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    QAction* paste_;
};

} // namespace chat
