// Scenario hook queries: the game actor's IsScenarioHookActive with a
// current scenario and four scenario matches, over all 92 hooks (one on in
// the slot, one in the last listed scenario, the rest off, so most queries
// walk the whole list), reported with the ratio to plain reads of one
// 92-value array measured in the same run ("ratio_to_array").
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Scenario/Scenario.h"

namespace {

constexpr int kReferenceRounds = 200000;

double PlainArrayNanosPerRound(const std::array<int32_t, KR::Scenario::kHookCount>& hooks) {
    const auto begin = std::chrono::steady_clock::now();
    int on = 0;
    for (int round = 0; round < kReferenceRounds; ++round) {
        for (int hook = 0; hook < KR::Scenario::kHookCount; ++hook) {
            benchmark::DoNotOptimize(hooks.data());
            on += hooks[static_cast<size_t>(hook)] != 0;
        }
    }
    benchmark::DoNotOptimize(on);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - begin).count() / kReferenceRounds;
}

void BM_ScenarioHookActiveSlotAndFourMatches(benchmark::State& state) {
    KR::CActorGame game;
    auto slot = std::make_unique<KR::Scenario::CScenario>();
    slot->SetHook(29, 1);
    game.SetScenario(slot.release());
    for (int i = 0; i < 4; ++i) {
        auto listed = std::make_unique<KR::Scenario::CScenario>();
        if (i == 3) listed->SetHook(63, 1);
        game.AddScenario(std::move(listed));
    }
    std::array<int32_t, KR::Scenario::kHookCount> plain{};
    plain[29] = 1;
    const double reference = PlainArrayNanosPerRound(plain);

    int on = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int hook = 0; hook < KR::Scenario::kHookCount; ++hook) on += game.IsScenarioHookActive(hook);
    }
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(on);
    const double perRound =
        std::chrono::duration<double, std::nano>(end - begin).count() / static_cast<double>(state.iterations());
    state.counters["ratio_to_array"] = reference > 0.0 ? perRound / reference : 0.0;
    state.SetItemsProcessed(state.iterations() * KR::Scenario::kHookCount);
}
BENCHMARK(BM_ScenarioHookActiveSlotAndFourMatches);

} // namespace
