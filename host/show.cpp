// The show: every hand and the crib counted in the order of the show.
#include "cards.h"
#include "commands.h"
#include "rules.h"
#include "server.h"

using proto::message;
using proto::Trail;

void TServer::figurescores() {
    // Done starts true for every seat, is cleared for seats in the game, then set again for any
    // seat with no connection. Only connected seats that are in play wait to press.
    roundlatch = false;
    for (int s = 1; s <= 4; ++s)
        players[s].done = true;
    for (int s = 1; s <= 4; ++s)
        if (inGame(s)) players[s].done = false;
    for (int s = 1; s <= 4; ++s)
        if (!players[s].connected) players[s].done = true;
    for (int slot = 1; slot <= cards::kMaxSlots; ++slot) {
        const bool mayPress = slot <= 4 && inGame(slot) && !players[slot].done;
        // A slot hears its own number only when it may press done; every other slot, including
        // those above 4, hears 0.
        sendTo(slot, message(cmd::final, {mayPress ? slot : 0}, Trail::Plus));
    }
    auto count = [&](tplayer& p) {
        const rules::ShowPoints sp = rules::countShow(
            {p.showhand[1], p.showhand[2], p.showhand[3], p.showhand[4], p.showhand[5]});
        p.fifteens = sp.fifteens;
        p.pairs = sp.pairs;
        p.runs = sp.runs;
        p.nob = sp.nob;
        p.flush = sp.flush;
        p.handtotal = sp.total;
    };
    for (int s = 1; s <= 4; ++s)
        if (inGame(s)) count(players[s]);
    tplayer& crib = players[cards::kCribRecord];
    count(crib);

    // Scores go in show order, and the dealer also takes the crib's count. The dealer's crib line
    // follows its hand, with 5 in the seat place. A win ends the show at once, so later hands are
    // neither scored nor sent.
    for (int s : cards::showOrder(gametype, dealer)) {
        tplayer& p = players[s];
        int points = p.handtotal;
        if (s == dealer) points += crib.handtotal;
        addScore(s, points);
        const int partner = p.partner;
        std::vector<proto::Field> f{
            dealer,  s,      p.score, partner, players[partner].score, p.handtotal, p.fifteens,
            p.pairs, p.runs, p.flush, p.nob};
        // Empty places are left out of a hand's line, while the crib line sends all five places.
        for (int place = 1; place <= 5; ++place)
            if (p.showhand[place]) f.push_back(p.showhand[place]);
        broadcast(message(cmd::endscore, f, Trail::Plus));
        if (s == dealer) {
            std::vector<proto::Field> c{
                dealer,        5,          0,         0,          0,       crib.handtotal,
                crib.fifteens, crib.pairs, crib.runs, crib.flush, crib.nob};
            for (int place = 1; place <= 5; ++place)
                c.push_back(crib.showhand[place]);
            broadcast(message(cmd::endscore, c, Trail::Plus));
        }
        if (checkforwin(s)) return;
    }
    // Reached only when no score in the show gave a win.
    arm(1, 30);
}
