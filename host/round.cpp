// Round flow: start of a game and of a round, shuffle, deal, discards, turns,
// new counts, the wait after the show, and the pacing timer.
#include "cards.h"
#include "commands.h"
#include "server.h"

using proto::message;
using proto::Trail;

// Game type 0 means no game has started, so no seat is in one.
bool TServer::inGame(int seat) const {
    return gametype != 0 && cards::seatInGame(gametype, seat);
}

bool TServer::holdsCard(int seat) const {
    for (int pos = 1; pos <= 6; ++pos)
        if (players[seat].hand[pos]) return true;
    return false;
}

bool TServer::computerPlays(int seat) const {
    return !players[seat].connected || players[seat].autoplay;
}

// In a partnership the partner's score is set equal to the seat's after the addition. For example,
// seat 1 at 40 pegging 2 leaves both seat 1 and its partner at 42.
void TServer::addScore(int seat, int points) {
    players[seat].score += points;
    if (cards::isPartnership(gametype)) players[players[seat].partner].score = players[seat].score;
}

// A score wins only when it exceeds the threshold, which is one below the points the log names:
// with 120, a score of 121 wins. Clearing gamerunning stops a pending step 1 or 6 from dealing
// another round.
bool TServer::checkforwin(int seat) {
    if (players[seat].score <= threshold) return false;
    gamerunning = false;
    const int partner = cards::isPartnership(gametype) ? players[seat].partner : 0;
    broadcast(message(cmd::winner, {seat, partner}, Trail::Plus));
    return true;
}

// Seats outside the game are ignored; the result is true only when every seat in the game has an
// empty hand.
bool TServer::checkfornocards() const {
    for (int s = 1; s <= 4; ++s)
        if (inGame(s) && holdsCard(s)) return false;
    return true;
}

// Only one step is pending at a time, so arming replaces any earlier step. Speed is read now, so a
// change takes effect at the next step. A missing provider, or a value of zero or less, gives 1000
// ms.
void TServer::arm(int newStep, int newTicks) {
    timer1.stop();
    const int interval = speed_ ? speed_() : 1000;
    timer1.setInterval(interval > 0 ? interval : 1000);
    step = newStep;
    ticks = newTicks;
    timer1.start();
}

// A step runs on the tick that brings ticks to 0, so arm(2, 5) runs startagain on the fifth tick.
// The step is cleared before it runs so that runStep can arm the next one.
void TServer::timer1Timer() {
    ticks -= 1;
    if (ticks >= 1) return;
    timer1.stop();
    const int pending = step;
    step = 0;
    runStep(pending);
}

void TServer::runStep(int pending) {
    switch (pending) {
    // The round latch stops a second deal while a round is still unshown. A won game has cleared
    // gamerunning, so no new round starts.
    case 1:
    case 6:
        if (!roundlatch && gamerunning) startround();
        break;
    case 2:
        startagain();
        break;
    case 3:
        figurescores();
        break;
    // The seat is checked again when the step runs, since it may have reconnected or been moved by
    // hand meanwhile. A seat with no connection is played outright; a watching seat is played only
    // while it still owes a move.
    case 4:
        if (curplayer >= 1 && curplayer <= 4 &&
            (!players[curplayer].connected ||
             (players[curplayer].autoplay && players[curplayer].yourmove)))
            computerplay(curplayer);
        break;
    case 5:
        findplayer();
        break;
    default:
        break;
    }
}

void TServer::startgame(const QByteArray& name, const QByteArray& pointsCode, int type) {
    // A step paced for the old game must not run in the new one.
    timer1.stop();
    step = 0;
    ticks = 0;
    gamerunning = true;
    roundlatch = false;
    gametype = type;
    // Any points code other than "2" is treated as "1".
    const QByteArray code = pointsCode == "2" ? QByteArray("2") : QByteArray("1");
    threshold = cards::thresholdFor(code.constData());
    broadcast(message(cmd::startgame, {name, code, gametype}, Trail::Plus));
    // Each new game starts with every seat played by its own table, none watching.
    for (int s = 1; s <= 4; ++s) {
        players[s].score = 0;
        players[s].autoplay = false;
    }
    // With dealer 0, nextDealer chooses the first dealer of the game.
    dealer = 0;
    emit log(QString("Game started by %1: type %2 to %3")
                 .arg(QString::fromUtf8(name))
                 .arg(gametype)
                 .arg(threshold + 1));
    startround();
}

