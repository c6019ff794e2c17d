// Headless games: the real Game, a GameIO that only listens for the winner, a hand-ticked clock.
#include "duel.h"

#include "game.h"

#include <QList>

namespace host {
namespace {

class QuietIO : public GameIO {
  public:
    void sendTo(int, const QByteArray&) override {}
    void broadcast(const QByteArray& msg) override {
        if (msg.startsWith("CMD_winner+")) {
            ++winners;
            const QList<QByteArray> f = msg.split('+');
            if (f.size() > 1) winner = f[1].toInt();
        } else if (msg.startsWith("CMD_startround+")) {
            ++rounds;
        }
    }
    void broadcastExcept(int, const QByteArray& msg) override { broadcast(msg); }
    bool isConnected(int) const override { return false; }
    bool isComputer(int) const override { return true; }
    void startPacing(int) override { running = true; }
    void stopPacing() override { running = false; }
    bool pacing() const override { return running; }
    void logLine(const QString&) override {}

    bool running = false;
    int winners = 0;
    int winner = 0;
    int rounds = 0;
};

} // namespace

HeadlessResult playHeadless(const HeadlessGame& g) {
    QuietIO io;
    Rng rng(g.seed);
    Game game(io, rng);
    game.setSpeedProvider([] { return 1; });
    for (int s = 1; s <= 4; ++s)
        game.setComputer(s, g.seats[static_cast<std::size_t>(s)]);
    game.startgame("Duel", g.to61 ? "2" : "1", g.gametype);
    // A game to 121 takes a few thousand ticks; far more means it no longer moves on.
    long ticks = 0;
    while (game.running() && io.pacing() && ticks < 2'000'000) {
        game.tick();
        ++ticks;
    }
    HeadlessResult r;
    r.winner = io.winner;
    r.winnerMessages = io.winners;
    r.rounds = io.rounds;
    r.stuck = game.running();
    for (int s = 1; s <= 4; ++s)
        r.scores[static_cast<std::size_t>(s)] = game.seat(s).score;
    return r;
}

} // namespace host
