#pragma once
// The row of quick-phrase buttons `b_phrase1` .. `b_phrase10`. Each button's
// tooltip is its phrase. Buttons 1..9 emit phraseClicked(n); button 10 emits
// soundMenuRequested with its bottom-right corner (global), where the owner
// opens the chatter-sound menu.
#include <QWidget>

class QToolButton;

namespace chat {

class PhraseBar : public QWidget {
    Q_OBJECT
  public:
    explicit PhraseBar(QWidget* parent = nullptr);

    QToolButton* button(int n) const; // n = 1..10, else nullptr
    QString phrase(int n) const;
    void setPhrase(int n, const QString& phrase);

  signals:
    void phraseClicked(int n);
    void soundMenuRequested(const QPoint& globalPos);
};

} // namespace chat
