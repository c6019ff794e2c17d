// A late joiner's catch-up, built from the game's read-only view.
#include "catchup.h"

#include "cards.h"
#include "commands.h"
#include "message.h"

using proto::message;
using proto::Trail;

namespace host {

std::vector<QByteArray> catchUpMessages(const Game& game, int slot) {
    std::vector<QByteArray> out;
    const int phase = game.phase();
    out.push_back(
        message(cmd::loadstats,
                {slot, game.gameType(), game.threshold(), phase, game.dealer(), game.turn(),
                 game.seat(1).score, game.seat(2).score, game.seat(3).score, game.seat(4).score},
                Trail::Plus));
    const Count& count = game.count();
    if (phase == cards::kPlay && count.seqcount > 0) {
        // Card numbers, not rank codes: the joiner draws the real cards, Kings included.
        std::vector<proto::Field> f{game.starter(), count.total, count.seqcount};
        for (int k = 1; k <= count.seqcount; ++k)
            f.push_back(count.pilecards[k]);
        out.push_back(message(cmd::middlecards, f, Trail::None));
    }
    if (phase < cards::kDiscardTwo || phase > cards::kPlay) return out;
    for (int s = 1; s <= cards::kSeats; ++s) {
        const Seat& p = game.seat(s);
        int n = 0;
        std::vector<proto::Field> mine{s, 0};
        for (int pos = 1; pos <= 6; ++pos)
            if (p.hand[pos]) {
                ++n;
                mine.push_back(pos);
                mine.push_back(p.hand[pos]);
            }
        if (s == slot) {
            mine[1] = n;
            if (n > 0) out.push_back(message(cmd::mycards, mine, Trail::None));
            const bool inGame = game.gameType() != 0 && cards::seatInGame(game.gameType(), s);
            if (inGame && phase != cards::kPlay && !p.gave)
                out.push_back(message(cmd::playergive, {slot, game.dealer(), phase}, Trail::Plus));
            // Only a turn that is still open: a seat that said go is not asked again.
            if (phase == cards::kPlay && game.turn() == s && p.yourmove)
                out.push_back(message(cmd::nextplayer, {s, phase}, Trail::Plus));
        } else if (n > 0) {
            out.push_back(message(cmd::theircards, {s, n}, Trail::Plus));
        }
    }
    return out;
}

} // namespace host
