// Whole games headless through the real Game: Expert seats, classic seats and mixtures play
// every game type to both targets and end with exactly one winner.
#include "duel.h"

#include "cards.h"
#include "game.h"

#include <gtest/gtest.h>

using host::Computer;

TEST(HeadlessGames, EveryMixOfComputersPlaysToASingleWinner) {
    const Computer advice{true, false, {}}, play{false, true, {}};
    const struct {
        const char* name;
        std::array<Computer, 5> seats;
    } mixes[] = {
        {"all Expert",
         {{{}, Computer::expert(), Computer::expert(), Computer::expert(), Computer::expert()}}},
        {"Expert and classic",
         {{{}, Computer::expert(), Computer::classic(), Computer::expert(), Computer::classic()}}},
        {"advice discards and Expert play", {{{}, advice, play, advice, play}}},
    };
    for (const auto& mix : mixes)
        for (int type = 1; type <= 4; ++type)
            for (bool to61 : {false, true})
                for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                    SCOPED_TRACE(testing::Message()
                                 << mix.name << ", type " << type << (to61 ? " to 61" : " to 121")
                                 << ", seed " << seed);
                    const host::HeadlessResult r =
                        host::playHeadless({type, to61, mix.seats, seed});
                    ASSERT_FALSE(r.stuck);
                    ASSERT_EQ(r.winnerMessages, 1);
                    ASSERT_TRUE(cards::seatInGame(type, r.winner));
                    const int threshold = to61 ? 60 : 120;
                    EXPECT_GT(r.scores[static_cast<std::size_t>(r.winner)], threshold);
                    for (int s = 1; s <= cards::playersIn(type); ++s) {
                        const bool side =
                            s == r.winner || (type == 4 && s == cards::partnerOf(r.winner));
                        if (!side) {
                            EXPECT_LE(r.scores[static_cast<std::size_t>(s)], threshold)
                                << "seat " << s;
                        }
                    }
                    EXPECT_GE(r.rounds, 1);
                }
}

// The seed decides the game: the same seats and seed play the same game again.
TEST(HeadlessGames, ASeedPlaysTheSameGameAgain) {
    const std::array<Computer, 5> seats{{{}, Computer::expert(), Computer::classic(), {}, {}}};
    const host::HeadlessResult a = host::playHeadless({1, false, seats, 77});
    const host::HeadlessResult b = host::playHeadless({1, false, seats, 77});
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.rounds, b.rounds);
}

namespace {
// Nobody connected, nothing recorded: just enough host for a Game put into a position.
class NoTables : public host::GameIO {
  public:
    void sendTo(int, const QByteArray&) override {}
    void broadcast(const QByteArray&) override {}
    void broadcastExcept(int, const QByteArray&) override {}
    bool isConnected(int) const override { return false; }
    bool isComputer(int) const override { return true; }
    void startPacing(int) override {}
    void stopPacing() override {}
    bool pacing() const override { return false; }
    void logLine(const QString&) override {}
};
} // namespace

// The Expert weighs the crib for its side when its side deals: the dealer's and, in
// partnerships, the dealer's partner's; against it for everyone else.
TEST(HeadlessGames, TheExpertCountsTheCribForTheDealersSide) {
    NoTables io;
    Rng rng(1);
    host::Game game(io, rng);
    for (int type : {2, 3, 4}) {
        host::Position p;
        p.gametype = type;
        p.dealer = 1;
        p.discarding = true;
        // Each seat: a 5, a ten-card and three loose cards, so the owner of the crib matters.
        for (int s = 1; s <= 4; ++s)
            p.hands[static_cast<std::size_t>(s)] = {0,
                                                    5 + 13 * (s - 1),
                                                    13 * (s - 1) + 11,
                                                    13 * (s - 1) + 2,
                                                    13 * (s - 1) + 7,
                                                    13 * (s - 1) + 9,
                                                    0};
        game.setPosition(p);
        for (int s = 1; s <= cards::playersIn(type); ++s) {
            SCOPED_TRACE(testing::Message() << "type " << type << " seat " << s);
            const bool ours = s == 1 || (type == 4 && s == 3);
            Rng a(2), b(2);
            EXPECT_EQ(host::computerDiscardFor(game, s, Computer::expert(), a),
                      rules::expertDiscard(game.seat(s).hand, type, ours, b));
        }
    }
}
