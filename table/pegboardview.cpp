// The peg board picture and the eight pegs on it.
#include "pegboardview.h"

#include "art.h"
#include "boardparts.h"

#include <QLabel>

PegBoardView::PegBoardView(QWidget* board) {
    const qreal dpr = board->devicePixelRatioF();
    board::picture(board, QStringLiteral("image_board"), QRect(art::kBoardOrigin, art::kBoardSize))
        ->setPixmap(art::pegBoard(art::kBoardSize, dpr));
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 2; ++k) {
            QLabel* p = board::picture(board, QStringLiteral("image_peg%1%2").arg(s).arg(k),
                                       QRect(QPoint(), art::kBallSize));
            p->setProperty("tag", s);
            p->setPixmap(art::seatBall(s, dpr));
            if (auto at = art::pegTopLeft(s, 0)) p->move(*at);
            pegs_[s][k] = p;
        }
}

void PegBoardView::postscore(int seat, int score) {
    if (seat < 1 || seat > 4) return;
    QLabel* front = peg(seat, 1);
    QLabel* back = peg(seat, 2);
    back->move(front->pos());
    back->raise();
    if (auto at = art::pegTopLeft(seat, score)) front->move(*at);
    front->raise();
    // At the start and past the finish both pegs stand together.
    if (score == 0 || score > 120) back->move(front->pos());
}

void PegBoardView::reset() {
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 2; ++k)
            if (auto at = art::pegTopLeft(s, 0)) peg(s, k)->move(*at);
}

void PegBoardView::setBall(int seat, int ball) {
    if (seat < 1 || seat > 4) return;
    for (int k = 1; k <= 2; ++k)
        peg(seat, k)->setPixmap(art::seatBall(ball, peg(seat, k)->devicePixelRatioF()));
}

void PegBoardView::setHint(int seat, const QString& name) {
    if (seat < 1 || seat > 4) return;
    for (int k = 1; k <= 2; ++k)
        peg(seat, k)->setProperty("hint", name);
}
