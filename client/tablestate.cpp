// The table's state and the seat rules that change it.
#include "tablestate.h"

#include "cards.h"
#include "seatnames.h"

#include <algorithm>

TableState::TableState(QObject* parent) : QObject(parent) {}

// True only once a game type is set (zero before startGame or loadStats) and cards::seatInGame
// accepts this table's seat for that type.
bool TableState::seated() const {
    return gametype_ != 0 && cards::seatInGame(gametype_, myseat_);
}

void TableState::setIdentity(const QString& playername, const QString& hostaddress) {
    playername_ = playername;
    hostaddress_ = hostaddress;
}

// TableSession calls this from the host's seat offer only while not yet connected, so the seat is
// taken once per connection.
void TableState::setLoggedIn(int seat) {
    myseat_ = seat;
    connected_ = true;
}

// A number outside the seats reads as Waiting instead of indexing seats_.
TableState::Occupant TableState::occupant(int seat) const {
    return isSeat(seat) ? seats_[seat].occupant : Occupant::Waiting;
}

// A Player seat shows its stored name, a Computer seat the bot name for that seat, and a Waiting
// seat seats::kWaiting; an invalid seat gives an empty string.
QString TableState::shownName(int seat) const {
    if (!isSeat(seat)) return {};
    switch (seats_[seat].occupant) {
    case Occupant::Player:
        return seats_[seat].name;
    case Occupant::Computer:
        return seats::botname(seat);
    case Occupant::Waiting:
        break;
    }
    return seats::kWaiting;
}

// No range check here: every caller checks isSeat first. seatChanged fires only when the occupant
// or name really changes, so a repeated arrival message does not redraw the seat.
void TableState::setOccupant(int seat, Occupant occupant, const QString& name) {
    Seat& s = seats_[seat];
    if (s.occupant == occupant && s.name == name) return;
    s.occupant = occupant;
    s.name = name;
    emit seatChanged(seat);
}

void TableState::seatPlayer(int seat, const QString& name) {
    if (isSeat(seat)) setOccupant(seat, Occupant::Player, name);
}

// The watching flag is cleared before the seat changes hands; seats::waitsAfterDeparture then
// decides whether the seat goes back to Waiting or a computer takes it.
void TableState::seatLeft(int seat) {
    if (!isSeat(seat)) return;
    setWatching(seat, false);
    setOccupant(seat, seats::waitsAfterDeparture(gametype_, seat) ? Occupant::Waiting
                                                                  : Occupant::Computer);
}

bool TableState::watching(int seat) const {
    return isSeat(seat) && seats_[seat].watching;
}

// No signal here: TableSession emits watchingChanged itself after calling this.
void TableState::setWatching(int seat, bool on) {
    if (!isSeat(seat) || seats_[seat].watching == on) return;
    seats_[seat].watching = on;
}

int TableState::score(int seat) const {
    return isSeat(seat) ? seats_[seat].score : 0;
}

void TableState::setScore(int seat, int score) {
    if (!isSeat(seat)) return;
    seats_[seat].score = score;
    emit scoreChanged(seat, score);
}

void TableState::setDealer(int seat) {
    dealer_ = seat;
    emit dealerChanged(seat);
    emit marksChanged();
}

void TableState::setTurn(int seat) {
    turnseat_ = seat;
    emit turnChanged(seat);
}

// A negative count is stored as zero, e.g. setFan(2, -1) leaves an empty fan.
void TableState::setFan(int seat, int count) {
    if (!isSeat(seat)) return;
    seats_[seat].fan = std::max(0, count);
    emit fanChanged(seat);
}

void TableState::setStarter(int card) {
    starter_ = card;
    emit starterChanged();
}

void TableState::setCount(const QList<int>& cards, int count, int running) {
    strip_ = cards;
    stripCount_ = count;
    running_ = running;
    emit countChanged();
}

// Any value that is not a seat, 0 included, clears the mat.
void TableState::setTurnMat(int seat) {
    turnMat_ = isSeat(seat) ? seat : 0;
    emit marksChanged();
}

