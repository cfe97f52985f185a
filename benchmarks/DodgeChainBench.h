#pragma once
// The dodge chain of DodgeChainBench.cpp, for the benchmarks that report a
// ratio to it (BlockBench.cpp), and what the character benchmarks share: the
// match world's start, the state test and the median they report (a loaded
// machine's pre-emptions hit a few samples hard).

#include <string>
#include <vector>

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

} // namespace DodgeChainBench
