// One seat's controls: created once, placed by the seat rules, drawn from the state.
#include "seatview.h"

#include "art.h"
#include "boardparts.h"
#include "boardscale.h"
#include "seatnames.h"

#include <QLabel>

// Each control is named by its kind and seat and made at the origin with its kind's size; placeAt
// moves them later. The name label shows the waiting text and keeps the bot name as its hint, and
// the ball starts as the seat's own number.
SeatView::SeatView(QWidget* board, int seat) : seat_(seat) {
    auto make = [&](const char* kind) {
        return board::picture(board, QLatin1String(kind) + QString::number(seat),
                              QRect(QPoint(), seats::kind(kind)->size));
    };
    turn_ = make("image_turn");
    board::paint(turn_, [](qreal r) { return art::seatMat(true, art::kMatSize, r); });
    cards_ = make("image_cards");
    cards_->setProperty("tag", 0);
    winner_ = make("image_winner");
    board::paint(winner_, [](qreal r) { return art::winnerMark(art::kWinnerSize, r); });
    color_ = make("image_color");
    setBall(seat);
    dealer_ = make("image_dealer");
    board::paint(dealer_, [](qreal r) { return art::dealerMark(art::kDealerSize, r); });
    eyes_ = make("image_eyes");
    board::paint(eyes_, [](qreal r) { return art::eyesMark(art::kEyesSize, r); });
    go_ = make("image_go");
    board::paint(go_, [](qreal r) { return art::goMark(art::kGoSize, r); });
    playername_ = make("label_playername");
    board::onFelt(playername_, seats::kWaiting, Qt::AlignCenter);
    playername_->setProperty("hint", seats::botname(seat));
    // A right-click then emits customContextMenuRequested instead of opening a default menu.
    playername_->setContextMenuPolicy(Qt::CustomContextMenu);
    score_ = make("label_score");
    board::onFelt(score_, QStringLiteral("0"));
    // Seats 1 to 4 map to positions 0 to 3, so seat 1 starts at the bottom.
    placeAt(seats::Position(seat - 1));
}

void SeatView::placeAt(seats::Position p) {
    for (QLabel* l : {turn_, cards_, winner_, color_, dealer_, eyes_, go_, playername_, score_}) {
        // chopped(1) removes the one trailing seat digit, so "image_cards3" becomes "image_cards";
        // names carrying a two-digit number would not be found this way.
        const QString kind = l->objectName().chopped(1);
        board::move(l, seats::kind(kind.toLatin1().constData())->at[p]);
    }
}

void SeatView::setName(const QString& name) {
    playername_->setText(name);
}

void SeatView::setScore(int score) {
    score_->setText(QString::number(score));
}

void SeatView::setBall(int ball) {
    board::paint(color_, [ball](qreal r) { return art::seatBall(ball, r); });
}

void SeatView::showNotPlaying(bool on) {
    // On paints the not-playing picture; off passes no painter and clears the picture.
    board::paint(cards_,
                 on ? board::Painter([](qreal r) { return art::notPlaying(art::kCardSize, r); })
                    : nullptr);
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

// The name, the ball and the cards' visibility are left as they are; only the score, the marks and
// the cards picture are reset.
void SeatView::reset() {
    setScore(0);
    for (QLabel* mark : {eyes_, dealer_, go_, winner_, turn_})
        mark->hide();
    board::paint(cards_, nullptr);
}

// The fan is 66 wide plus 5 per card, with 5 as the step passed to cardFan: 13 cards give 131.
// Count 0 keeps a width of 66 and clears the picture.
void SeatView::setFan(int count) {
    cards_->setProperty("tag", count);
    board::resize(cards_, QSize(66 + 5 * count, art::kCardSize.height()));
    board::paint(cards_, count > 0 ? board::Painter([count](qreal r) {
                     return art::cardFan(count, 5, art::kCardSize, r);
                 })
                                   : nullptr);
}
