// The game display: the host's game messages into the table's state, the
// score log lines and cues. The player's presses are in tablemoves.cpp.
#include "tablegame.h"

#include "cards.h"
#include "commands.h"
#include "showtext.h"
#include "tablesession.h"
#include "tablestate.h"

#include <tuple>

using proto::FieldReader;

namespace {

// Scores are counts of points; anything larger than this is not a score.
constexpr int kMaxScore = 100000;
// Upper bound for the number of laid cards that middlecards and playcard accept.
constexpr int kMaxCount = 16; // cards in one count

// Twenty-one phrases, indexed by leaderLine's draw from 0 to 24; a draw of 21 to 24 gives the
// plain "most points" line instead.
const char* const kLeadOwn[] = {"-You are in the lead.",
                                "-You are in first place.",
                                "-You are winning.",
                                "-You have the most points.",
                                "-You currently hold the lead.",
                                "-You are leading.",
                                "-You are doing it right.",
                                "-You lead the pack.",
                                "-You hold the baton.",
                                "-You are taking the money.",
                                "-You are not looking back.",
                                "-You are racing towards the checkers.",
                                "-You are holding all the bets.",
                                "-You eat the cake.",
                                "-You look unstoppable.",
                                "-You hold the Pepsi.",
                                "-You look back with impunity .",
                                "-You have time to take a break.",
                                "-You have clean air.",
                                "-You are on top of the hill.",
                                "-You are on top."};
// Same order and length as kLeadOwn, for a leader who is another player.
const char* const kLeadOther[] = {" is in the lead.",
                                  " is in first place.",
                                  " is winning.",
                                  " has the most points.",
                                  " currently holds the lead.",
                                  " is leading.",
                                  " is doing it right.",
                                  " leads the pack.",
                                  " holds the baton.",
                                  " is taking the money.",
                                  " isn't looking back.",
                                  " is racing towards the checkers.",
                                  " is holding all the bets.",
                                  " eats the cake.",
                                  " looks unstoppable.",
                                  " holds the Pepsi.",
                                  " looks back with impunity .",
                                  " has time to take a break.",
                                  " has clean air.",
                                  " is on top of the hill.",
                                  " is on top."};
// Six team phrases; leaderLine draws 0 to 9, and a draw above 5 gives the plain team line.
const char* const kLeadTeam[] = {
    " are in the lead.",      " are in first place.",       " are winning.",
    " have the most points.", " currently holds the lead.", " are leading."};
// Indexed by the extra message's kind minus one, so kind 1 is the Double Pair Royal for 12 and
// kind 9 the Run of 8.
const char* const kExtra[] = {
    " 12 for a Double Pair Royal", " 6 for a Pair Royal", " 2 for a Pair",
    " 3 for a Run of 3",           " 4 for a Run of 4",   " 5 for a Run of 5",
    " 6 for a Run of 6",           " 7 for a Run of 7",   " 8 for a Run of 8"};

} // namespace

// The handlers are registered here, so every game message reaches this object once it exists.
TableGame::TableGame(TableState& state, TableSession& session) : state_(state), session_(session) {
    registerHandlers();
}

void TableGame::registerHandlers() {
    // Wraps a member handler so that the session calls it on this object for the named command.
    auto on = [this](const char* name, void (TableGame::*h)(FieldReader&)) {
        session_.handle(name, [this, h](FieldReader& r) { (this->*h)(r); });
    };
    on(cmd::mycards, &TableGame::mycards);
    on(cmd::theircards, &TableGame::theircards);
    on(cmd::playergive, &TableGame::playergive);
    on(cmd::needtwo, &TableGame::needtwo);
    on(cmd::setcrib, &TableGame::setcrib);
    on(cmd::gavecards, &TableGame::gavecards);
    on(cmd::turnover, &TableGame::turnover);
    on(cmd::middlecards, &TableGame::middlecards);
    on(cmd::startround, &TableGame::startround);
    on(cmd::nextplayer, &TableGame::getnextplayer);
    on(cmd::playcard, &TableGame::playcard);
    on(cmd::toomuch, &TableGame::toomuch);
    on(cmd::hegoes, &TableGame::hegoes);
    // Go and last card cue after the score line; the two totals below pass true and cue before
    // pegging.
    session_.handle(cmd::pegsgo, [this](FieldReader& r) { scoreEvent(r, " 1 for the Go", false); });
    session_.handle(cmd::pegslast,
                    [this](FieldReader& r) { scoreEvent(r, " 1 for Last Card", false); });
    session_.handle(cmd::total15,
                    [this](FieldReader& r) { scoreEvent(r, " 2 for Total 15", true); });
    session_.handle(cmd::total31,
                    [this](FieldReader& r) { scoreEvent(r, " 2 for Total 31", true); });
    on(cmd::extra, &TableGame::extra);
    on(cmd::startagain, &TableGame::startagain);
    on(cmd::final, &TableGame::final);
    on(cmd::endscore, &TableGame::endscore);
    on(cmd::winner, &TableGame::winner);
}

