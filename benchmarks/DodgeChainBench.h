#pragma once
// The dodge chain of DodgeChainBench.cpp, for the benchmarks that report a
// ratio to it (BlockBench.cpp, PassCatchBench.cpp), and what the character benchmarks share: the
// match world's start, the state test and the median they report (a loaded
// machine's pre-emptions hit a few samples hard).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Sdk/Common/ClassDesc.h"
#include "game/Game/Actors/Character/ActorCharacter.h"

namespace MatchWorld {
class CMatchWorld;
struct SWorldOptions;
} // namespace MatchWorld

namespace DodgeChainBench {

// Dodges in one chain (every cell the mover leaves lies in a tackle zone).
constexpr int kDodgesPerChain = 6;

// One run of a match action: its time and the frames it took.
struct SActionRun {
    double dSeconds = 0.0;
    int iFrames = 0;
};

// Builds a fresh match world (not timed), runs one dodge chain to its end and
// gives its time; false with the reason when the world could not be built or
// the chain did not end as it must.
bool RunDodgeChain(SActionRun& run, std::string& error);

// Builds the world and starts its lockstep; false with the reason.
bool StartMatchWorld(MatchWorld::CMatchWorld& world, const MatchWorld::SWorldOptions& options, std::string& error);

// True when a state of that class is anywhere on the character's stack.
template <class T>
bool HoldsState(const KR::CActorCharacter* character) {
    for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
        if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
    return false;
}

// The median of the samples (0 without any); the samples are reordered.
double MedianOf(std::vector<double>& samples);

// Times one action against a dodge chain in every iteration (each in a fresh
// world) and reports the medians as "<name>_us" and "chain_us", their ratio
// and the frames each took. runAction(SActionRun&, std::string& error) -> bool.
template <class RunAction>
void ReportAgainstDodgeChain(benchmark::State& state, const std::string& name, RunAction runAction) {
    std::vector<double> actions, chains;
    int actionFrames = 0, chainFrames = 0;
    for (auto _ : state) {
        SActionRun action, chain;
        std::string error;
        if (!runAction(action, error) || !RunDodgeChain(chain, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(action.dSeconds);
        actions.push_back(action.dSeconds);
        chains.push_back(chain.dSeconds);
        actionFrames = action.iFrames;
        chainFrames = chain.iFrames;
    }
    const double action = MedianOf(actions);
    const double chain = MedianOf(chains);
    state.counters[name + "_us"] = action * 1e6;
    state.counters["chain_us"] = chain * 1e6;
    state.counters["ratio"] = chain > 0.0 ? action / chain : 0.0;
    state.counters[name + "_frames"] = actionFrames;
    state.counters["chain_frames"] = chainFrames;
}

} // namespace DodgeChainBench
