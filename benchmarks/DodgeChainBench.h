#pragma once
// The dodge chain of DodgeChainBench.cpp, for the benchmarks that report a
// ratio to it (BlockBench.cpp), and the median the character benchmarks
// report (a loaded machine's pre-emptions hit a few samples hard).

#include <string>
#include <vector>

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

// The median of the samples (0 without any); the samples are reordered.
double MedianOf(std::vector<double>& samples);

} // namespace DodgeChainBench
