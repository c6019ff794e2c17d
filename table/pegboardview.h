#pragma once
// The peg board on the left of the table and each seat's two pegs: the front
// peg at the score, the back peg where the front one stood before.
#include <QString>
#include <array>

class QLabel;
class QWidget;

class PegBoardView {
  public:
    explicit PegBoardView(QWidget* board);
    PegBoardView(const PegBoardView&) = delete;
    PegBoardView& operator=(const PegBoardView&) = delete;

    // Moves the back peg to the front peg and the front peg to `score`.
    void postscore(int seat, int score);
    // Both pegs of every seat on the start row.
    void reset();
    void setBall(int seat, int ball);
    // The pegs carry their seat's name as a hint.
    void setHint(int seat, const QString& name);

  private:
    QLabel* peg(int seat, int k) const { return pegs_[seat][k]; }
    std::array<std::array<QLabel*, 3>, 5> pegs_{}; // [seat 1..4][1 front, 2 back]
};
