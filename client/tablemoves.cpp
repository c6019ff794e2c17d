// The player's presses at the table (cards, OK, Done, sorting) into moves for the host.
#include "tablegame.h"

#include "commands.h"
#include "tablesession.h"
#include "tablestate.h"

void TableGame::sortthem() {
    state_.hand().sort();
    state_.handUpdated();
}

void TableGame::cardimagesMouseDown(int pos, bool leftButton) {
    if (!leftButton) {
        sortthem();
        return;
    }
    const int me = state_.myseat();
    if (!state_.picking() || state_.turnseat() != me || !state_.connected()) return;
    const HandModel::Press done = state_.hand().press(pos, state_.phase());
    if (done == HandModel::Press::Play) {
        emit status(QString());
        session_.send(proto::message(cmd::playcard, {me, pos}, proto::Trail::Plus));
        state_.setTurn(0); // no second card before the host answers
    }
    if (done != HandModel::Press::Nothing) state_.handUpdated();
}

void TableGame::raiseToGive(const QList<int>& positions) {
    const int me = state_.myseat();
    if (me == 0 || !state_.picking() || state_.turnseat() != me || !state_.connected()) return;
    if (state_.hand().pickExactly(positions, state_.phase())) state_.handUpdated();
}

void TableGame::button_okClick() {
    const int me = state_.myseat();
    if (state_.turnseat() != me || me == 0) return;
    const auto [first, second] = state_.hand().picks();
    // OK without a pick would send nothing the host takes and leave the turn shut.
    if (first == 0) return;
    state_.setTurn(0);
    if (!state_.picking() || !state_.connected()) return;
    state_.hand().hideOk();
    state_.setPicking(false);
    session_.send(proto::message(cmd::sendcard, {me, first, second}, proto::Trail::Plus));
    emit status(QStringLiteral("Waiting on other players.."));
    if (state_.turnMat() == me) state_.setTurnMat(0);
    state_.handUpdated();
}

void TableGame::button_doneClick() {
    const int me = state_.myseat();
    if (me == 0 || state_.doneSeat() != me || !state_.connected()) return;
    session_.send(proto::message(cmd::clickdone, {me}, proto::Trail::Plus));
}