QString TableGame::nameOf(int seat) const {
    return state_.shownName(seat);
}

void TableGame::turnCue() {
    emit cue(newTurnSound_ ? QStringLiteral("turnnew") : QStringLiteral("turn"));
}

// Moves a scorer's pegs and, in a partnership game, the partner's too.
void TableGame::peg(int seat, int score, int partner, int partnerScore) {
    state_.setScore(seat, score);
    // A partner of 0 means none and is skipped; the scorer's own cue is left to the caller.
    if (cards::isPartnership(state_.gametype()) && partner >= 1 && partner <= TableState::kSeats) {
        state_.setScore(partner, partnerScore);
        if (partner == state_.myseat()) emit cue(QStringLiteral("points"));
    }
}

// ---- The deal and the crib ------------------------------------------------------------------

void TableGame::mycards(FieldReader& r) {
    // The whole message is read and checked before the seat test, so a malformed hand throws even
    // when it is another player's.
    const int seat = r.number(1, cards::kMaxSlots);
    r.number(0, 6); // the number of cards: the pairs say it
    QList<std::pair<int, int>> dealt;
    while (!r.atEnd()) {
        // At most six position and card pairs; a seventh ends the message as a protocol error.
        if (dealt.size() == 6) throw proto::ProtocolError("More than six cards in a hand");
        const int pos = r.number(1, 6);
        const int card = r.number(1, 52);
        dealt.append({pos, card});
    }
    // Other players' cards are not shown; their fans come from theircards.
    if (seat != state_.myseat()) return;
    for (const auto& [pos, card] : dealt)
        state_.hand().add(pos, card);
    state_.handUpdated();
}

void TableGame::theircards(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    // The number of face-down cards shown for that seat.
    const int count = r.number(0, 6);
    state_.setFan(seat, count);
}

void TableGame::playergive(FieldReader& r) {
    const int seat = r.number(1, cards::kMaxSlots);
    const int dealer = r.number(0, TableState::kSeats);
    const int phase = r.number(0, 3);
    // A new giving phase clears the starter card and puts the hand into picking mode.
    state_.setStarter(0);
    state_.hand().startPicking();
    state_.setTurn(seat);
    state_.setPhase(phase);
    state_.setTurnMat(seat);
    state_.setPicking(false);
    // A dealer of 0 leaves the current dealer shown.
    if (dealer != 0) state_.setDealer(dealer);
    if (seat == state_.myseat()) {
        // Game type 1 gives two cards to the crib, every other type one.
        emit status(state_.gametype() == 1 ? QStringLiteral("Choose 2 cards to send to the crib.")
                                           : QStringLiteral("Choose 1 card to send to the crib."));
        turnCue();
        state_.setPicking(true);
    } else {
        emit status(nameOf(seat) + QStringLiteral("'s turn."));
    }
    state_.handUpdated();
    const int type = state_.gametype();
    // An unknown game type leaves the fans as they are; otherwise every seat of the game shows a
    // full dealt fan.
    if (!cards::isGameType(type)) return;
    for (int s = 1; s <= cards::playersIn(type); ++s)
        state_.setFan(s, cards::cardsDealt(type));
}

void TableGame::needtwo(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    // Only this player is told; nothing changes for the other seats.
    if (seat != state_.myseat()) return;
    emit status(QStringLiteral("You need to choose two cards."));
    state_.setTurn(seat);
    state_.setTurnMat(seat);
    state_.setPicking(true);
}

void TableGame::setcrib(FieldReader& r) {
    // Every player holds four cards after giving.
    state_.setFan(r.number(1, TableState::kSeats), 4);
}

