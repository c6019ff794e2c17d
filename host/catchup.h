#pragma once
// The messages that tell a table joining during a game where the game stands.
#include "game.h"

#include <QByteArray>
#include <vector>

namespace host {

// In the order the table reads them: the scores and phase, the count on the table,
// then every seat's cards (the joiner's own face up) and what the joiner owes.
std::vector<QByteArray> catchUpMessages(const Game& game, int slot);

} // namespace host
