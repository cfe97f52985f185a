// A dodge chain: a character of a turn-based match (movement 8) walks seven
// cells straight through three opponents' tackle zones; every cell it enters
// and then leaves lies beside one (the start cell is not checked), so each
// of six steps is a tackle check, the opponent's tackle and a dodge roll
// through the dice engine (throw state, log entry, announcement). The
// dodges are forced to succeed (scenario hook "ForcingDodge"), so every
// chain is the same six dodges. The world (shipped configuration, two teams
// of three computer-played characters, lockstep in local mode) is built
// afresh for each chain and not timed; the time is the frames from the move
// order to the mover standing idle on its last cell. Counters (medians of
// the iterations): "chain_median_us" one chain, "dodge_us" one dodge of it;
// "frames" the frames of a chain (100 ms each).

#include "benchmarks/DodgeChainBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/support/MatchWorldBuilder.h"

namespace DodgeChainBench {

bool StartMatchWorld(MatchWorld::CMatchWorld& world, const MatchWorld::SWorldOptions& options, std::string& error) {
    if (!world.Build(options)) {
        error = world.GetBuildError();
        return false;
    }
    if (!world.Net().StartLockstep()) {
        error = "the lockstep did not start";
        return false;
    }
    return true;
}

double MedianOf(std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    const size_t middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle), samples.end());
    const double upper = samples[middle];
    if (samples.size() % 2 != 0) return upper;
    return (upper + *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle))) / 2.0;
}

bool RunDodgeChain(SActionRun& run, std::string& error) {
    run = SActionRun();
    MatchWorld::CMatchWorld world;
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    options.rows[0] = {MatchWorld::SCharacterRow{"Dodger", 1, 8, 3, 3, 8, {}}};
    if (!StartMatchWorld(world, options, error)) return false;
    world.ForceHooks({{KR::Scenario::HOOK_FORCING_DODGE, 1}});
    // The mover on (7, 10), its path (7, 11) to (7, 17); opponents on (8, 12),
    // (6, 14) and (8, 16) touch every cell of the path but the last.
    const bool standing = world.StandIdle(0, 0, 7, 10) && world.StandIdle(1, 0, 8, 12) &&
                          world.StandIdle(1, 1, 6, 14) && world.StandIdle(1, 2, 8, 16);
    if (!standing) {
        error = "the characters could not stand idle";
        return false;
    }
    KR::CActorCharacter* mover = world.Character(0, 0);
    KR::CCell* last = world.Cell(7, 11 + kDodgesPerChain);

    const auto start = std::chrono::steady_clock::now();
    mover->ClearPath();
    for (int i = 0; i <= kDodgesPerChain; ++i) mover->SetPathCell(static_cast<uint8_t>(i), world.Cell(7, 11 + i));
    mover->SetDestinationCell(last);
    if (!mover->PushStateMoveTT()) {
        error = "the move did not start";
        return false;
    }
    int checks = 0;
    const bool ended = world.RunUntil(
        [&] {
            ++checks;
            return !HoldsState<KR::CStateCharacterMove>(mover) &&
                   Sdk::IsKindOf<KR::CStateCharacterIdle>(mover->GetCurrentState());
        },
        1000);
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.iFrames = checks - 1;

    const size_t rolls = world.Gui().CountMatchLogEntries(2);
    if (!ended || mover->GetCell() != last || rolls != static_cast<size_t>(kDodgesPerChain)) {
        error = "the chain ended with " + std::to_string(rolls) + " rolls" + (ended ? "" : " (not within the bound)") +
                (mover->GetCell() == last ? "" : ", short of its last cell");
        for (const std::string& line : world.MatchLogDigest()) error += "\n" + line;
        return false;
    }
    return true;
}

} // namespace DodgeChainBench

namespace {

void BM_DodgeChain(benchmark::State& state) {
    std::vector<double> samples;
    int frames = 0;
    for (auto _ : state) {
        DodgeChainBench::SActionRun run;
        std::string error;
        if (!DodgeChainBench::RunDodgeChain(run, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(run.dSeconds);
        samples.push_back(run.dSeconds);
        frames = run.iFrames;
    }
    const double median = DodgeChainBench::MedianOf(samples);
    state.counters["chain_median_us"] = median * 1e6;
    state.counters["dodge_us"] = median * 1e6 / double(DodgeChainBench::kDodgesPerChain);
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_DodgeChain)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
