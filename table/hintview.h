#pragma once
// HintView: the discard hint ("panel_hint") laid over the centre of the table
// while the player gives cards to the crib: every discard with the expected
// points of the kept hand, of the crib and their sum, best first and marked.
// Choosing a line asks for its cards to be raised; OK still sends them.
#include "discardhint.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

class HintView : public QWidget {
    Q_OBJECT
  public:
    explicit HintView(QWidget* board);

    void setLines(const QList<hint::Line>& lines, bool myCrib);
    // Chooses the line `delta` rows from the current one (the first when none is).
    void step(int delta);
    QTreeWidget* list() const { return list_; }

  signals:
    // The hand positions of the chosen line's cards to give.
    void lineChosen(const QList<int>& give);

  private:
    QLabel* title_;
    QTreeWidget* list_;
    QList<hint::Line> lines_;
};