void TServer::startround() {
    // The latch makes the deal happen at most once while it is set, even if step 1 and step 6 both
    // arrive.
    if (roundlatch) return;
    roundlatch = true;
    seqcount = 0;
    total = 0;
    playedcount = 0;
    pile.fill(0);
    pilecards.fill(0);
    for (int s = 1; s <= 5; ++s) { // the crib record too
        tplayer& p = players[s];
        p.yourmove = false;
        p.fifteens = p.pairs = p.runs = p.flush = p.nob = p.handtotal = 0;
        p.hand.fill(0);
        p.showhand.fill(0);
    }
    dealer = cards::nextDealer(gametype, dealer);
    curplayer = dealer;
    lastplayer = 0;
    // Game type 1 discards two cards each; every other type discards one.
    phase = gametype == 1 ? cards::kDiscardTwo : cards::kDiscardOne;
    broadcast(message(cmd::startround, {}, Trail::Plus));
    shufflecards();
    dealcards();
    findplayer1();
}

// Each place draws again until it gets a card not used yet, so places 1..52 hold each card exactly
// once.
void TServer::shufflecards() {
    std::array<bool, 53> used{};
    for (int place = 1; place <= 52; ++place) {
        int card;
        do {
            card = rng_.uniform(1, 52);
        } while (used[card]);
        used[card] = true;
        deck[place] = card;
    }
    deckpos = 1;
}

// Cards are dealt round by round: place 1 to every seat, then place 2, and so on. With n = 2 and k
// = 6, deck places 1..12 are used and seat 1 gets the odd ones. Only connected seats are sent
// their cards.
void TServer::dealcards() {
    const int n = cards::playersIn(gametype);
    const int k = cards::cardsDealt(gametype);
    for (int place = 1; place <= k; ++place)
        for (int s = 1; s <= n; ++s) {
            players[s].hand[place] = deck[deckpos];
            players[s].showhand[place] = deck[deckpos];
            ++deckpos;
        }
    for (int s = 1; s <= n; ++s) {
        if (!players[s].connected) continue;
        std::vector<proto::Field> f{s, k};
        for (int place = 1; place <= k; ++place) {
            f.push_back(place);
            f.push_back(players[s].hand[place]);
        }
        sendTo(s, message(cmd::mycards, f, Trail::None));
    }
}

// Seats outside the game are marked as having given, so they never hold up the every-seat-gave
// check in sendcard.
void TServer::findplayer1() {
    for (int s = 1; s <= 4; ++s)
        players[s].gave = true;
    for (int s = 1; s <= 4; ++s)
        if (inGame(s)) {
            players[s].gave = false;
            players[s].yourmove = true;
        }
    // Every slot 1..kMaxSlots is told, watchers included; a slot that is not a seat in the game is
    // sent seat 1.
    for (int slot = 1; slot <= cards::kMaxSlots; ++slot)
        sendTo(slot,
               message(cmd::playergive, {inGame(slot) ? slot : 1, dealer, phase}, Trail::Plus));
    for (int s = 1; s <= 4; ++s) {
        // A computer's discard can be the last one, which turns the starter and starts the play;
        // the loop stops then rather than discarding again.
        if (!gamerunning || phase == cards::kPlay) break; // the last discard moved the round on
        if (!players[s].gave && computerPlays(s)) computersendcard(s);
    }
}

