#include "Sdk/Sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundManager.h"
#include "Sdk/Common/Log.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/TempDir.h"

namespace {

using Test::CFakeSoundBackend;

class SoundSystemFixture : public ::testing::Test {
protected:
    void SetUp() override { CFakeSoundBackend::Install(); }
    void TearDown() override { CFakeSoundBackend::Remove(); }

    // A started system over the fake.
    std::unique_ptr<Sdk::CSoundSystem> Started(const char* systemXml = "<System/>") {
        auto node = Sdk::CDataTree::ParseText(systemXml);
        Sdk::CSoundSystemSettings settings;
        settings.Read(node.get());
        auto system = std::make_unique<Sdk::CSoundSystem>();
        EXPECT_TRUE(system->Init(settings)) << system->GetLastResult();
        return system;
    }

    std::string Tone(const std::string& name, int ms, int channels = 1) {
        const std::string path = m_dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(::Test::WriteTestTone(path, 440.0, ms, 22050, channels));
        return path;
    }

    ::Test::CTempDir m_dir;
};

TEST_F(SoundSystemFixture, StateTextsFollowTheLifecycle) {
    Sdk::CSoundSystem system;
    EXPECT_EQ(system.GetLastResult(), "Sound system is working fine");
    EXPECT_EQ(system.GetOutput(), -1);
    EXPECT_EQ(system.GetLastResult(), "Sound system has not been initialized");
    EXPECT_FALSE(system.Stop());
    EXPECT_EQ(system.GetLastResult(), "Sound system is already stopped");
    EXPECT_TRUE(system.Create());
    EXPECT_FALSE(system.Create());
    EXPECT_EQ(system.GetLastResult(), "Sound system is already initialized");
    EXPECT_EQ(system.GetMasterChannelGroup(), nullptr);
    EXPECT_EQ(system.GetLastResult(), "Sound system has not been started");
    EXPECT_TRUE(system.Start(-1, -1, nullptr));
    EXPECT_FALSE(system.Start(-1, -1, nullptr));
    EXPECT_EQ(system.GetLastResult(), "Sound system is already started");
    EXPECT_NE(system.GetMasterChannelGroup(), nullptr);
    EXPECT_TRUE(system.Release());
    EXPECT_EQ(system.GetLastResult(), "");
    EXPECT_FALSE(system.Release());
    EXPECT_EQ(system.GetLastResult(), "Sound system is already released");
}

TEST_F(SoundSystemFixture, SettingsReadNamesAndDefaults) {
    auto node = Sdk::CDataTree::ParseText(
        "<System><Output><Type>(FOO)</Type></Output><System><Init>(STREAM_FROM_UPDATE,RIGHT_HANDED_3D)</Init>"
        "<NbMaxVirtualChannels>32</NbMaxVirtualChannels></System>"
        "<SoftwareFormat><SoundcardOutputFormatSampleRate>48000</SoundcardOutputFormatSampleRate></SoftwareFormat>"
        "<Listeners><A><Position>(1,2,3)</Position></A><B/></Listeners></System>");
    Sdk::CSoundSystemSettings settings;
    settings.Read(node.get());
    EXPECT_EQ(settings.iOutputType, 0) << "an unknown name gives automatic detection";
    EXPECT_EQ(settings.iInitFlags, 3);
    EXPECT_EQ(settings.iMaxVirtualChannels, 32);
    EXPECT_EQ(settings.iSampleRate, 48000);
    EXPECT_EQ(settings.iFormat, -1) << "a software format missing a key is left alone";
    EXPECT_EQ(settings.iSpeakerMode, -1);
    ASSERT_EQ(settings.listeners.size(), 2u);
    EXPECT_FLOAT_EQ(settings.listeners[0].position[2], 3.0f);
    EXPECT_FLOAT_EQ(settings.listeners[1].forward[1], 0.0f) << "an absent child is the zero vector";
    settings.Read(nullptr);
    EXPECT_EQ(settings.iOutputType, -1);
    ASSERT_EQ(settings.listeners.size(), 1u);
    EXPECT_FLOAT_EQ(settings.listeners[0].forward[1], 1.0f);
    EXPECT_FLOAT_EQ(settings.listeners[0].up[2], 1.0f);

    // Listeners are numbered from 0.
    auto system = Started("<System><Listeners><A/><B/></Listeners></System>");
    EXPECT_EQ(system->GetListenerCount(), 2);
}

TEST_F(SoundSystemFixture, WithoutDeviceTheSystemIsCreatedButNotStarted) {
    CFakeSoundBackend::Install(/*refuse=*/true);
    Sdk::CLogOutputMemory out;
    Sdk::CLog log(&out);
    Sdk::CSoundManager manager;
    manager.SetLog(&log);
    auto node = Sdk::CDataTree::ParseText("<Sound><System/></Sound>");
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_TRUE(manager.Init(node.get()));
    ASSERT_NE(manager.GetSoundSystem(), nullptr);
    EXPECT_TRUE(manager.GetSoundSystem()->IsCreated());
    EXPECT_FALSE(manager.GetSoundSystem()->IsStarted());
    EXPECT_EQ(manager.GetSoundSystem()->GetMasterChannelGroup(), nullptr);
    EXPECT_EQ(manager.GetSoundSystem()->CreateChannelGroup("FX"), nullptr);
    EXPECT_EQ(manager.GetSoundSystem()->CreateSound(m_dir.File("none.wav"), 0), nullptr);
    bool notStarted = false;
    bool reason = false;
    for (const std::string& line : out.GetLines()) {
        if (line.find("Sound system is not started !") != std::string::npos) notStarted = true;
        if (line.find("Error initializing output device.") != std::string::npos) reason = true;
    }
    EXPECT_TRUE(notStarted);
    EXPECT_TRUE(reason);
    EXPECT_TRUE(manager.Update(16.0f));
    manager.Release();
}

TEST_F(SoundSystemFixture, SoundsDecodeAndReportTheirLength) {
    auto system = Started();
    const std::string wav = Tone("a.wav", 500, 2);
    const std::string ogg = Tone("b.ogg", 250);
    Sdk::CSound* sound = system->CreateSound(wav, 0);
    ASSERT_NE(sound, nullptr);
    uint32_t ms = 0;
    EXPECT_TRUE(sound->GetLength(ms, Sdk::SOUND_TIMEUNIT_MS));
    EXPECT_EQ(ms, 500u);
    EXPECT_EQ(sound->GetChannels(), 2);
    EXPECT_EQ(sound->GetName(), wav);
    Sdk::CSound* positional = system->CreateSound(wav, Sdk::SoundMode::D3D);
    ASSERT_NE(positional, nullptr);
    EXPECT_EQ(positional->GetChannels(), 1) << "positional sounds are mixed down to mono";
    Sdk::CSound* vorbis = system->CreateSound(ogg, 0);
    ASSERT_NE(vorbis, nullptr);
    EXPECT_TRUE(vorbis->GetLength(ms));
    EXPECT_NEAR(ms, 250u, 2u);

    int current = 0;
    int peak = 0;
    EXPECT_TRUE(system->GetMemoryStats(current, peak));
    EXPECT_GT(current, 0);
    delete positional;
    int after = 0;
    system->GetMemoryStats(after, peak);
    EXPECT_LT(after, current);
    EXPECT_EQ(peak, current);

    // Bad input: logged through the last result, null.
    EXPECT_EQ(system->CreateSound(m_dir.File("missing.wav"), 0), nullptr);
    EXPECT_EQ(system->GetLastResult(), "File not found.");
    const std::string junk = m_dir.Write("junk.wav", "not a sound file at all");
    EXPECT_EQ(system->CreateSound(junk, 0), nullptr);
    EXPECT_EQ(system->GetLastResult(), "Unsupported file or audio format.");

    // From memory.
    const std::string bytes = ::Test::CTempDir::Read(wav);
    Sdk::CSoundCreateInfo info;
    info.SetLength(static_cast<uint32_t>(bytes.size()));
    Sdk::CSound* memory = system->CreateSound(bytes.data(), Sdk::SoundMode::OPEN_MEMORY, &info);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(memory->GetLength(ms));
    EXPECT_EQ(ms, 500u);
    EXPECT_EQ(system->CreateSound(bytes.data(), Sdk::SoundMode::OPEN_MEMORY, nullptr), nullptr);
    delete memory;
    delete vorbis;
    delete sound;
}

TEST_F(SoundSystemFixture, GroupVolumesMultiplyIntoSourceGains) {
    auto system = Started();
    CFakeSoundBackend* fake = CFakeSoundBackend::Last();
    Sdk::CSound* sound = system->CreateSound(Tone("a.wav", 200), 0);
    ASSERT_NE(sound, nullptr);
    Sdk::CSoundChannelGroup* fx = system->CreateChannelGroup("FX");
    ASSERT_NE(fx, nullptr);
    system->GetMasterChannelGroup()->SetVolume(0.5f);
    Sdk::CSoundChannel* channel = sound->Play(true);
    ASSERT_NE(channel, nullptr);
    EXPECT_FLOAT_EQ(channel->GetFrequency(), 22050.0f) << "the native rate until set";
    channel->SetVolume(0.8f);
    channel->SetChannelGroup(fx);
    fx->SetVolume(0.5f);
    ASSERT_EQ(fake->GetVoices().size(), 1u);
    const auto& voice = fake->GetVoices().begin()->second;
    EXPECT_FLOAT_EQ(voice.gain, 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(voice.state, Sdk::CSoundBackend::VOICE_INITIAL) << "started paused";
    EXPECT_TRUE(voice.relative) << "a 2D sound sits at the listener";
    channel->SetFrequency(44100.0f);
    EXPECT_FLOAT_EQ(voice.pitch, 2.0f);
    channel->SetFrequency(22050.0f);

    // The channel ends with its sound: no current sound, operations give false.
    channel->SetPaused(false);
    fake->SetStepMs(150.0);
    system->Update();
    EXPECT_EQ(channel->GetSound(), sound);
    system->Update();
    system->Update();
    EXPECT_EQ(channel->GetSound(), nullptr);
    EXPECT_FALSE(channel->SetVolume(1.0f));
    EXPECT_FLOAT_EQ(channel->GetVolume(), 0.0f);
    delete channel;
    delete fx;
    delete sound;
}

TEST_F(SoundSystemFixture, VoicesAreStolenByPriorityAndPositionalSoundsUseTheirDistances) {
    CFakeSoundBackend::Install(false, 2);
    auto system = Started();
    Sdk::CSound* sound = system->CreateSound(Tone("a.wav", 200), Sdk::SoundMode::D3D | Sdk::SoundMode::LOOP_NORMAL);
    ASSERT_NE(sound, nullptr);
    Sdk::CSoundChannel* important = sound->Play(false);
    Sdk::CSoundChannel* minor = sound->Play(false);
    ASSERT_NE(important, nullptr);
    ASSERT_NE(minor, nullptr);
    important->SetPriority(10);
    minor->SetPriority(200);
    Sdk::CSoundChannel* third = sound->Play(false);
    ASSERT_NE(third, nullptr) << "takes the least important voice";
    EXPECT_EQ(minor->GetSound(), nullptr);
    EXPECT_EQ(important->GetSound(), sound);
    third->SetPriority(5);
    important->SetPriority(0);
    EXPECT_EQ(sound->Play(false), nullptr) << "no voice is less important than a new one";
    EXPECT_EQ(system->GetLastResult(), "Error trying to allocate a channel.");

    EXPECT_TRUE(important->Set3DMinMaxDistance(4.0f, 40.0f));
    const float where[3] = {1.0f, 2.0f, 3.0f};
    const float still[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(important->Set3DAttributes(where, still));
    bool found = false;
    for (const auto& [id, voice] : CFakeSoundBackend::Last()->GetVoices()) {
        if (voice.minDistance == 4.0f) {
            found = true;
            EXPECT_FALSE(voice.relative);
            EXPECT_FLOAT_EQ(voice.maxDistance, 40.0f);
            EXPECT_FLOAT_EQ(voice.position[1], 2.0f);
        }
    }
    EXPECT_TRUE(found);
    delete sound; // its channels end with it
    EXPECT_EQ(important->GetSound(), nullptr);
    delete important;
    delete minor;
    delete third;
}

TEST_F(SoundSystemFixture, StreamsRefillTheirQueueInUpdate) {
    auto system = Started();
    CFakeSoundBackend* fake = CFakeSoundBackend::Last();
    Sdk::CSound* sound = system->CreateSound(Tone("long.wav", 2000), Sdk::SoundMode::CREATE_STREAM);
    ASSERT_NE(sound, nullptr);
    Sdk::CSoundChannel* channel = sound->Play(false);
    ASSERT_NE(channel, nullptr);
    const auto& voice = fake->GetVoices().begin()->second;
    EXPECT_EQ(voice.queue.size(), 4u) << "a second of audio queued ahead";
    fake->SetStepMs(300.0);
    int frames = 0;
    while (channel->GetSound() != nullptr && frames < 50) {
        system->Update();
        ++frames;
        if (channel->GetSound() != nullptr) {
            EXPECT_LE(voice.queue.size(), 4u);
        }
    }
    EXPECT_EQ(channel->GetSound(), nullptr);
    EXPECT_GE(frames, 6) << "2 s at 300 ms a frame";
    EXPECT_LE(frames, 9);
    delete channel;
    delete sound;
}

} // namespace
