#pragma once
// Which computer plays a seat (the classic rules or the Expert), and its choices read from
// what that seat may know of the game: its own cards, the starter, the cards played.
#include "expert.h"

#include <QByteArray>
#include <optional>

namespace host {

class Game;

struct Computer {
    bool expertDiscard = false; // the Expert's discard, else the classic one
    bool expertPlay = false;    // the Expert's card in the play, else the classic one
    rules::ExpertIdeas ideas;   // what the Expert weighs

    static Computer classic() { return {}; }
    static Computer expert() { return {true, true, {}}; }
    bool operator==(const Computer&) const = default;
};

// "classic" or "expert" (any case); nothing for another word.
std::optional<Computer> computerNamed(const QByteArray& name);

// Positions the seat gives to the crib.
rules::Discard computerDiscardFor(const Game& game, int seat, const Computer& who, Rng& rng);
// Hand position of the seat's card in the play; 0 when none fits.
int computerPlayFor(const Game& game, int seat, const Computer& who);

} // namespace host