void TServer::sendcard(int seat, int pos1, int pos2) {
    if (!inGame(seat)) return;
    tplayer& p = players[seat];
    if (p.gave || (phase != cards::kDiscardTwo && phase != cards::kDiscardOne) || !p.yourmove)
        return;
    if (pos1 < 1 || pos1 > 6 || pos2 < 0 || pos2 > 6) return;
    if (phase == cards::kDiscardOne) pos2 = 0; // one card each: a second position is not taken
    // Only cards the seat holds, and never the same card twice.
    if (p.hand[pos1] == 0 || (pos2 != 0 && (pos2 == pos1 || p.hand[pos2] == 0))) return;
    tplayer& crib = players[cards::kCribRecord];
    if (phase == cards::kDiscardTwo) {
        if (pos2 == 0) {
            sendTo(seat, message(cmd::needtwo, {seat}, Trail::Plus));
            return;
        }
        // The second card goes to crib place seat + 2 and the first to place seat, so two players
        // fill places 1..4.
        crib.hand[seat + 2] = crib.showhand[seat + 2] = p.hand[pos2];
    }
    crib.hand[seat] = crib.showhand[seat] = p.hand[pos1];
    p.yourmove = false;
    sendTo(seat, message(cmd::gavecards, {seat, pos1, pos2}, Trail::Plus));
    broadcastExcept(seat, message(cmd::setcrib, {seat}, Trail::Plus));
    p.gave = true;
    p.hand[pos1] = 0;
    // Only game type 1 clears a second card, which matches the kDiscardTwo phase set in
    // startround.
    if (gametype == 1 && pos2 != 0) p.hand[pos2] = 0;

    // The round waits here until every seat in the game has given.
    for (int s = 1; s <= 4; ++s)
        if (inGame(s) && !players[s].gave) return;

    phase = cards::kPlay;
    // With type 2, crib place 4 is taken from the stock before the starter is turned.
    if (gametype == 2) {
        crib.hand[4] = crib.showhand[4] = deck[deckpos];
        ++deckpos;
    }
    starter = deck[deckpos];
    ++deckpos;
    for (int s = 1; s <= 4; ++s) {
        if (!inGame(s)) continue;
        tplayer& q = players[s];
        q.showhand.fill(0);
        int place = 1;
        // The cards still held are packed into show places 1..4 in hand order, skipping the given
        // ones; place 5 holds the starter.
        for (int pos = 1; pos <= 6 && place <= 4; ++pos)
            if (q.hand[pos]) q.showhand[place++] = q.hand[pos];
        q.showhand[5] = starter;
    }
    crib.showhand[5] = starter;
    int heels = 0;
    // A starter with rank code 11 pegs two for the dealer, which the turnover message reports as
    // heels.
    if (cards::rankCode(starter) == 11) {
        heels = 2;
        addScore(dealer, 2);
    }
    const int partner = players[dealer].partner;
    broadcast(
        message(cmd::turnover,
                {starter, heels, dealer, players[dealer].score, partner, players[partner].score},
                Trail::Plus));
    // findplayer advances from curplayer before testing, so starting at the dealer makes the seat
    // after the dealer lead.
    curplayer = dealer;
    findplayer();
}

// Each pass advances one seat and skips a seat with no cards unless it played last. If the last
// player comes round again and cannot play, it pegs one for go and a new count starts two ticks
// later. Any other seat that cannot play goes, and the next seat is sought one tick later.
// Otherwise the seat's move opens, and a computer seat plays after one tick.
void TServer::findplayer() {
    // Every pass either stops or moves on; a seat holding a card is reached
    // within one round of the table, so this ends.
    for (int guardPasses = 0; guardPasses < 16; ++guardPasses) {
        for (int s = 1; s <= 4; ++s)
            if (players[s].score >= threshold && checkforwin(s)) return;
        curplayer = cards::nextSeat(gametype, curplayer);
        tplayer& p = players[curplayer];
        const bool holds = holdsCard(curplayer);
        if (!holds && curplayer != lastplayer) continue;
        bool fits = false;
        for (int pos = 1; pos <= 6; ++pos)
            if (p.hand[pos] && total + cards::countValue(p.hand[pos]) <= 31) fits = true;
        const bool canPlay = holds && (total <= 21 || fits);
        if (curplayer == lastplayer && !canPlay) {
            addScore(curplayer, 1);
            const int partner = p.partner;
            broadcast(message(cmd::pegsgo, {curplayer, p.score, partner, players[partner].score},
                              Trail::Plus));
            if (checkforwin(curplayer)) return;
            arm(2, 2);
            return;
        }
        if (!canPlay) {
            broadcast(message(cmd::hegoes, {curplayer}, Trail::Plus));
            arm(5, 1);
            return;
        }
        p.yourmove = true;
        broadcast(message(cmd::nextplayer, {curplayer, phase}, Trail::Plus));
        if (computerPlays(curplayer)) arm(4, 1);
        return;
    }
    // This is logged when 16 passes found no seat to stop at.
    emit log("No seat can move; the round is stuck");
}

// Only the count is cleared: hands and playedcount stay. curplayer is still the last seat handled,
// so findplayer starts from the seat after it.
void TServer::startagain() {
    seqcount = 0;
    pile.fill(0);
    pilecards.fill(0);
    total = 0;
    broadcast(message(cmd::startagain, {}, Trail::Plus));
    findplayer();
}

// Done is counted only during the wait after the show (step 1) while at least two ticks remain.
// All of seats 1..4 must press it, including seats outside the game, before the next round is
// paced three ticks later.
void TServer::clickdone(int seat) {
    if (!gamerunning || step != 1 || !timer1.isActive() || ticks < 2) return;
    if (seat < 1 || seat > 4 || players[seat].done) return;
    players[seat].done = true;
    for (int s = 1; s <= 4; ++s)
        if (!players[s].done) return;
    arm(6, 3);
}
