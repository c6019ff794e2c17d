// The computer's choices for a seat: the classic rules, or the Expert with what the seat has seen.
#include "computer.h"

#include "cards.h"
#include "game.h"

namespace host {

std::optional<Computer> computerNamed(const QByteArray& name) {
    const QByteArray word = name.trimmed().toLower();
    if (word == "classic") return Computer::classic();
    if (word == "expert") return Computer::expert();
    return std::nullopt;
}

namespace {

// The crib belongs to the dealer, in partnerships to the dealer's side.
bool cribIsOurs(const Game& game, int seat) {
    return game.dealer() == seat ||
           (cards::isPartnership(game.gameType()) && game.dealer() == cards::partnerOf(seat));
}

int cardsHeld(const Seat& s) {
    int n = 0;
    for (int pos = 1; pos <= 6; ++pos)
        if (s.hand[pos]) ++n;
    return n;
}

} // namespace

rules::Discard computerDiscardFor(const Game& game, int seat, const Computer& who, Rng& rng) {
    const rules::Hand& hand = game.seat(seat).hand;
    if (!who.expertDiscard) return rules::computerDiscard(hand, game.gameType(), rng);
    return rules::expertDiscard(hand, game.gameType(), cribIsOurs(game, seat), rng, who.ideas);
}

int computerPlayFor(const Game& game, int seat, const Computer& who) {
    const Seat& me = game.seat(seat);
    const Count& count = game.count();
    if (!who.expertPlay) {
        const int lastRank = count.seqcount > 0 ? count.pile[count.seqcount] : 0;
        return rules::computerPlay(me.hand, count.total, count.seqcount, lastRank);
    }
    rules::PlayView view;
    view.hand = me.hand;
    view.players = cards::playersIn(game.gameType());
    for (int at = 1; at <= count.seqcount; ++at)
        view.count.push_back(count.pilecards[at]);
    // Seen: the starter, our own kept and given cards, and every card played this round
    // (a seat's kept cards it no longer holds).
    auto see = [&](int card) {
        if (cards::isCard(card)) view.seen[card] = true;
    };
    see(game.starter());
    for (int place = 1; place <= 4; ++place)
        see(me.show[place]);
    see(game.crib().show[seat]);
    if (game.gameType() == 1) see(game.crib().show[seat + 2]);
    const int players = view.players;
    for (int s = 1; s <= players; ++s) {
        if (s == seat) continue;
        const Seat& other = game.seat(s);
        for (int place = 1; place <= 4; ++place) {
            const int card = other.show[place];
            bool held = false;
            for (int pos = 1; pos <= 6; ++pos)
                held = held || other.hand[pos] == card;
            if (!held) see(card);
        }
    }
    // The next seat that still holds a card is the one that answers.
    for (int s = cards::nextSeat(game.gameType(), seat); s != seat;
         s = cards::nextSeat(game.gameType(), s)) {
        if (const int held = cardsHeld(game.seat(s)); held > 0) {
            view.nextHolds = held;
            break;
        }
    }
    return rules::expertPlay(view, who.ideas);
}

} // namespace host
