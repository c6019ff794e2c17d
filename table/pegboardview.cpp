// The peg board picture and the eight pegs on it.
#include "pegboardview.h"

#include "art.h"
#include "boardparts.h"
#include "boardscale.h"

#include <QLabel>

// Pegs are indexed [seat][k], with seats 1 to 4 and k 1 for the front peg and 2 for the back;
// index 0 stays null. Each peg starts on the start row when pegTopLeft gives a place, and each
// seat's ball starts as its own seat number.
PegBoardView::PegBoardView(QWidget* board) {
    board::paint(board::picture(board, QStringLiteral("image_board"),
                                QRect(art::kBoardOrigin, art::kBoardSize)),
                 [](qreal r) { return art::pegBoard(art::kBoardSize, r); });
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 2; ++k) {
            QLabel* p = board::picture(board, QStringLiteral("image_peg%1%2").arg(s).arg(k),
                                       QRect(QPoint(), art::kBallSize));
            // The peg carries its seat number in the "tag" property.
            p->setProperty("tag", s);
            if (auto at = art::pegTopLeft(s, 0)) board::move(p, *at);
            pegs_[s][k] = p;
        }
    for (int s = 1; s <= 4; ++s)
        setBall(s, s);
}

void PegBoardView::postscore(int seat, int score) {
    if (seat < 1 || seat > 4) return;
    QLabel* front = peg(seat, 1);
    QLabel* back = peg(seat, 2);
    // The back peg jumps to the front peg's old place, then the front peg moves. Raising each in
    // turn keeps the front peg on top. For example, with the front peg at 10 and a score of 15,
    // the back peg goes to 10 and the front peg to 15.
    board::move(back, board::logicalGeometry(front).topLeft());
    back->raise();
    // When pegTopLeft gives no place for the score, the front peg stays put and both pegs share
    // one spot.
    if (auto at = art::pegTopLeft(seat, score)) board::move(front, *at);
    front->raise();
    // At the start and past the finish both pegs stand together.
    if (score == 0 || score > 120) board::move(back, board::logicalGeometry(front).topLeft());
}

void PegBoardView::reset() {
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 2; ++k)
            if (auto at = art::pegTopLeft(s, 0)) board::move(peg(s, k), *at);
}

// Both pegs of a seat get the same ball picture. Seats outside 1 to 4 are ignored here, as in
// postscore and setHint.
void PegBoardView::setBall(int seat, int ball) {
    if (seat < 1 || seat > 4) return;
    for (int k = 1; k <= 2; ++k)
        board::paint(peg(seat, k), [ball](qreal r) { return art::seatBall(ball, r); });
}

void PegBoardView::setHint(int seat, const QString& name) {
    if (seat < 1 || seat > 4) return;
    for (int k = 1; k <= 2; ++k)
        peg(seat, k)->setProperty("hint", name);
}
