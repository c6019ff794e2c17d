#pragma once
// The own hand as the table lays it out: cards in slots from the left (no
// gaps), which are raised, the two crib picks and whether OK may be pressed.
// The picking rules live here so they are tested without a window.
#include <QList>

class HandModel {
  public:
    static constexpr int kSlots = 10;
    struct Card {
        int pos = 0;  // hand position 1..6, the host's name for the card
        int card = 0; // card number 1..52
        bool raised = false;
        bool operator==(const Card&) const = default;
    };
    // What a left press did.
    enum class Press { Nothing, Lowered, Raised, Play };

    const QList<Card>& cards() const { return cards_; }
    int slotOf(int pos) const; // 0-based, -1 when the position is not in the hand
    int pick1() const { return pick1_; }
    int pick2() const { return pick2_; }
    bool okVisible() const { return ok_; }

    // A new round or game: no cards, no picks.
    void clear();
    // createcard: the card takes the first free slot; a position already shown is replaced.
    void add(int pos, int card);
    // movecards: frees the position's slot, later cards move down, every card is lowered.
    bool remove(int pos);
    // sortthem: Ace low, King high, equal ranks keep their order; every card is lowered.
    void sort();
    // A new turn to give: both picks empty, OK hidden.
    void startPicking();
    void hideOk() { ok_ = false; }
    // A left press on the card at `pos` while the player may pick, by the phase
    // (1 give two, 2 give one, 3 play).
    Press press(int pos, int phase);
    // Raises exactly the cards at `positions` as the picks of the phase (1 give
    // two, 2 give one), lowering the others; false, and nothing changed, when
    // they are not a full pick of cards in the hand.
    bool pickExactly(const QList<int>& positions, int phase);
    // The picks to send with OK, the one still set first.
    std::pair<int, int> picks() const;

  private:
    Card* find(int pos);
    void lowerAll();

    QList<Card> cards_;
    int pick1_ = 0;
    int pick2_ = 0;
    bool ok_ = false;
};
