// The sound layer over the real OpenAL Soft library, on its wave-file
// output: ALSOFT_CONF (set by the build for this program) names a
// configuration that writes the mix to KRUNBALL_WAVE_FILE.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Sound/SoundSystem.h"
#include "game/Sound/SoundManager.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/TempDir.h"

namespace {

// Peak absolute sample of the written wave file (-1 when it cannot be read).
int WaveFilePeak() {
    SF_INFO info{};
    SNDFILE* file = sf_open(KRUNBALL_WAVE_FILE, SFM_READ, &info);
    if (file == nullptr) return -1;
    std::vector<short> samples(4096);
    int peak = 0;
    for (sf_count_t n; (n = sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()))) > 0;)
        for (sf_count_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    sf_close(file);
    return peak;
}

const char* kWaveConfig =
    "<Sound><System><Output><Type>(WAVWRITER)</Type></Output></System>"
    "<Sounds><Groups><List><MenuClick><Params><GroupType>FX</GroupType></Params>"
    "<List><A><Filename>Sound/Menu/Click.wav</Filename></A></List></MenuClick></List></Groups></Sounds></Sound>";

// Plays "MenuClick" by name for a while with the FX group at that volume;
// returns the peak of what the wave writer wrote.
int PlayMenuClick(const ::Test::CTempDir& data, float fxVolume, bool pauseAndStop) {
    Sdk::CFileSystem files;
    files.SetBasePath(data.File(""));
    files.SetSubFolder("");
    auto config = Sdk::CDataTree::ParseText(kWaveConfig);
    {
        KR::CSoundManager manager;
        manager.SetFileSystems(nullptr, &files);
        EXPECT_TRUE(manager.Init(config.get()));
        EXPECT_TRUE(manager.HasSoundSystem());
        Sdk::CSoundSystem* system = manager.GetSoundSystem();
        EXPECT_EQ(system->GetDeviceName(), "Wave File Writer");
        manager.SetGroupVolume(KR::CSoundManager::GROUP_FX, fxVolume);
        KR::CSoundTicket* ticket = manager.CreateTicket("MenuClick");
        EXPECT_NE(ticket, nullptr);
        EXPECT_TRUE(manager.Play(ticket));
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            manager.Update(20.0f);
        }
        if (pauseAndStop && !manager.GetInstances().empty()) {
            Sdk::CSoundChannel* channel = manager.GetInstances().front()->pChannel;
            EXPECT_TRUE(channel->SetPaused(true));
            EXPECT_EQ(system->GetLastResult(), "Sound system is working fine");
            EXPECT_TRUE(manager.StopNow(ticket));
            EXPECT_TRUE(manager.GetInstances().empty());
        }
        manager.DeleteTicket(ticket);
        manager.Release();
    }
    return WaveFilePeak();
}

TEST(WaveWriter, PlayedSoundsReachTheWaveFileThroughTheirGroupVolume) {
    ASSERT_NE(std::getenv("ALSOFT_CONF"), nullptr);
    ::Test::CTempDir data;
    std::filesystem::create_directories(data.File("Sound/Menu"));
    ASSERT_TRUE(::Test::WriteTestTone(data.File("Sound/Menu/Click.wav"), 440.0, 2000, 22050, 1));

    EXPECT_GT(PlayMenuClick(data, 1.0f, false), 1000) << "the tone is in the file";
    EXPECT_EQ(PlayMenuClick(data, 0.0f, false), 0) << "a silent FX group writes silence";
    EXPECT_GT(PlayMenuClick(data, 1.0f, true), 0);

    // The layer's state texts on the real library.
    Sdk::CSoundSystem system;
    EXPECT_FALSE(system.Stop());
    EXPECT_EQ(system.GetLastResult(), "Sound system is already stopped");
    Sdk::CSoundSystemSettings settings;
    settings.iOutputType = Sdk::CSoundSystem::OUTPUT_WAVWRITER;
    EXPECT_TRUE(system.Init(settings)) << system.GetLastResult();
    EXPECT_EQ(system.GetLastResult(), "Sound system is working fine");
    EXPECT_TRUE(system.Release());
    EXPECT_FALSE(system.Release());
    EXPECT_EQ(system.GetLastResult(), "Sound system is already released");
}

} // namespace
