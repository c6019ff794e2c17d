#pragma once
// BoardView: the felt panel of the table ("panel_board") and everything drawn
// on it apart from the chat: the peg board, the four seats, the own hand, the
// centre of the play, the show panel, the status and caption labels, the
// Start and OK buttons and the score log. It draws what the table's state
// holds and follows its signals.
#include "handview.h"
#include "hintview.h"
#include "pegboardview.h"
#include "playview.h"
#include "seatview.h"
#include "showview.h"

#include <QWidget>
#include <array>
#include <memory>

class QPlainTextEdit;
class TableState;
namespace art {
class PictureButton;
}

class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(const TableState& state, QWidget* parent);
    ~BoardView() override;

    SeatView& seat(int s) { return *seats_.at(s); }
    PegBoardView& pegs() { return pegs_; }
    HandView* hand() const { return hand_; }
    ShowView* show() const { return show_; }
    art::PictureButton* startButton() const { return button_start_; }
    art::PictureButton* okButton() const { return button_ok_; }
    art::PictureButton* hintButton() const { return button_hint_; }
    HintView* hint() const { return hint_; }
    // Opens the discard hint while the player must give, or closes it.
    void toggleHint();
    QPlainTextEdit* scoreLog() const { return memo_scores_; }
    // Shows every control at `s` times its logical place, font and picture; the
    // chat column is `columnExtra` pixels wider than that.
    void setScale(qreal s, int columnExtra);
    qreal scale() const;
    void setStatus(const QString& text);
    void addScoreLine(const QString& line);

    // Turns the table so that `myseat` sits at the bottom (a spectator sees the
    // seats as they are numbered).
    void sortstuff(int myseat);
    void showName(int seat);
    void postscore(int seat, int score);
    // Wipes the table for a new game and draws it again from the state.
    void clearall();
    // A new game of the state's type: captions, colours, pictures, names on the pegs.
    void startthegame();
    // A game joined while it runs, as the state now holds it.
    void loadstats();
    void justwatching(int seat, bool on) { seat_(seat)->showEyes(on); }
    // The winner's end of a game: every seat's picture cleared.
    void clearPictures();

  signals:
    // A line of the hint chosen: the hand positions of its cards to give.
    void hintChosen(const QList<int>& give);
    // A right press on a seat's name.
    void seatMenuRequested(int seat, const QPoint& globalPos);

  private:
    SeatView* seat_(int s) { return seats_.at(s).get(); }
    void buildCentre();
    void drawBall(int seat, int ball);
    void drawTypePictures(int type);
    void showOwnFan();
    void drawHand();
    void drawMarks();
    void drawFan(int seat);
    void drawCount();

    const TableState& state_;
    PegBoardView pegs_;
    std::array<std::unique_ptr<SeatView>, 5> seats_; // by seat 1..4
    std::unique_ptr<PlayView> play_;
    HandView* hand_ = nullptr;
    ShowView* show_ = nullptr;
    QLabel* label_status_ = nullptr;
    QLabel* label_gametype_ = nullptr;
    QLabel* label_playtoscore_ = nullptr;
    art::PictureButton* button_start_ = nullptr;
    art::PictureButton* button_ok_ = nullptr;
    art::PictureButton* button_hint_ = nullptr;
    HintView* hint_ = nullptr;
    QPlainTextEdit* memo_scores_ = nullptr;
};
