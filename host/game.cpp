// The game's flow: start, deal, discards, the play and the go, the show, the pacing clock.
#include "game.h"

#include "cards.h"
#include "catchup.h"
#include "commands.h"
#include "message.h"

#include <span>
#include <stdexcept>

using proto::message;
using proto::Trail;

namespace host {

namespace {

// The crib is named seat 5 in the show's messages.
constexpr int kCribInShow = 5;

// Every card once, each place drawn uniformly from the cards not yet placed.
Deck drawDeck(Rng& rng) {
    // Redraws until a card not yet placed comes up, so late places take more draws; the last one
    // waits for the single card left. Index 0 of both arrays is unused.
    Deck deck{};
    std::array<bool, 53> used{};
    for (int place = 1; place <= 52; ++place) {
        int card;
        do {
            card = rng.uniform(1, 52);
        } while (used[card]);
        used[card] = true;
        deck[place] = card;
    }
    return deck;
}

rules::ShowPoints countOf(const std::array<int, 6>& show) {
    // Places 1..4 hold the kept cards or crib cards and place 5 the starter, as set in turnover;
    // index 0 is unused.
    return rules::countShow({show[1], show[2], show[3], show[4], show[5]});
}

} // namespace

// The shuffle defaults to drawDeck and partners are fixed here; setPosition rebuilds each seat and
// sets its partner again.
Game::Game(GameIO& io, Rng& rng) : io_(io), rng_(rng), shuffle_(drawDeck) {
    for (int s = 1; s <= cards::kSeats; ++s)
        seats_[s].partner = cards::partnerOf(s);
}

bool Game::inGame(int seat) const {
    // gametype_ is 0 until a game starts or a position is set, so before then no seat is in the
    // game.
    return gametype_ != 0 && cards::seatInGame(gametype_, seat);
}

bool Game::holdsCard(int seat) const {
    for (int pos = 1; pos <= 6; ++pos)
        if (seats_[seat].hand[pos]) return true;
    return false;
}

void Game::addScore(int seat, int points) {
    seats_[seat].score += points;
    // In partnerships the partner takes the seat's new total, so both seats of a side always show
    // one score. For example, seat 1 at 40 with partner 3 at 40, plus 2, leaves both at 42.
    if (cards::isPartnership(gametype_)) seats_[seats_[seat].partner].score = seats_[seat].score;
}

void Game::broadcastPeg(const char* command, int seat) {
    const int partner = seats_[seat].partner;
    io_.broadcast(
        message(command, {seat, seats_[seat].score, partner, seats_[partner].score}, Trail::Plus));
}

bool Game::checkforwin(int seat) {
    // A seat wins only once its score passes threshold_, which is one below the target; the log in
    // startgame prints threshold_ + 1. Clearing gamerunning_ stops findplayer1's discards and
    // keeps a paced NextRound from starting a round.
    if (seats_[seat].score <= threshold_) return false;
    gamerunning_ = false;
    const int partner = cards::isPartnership(gametype_) ? seats_[seat].partner : 0;
    io_.broadcast(message(cmd::winner, {seat, partner}, Trail::Plus));
    return true;
}

bool Game::checkfornocards() const {
    // True once no seat in the game holds a card, which ends the play.
    for (int s = 1; s <= cards::kSeats; ++s)
        if (inGame(s) && holdsCard(s)) return false;
    return true;
}

// ---- Pacing ------------------------------------------------------------------

void Game::arm(Step step, int ticks) {
    // Only one step is pending at a time: arming again replaces both the step and its count. A
    // missing or non-positive interval from the speed provider falls back to 1000.
    const int interval = speed_ ? speed_() : 1000;
    step_ = step;
    ticks_ = ticks;
    io_.startPacing(interval > 0 ? interval : 1000);
}

void Game::tick() {
    // The step runs on the tick that brings the count below 1, so arm(step, 5) runs it on the
    // fifth tick. Pacing stops and step_ clears before runStep, so a step that arms the next one
    // is not overwritten.
    ticks_ -= 1;
    if (ticks_ >= 1) return;
    io_.stopPacing();
    const Step pending = step_;
    step_ = Step::None;
    runStep(pending);
}

void Game::runStep(Step step) {
    switch (step) {
    case Step::NextRound:
    case Step::AfterDone:
        // roundlatch_ stays set from startround until figurescores, so a second NextRound or
        // AfterDone cannot deal a round twice.
        if (!roundlatch_ && gamerunning_) startround();
        break;
    case Step::NewCount:
        startagain();
        break;
    case Step::Show:
        figurescores();
        break;
    case Step::ComputerCard:
        // A seat the computer plays whose turn is still open; a card it cannot play is refused
        // anyway.
        if (curplayer_ >= 1 && curplayer_ <= cards::kSeats && io_.isComputer(curplayer_) &&
            seats_[curplayer_].yourmove)
            computerplay(curplayer_);
        break;
    case Step::NextPlayer:
        findplayer();
        break;
    case Step::None:
        break;
    }
}

// ---- A game and its rounds -------------------------------------------------------

void Game::startgame(const QByteArray& name, const QByteArray& pointsCode, int type) {
    // A step paced for the old game must not run in the new one.
    io_.stopPacing();
    step_ = Step::None;
    ticks_ = 0;
    gamerunning_ = true;
    roundlatch_ = false;
    // When a provider is set, each new game takes its computers from it.
    if (computerOf_) setComputer(computerOf_());
    gametype_ = type;
    // Any code other than "2" is treated as "1"; the headless duel passes "2" for its games to 61.
    const QByteArray code = pointsCode == "2" ? QByteArray("2") : QByteArray("1");
    threshold_ = cards::thresholdFor(code.constData());
    io_.broadcast(message(cmd::startgame, {name, code, gametype_}, Trail::Plus));
    for (int s = 1; s <= cards::kSeats; ++s)
        seats_[s].score = 0;
    // Reset so that startround's nextDealer picks the first dealer from a clean start.
    dealer_ = 0;
    io_.logLine(QString("Game started by %1: type %2 to %3")
                    .arg(QString::fromUtf8(name))
                    .arg(gametype_)
                    .arg(threshold_ + 1));
    startround();
}

void Game::startround() {
    // The latch makes a repeated call a no-op until the show releases it.
    if (roundlatch_) return;
    roundlatch_ = true;
    count_ = Count{};
    for (int s = 1; s <= cards::kSeats; ++s) {
        Seat& p = seats_[s];
        p.yourmove = false;
        p.points = {};
        p.hand.fill(0);
        p.show.fill(0);
    }
    crib_ = Crib{};
    dealer_ = cards::nextDealer(gametype_, dealer_);
    // The dealer is the starting point for turns; findplayer moves on from it.
    curplayer_ = dealer_;
    lastplayer_ = 0;
    phase_ = cards::discardPhase(gametype_);
    io_.broadcast(message(cmd::startround, {}, Trail::Plus));
    shufflecards();
    dealcards();
    findplayer1();
}

void Game::shufflecards() {
    // deckpos_ is the next deck place to take; dealing, the stock's crib card and the starter all
    // advance it.
    deck_ = shuffle_(rng_);
    deckpos_ = 1;
}

void Game::dealcards() {
    const int n = cards::playersIn(gametype_);
    const int k = cards::cardsDealt(gametype_);
    // One card per seat per pass: with two seats, seat 1 takes deck places 1, 3, 5, … and seat 2
    // places 2, 4, 6, ….
    for (int place = 1; place <= k; ++place)
        for (int s = 1; s <= n; ++s)
            seats_[s].hand[place] = deck_[deckpos_++];
    for (int s = 1; s <= n; ++s) {
        // Sent privately to each seat: the seat, the number of cards, then place and card in
        // pairs.
        std::vector<proto::Field> f{s, k};
        for (int place = 1; place <= k; ++place) {
            f.push_back(place);
            f.push_back(seats_[s].hand[place]);
        }
        io_.sendTo(s, message(cmd::mycards, f, Trail::None));
    }
}

void Game::findplayer1() {
    for (int s = 1; s <= cards::kSeats; ++s) {
        // Seats outside the game count as having given already, so only seats in the game hold up
        // the start of the play.
        seats_[s].gave = !inGame(s);
        if (inGame(s)) seats_[s].yourmove = true;
    }
    for (int slot = 1; slot <= cards::kMaxSlots; ++slot)
        io_.sendTo(slot, message(cmd::playergive, {inGame(slot) ? slot : 1, dealer_, phase_},
                                 Trail::Plus));
    for (int s = 1; s <= cards::kSeats; ++s) {
        if (!gamerunning_ || phase_ == cards::kPlay) break; // the last discard moved the round on
        if (!seats_[s].gave && io_.isComputer(s)) computersendcard(s);
    }
}

// Refuses quietly a seat out of the game, a seat that has already given, a discard outside the
// discard phase, a hand position outside 1..6, an empty position, or the same position twice.
void Game::sendcard(int seat, int pos1, int pos2) {
    if (!inGame(seat)) return;
    Seat& p = seats_[seat];
    if (p.gave || (phase_ != cards::kDiscardTwo && phase_ != cards::kDiscardOne) || !p.yourmove)
        return;
    if (pos1 < 1 || pos1 > 6 || pos2 < 0 || pos2 > 6) return;
    if (phase_ == cards::kDiscardOne) pos2 = 0; // one card each: a second position is not taken
    // Only cards the seat holds, and never the same card twice.
    if (p.hand[pos1] == 0 || (pos2 != 0 && (pos2 == pos1 || p.hand[pos2] == 0))) return;
    if (phase_ == cards::kDiscardTwo) {
        if (pos2 == 0) {
            // The seat keeps its move, so it can send again with two positions.
            io_.sendTo(seat, message(cmd::needtwo, {seat}, Trail::Plus));
            return;
        }
        // Two cards each: seat 1's cards land in crib places 1 and 3, and seat 2's in 2 and 4.
        crib_.show[seat + 2] = p.hand[pos2];
    }
    crib_.show[seat] = p.hand[pos1];
    p.yourmove = false;
    io_.sendTo(seat, message(cmd::gavecards, {seat, pos1, pos2}, Trail::Plus));
    io_.broadcastExcept(seat, message(cmd::setcrib, {seat}, Trail::Plus));
    p.gave = true;
    // The hand is cleared only after the messages that name the positions are sent.
    p.hand[pos1] = 0;
    if (pos2 != 0) p.hand[pos2] = 0;

    // The last seat in the game to give turns the starter.
    for (int s = 1; s <= cards::kSeats; ++s)
        if (inGame(s) && !seats_[s].gave) return;
    turnover();
}

// Every seat has given: the starter is turned, the dealer may peg heels, the play begins.
void Game::turnover() {
    phase_ = cards::kPlay;
    // When the game type takes crib cards from the stock, place 4 of the crib is filled from the
    // deck before the starter is drawn.
    if (cards::cribFromStock(gametype_)) crib_.show[4] = deck_[deckpos_++];
    starter_ = deck_[deckpos_++];
    for (int s = 1; s <= cards::kSeats; ++s) {
        if (!inGame(s)) continue;
        Seat& q = seats_[s];
        q.show.fill(0);
        int place = 1;
        // The cards still held are packed into show places 1..4 in hand order. The play later
        // empties hand, but show keeps these cards for the show.
        for (int pos = 1; pos <= 6 && place <= 4; ++pos)
            if (q.hand[pos]) q.show[place++] = q.hand[pos];
        q.show[5] = starter_;
    }
    crib_.show[5] = starter_;
    int heels = 0;
    // A starter of rank code 11 pegs two for heels to the dealer, or to the dealer's side in
    // partnerships.
    if (cards::rankCode(starter_) == 11) {
        heels = 2;
        addScore(dealer_, 2);
    }
    const int partner = seats_[dealer_].partner;
    io_.broadcast(
        message(cmd::turnover,
                {starter_, heels, dealer_, seats_[dealer_].score, partner, seats_[partner].score},
                Trail::Plus));
    // findplayer moves on from the dealer, so the seat after the dealer leads.
    curplayer_ = dealer_;
    findplayer();
}

// ---- The play ------------------------------------------------------------------

void Game::findplayer() {
    // Every pass either stops or moves on; a seat holding a card is reached
    // within one round of the table, so this ends.
    for (int guardPasses = 0; guardPasses < 16; ++guardPasses) {
        // This check is only a filter: checkforwin declares a win only above the threshold.
        for (int s = 1; s <= cards::kSeats; ++s)
            if (seats_[s].score >= threshold_ && checkforwin(s)) return;
        curplayer_ = cards::nextSeat(gametype_, curplayer_);
        Seat& p = seats_[curplayer_];
        const bool holds = holdsCard(curplayer_);
        // A seat without cards is passed over unless it played last, in which case it must take
        // the go.
        if (!holds && curplayer_ != lastplayer_) continue;
        bool fits = false;
        for (int pos = 1; pos <= 6; ++pos)
            if (p.hand[pos] && count_.total + cards::countValue(p.hand[pos]) <= 31) fits = true;
        // At 21 or below, any held card is treated as playable without checking whether it fits.
        const bool canPlay = holds && (count_.total <= 21 || fits);
        // Everyone else has said go and the last player cannot add either: it pegs one for the go,
        // and a new count starts two ticks later.
        if (curplayer_ == lastplayer_ && !canPlay) {
            addScore(curplayer_, 1);
            broadcastPeg(cmd::pegsgo, curplayer_);
            if (checkforwin(curplayer_)) return;
            arm(Step::NewCount, 2);
            return;
        }
        // The seat says go, and the next seat is tried after a tick.
        if (!canPlay) {
            io_.broadcast(message(cmd::hegoes, {curplayer_}, Trail::Plus));
            arm(Step::NextPlayer, 1);
            return;
        }
        p.yourmove = true;
        io_.broadcast(message(cmd::nextplayer, {curplayer_, phase_}, Trail::Plus));
        // A person's turn waits for playcard; a computer's is paced so its card follows after a
        // tick.
        if (io_.isComputer(curplayer_)) arm(Step::ComputerCard, 1);
        return;
    }
    io_.logLine("No seat can move; the round is stuck");
}

void Game::startagain() {
    // The count restarts but playedcount is kept. lastplayer_ stays, so the seat after the go seat
    // leads.
    count_.seqcount = 0;
    count_.pile.fill(0);
    count_.pilecards.fill(0);
    count_.total = 0;
    io_.broadcast(message(cmd::startagain, {}, Trail::Plus));
    findplayer();
}

void Game::playcard(int seat, int pos) {
    // Refused quietly when it is not this seat's turn in the play.
    if (phase_ != cards::kPlay || seat != curplayer_ || seat < 1 || seat > cards::kSeats) return;
    Seat& p = seats_[seat];
    if (!p.yourmove || pos < 1 || pos > 6) return;
    const int card = p.hand[pos];
    if (card == 0) return;
    const int value = cards::countValue(card);
    if (count_.total + value > 31) {
        // The seat keeps its move and may choose another card.
        io_.sendTo(seat, message(cmd::toomuch, {seat}, Trail::Plus));
        return;
    }
    if (count_.seqcount >= Count::kPileSize) return; // cannot happen: 31 is passed long before
    p.yourmove = false;
    const int at = ++count_.seqcount;
    ++count_.playedcount;
    count_.pile[at] = cards::rankCode(card);
    count_.pilecards[at] = card;
    // Scored after the card joins the pile but before the total changes, so peggingExtra sees the
    // new card.
    givescoreforextra(seat);
    count_.total += value;
    io_.broadcast(message(cmd::playcard, {seat, pos, at, card, count_.total}, Trail::Plus));
    p.hand[pos] = 0;
    lastplayer_ = seat;

    auto peg = [&](const char* command, int points) {
        addScore(seat, points);
        broadcastPeg(command, seat);
        return checkforwin(seat);
    };
    // Thirty-one pegs two and no extra point for the last card. The show or a new count follows
    // five ticks later.
    if (count_.total == 31) {
        if (peg(cmd::total31, 2)) return;
        arm(checkfornocards() ? Step::Show : Step::NewCount, 5);
        return;
    }
    // Fifteen pegs two and play goes on; if it was the last card of all, the point for last is
    // pegged as well.
    if (count_.total == 15 && peg(cmd::total15, 2)) return;
    // The last card of the play pegs one, then the show follows after five ticks.
    if (checkfornocards()) {
        if (peg(cmd::pegslast, 1)) return;
        arm(Step::Show, 5);
        return;
    }
    findplayer();
}

// Pairs and runs the card just played makes with the count before it.
void Game::givescoreforextra(int seat) {
    // Rank codes of the cards in the current count, places 1..seqcount.
    const rules::Extra extra = rules::peggingExtra(
        std::span<const int>(count_.pile.data() + 1, static_cast<size_t>(count_.seqcount)));
    if (extra.kind == 0) return;
    addScore(seat, extra.points);
    const int partner = seats_[seat].partner;
    io_.broadcast(message(cmd::extra,
                          {seat, seats_[seat].score, extra.kind, partner, seats_[partner].score},
                          Trail::Plus));
}

// ---- The show and the wait after it ------------------------------------------------

void Game::figurescores() {
    // Releasing the latch lets the paced NextRound deal. Seats out of the game or not connected
    // count as done, so only connected seats in the game are waited on.
    roundlatch_ = false;
    for (int s = 1; s <= cards::kSeats; ++s)
        seats_[s].done = !inGame(s) || !io_.isConnected(s);
    for (int slot = 1; slot <= cards::kMaxSlots; ++slot) {
        const bool mayPress = slot <= cards::kSeats && inGame(slot) && !seats_[slot].done;
        // Each slot is told whether it may press done: its own seat number if so, else 0.
        io_.sendTo(slot, message(cmd::final, {mayPress ? slot : 0}, Trail::Plus));
    }
    for (int s = 1; s <= cards::kSeats; ++s)
        if (inGame(s)) seats_[s].points = countOf(seats_[s].show);
    crib_.points = countOf(crib_.show);

    // Seats score in showOrder and the win is checked after each one, so an earlier seat can win
    // before later seats count. The dealer's score includes the crib.
    for (int s : cards::showOrder(gametype_, dealer_)) {
        const Seat& p = seats_[s];
        const rules::ShowPoints& sp = p.points;
        addScore(s, s == dealer_ ? sp.total + crib_.points.total : sp.total);
        const int partner = p.partner;
        std::vector<proto::Field> f{dealer_,  s,           p.score,  partner, seats_[partner].score,
                                    sp.total, sp.fifteens, sp.pairs, sp.runs, sp.flush,
                                    sp.nob};
        for (int place = 1; place <= 5; ++place)
            if (p.show[place]) f.push_back(p.show[place]);
        io_.broadcast(message(cmd::endscore, f, Trail::Plus));
        if (s == dealer_) {
            const rules::ShowPoints& cp = crib_.points;
            // The crib's row names seat 5 and leaves the score fields at 0.
            std::vector<proto::Field> c{dealer_, kCribInShow, 0,           0,
                                        0,       cp.total,    cp.fifteens, cp.pairs,
                                        cp.runs, cp.flush,    cp.nob};
            for (int place = 1; place <= 5; ++place)
                c.push_back(crib_.show[place]);
            io_.broadcast(message(cmd::endscore, c, Trail::Plus));
        }
        if (checkforwin(s)) return;
    }
    // The wait of 30 ticks before the next round can be cut short by clickdone.
    arm(Step::NextRound, 30);
}

void Game::clickdone(int seat) {
    // Done is taken only during the wait after the show, and only while at least two ticks remain.
    if (!gamerunning_ || step_ != Step::NextRound || !io_.pacing() || ticks_ < 2) return;
    if (seat < 1 || seat > cards::kSeats || seats_[seat].done) return;
    seats_[seat].done = true;
    for (int s = 1; s <= cards::kSeats; ++s)
        if (!seats_[s].done) return;
    // Once every seat is done, the rest of the wait is replaced by three ticks. For example, all
    // seats pressing five ticks into the 30-tick wait start the round three ticks later.
    arm(Step::AfterDone, 3);
}

// ---- The computer's moves go through the same judges as a table's -------------------

void Game::computersendcard(int seat) {
    const rules::Discard d = computerDiscardFor(*this, seat, computers_.at(seat), rng_);
    // The computer's discard passes through the same checks as a table's.
    sendcard(seat, d.first, d.second);
}

void Game::computerplay(int seat) {
    if (seat != curplayer_) return;
    const int pos = computerPlayFor(*this, seat, computers_.at(seat));
    // A position of 0 plays nothing, and the seat's turn stays open.
    if (pos != 0) playcard(seat, pos);
}

void Game::handToComputer(int seat) {
    if (!inGame(seat)) return;
    const Seat& p = seats_[seat];
    // A seat handed to the computer mid-round takes over whatever it still owes: its discard now,
    // or its card after a tick.
    if ((phase_ == cards::kDiscardTwo || phase_ == cards::kDiscardOne) && !p.gave && p.yourmove)
        computersendcard(seat);
    if (seat == curplayer_ && p.yourmove && phase_ == cards::kPlay) arm(Step::ComputerCard, 1);
}

// ---- Late joiners and test positions ---------------------------------------------

void Game::catchUp(int slot) {
    // Sent only to the joining slot, in the order catchUpMessages builds them.
    for (const QByteArray& m : catchUpMessages(*this, slot))
        io_.sendTo(slot, m);
}

void Game::setPosition(const Position& p) {
    // Nothing is sent and nothing is paced; the caller moves the game on from the position.
    if (!cards::isGameType(p.gametype) || static_cast<int>(p.count.size()) > Count::kPileSize)
        throw std::invalid_argument("Not a position of the game");
    io_.stopPacing();
    step_ = Step::None;
    ticks_ = 0;
    gamerunning_ = true;
    // The latch marks a round as under way, so a NextRound cannot deal over the position.
    roundlatch_ = true;
    gametype_ = p.gametype;
    threshold_ = p.threshold;
    dealer_ = p.dealer;
    phase_ = p.discarding ? cards::discardPhase(gametype_) : cards::kPlay;
    starter_ = p.discarding ? 0 : p.starter;
    curplayer_ = p.discarding ? dealer_ : p.turn;
    lastplayer_ = 0;
    deck_.fill(0);
    deckpos_ = 1;
    // Stock cards fill deck places from 1, and the rest stay 0.
    for (size_t i = 0; i < p.stock.size() && i < 52; ++i)
        deck_[i + 1] = p.stock[i];
    count_ = Count{};
    for (int card : p.count) {
        const int at = ++count_.seqcount;
        count_.pile[at] = cards::rankCode(card);
        count_.pilecards[at] = card;
        // The count's total is rebuilt from the cards given rather than taken from the caller.
        count_.total += cards::countValue(card);
    }
    count_.playedcount = count_.seqcount;
    crib_ = Crib{};
    for (int s = 1; s <= cards::kSeats; ++s) {
        Seat& q = seats_[s];
        q = Seat{};
        q.partner = cards::partnerOf(s);
        q.score = p.scores[s];
        q.hand = p.hands[s];
        // While discarding, seats in the game still owe their cards; in the play, only the seat
        // whose turn it is may move.
        q.gave = p.discarding ? !inGame(s) : true;
        q.yourmove = p.discarding ? inGame(s) : s == p.turn;
        if (p.discarding) continue;
        for (int place = 1; place <= 4; ++place)
            q.show[place] = p.kept[s][place - 1];
        q.show[5] = starter_;
    }
    if (!p.discarding) {
        for (int place = 1; place <= 4; ++place)
            crib_.show[place] = p.crib[place - 1];
        crib_.show[5] = starter_;
    }
}

} // namespace host
