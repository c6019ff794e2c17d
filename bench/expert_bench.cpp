// Time of one Expert decision: a card in the play (the lead of a round, the costliest, and a
// card on a running count) and a discard, over fixed random deals.
#include "cards.h"
#include "expert.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::vector<int> shuffled(std::mt19937& gen) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), gen);
    return deck;
}

// Argument: cards already on the count (0: the lead with four cards against four).
std::vector<rules::PlayView> positions(int onCount, int players) {
    std::mt19937 gen(13);
    std::vector<rules::PlayView> out;
    while (out.size() < 256) {
        const std::vector<int> deck = shuffled(gen);
        rules::PlayView v;
        v.players = players;
        for (int pos = 1; pos <= 4; ++pos)
            v.hand[pos] = deck[static_cast<std::size_t>(pos - 1)];
        int total = 0;
        for (int k = 0; k < onCount; ++k) {
            const int c = deck[static_cast<std::size_t>(4 + k)];
            total += cards::countValue(c);
            v.count.push_back(c);
            v.seen[c] = true;
        }
        if (total > 21) continue;
        v.seen[deck[10]] = true; // the starter
        v.nextHolds = 4 - onCount / 2;
        out.push_back(v);
    }
    return out;
}

void BM_expertPlay(benchmark::State& state) {
    const auto views = positions(int(state.range(0)), int(state.range(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::expertPlay(views[i]));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_expertPlay)->Args({0, 2})->Args({2, 2})->Args({0, 4})->Unit(benchmark::kMicrosecond);

// Argument: the game type (1: six cards, two given; 2..4: five cards, one given).
void BM_expertDiscard(benchmark::State& state) {
    const int gametype = int(state.range(0));
    std::mt19937 gen(17);
    std::vector<rules::Hand> hands(256);
    for (rules::Hand& h : hands) {
        const std::vector<int> deck = shuffled(gen);
        for (int pos = 1; pos <= cards::cardsDealt(gametype); ++pos)
            h[pos] = deck[static_cast<std::size_t>(pos)];
    }
    Rng rng(3);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::expertDiscard(hands[i], gametype, (i & 1) != 0, rng));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_expertDiscard)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
