// Microseconds per discard advice (every discard of one deal), over a fixed set
// of random deals so that branch prediction cannot learn one deal.
#include "advice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::vector<std::vector<int>> randomDeals(std::size_t n, int cards) {
    std::mt19937 gen(11);
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    std::vector<std::vector<int>> deals(n);
    for (auto& d : deals) {
        std::shuffle(deck.begin(), deck.end(), gen);
        d.assign(deck.begin(), deck.begin() + cards);
    }
    return deals;
}

// Argument: the number of players (2: six cards dealt, 3 and 4: five).
void BM_adviseDiscard(benchmark::State& state) {
    const int players = int(state.range(0));
    const auto deals = randomDeals(256, players == 2 ? 6 : 5);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::adviseDiscard(deals[i], (i & 1) != 0, players));
        i = (i + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_adviseDiscard)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
