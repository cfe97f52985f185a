// A frame of 22 generated characters (the players of a match) cross-fading
// two sequences, against the same characters playing one sequence each,
// measured in the same run: the "ratio" counter is cross-fading time over
// single-sequence time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/animation/PrControllerManager.h"
#include "engine3d/main/PrMainLibrary.h"
#include "tools/modelgen/Lineman.h"

namespace {

struct Character {
    PrPointer<PrNode> root;
    PrControllerManager* manager = nullptr;
    PrControllerSequence* run = nullptr;
    PrControllerSequence* breathe = nullptr;
};

std::vector<Character> MakeCharacters(bool crossFade) {
    std::vector<Character> characters(22);
    const auto& table = ModelGen::LinemanSequences();
    for (Character& c : characters) {
        c.root = ModelGen::BuildLineman();
        auto* bip = PrObject::CastTo<PrAVObject>(c.root->GetObjectByName("Bip01"));
        c.manager = new PrControllerManager(bip, false);
        c.breathe = ModelGen::BuildLinemanSequence(table[0]);
        c.run = ModelGen::BuildLinemanSequence(table[1]);
        c.manager->AddSequence(c.breathe);
        c.manager->AddSequence(c.run);
        c.breathe->Activate(0, true, 1.0f, 0.0f, nullptr, false);
        // A cross-fade of 1000 s: both sequences weigh in for the whole run.
        if (crossFade) c.manager->CrossFade(c.breathe, c.run, 1000.0f, 0, true, 1.0f, nullptr);
        c.root->Update(0.0f);
    }
    return characters;
}

double Frames(std::vector<Character>& characters, float& time, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        time += 1.0f / 60.0f;
        for (Character& c : characters) c.root->Update(time);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CharactersCrossFadingVsSingle(benchmark::State& state) {
    PrAnimationLibraryRegister();
    PrLibrariesStartUp();
    {
        std::vector<Character> single = MakeCharacters(false);
        std::vector<Character> blended = MakeCharacters(true);
        float ts = 0, tb = 0;
        double singleTime = 0, blendTime = 0;
        for (auto _ : state) {
            blendTime += Frames(blended, tb, 10);
            singleTime += Frames(single, ts, 10);
        }
        state.counters["ratio"] = singleTime > 0 ? blendTime / singleTime : 0.0;
        state.counters["frame_us"] = benchmark::Counter(blendTime * 1e6 / (10.0 * state.iterations()));
    }
    PrLibrariesShutDown();
}

} // namespace

BENCHMARK(BM_CharactersCrossFadingVsSingle)->Unit(benchmark::kMillisecond);
