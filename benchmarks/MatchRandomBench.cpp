// The match generator: raw draws beside the standard library's MT19937, six-sided
// rolls through the rules, and the restore of a saved state (reseed and replay).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Match/RandomMersenneTwister.h"

namespace {

void BM_MatchGeneratorDraw(benchmark::State& state) {
    KR::CRandomMersenneTwister random(666, 0);
    uint32_t sum = 0;
    for (auto _ : state) sum += random.NextRaw();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchGeneratorDraw);

void BM_StdMt19937Draw(benchmark::State& state) {
    std::mt19937 engine(666);
    uint32_t sum = 0;
    for (auto _ : state) sum += engine();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StdMt19937Draw);

class CBenchHost : public KR::IMatchRulesHost {
public:
    KR::CRandomMersenneTwister* GetSyncRandom() const override { return &m_random; }
    mutable KR::CRandomMersenneTwister m_random{666, 0};
};

void BM_RollSixSidedDie(benchmark::State& state) {
    CBenchHost host;
    KR::SetMatchRulesHost(&host);
    uint32_t sum = 0;
    for (auto _ : state) sum += KR::RollDie(KR::SDie{1, 6});
    KR::SetMatchRulesHost(nullptr);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollSixSidedDie);

// Restoring a match whose generator has drawn a million values.
void BM_RestoreMillionDraws(benchmark::State& state) {
    KR::CRandomMersenneTwister random(4357, 0);
    const Sdk::CRandomState saved(666, static_cast<uint64_t>(state.range(0)));
    for (auto _ : state) {
        random.SetState(saved);
        benchmark::DoNotOptimize(random.GetState());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RestoreMillionDraws)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
