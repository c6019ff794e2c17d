#pragma once
// PlayView: the centre of the table in the play: the starter, the cards of the
// current count fanned over the hatched frame, and the running total.
#include <QList>

class QLabel;
class QWidget;

class PlayView {
  public:
    explicit PlayView(QWidget* board);
    PlayView(const PlayView&) = delete;
    PlayView& operator=(const PlayView&) = delete;

    // 0 clears the starter.
    void showStarter(int card);
    // The strip is 56 + 15 x count wide; each card lies 15 pixels right of the one before.
    void showCount(const QList<int>& cards, int count, int running);

  private:
    QLabel* turnover_;
    QLabel* played_;
    QLabel* running_;
};