void TableGame::gavecards(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    const int first = r.number(1, 6);
    // A second position of 0 means only one card was given, as in the games that give one.
    const int second = r.number(0, 6);
    if (seat != state_.myseat()) return;
    state_.hand().remove(first);
    if (second != 0) state_.hand().remove(second);
    state_.handUpdated();
    emit cue(QStringLiteral("cribcard"));
}

void TableGame::turnover(FieldReader& r) {
    const int starter = r.number(1, 52);
    // Heels of 0 means the starter scores nothing; any other value pegs 2 for the dealer, and the
    // scores that follow are the new totals.
    const int heels = r.number(0, 2);
    const int dealer = r.number(1, TableState::kSeats);
    const int dealerScore = r.number(0, kMaxScore);
    const int partner = r.number(0, TableState::kSeats);
    const int partnerScore = r.number(0, kMaxScore);
    state_.setStarter(starter);
    if (heels <= 0) return;
    const bool me = dealer == state_.myseat();
    emit scoreLine(me ? QStringLiteral("You peg 2 for the knob.")
                      : nameOf(dealer) + QStringLiteral(" pegs 2 for the knob."));
    state_.setScore(dealer, dealerScore);
    if (me) emit cue(QStringLiteral("points"));
    // In a partnership game the partner's pegs move too; a partner of 0 is skipped.
    if (cards::isPartnership(state_.gametype()) && partner >= 1) {
        state_.setScore(partner, partnerScore);
        if (partner == state_.myseat()) emit cue(QStringLiteral("points"));
    }
}

void TableGame::middlecards(FieldReader& r) {
    // A starter of 0 is allowed, so the count can be resent before a card is turned.
    const int starter = r.number(0, 52);
    const int total = r.number(0, 31);
    const int count = r.number(0, kMaxCount);
    QList<int> laid;
    // Exactly count cards follow, each read and checked in turn.
    for (int i = 0; i < count; ++i)
        laid.append(r.number(1, 52));
    state_.setStarter(starter);
    state_.setCount(laid, count, total);
}

// ---- The play ---------------------------------------------------------------------------

QString TableGame::leaderLine() {
    int leader = 0;
    // Ties go to the lower seat, since only a strictly higher score replaces the leader.
    for (int s = 1; s <= TableState::kSeats; ++s)
        if (leader == 0 || state_.finalScore(s) > state_.finalScore(leader)) leader = s;
    // No line while the leader has no points, as at the first round.
    if (state_.finalScore(leader) == 0) return {};
    if (cards::isPartnership(state_.gametype())) {
        const int n = rng_.uniform(0, 9);
        const QString phrase = QLatin1String(n <= 5 ? kLeadTeam[n] : " have the most points.");
        // Partners sit opposite: an odd leader names seats 1 and 3, an even one seats 2 and 4,
        // e.g. leader 4 gives a = 2 and names seats 2 and 4.
        const int a = leader % 2 == 1 ? 1 : 2;
        return "-" + nameOf(a) + " and " + nameOf(a + 2) + phrase;
    }
    // Draws 0 to 20 pick a phrase; 21 to 24 give the plain line.
    const int n = rng_.uniform(0, 24);
    if (leader == state_.myseat())
        return QLatin1String(n <= 20 ? kLeadOwn[n] : "-You have the most points.");
    return "-" + nameOf(leader) + QLatin1String(n <= 20 ? kLeadOther[n] : " has the most points.");
}

// Clears everything of the last round before the new deal arrives.
void TableGame::startround(FieldReader&) {
    state_.setPhase(0);
    state_.setStarter(0);
    state_.clearCount();
    state_.openShow(false);
    state_.hand().clear();
    state_.setPicking(false);
    state_.handUpdated();
    state_.setDealer(0);
    for (int s = 1; s <= TableState::kSeats; ++s)
        state_.setGo(s, false);
    const int type = state_.gametype();
    if (cards::isGameType(type))
        for (int s = 1; s <= cards::playersIn(type); ++s)
            if (s != state_.myseat()) state_.setFan(s, cards::cardsDealt(type));
    const QString line = leaderLine();
    if (!line.isEmpty()) emit scoreLine(line);
}

void TableGame::getnextplayer(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    const int phase = r.number(0, 3);
    state_.setTurn(seat);
    state_.setPhase(phase);
    state_.setTurnMat(seat);
    state_.setPicking(false);
    // The pick confirmation is hidden at every turn change, whoever's turn it is.
    state_.hand().hideOk();
    if (seat == state_.myseat()) {
        emit status(QStringLiteral("Your Turn."));
        turnCue();
        state_.setPicking(true);
    } else {
        emit status(nameOf(seat) + QStringLiteral("'s turn."));
    }
    state_.handUpdated();
}

