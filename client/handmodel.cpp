// The own hand's slots, sorting and the picking rules.
#include "handmodel.h"

#include "cards.h"

#include <algorithm>

int HandModel::slotOf(int pos) const {
    for (int i = 0; i < cards_.size(); ++i)
        if (cards_[i].pos == pos) return i;
    return -1;
}

HandModel::Card* HandModel::find(int pos) {
    const int i = slotOf(pos);
    return i < 0 ? nullptr : &cards_[i];
}

void HandModel::clear() {
    cards_.clear();
    pick1_ = pick2_ = 0;
    ok_ = false;
}

void HandModel::add(int pos, int card) {
    // A known position is replaced in its own slot and lowered.
    if (Card* c = find(pos)) {
        *c = {pos, card, false};
        return;
    }
    // Once the slots are full, a new card is dropped without notice.
    if (cards_.size() >= kSlots) return;
    cards_.append({pos, card, false});
}

bool HandModel::remove(int pos) {
    const int i = slotOf(pos);
    if (i < 0) return false;
    cards_.removeAt(i);
    lowerAll();
    return true;
}

void HandModel::lowerAll() {
    for (Card& c : cards_)
        c.raised = false;
}

void HandModel::sort() {
    // Ace counts 1, the King (rank code 0) 14.
    auto rank = [](const Card& c) {
        const int r = cards::rankCode(c.card);
        // For example, the King (code 0) becomes 14, the Ace stays 1 and the Queen stays 12.
        return r == 0 ? 14 : r;
    };
    // The stable sort keeps equal ranks in their present order.
    std::stable_sort(cards_.begin(), cards_.end(),
                     [&](const Card& a, const Card& b) { return rank(a) < rank(b); });
    lowerAll();
}

void HandModel::startPicking() {
    pick1_ = pick2_ = 0;
    ok_ = false;
}

HandModel::Press HandModel::press(int pos, int phase) {
    Card* c = find(pos);
    if (!c) return Press::Nothing;
    if (c->raised) {
        c->raised = false;
        if (pos == pick1_) pick1_ = 0;
        if (pos == pick2_) pick2_ = 0;
        // In the two-card phase OK stays while a pick is left: it then sends that
        // card, and the host asks for the second. With no pick it would send nothing.
        if (phase == cards::kDiscardOne || (pick1_ == 0 && pick2_ == 0)) ok_ = false;
        return Press::Lowered;
    }
    switch (phase) {
    case cards::kDiscardTwo:
        if (pick1_ == 0)
            pick1_ = pos;
        else if (pick2_ == 0)
            pick2_ = pos;
        else
            return Press::Nothing;
        c->raised = true;
        if (pick1_ != 0 && pick2_ != 0) ok_ = true;
        return Press::Raised;
    case cards::kDiscardOne:
        // In the one-card phase, another press does nothing until the raised card is lowered.
        if (pick1_ != 0) return Press::Nothing;
        pick1_ = pos;
        c->raised = true;
        ok_ = true;
        return Press::Raised;
    default:
        // Outside the giving phases the card is raised to be played, and the picks are left
        // untouched.
        c->raised = true;
        return Press::Play;
    }
}

bool HandModel::pickExactly(const QList<int>& positions, int phase) {
    const int want = phase == cards::kDiscardTwo ? 2 : phase == cards::kDiscardOne ? 1 : 0;
    if (want == 0 || positions.size() != want) return false;
    for (int pos : positions)
        if (slotOf(pos) < 0 || positions.count(pos) != 1) return false;
    lowerAll();
    startPicking();
    // The presses are replayed, so the picks and OK are set exactly as if the player had pressed
    // the cards.
    for (int pos : positions)
        press(pos, phase);
    return true;
}

std::pair<int, int> HandModel::picks() const {
    // If only pick2_ is left, it moves to the first place.
    if (pick1_ == 0) return {pick2_, 0};
    return {pick1_, pick2_};
}
