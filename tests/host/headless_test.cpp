// Whole games headless through the real Game: Expert seats, classic seats and mixtures play
// every game type to both targets and end with exactly one winner.
#include "duel.h"

#include "cards.h"

#include <gtest/gtest.h>

using host::Computer;

TEST(HeadlessGames, EveryMixOfComputersPlaysToASingleWinner) {
    const Computer advice{true, false, {}}, play{false, true, {}};
    const struct {
        const char* name;
        std::array<Computer, 5> seats;
    } mixes[] = {
        {"all Expert", {{{}, Computer::expert(), Computer::expert(), Computer::expert(), Computer::expert()}}},
        {"Expert and classic", {{{}, Computer::expert(), Computer::classic(), Computer::expert(), Computer::classic()}}},
        {"advice discards and Expert play", {{{}, advice, play, advice, play}}},
    };
    for (const auto& mix : mixes)
        for (int type = 1; type <= 4; ++type)
            for (bool to61 : {false, true})
                for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                    SCOPED_TRACE(testing::Message() << mix.name << ", type " << type << (to61 ? " to 61" : " to 121")
                                                    << ", seed " << seed);
                    const host::HeadlessResult r = host::playHeadless({type, to61, mix.seats, seed});
                    ASSERT_FALSE(r.stuck);
                    ASSERT_EQ(r.winnerMessages, 1);
                    ASSERT_TRUE(cards::seatInGame(type, r.winner));
                    const int threshold = to61 ? 60 : 120;
                    EXPECT_GT(r.scores[static_cast<std::size_t>(r.winner)], threshold);
                    for (int s = 1; s <= cards::playersIn(type); ++s) {
                        const bool side = s == r.winner || (type == 4 && s == cards::partnerOf(r.winner));
                        if (!side) {
                            EXPECT_LE(r.scores[static_cast<std::size_t>(s)], threshold) << "seat " << s;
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
