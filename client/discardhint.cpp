// The discard hint from the table's state.
#include "discardhint.h"

#include "advice.h"
#include "cards.h"
#include "tablestate.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace hint {

// Rank code 0 is the King, so the table starts with "K"; suits 1 to 4 index clubs, diamonds,
// hearts and spades. A non-card gives an empty string.
QString shortName(int card) {
    if (!cards::isCard(card)) return {};
    static const char* const ranks[] = {"K", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q"};
    static const char16_t suits[] = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
    return QLatin1String(ranks[cards::rankCode(card)]) + QChar(suits[cards::suit(card) - 1]);
}

bool available(const TableState& state) {
    const int type = state.gametype();
    const int me = state.myseat();
    // Every condition must hold. The hand size still equaling the dealt count is what shows that
    // no card has been given yet.
    if (!cards::isGameType(type) || !state.seated() || !state.picking() || state.turnseat() != me ||
        state.phase() != cards::discardPhase(type))
        return false;
    return state.hand().cards().size() == cards::cardsDealt(type);
}

bool myCrib(const TableState& state) {
    const int me = state.myseat();
    const int dealer = state.dealer();
    // A dealer of 0 means none is known, and then the crib is not counted as the player's.
    return dealer != 0 && (dealer == me || (cards::isPartnership(state.gametype()) && dealer == cards::partnerOf(me)));
}

QList<Line> lines(const TableState& state) {
    if (!available(state)) return {};
    std::vector<int> dealt;
    QList<int> positions;
    for (const HandModel::Card& c : state.hand().cards()) {
        dealt.push_back(c.card);
        positions << c.pos;
    }
    std::vector<rules::DiscardAdvice> advice;
    try {
        advice = rules::adviseDiscard(dealt, myCrib(state), cards::playersIn(state.gametype()));
    } catch (const std::invalid_argument&) {
        return {}; // a hand no deal makes (a card twice): nothing to advise
    }
    // dealt and positions were filled in the same loop, so a card's index in dealt is also the
    // index of its hand position.
    auto place = [&](int card) { return positions[int(std::find(dealt.begin(), dealt.end(), card) - dealt.begin())]; };
    auto text = [](const std::vector<int>& cs) {
        QStringList names;
        for (int c : cs) names << shortName(c);
        return names.join(QLatin1Char(' '));
    };
    QList<Line> out;
    for (const rules::DiscardAdvice& a : advice) {
        Line l;
        for (int c : a.keep) l.keep << place(c);
        for (int c : a.give) l.give << place(c);
        l.keepText = text(a.keep);
        l.giveText = text(a.give);
        l.hand = a.hand;
        l.crib = a.crib;
        l.total = a.total;
        // The advice is best first, so the front holds the top total, and every line equal to it
        // is marked; two discards at 8.5 would both be best.
        l.best = a.total == advice.front().total;
        out << l;
    }
    return out;
}

} // namespace hint