// Fields come in the order seat, position, count, card, running total.
void TableGame::playcard(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    const int pos = r.number(1, 6);
    const int count = r.number(1, kMaxCount);
    const int card = r.number(1, 52);
    const int total = r.number(0, 31);
    // No one's turn until the host's next player message.
    state_.setTurn(0);
    // The laid strip is the current one plus the new card; the count and total are taken from the
    // host.
    QList<int> laid = state_.strip();
    laid.append(card);
    emit cue(QStringLiteral("placecard"));
    // A card played ends every go.
    for (int s = 1; s <= TableState::kSeats; ++s)
        state_.setGo(s, false);
    if (seat == state_.myseat()) {
        // This player's card leaves the hand by position; another player's fan loses one card.
        if (state_.hand().remove(pos)) state_.handUpdated();
    } else {
        state_.setFan(seat, state_.fan(seat) - 1);
    }
    state_.setCount(laid, count, total);
}

void TableGame::toomuch(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    // Only the player who tried the card hears about it, and the turn is given back to that seat.
    if (seat != state_.myseat()) return;
    emit status(QStringLiteral("Invalid Card."));
    emit cue(QStringLiteral("wrong"));
    state_.setTurn(seat);
    state_.setTurnMat(seat);
}

void TableGame::hegoes(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    emit scoreLine(seat == state_.myseat() ? QStringLiteral("You GO!!")
                                           : nameOf(seat) + QStringLiteral(" GO!!"));
    // The go flag stays until a card is played or the count starts again.
    state_.setGo(seat, true);
    emit cue(QStringLiteral("go"));
}

// Fields come as seat, score, partner and partner score; e.g. this player's Total 15 with cueFirst
// gives the cue, the pegs, then "You peg 2 for Total 15".
void TableGame::scoreEvent(FieldReader& r, const char* what, bool cueFirst) {
    const int seat = r.number(1, TableState::kSeats);
    const int score = r.number(0, kMaxScore);
    const int partner = r.number(0, TableState::kSeats);
    const int partnerScore = r.number(0, kMaxScore);
    const bool me = seat == state_.myseat();
    if (me && cueFirst) emit cue(QStringLiteral("points"));
    peg(seat, score, partner, partnerScore);
    emit scoreLine((me ? QStringLiteral("You peg") : nameOf(seat) + QStringLiteral(" pegs")) +
                   QLatin1String(what));
    if (me && !cueFirst) emit cue(QStringLiteral("points"));
}

QString TableGame::extraLine(const QString& who, bool me, int kind) {
    // A kind outside 1 to 9 gives no line; the pegs still move in extra. Kind 3 for this player
    // gives "You peg 2 for a Pair".
    if (kind < 1 || kind > int(std::size(kExtra))) return {};
    return (me ? QStringLiteral("You peg") : who + QStringLiteral(" pegs")) +
           QLatin1String(kExtra[kind - 1]);
}

void TableGame::extra(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    const int score = r.number(0, kMaxScore);
    // The kind is read without bounds; extraLine checks it.
    const int kind = r.number();
    const int partner = r.number(0, TableState::kSeats);
    const int partnerScore = r.number(0, kMaxScore);
    const bool me = seat == state_.myseat();
    peg(seat, score, partner, partnerScore);
    const QString line = extraLine(nameOf(seat), me, kind);
    if (!line.isEmpty()) emit scoreLine(line);
    if (me) emit cue(QStringLiteral("points"));
}

void TableGame::startagain(FieldReader&) {
    // A new count after 31 or a go clears the strip and every go flag.
    state_.clearCount();
    for (int s = 1; s <= TableState::kSeats; ++s)
        state_.setGo(s, false);
}

// ---- The show and the winner ---------------------------------------------------------------

