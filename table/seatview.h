#pragma once
// SeatView: the controls of one seat round the table (name, score, colour
// ball, card fan, dealer, eyes, go, turn mat and winner marks). The controls
// keep their seat in their object names ("label_playername2"); turning the
// table only moves them to another place.
#include "seatrules.h"

#include <QString>

class QLabel;
class QWidget;

class SeatView {
  public:
    // Creates the controls of `seat` on `board`, stacked turn mat under the cards,
    // marks and labels on top.
    SeatView(QWidget* board, int seat);
    SeatView(const SeatView&) = delete;
    SeatView& operator=(const SeatView&) = delete;

    int seat() const { return seat_; }
    void placeAt(seats::Position position);

    QLabel* nameLabel() const { return playername_; }
    void setName(const QString& name);
    void setScore(int score);
    void setBall(int ball);
    // The seat's picture place: empty, or the not-playing card.
    void showNotPlaying(bool on);
    void setCardsVisible(bool on);
    // `count` card backs fanned 5 pixels apart; 0 clears the picture.
    void setFan(int count);
    void showDealer(bool on);
    void showEyes(bool on);
    void showGo(bool on);
    void showTurn(bool on);
    void showWinner(bool on);
    // A new game: score 0, every mark off, no picture.
    void reset();

  private:
    int seat_;
    QLabel* turn_;
    QLabel* cards_;
    QLabel* winner_;
    QLabel* color_;
    QLabel* dealer_;
    QLabel* eyes_;
    QLabel* go_;
    QLabel* playername_;
    QLabel* score_;
};
