#pragma once
// HandView: the player's own cards face up at the bottom of the table, as
// controls named "card" + hand position on the board, and the keyboard's way
// into them. A left press picks or plays, a right press sorts; with the focus
// on the hand, keys 1-6 press the n-th card from the left, Enter presses OK
// (or Done in the show), S sorts, H opens or closes the discard hint and the
// arrow keys Up and Down choose its lines.
#include <QHash>
#include <QLabel>
#include <QWidget>

class HandModel;

// One card of the hand.
class CardControl : public QLabel {
    Q_OBJECT
  public:
    CardControl(QWidget* board, int pos);
    int pos() const { return pos_; }
    int card() const { return card_; }
    void setCard(int card);
  signals:
    void pressed(int pos, bool leftButton);

  protected:
    void mousePressEvent(QMouseEvent* e) override;

  private:
    int pos_;
    int card_ = 0;
};

class HandView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLeft = 185; // left of slot 0; a slot is 18 pixels wide
    static constexpr int kStep = 18;
    static constexpr int kTop = 336; // a lowered card
    static constexpr int kRaised = 332;

    explicit HandView(QWidget* board);

    // Lays the cards out as the model holds them: new controls for new cards,
    // none for cards gone, every card at its slot and height, later slots on top.
    void draw(const HandModel& hand);
    CardControl* card(int pos) const { return cards_.value(pos); }
    QList<CardControl*> cardsInSlotOrder() const;

    // "Five of Hearts".
    static QString cardName(int card);

  signals:
    void cardPressed(int pos, bool leftButton);
    void enterPressed();
    void sortPressed();
    void hintPressed();
    void hintStep(int delta); // -1 Up, +1 Down

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QWidget* board_;
    QHash<int, CardControl*> cards_; // by hand position
    QList<int> order_;               // hand positions in slot order
};