QStringList TableGame::pointLines(int total, int fifteens, int pairs, int runs, int flush, int nobs,
                                  bool crib) {
    QStringList lines;
    const std::pair<int, const char*> kinds[] = {{fifteens, " for Fifteens"},
                                                 {pairs, " for Pairs"},
                                                 {runs, " for Runs"},
                                                 {flush, " for a Flush"},
                                                 {nobs, " for a Knob"}};
    // A kind worth 0 gets no line; e.g. fifteens 4 and pairs 2 give "4 for Fifteens" and "2 for
    // Pairs".
    for (const auto& [points, text] : kinds)
        if (points != 0) lines << QString::number(points) + QLatin1String(text);
    if (lines.isEmpty()) lines << QStringLiteral("No Points Scored");
    lines << QStringLiteral("--------------");
    // The total is the host's figure as sent, not a sum of the lines above.
    lines << QString::number(total) +
                 (crib ? QStringLiteral(" - Crib Total") : QStringLiteral(" - Hand Total"));
    return lines;
}

void TableGame::final(FieldReader& r) {
    // The seat whose show is done, up to cards::kMaxSlots; the show opens before its sections
    // arrive.
    state_.setDoneSeat(r.number(0, cards::kMaxSlots));
    state_.openShow(true);
    emit status(QStringLiteral("Posting Scores, Please Wait..."));
}

void TableGame::endscore(FieldReader& r) {
    r.number(0, TableState::kSeats); // the dealer
    // A value of TableState::kCribSection means the crib; any lower value is a player's seat.
    const int k = r.number(1, TableState::kCribSection);
    const int score = r.number(0, kMaxScore);
    const int partner = r.number(0, TableState::kSeats);
    const int partnerScore = r.number(0, kMaxScore);
    const int total = r.number(0, kMaxScore);
    // Five category points in the order fifteens, pairs, runs, flush, knob, as pointLines takes
    // them.
    int points[5];
    for (int& p : points)
        p = r.number(0, kMaxScore);
    QList<int> shown;
    // Up to five shown cards; anything after the fifth ends the message as a protocol error.
    while (!r.atEnd() && shown.size() < 5)
        shown.append(r.number(1, 52));
    if (!r.atEnd()) throw proto::ProtocolError("More than five cards in a show");

    const bool crib = k == TableState::kCribSection;
    TableState::ShowSection section;
    section.name = crib ? QStringLiteral("Crib Hand") : nameOf(k);
    section.cards = shown;
    section.lines = pointLines(total, points[0], points[1], points[2], points[3], points[4], crib);
    // The explanation is empty unless exactly five cards were shown.
    std::tie(section.combinations, section.aloud) = showExplanation(shown);
    // A crib section moves no pegs; a player's section sets that seat's score, and its partner's
    // in a partnership game.
    if (!crib) {
        section.score = score;
        state_.setScore(k, score);
        if (cards::isPartnership(state_.gametype()) && partner >= 1) {
            state_.setScore(partner, partnerScore);
            state_.setSectionScore(partner, partnerScore);
        }
    }
    state_.setSection(k, section);
    emit cue(QStringLiteral("roundover"));
}

void TableGame::winner(FieldReader& r) {
    const int seat = r.number(1, TableState::kSeats);
    const int partner = r.number(0, TableState::kSeats);
    // The game is over: no hand, no picking and no fans remain.
    state_.hand().clear();
    state_.setPicking(false);
    state_.setOver(true);
    state_.handUpdated();
    for (int s = 1; s <= TableState::kSeats; ++s)
        state_.setFan(s, 0);
    emit cue(QStringLiteral("winner"));
    state_.setTurnMat(0);
    state_.setWinner(seat, true);
    // A partner of 0 means a game without partnerships.
    if (partner != 0) state_.setWinner(partner, true);

    const int me = state_.myseat();
    // This player won when sitting in the winner's seat or in the partner's seat.
    const bool mine = seat == me || (partner != 0 && partner == me);
    QString text;
    if (partner != 0)
        text =
            mine ? QStringLiteral("Your team has Won the Game!")
                 : nameOf(seat) + " and " + nameOf(partner) + QStringLiteral(" have won the Game!");
    else
        text = mine ? QStringLiteral("You have Won the Game!")
                    : nameOf(seat) + QStringLiteral(" has Won the Game!");
    emit status(text);
    emit chatLine(text);
    emit scoreLine(text);
    emit gameWon(seat, partner);
    // Only a player of the game counts it; a spectator's tally is not his.
    if (!state_.seated()) return;
    // This player's own win is tallied as "addtomine"; another's names the winner and any partner.
    if (mine)
        emit tallyGame(QStringLiteral("addtomine"), {});
    else
        emit tallyGame(nameOf(seat), partner != 0 ? nameOf(partner) : QString());
}
