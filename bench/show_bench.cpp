// Nanoseconds per hand for the show counter, over a fixed set of random hands
// so that branch prediction cannot learn one hand.
#include "rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::vector<rules::Show> randomHands(std::size_t n) {
    std::mt19937 gen(7);
    std::array<int, 52> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    std::vector<rules::Show> hands(n);
    for (rules::Show& h : hands) {
        std::shuffle(deck.begin(), deck.end(), gen);
        std::copy_n(deck.begin(), 5, h.begin());
    }
    return hands;
}

void BM_countShow(benchmark::State& state) {
    const std::vector<rules::Show> hands = randomHands(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::countShow(hands[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_countShow);

} // namespace

BENCHMARK_MAIN();