void TableState::setGo(int seat, bool on) {
    if (!isSeat(seat)) return;
    seats_[seat].go = on;
    emit marksChanged();
}

void TableState::setWinner(int seat, bool on) {
    if (!isSeat(seat)) return;
    seats_[seat].winner = on;
    emit marksChanged();
}

// Unlike setScore, this emits nothing.
void TableState::setFinalScore(int seat, int score) {
    if (isSeat(seat)) seats_[seat].finalScore = score;
}

// Opening the show empties every section and every seat's final score; closing it keeps them.
// showChanged(0) stands for the whole show.
void TableState::openShow(bool visible) {
    showVisible_ = visible;
    if (visible)
        for (int k = 1; k <= kCribSection; ++k) {
            sections_[k] = {};
            if (k <= kSeats) seats_[k].finalScore = 0;
        }
    emit showChanged(0);
}

// A section that is also a seat sets that seat's final score, clamped at zero (a section score of
// -3 gives 0); other sections touch no seat.
void TableState::setSection(int k, const ShowSection& section) {
    if (!isSection(k)) return;
    sections_[k] = section;
    if (isSeat(k)) seats_[k].finalScore = std::max(0, section.score);
    emit showChanged(k);
}

// Unlike setSection, the score is stored unclamped, and only seat sections are accepted.
void TableState::setSectionScore(int k, int score) {
    if (!isSeat(k)) return;
    sections_[k].score = score;
    seats_[k].finalScore = score;
    emit showChanged(k);
}

void TableState::startGame(int gametype, int threshold) {
    gametype_ = gametype;
    threshold_ = threshold;
    phase_ = 0;
    dealer_ = 0;
    turnseat_ = 0;
    const int players = cards::playersIn(gametype);
    // Seat 1 is the hosting player's; the others are filled or freed by the game's size.
    for (int s = 2; s <= kSeats; ++s) {
        // With a two-player type, seats 3 and up that a computer holds fall back to Waiting, and a
        // Waiting seat 2 gets a computer; Player seats stay as they are.
        if (s > players && seats_[s].occupant == Occupant::Computer)
            setOccupant(s, Occupant::Waiting);
        else if (s <= players && seats_[s].occupant == Occupant::Waiting)
            setOccupant(s, Occupant::Computer);
    }
    // Scores are zeroed directly, so no scoreChanged fires for them.
    for (int s = 1; s <= kSeats; ++s) {
        Seat& seat = seats_[s];
        seat.score = 0;
        seat.fan = 0;
        seat.go = seat.winner = false;
        seat.finalScore = 0;
        setWatching(s, false);
    }
    hand_.clear();
    picking_ = false;
    starter_ = 0;
    strip_.clear();
    stripCount_ = running_ = 0;
    turnMat_ = doneSeat_ = 0;
    over_ = false;
    showVisible_ = false;
    sections_.fill({});
}

// This restores a game already under way without clearing the hand, the count or the show, and
// only fills Waiting seats; it never frees extra ones.
void TableState::loadStats(int gametype, int threshold, int phase, int dealer, int turnseat,
                           const std::array<int, kSeats + 1>& scores) {
    gametype_ = gametype;
    threshold_ = threshold;
    phase_ = phase;
    dealer_ = dealer;
    turnseat_ = turnseat;
    for (int s = 2; s <= cards::playersIn(gametype); ++s)
        if (seats_[s].occupant == Occupant::Waiting) setOccupant(s, Occupant::Computer);
    // Only scores already made move the pegs off the start row.
    for (int s = 1; s <= kSeats; ++s)
        if (scores[s] != 0) setScore(s, scores[s]);
}

// A second arrival on the same slot replaces the name.
void TableState::addSpectator(int slot, const QString& name) {
    spectators_.insert(slot, name);
}

// Both the slot and the name must match, so a departure naming someone else leaves the current
// spectator; the result decides whether spectatorLeft is emitted.
bool TableState::removeSpectator(int slot, const QString& name) {
    const auto it = spectators_.constFind(slot);
    if (it == spectators_.cend() || *it != name) return false;
    spectators_.erase(it);
    return true;
}
