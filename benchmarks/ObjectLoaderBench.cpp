// 32 generated characters (a match's players and more) loaded as graphics
// objects through one object loader with clone sharing (one read, then
// clones of the cached master), against 32 loads that each start from an
// empty cache, measured in the same run: the "ratio" counter is shared-load
// time over uncached-load time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Gfx/Object.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/main/PrMainLibrary.h"

namespace {

constexpr int kLoaderBenchCharacters = 32;
const std::string kLoaderBenchKfm = std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm";

class CBenchObject : public Gfx::CObject {
public:
    ~CBenchObject() override { Unload(); }
};

// Loads the characters; with shared, through one cache, else each from an
// empty cache. Seconds spent loading; the objects are unloaded after.
double LoadCharacters(Gfx::CRenderer& renderer, bool shared, bool& ok) {
    std::vector<std::unique_ptr<CBenchObject>> objects;
    objects.reserve(kLoaderBenchCharacters);
    renderer.ResetObjectLoader();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoaderBenchCharacters; ++i) {
        if (!shared) renderer.ResetObjectLoader();
        auto object = std::make_unique<CBenchObject>();
        Gfx::CObjectInit init(kLoaderBenchKfm.c_str(), PrPoint3(100.0f * static_cast<float>(i), 0.0f, 0.0f),
                              &renderer, 0, false, false, shared, true);
        ok = object->Load(init) && ok;
        objects.push_back(std::move(object));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    objects.clear();
    return seconds;
}

void BM_CharacterLoadsCloneSharedVsUncached(benchmark::State& state) {
    PrAnimationLibraryRegister();
    PrLibrariesStartUp();
    {
        Gfx::CRenderer renderer;
        renderer.CreateObjectLoader(nullptr);
        double sharedTime = 0, uncachedTime = 0;
        bool ok = true;
        for (auto _ : state) {
            sharedTime += LoadCharacters(renderer, true, ok);
            uncachedTime += LoadCharacters(renderer, false, ok);
        }
        if (!ok) state.SkipWithError("a character did not load");
        state.counters["ratio"] = uncachedTime > 0 ? sharedTime / uncachedTime : 0.0;
        state.counters["shared_ms"] = benchmark::Counter(sharedTime * 1e3 / static_cast<double>(state.iterations()));
        state.counters["uncached_ms"] =
            benchmark::Counter(uncachedTime * 1e3 / static_cast<double>(state.iterations()));
        renderer.ReleaseObjectLoader();
    }
    PrLibrariesShutDown();
}

} // namespace

BENCHMARK(BM_CharacterLoadsCloneSharedVsUncached)->Unit(benchmark::kMillisecond);
