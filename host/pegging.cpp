// The judge of a played card: the 31 limit, pairs and runs, 15, 31 and the last card.
#include "cards.h"
#include "commands.h"
#include "rules.h"
#include "server.h"

#include <span>

using proto::message;
using proto::Trail;

// A move is silently ignored unless it is the play phase and this seat's turn. A card that would
// pass 31 is refused with toomuch, and the seat keeps yourmove, so it can still choose another
// card.
void TServer::playcard(int seat, int pos) {
    if (phase != cards::kPlay || seat != curplayer || seat < 1 || seat > 4) return;
    tplayer& p = players[seat];
    if (!p.yourmove || pos < 1 || pos > 6) return;
    const int card = p.hand[pos];
    if (card == 0) return;
    const int value = cards::countValue(card);
    if (total + value > 31) {
        sendTo(seat, message(cmd::toomuch, {seat}, Trail::Plus));
        return;
    }
    if (seqcount >= kPileSize) return; // cannot happen: 31 is passed long before
    p.yourmove = false;
    ++seqcount;
    ++playedcount;
    pile[seqcount] = cards::rankCode(card);
    pilecards[seqcount] = card;
    // This runs after the card joins the pile, so the pairs and runs are judged with the new card
    // on top.
    givescoreforextra(seat);
    total += value;
    broadcast(message(cmd::playcard, {seat, pos, seqcount, card, total}, Trail::Plus));
    p.hand[pos] = 0;
    lastplayer = seat;

    // The lambda adds the points, announces the seat's and partner's scores, and returns true when
    // they end the game; callers then stop at once.
    auto peg = [&](const char* command, int points) {
        addScore(seat, points);
        const int partner = p.partner;
        broadcast(message(command, {seat, p.score, partner, players[partner].score}, Trail::Plus));
        return checkforwin(seat);
    };
    // Reaching 31 pegs two and, five ticks later, either starts a new count (step 2) or goes to
    // the show (step 3) when no hand holds a card. No last-card point is added after 31.
    if (total == 31) {
        if (peg(cmd::total31, 2)) return;
        arm(checkfornocards() ? 3 : 2, 5);
        return;
    }
    // Fifteen does not end the turn. If this was also the last card, both score: 2 for fifteen,
    // then 1 more.
    if (total == 15 && peg(cmd::total15, 2)) return;
    if (checkfornocards()) {
        if (peg(cmd::pegslast, 1)) return;
        arm(3, 5);
        return;
    }
    findplayer();
}

// The span starts at pile place 1 and covers seqcount cards. An extra of kind 0 scores nothing and
// sends nothing.
void TServer::givescoreforextra(int seat) {
    const rules::Extra extra =
        rules::peggingExtra(std::span<const int>(pile.data() + 1, static_cast<size_t>(seqcount)));
    if (extra.kind == 0) return;
    addScore(seat, extra.points);
    const int partner = players[seat].partner;
    broadcast(message(cmd::extra,
                      {seat, players[seat].score, extra.kind, partner, players[partner].score},
                      Trail::Plus));
}
