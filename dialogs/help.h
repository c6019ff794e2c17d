#pragma once
// Thelp: how to play at this table and how to use it, in one scrollable page
// (`helptext`) with headings and small pictures painted by the table's own
// art. Created once and kept; not modal, so the table stays usable beside it.
#include <QDialog>

class QTextBrowser;

class Thelp : public QDialog {
    Q_OBJECT
  public:
    explicit Thelp(QWidget* parent = nullptr);

    QTextBrowser* text() const { return text_; }
    // The pictures the page shows, by their names in the page ("art:show", ...).
    static QStringList pictureNames();
    // Help > How to Play: show it at the top and bring it to the front.
    void HowtoPlay1Click();

  private:
    QTextBrowser* text_;
};
