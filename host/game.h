#pragma once
// Game: the host's round and its rules in sequence, owning seats, crib, deck, count and pacing.
// It speaks only through GameIO; others read its state through const views.
#include "computer.h"
#include "gameio.h"
#include "gamestate.h"
#include "rng.h"

#include <functional>

namespace host {

class Game {
  public:
    // The shuffle draws from `rng`; the game keeps both references.
    Game(GameIO& io, Rng& rng);

    // The computer-player speed in ms, read each time a step is paced.
    void setSpeedProvider(std::function<int()> speed) { speed_ = std::move(speed); }
    // Replaces the shuffle (tests stack the deck); by default every card is drawn from the Rng.
    void setShuffle(std::function<Deck(Rng&)> shuffle) { shuffle_ = std::move(shuffle); }
    // Which computer plays the seats the host plays: one for every seat, or one seat's own.
    // Classic unless told; a provider, when set, is asked at every game start for all seats.
    void setComputer(const Computer& who) { computers_.fill(who); }
    void setComputer(int seat, const Computer& who) { computers_.at(seat) = who; }
    void setComputerProvider(std::function<Computer()> who) { computerOf_ = std::move(who); }
    const Computer& computer(int seat) const { return computers_.at(seat); }

    // ---- Moves and events, each judged against the current state -------------
    void startgame(const QByteArray& name, const QByteArray& pointsCode, int type);
    void sendcard(int seat, int pos1, int pos2);
    void playcard(int seat, int pos);
    void clickdone(int seat);
    void tick(); // one interval of the pacing clock
    // Tells a table that joined during the game where the game stands.
    void catchUp(int slot);
    // The seat's table left or chose "just watch": the computer takes over a move it owes.
    void handToComputer(int seat);

    // ---- Reading --------------------------------------------------------------
    bool running() const { return gamerunning_; }
    int gameType() const { return gametype_; }
    int threshold() const { return threshold_; }
    int phase() const { return phase_; }
    int dealer() const { return dealer_; }
    int turn() const { return curplayer_; }
    int starter() const { return starter_; }
    const Seat& seat(int s) const { return seats_.at(s); }
    const Crib& crib() const { return crib_; }
    const Count& count() const { return count_; }
    Step pendingStep() const { return step_; }
    int ticksLeft() const { return ticks_; }

    // Puts a running game into `p` (see Position); nothing is sent and no step is pending.
    void setPosition(const Position& p);

  private:
    void startround();
    void shufflecards();
    void dealcards();
    void findplayer1();
    void turnover();
    void findplayer();
    void startagain();
    bool checkfornocards() const;
    bool checkforwin(int seat);
    void givescoreforextra(int seat);
    void figurescores();
    void computersendcard(int seat);
    void computerplay(int seat);
    void arm(Step step, int ticks);
    void runStep(Step step);

    bool inGame(int seat) const;
    bool holdsCard(int seat) const;
    void addScore(int seat, int points);
    // A scoring message naming the seat, its score, its partner and the partner's score.
    void broadcastPeg(const char* command, int seat);

    GameIO& io_;
    Rng& rng_;
    std::function<int()> speed_;
    std::function<Deck(Rng&)> shuffle_;
    std::function<Computer()> computerOf_;
    std::array<Computer, 5> computers_{}; // by seat 1..4

    std::array<Seat, 5> seats_{}; // by seat 1..4
    Crib crib_;
    Deck deck_{};
    int deckpos_ = 1;
    int starter_ = 0;
    Count count_;
    int gametype_ = 0;
    int threshold_ = 120;
    int phase_ = 0;
    int dealer_ = 0;
    int curplayer_ = 0;
    int lastplayer_ = 0;
    bool gamerunning_ = false;
    bool roundlatch_ = false; // a round is dealt and not yet shown
    Step step_ = Step::None;  // the pacing clock's pending step
    int ticks_ = 0;
};

} // namespace host
