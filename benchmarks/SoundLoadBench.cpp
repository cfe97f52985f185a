// Match sound loading: the game's sound manager loads a match-sized sound set
// (40 groups of one 0.5 s file each, over OpenAL Soft's silent output) and
// unloads it again; the reference reads the same files with libsndfile alone.
// Reported: the time per load and "ratio", load time / reference time.

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/Sound/SoundManager.h"

namespace {

constexpr int kSoundGroups = 40;

std::filesystem::path SoundBenchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "krunball_sound_bench";
        std::filesystem::create_directories(path / "Sound");
        for (int i = 0; i < kSoundGroups; ++i) {
            SF_INFO info{};
            info.samplerate = 22050;
            info.channels = 1;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            const std::string file = (path / "Sound" / ("G" + std::to_string(i) + ".wav")).string();
            SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
            std::vector<short> samples(11025);
            for (size_t f = 0; f < samples.size(); ++f)
                samples[f] = static_cast<short>(8000 * std::sin(0.05 * static_cast<double>(f) * (i + 1)));
            sf_writef_short(out, samples.data(), static_cast<sf_count_t>(samples.size()));
            sf_close(out);
        }
        return path;
    }();
    return folder;
}

std::string SoundBenchSet() {
    std::string xml = "<Set><Groups><List>";
    for (int i = 0; i < kSoundGroups; ++i)
        xml += "<G" + std::to_string(i) + "><List><A><Filename>Sound/G" + std::to_string(i) +
               ".wav</Filename></A></List></G" + std::to_string(i) + ">";
    return xml + "</List></Groups></Set>";
}

double SoundPlainReadSeconds() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSoundGroups; ++i) {
        SF_INFO info{};
        const std::string file = (SoundBenchFolder() / "Sound" / ("G" + std::to_string(i) + ".wav")).string();
        SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
        std::vector<short> samples(static_cast<size_t>(info.frames) * info.channels);
        sf_readf_short(in, samples.data(), info.frames);
        sf_close(in);
        benchmark::DoNotOptimize(samples.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadMatchSoundSet(benchmark::State& state) {
    Sdk::CFileSystem data;
    data.SetBasePath(SoundBenchFolder().string());
    data.SetSubFolder("");
    auto config = Sdk::CDataTree::ParseText(
        "<Sound><System><Output><Type>(NOSOUND)</Type></Output></System><Sounds/></Sound>");
    auto set = Sdk::CDataTree::ParseText(SoundBenchSet());
    KR::CSoundManager manager;
    manager.SetFileSystems(nullptr, &data);
    if (!manager.Init(config.get())) {
        state.SkipWithError("no sound system");
        return;
    }
    double loadSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager.LoadSounds(set.get());
        loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        manager.UnloadSounds(set.get());
        plainSeconds += SoundPlainReadSeconds();
        state.ResumeTiming();
    }
    state.counters["ratio"] = plainSeconds > 0.0 ? loadSeconds / plainSeconds : 0.0;
    manager.Release();
}
BENCHMARK(BM_LoadMatchSoundSet)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
