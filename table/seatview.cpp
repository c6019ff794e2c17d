// One seat's controls: created once, placed by the seat rules, drawn from the state.
#include "seatview.h"

#include "art.h"
#include "boardparts.h"
#include "seatnames.h"

#include <QLabel>

SeatView::SeatView(QWidget* board, int seat) : seat_(seat) {
    const qreal dpr = board->devicePixelRatioF();
    auto make = [&](const char* kind) {
        return board::picture(board, QLatin1String(kind) + QString::number(seat),
                              QRect(QPoint(), seats::kind(kind)->size));
    };
    turn_ = make("image_turn");
    turn_->setPixmap(art::seatMat(true, art::kMatSize, dpr));
    cards_ = make("image_cards");
    cards_->setProperty("tag", 0);
    winner_ = make("image_winner");
    winner_->setPixmap(art::winnerMark(art::kWinnerSize, dpr));
    color_ = make("image_color");
    color_->setPixmap(art::seatBall(seat, dpr));
    dealer_ = make("image_dealer");
    dealer_->setPixmap(art::dealerMark(art::kDealerSize, dpr));
    eyes_ = make("image_eyes");
    eyes_->setPixmap(art::eyesMark(art::kEyesSize, dpr));
    go_ = make("image_go");
    go_->setPixmap(art::goMark(art::kGoSize, dpr));
    playername_ = make("label_playername");
    board::onFelt(playername_, seats::kWaiting, Qt::AlignCenter);
    playername_->setProperty("hint", seats::botname(seat));
    playername_->setContextMenuPolicy(Qt::CustomContextMenu);
    score_ = make("label_score");
    board::onFelt(score_, QStringLiteral("0"));
    placeAt(seats::Position(seat - 1));
}

void SeatView::placeAt(seats::Position p) {
    for (QLabel* l : {turn_, cards_, winner_, color_, dealer_, eyes_, go_, playername_, score_}) {
        const QString kind = l->objectName().chopped(1);
        l->move(seats::kind(kind.toLatin1().constData())->at[p]);
    }
}

void SeatView::setName(const QString& name) {
    playername_->setText(name);
}

void SeatView::setScore(int score) {
    score_->setText(QString::number(score));
}

void SeatView::setBall(int ball) {
    color_->setPixmap(art::seatBall(ball, color_->devicePixelRatioF()));
}

void SeatView::showNotPlaying(bool on) {
    cards_->setPixmap(on ? art::notPlaying(art::kCardSize, cards_->devicePixelRatioF())
                         : QPixmap());
}

void SeatView::setCardsVisible(bool on) {
    cards_->setVisible(on);
}
void SeatView::showDealer(bool on) {
    dealer_->setVisible(on);
}
void SeatView::showEyes(bool on) {
    eyes_->setVisible(on);
}
void SeatView::showGo(bool on) {
    go_->setVisible(on);
}
void SeatView::showTurn(bool on) {
    turn_->setVisible(on);
}
void SeatView::showWinner(bool on) {
    winner_->setVisible(on);
}

void SeatView::reset() {
    setScore(0);
    for (QLabel* mark : {eyes_, dealer_, go_, winner_, turn_})
        mark->hide();
    cards_->setPixmap(QPixmap());
}

void SeatView::setFan(int count) {
    cards_->setProperty("tag", count);
    cards_->resize(66 + 5 * count, art::kCardSize.height());
    cards_->setPixmap(count > 0
                          ? art::cardFan(count, 5, art::kCardSize, cards_->devicePixelRatioF())
                          : QPixmap());
}
