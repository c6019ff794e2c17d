#pragma once
// TableGame: the game as this table shows and plays it. It reads the host's
// game messages (the deal, the discards, the play, the show and the winner)
// into the table's state, says what the views should write and play (status,
// score log lines, sound cues), and turns the player's presses into moves.
// Every field is checked before anything changes.
#include "rng.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TableSession;
class TableState;
namespace proto {
class FieldReader;
}

class TableGame : public QObject {
    Q_OBJECT
  public:
    TableGame(TableState& state, TableSession& session);

    // The leader lines draw from it; tests seed it.
    Rng& rng() { return rng_; }
    // "Turn Sound": "turnnew" when New, "turn" when Classic.
    void setNewTurnSound(bool on) { newTurnSound_ = on; }

    // ---- The player's moves ----------------------------------------------------------
    // A press on the own card at hand position `pos`; a right press sorts.
    void cardimagesMouseDown(int pos, bool leftButton);
    void button_okClick();
    // Raises the cards at these hand positions as the picks to give, as presses
    // on them would; OK still sends them. Nothing unless the player must give now.
    void raiseToGive(const QList<int>& positions);
    void button_doneClick();
    void sortthem();

    // ---- Texts -------------------------------------------------------------------------
    // The point lines of a show section.
    static QStringList pointLines(int total, int fifteens, int pairs, int runs, int flush, int nobs,
                                  bool crib);
    // "You peg 2 for a Pair" / "Ann pegs 2 for a Pair"; empty for an unknown kind.
    static QString extraLine(const QString& who, bool me, int kind);
    // The line naming the leader at a round's start; empty when nobody has scored.
    QString leaderLine();

  signals:
    void status(const QString& text);
    void scoreLine(const QString& text); // one line of the score log
    void chatLine(const QString& text);  // a notice in the chat (the winner)
    void cue(const QString& name);       // a sound cue
    void gameWon(int seat, int partner);
    // The game ended for the tally: kLocalWinner or the winner's name, and a
    // partner's name when two other partners won.
    void tallyGame(const QString& winner, const QString& partner);

  private:
    void registerHandlers();
    QString nameOf(int seat) const;
    void turnCue();
    void peg(int seat, int score, int partner, int partnerScore);

    void mycards(proto::FieldReader& r);
    void theircards(proto::FieldReader& r);
    void playergive(proto::FieldReader& r);
    void needtwo(proto::FieldReader& r);
    void setcrib(proto::FieldReader& r);
    void gavecards(proto::FieldReader& r);
    void turnover(proto::FieldReader& r);
    void middlecards(proto::FieldReader& r);
    void startround(proto::FieldReader& r);
    void getnextplayer(proto::FieldReader& r);
    void playcard(proto::FieldReader& r);
    void toomuch(proto::FieldReader& r);
    void hegoes(proto::FieldReader& r);
    void scoreEvent(proto::FieldReader& r, const char* what, bool cueFirst);
    void extra(proto::FieldReader& r);
    void startagain(proto::FieldReader& r);
    void final(proto::FieldReader& r);
    void endscore(proto::FieldReader& r);
    void winner(proto::FieldReader& r);

    TableState& state_;
    TableSession& session_;
    Rng rng_;
    bool newTurnSound_ = false;
};
