#include "game/Sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Sound/SoundSystem.h"
#include "game/App/GameVariables.h"
#include "game/Sound/SoundManagerDummy.h"
#include "tests/support/LogCapture.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/TempDir.h"

namespace {

using Test::CFakeSoundBackend;

// Records the callbacks of play requests.
struct SPlayRecord {
    std::vector<std::pair<Sdk::CSoundChannel*, uint32_t>> calls;
    static void Record(void* user, Sdk::CSoundChannel* channel, uint32_t lengthMs) {
        static_cast<SPlayRecord*>(user)->calls.emplace_back(channel, lengthMs);
    }
    KR::CSoundPlayCallback Callback() { return KR::CSoundPlayCallback{&SPlayRecord::Record, this}; }
};

class SoundManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CFakeSoundBackend::Install();
        m_output.SetAppLog(&m_log);
        m_data.SetBasePath(m_dir.File("data"));
        m_data.SetSubFolder("");
        m_user.SetBasePath(m_dir.File("user"));
        m_user.SetSubFolder("");
        KR::CGameVariables::ClearAll();
    }
    void TearDown() override {
        if (m_pManager) m_pManager->Release();
        m_pManager.reset();
        CFakeSoundBackend::Remove();
        KR::CGameVariables::ClearAll();
    }

    void Tone(const std::string& name, int ms, const std::string& root = "data") {
        const std::string path = m_dir.File(root + "/" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(::Test::WriteTestTone(path, 440.0, ms));
    }

    // A manager over the fake with the groups (XML of Groups/List children).
    KR::CSoundManager& Start(const std::string& groups, const std::string& extra = std::string()) {
        m_config = Sdk::CDataTree::ParseText("<Sound><System/>" + extra + "<Sounds><Groups><List>" + groups +
                                             "</List></Groups></Sounds></Sound>");
        m_pManager = std::make_unique<KR::CSoundManager>();
        m_pManager->SetLog(&m_log);
        m_pManager->SetFileSystems(&m_user, &m_data);
        EXPECT_TRUE(m_pManager->Init(m_config.get()));
        return *m_pManager;
    }

    static std::string Group(const std::string& name, const std::string& params, const std::string& files) {
        std::string xml = "<" + name + "><Params>" + params + "</Params><List>";
        int i = 0;
        size_t start = 0;
        while (start <= files.size()) {
            const size_t comma = files.find(',', start);
            const std::string file = files.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!file.empty()) {
                const std::string tag = "E" + std::to_string(i++);
                xml += "<" + tag + "><Filename>" + file + "</Filename></" + tag + ">";
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return xml + "</List></" + name + ">";
    }

    bool Logged(const std::string& text) const { return m_capture.Has(text); }

    ::Test::CTempDir m_dir;
    ::Test::CLogCapture m_capture;  // the current log while the test runs
    Sdk::CLog& m_log = *m_capture.Log();
    Sdk::CAppOutput m_output;
    Sdk::CFileSystem m_data;
    Sdk::CFileSystem m_user;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::unique_ptr<KR::CSoundManager> m_pManager;
};

TEST_F(SoundManagerFixture, InitFailsOverToTheSilentManagerWithItsReasons) {
    struct SCase {
        const char* name;
        const char* xml;
        bool refuseDevice;
        bool disable;
        const char* line;
    };
    const SCase cases[] = {
        {"no node", nullptr, false, false, nullptr},
        {"SoundDisable", "<Sound><Sounds/></Sound>", false, true, nullptr},
        {"no Sounds", "<Sound><System/></Sound>", false, false, "Invalid sound configuration file !"},
        {"no device", "<Sound><Sounds/></Sound>", true, false, "Could not retrieve sounds master channel"},
    };
    for (const SCase& c : cases) {
        CFakeSoundBackend::Install(c.refuseDevice);
        m_capture.Clear();
        KR::CGameVariables host;
        host.Set("SoundDisable", Sdk::CAny(c.disable));
        auto node = c.xml ? Sdk::CDataTree::ParseText(c.xml) : nullptr;
        KR::CSoundManager manager;
        manager.SetLog(&m_log);
        EXPECT_FALSE(manager.Init(node.get())) << c.name;
        if (c.line != nullptr) {
            EXPECT_TRUE(Logged(c.line)) << c.name;
        }
        if (c.refuseDevice) {
            EXPECT_TRUE(Logged("Sound system is not started !"));
            EXPECT_TRUE(Logged("Error initializing output device."));
        }
        manager.Release();
        EXPECT_EQ(manager.GetSoundSystem(), nullptr);
    }
}

TEST_F(SoundManagerFixture, SilentManagerAnswersEveryRequestWithoutSound) {
    std::unique_ptr<KR::CSoundManager> manager = std::make_unique<KR::CSoundManagerDummy>();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CSoundManager>(manager.get()));
    EXPECT_EQ(manager->GetType().GetName(), "CSoundManagerDummy");
    EXPECT_EQ(manager->CreateTicket("Music"), nullptr);
    EXPECT_EQ(manager->CreateTicketFor("Music", 0), nullptr);
    const float position[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(manager->Play(nullptr));
    EXPECT_TRUE(manager->PlayAt(nullptr, position));
    EXPECT_TRUE(manager->Stop(nullptr));
    EXPECT_TRUE(manager->StopTicket(nullptr, true));
    EXPECT_TRUE(manager->LoadSounds(nullptr));
    EXPECT_TRUE(manager->Update(16.0f));
    EXPECT_FALSE(manager->IsFading());
    EXPECT_FLOAT_EQ(manager->GetGroupVolume(KR::CSoundManager::GROUP_MUSIC), 0.0f);
    std::vector<Sdk::CFloat3> positions;
    EXPECT_TRUE(manager->LoadPublicPositions(m_config.get(), &positions));
    EXPECT_TRUE(positions.empty());
    // The kept slots refuse the null ticket and never reach a sound system.
    SPlayRecord record;
    EXPECT_FALSE(manager->PlayWithCallback(nullptr, nullptr, record.Callback()));
    EXPECT_FALSE(manager->PlayAtWithCallback(nullptr, position, record.Callback()));
    ASSERT_EQ(record.calls.size(), 2u);
    EXPECT_EQ(record.calls[0].first, nullptr);
    EXPECT_EQ(record.calls[0].second, 0u);
    uint32_t mode = 0;
    EXPECT_EQ(manager->LoadSound("a.wav", &mode, true, nullptr), nullptr);
    auto sounds = Sdk::CDataTree::ParseText("<Sounds><Groups><List><A/></List></Groups></Sounds>");
    EXPECT_TRUE(manager->LoadGroups(sounds->FindChild("Groups"), false));
    EXPECT_EQ(manager->FindGroup("A"), nullptr);
    EXPECT_EQ(manager->GetChannelGroup(0), nullptr);
    manager->Release();
}

TEST_F(SoundManagerFixture, TicketsChooseByTheirGroupsPolicy) {
    for (int i = 0; i < 4; ++i) Tone("S" + std::to_string(i) + ".wav", 100);
    KR::CSoundManager& manager =
        Start(Group("Seq", "<PlayType>Sequence</PlayType>", "S0.wav,S1.wav,S2.wav") +
              Group("Once", "<PlayType>RandomPoolOnce</PlayType>", "S0.wav,S1.wav,S2.wav,S3.wav") +
              Group("Pool", "<PlayType>randompool</PlayType>", "S0.wav,S1.wav,S2.wav,S3.wav") +
              Group("Empty", "<PlayType>RandomPool</PlayType>", "") +
              Group("EmptyOnce", "<PlayType>RandomPoolOnce</PlayType>", "") +
              Group("Numbered", "<PlayType>2</PlayType>", "S0.wav"));
    KR::CSoundTicket* seq = manager.CreateTicket("Seq");
    ASSERT_NE(seq, nullptr);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(seq->Next());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));

    KR::CSoundTicket* once = manager.CreateTicket("Once");
    ASSERT_NE(once, nullptr);
    std::set<int> drawn;
    for (int i = 0; i < 4; ++i) drawn.insert(once->Next());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(once->Next(), -1);
    EXPECT_EQ(once->Next(), -1);

    KR::CSoundTicket* pool = manager.CreateTicket("Pool");
    ASSERT_NE(pool, nullptr);
    for (int round = 0; round < 2; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 4; ++i) seen.insert(pool->Next());
        EXPECT_EQ(seen.size(), 4u);
    }
    EXPECT_EQ(manager.CreateTicket("Empty"), nullptr);
    KR::CSoundTicket* emptyOnce = manager.CreateTicket("EmptyOnce");
    ASSERT_NE(emptyOnce, nullptr);
    EXPECT_EQ(emptyOnce->Next(), -1);
    KR::CSoundTicket* numbered = manager.CreateTicket("Numbered");
    EXPECT_NE(dynamic_cast<KR::CSoundTicketRandom*>(numbered), nullptr) << "a number leaves the policy Random";
    EXPECT_EQ(manager.CreateTicket("Unknown"), nullptr);
    for (KR::CSoundTicket* t : {seq, once, pool, emptyOnce, numbered}) manager.DeleteTicket(t);
}

TEST_F(SoundManagerFixture, ParametersLayerFromDefaultsGroupsAndEntries) {
    KR::CSoundManager& manager = Start("");
    struct SCase {
        const char* group;
        const char* entry; // null: no entry Params
        float min;
        float max;
        uint32_t mode;
    };
    const SCase cases[] = {
        {"<Frequence>22050</Frequence>", nullptr, 22050.0f, 22050.0f, 0},
        {"<FrequenceMin>40000</FrequenceMin><FrequenceMax>48000</FrequenceMax>", nullptr, 40000.0f, 48000.0f, 0},
        {"<FrequenceMin>40000</FrequenceMin><FrequenceMax>48000</FrequenceMax>", "<Volume>0.5</Volume>", 48000.0f,
         48000.0f, 0},
        {"<Mode>(SOFTWARE,FOO)</Mode>", nullptr, -1.0f, -1.0f, 0x40},
        {"<Mode>(D3D,software)</Mode>", nullptr, -1.0f, -1.0f, 0x10},
        {"<Mode>SOFTWARE</Mode>", nullptr, -1.0f, -1.0f, 0},
    };
    for (const SCase& c : cases) {
        auto group = Sdk::CDataTree::ParseText(std::string("<P>") + c.group + "</P>");
        std::unique_ptr<KR::CSoundParams> groupParams(manager.CreateParams(group.get(), nullptr, nullptr));
        auto entry = c.entry ? Sdk::CDataTree::ParseText(std::string("<P>") + c.entry + "</P>") : nullptr;
        std::unique_ptr<KR::CSoundParams> params(manager.CreateParams(entry.get(), nullptr, groupParams.get()));
        EXPECT_FLOAT_EQ(params->fFrequenceMin, c.min) << c.group;
        EXPECT_FLOAT_EQ(params->fFrequenceMax, c.max) << c.group;
        EXPECT_EQ(params->uMode, c.mode) << c.group;
    }
    EXPECT_TRUE(Logged("Unknown sound mode FOO (ignored)"));
    auto types = Sdk::CDataTree::ParseText("<P><GroupType>music</GroupType><PlayType>2</PlayType></P>");
    std::unique_ptr<KR::CSoundParams> params(manager.CreateParams(types.get(), nullptr, nullptr));
    EXPECT_EQ(params->iGroupType, 1);
    EXPECT_EQ(params->iPlayType, KR::SOUND_PLAY_RANDOM);
    std::string key;
    manager.MakeSoundKey(key, "a.wav", 0x40 | 0x80 | 0x10 | 0x2 | 0x4000000);
    EXPECT_EQ(key, "a.wavSoftStream3DLoopCustomRolloff");
}

TEST_F(SoundManagerFixture, EntriesFindVariantsLanguagesAndAlternativeExtensions) {
    Tone("Fx/Kick.wav", 50);
    Tone("Fx/Kick1.wav", 50);
    Tone("Fx/Kick2.wav", 50);
    Tone("Fx/Kick3.wav", 50);
    Tone("Fx/Numbered1.wav", 50);
    Tone("Fx/Numbered2.wav", 50);
    Tone("Sounds/English/Goal.wav", 50);
    m_dir.Write("data/Fx/Junk.wav", "RIFF but not really a wave file");
    KR::CSoundManager& manager = Start(Group("Kick", "", "Fx/Kick.wav") + Group("Numbered", "", "Fx/Numbered.wav") +
                                       Group("Goal", "", "Sounds/$LANGUAGE/Goal.wav") +
                                       Group("Missing", "", "Fx/Nothing.wav") + Group("Junk", "", "Fx/Junk.wav"));
    EXPECT_EQ(manager.FindGroup("Kick")->pGroup->GetCount(), 4) << "Kick, Kick1 .. Kick3";
    EXPECT_EQ(manager.FindGroup("Numbered")->pGroup->GetCount(), 2) << "numbered files only";
    EXPECT_EQ(manager.FindGroup("Goal")->pGroup->GetCount(), 1) << "an unknown language reads English";
    EXPECT_EQ(manager.FindGroup("Missing")->pGroup->GetCount(), 0);
    EXPECT_EQ(manager.FindGroup("Junk")->pGroup->GetCount(), 0);
    EXPECT_TRUE(Logged("Could not load sound Fx/Nothing.wav of group Missing"));
    EXPECT_TRUE(Logged("Junk.wav failed (Unsupported file or audio format.)"));
    manager.Release();
    m_pManager.reset();

    // Alternative extensions: the entry's own extension is never tried; the
    // user folder comes first.
    Tone("Fx/Kick.ogg", 50);
    Tone("Fx/Kick_02.ogg", 50);
    Tone("Fx/Kick_01.wav", 50, "user");
    KR::CSoundManager& second =
        Start(Group("Kick", "<Precache>0</Precache>", "Fx/Kick.mp3"), "<AlternativeExtensions>(OGG,.wav)</AlternativeExtensions>");
    EXPECT_EQ(second.GetAlternativeExtensions(), (std::vector<std::string>{".ogg", ".wav"}));
    const auto& items = second.FindGroup("Kick")->pGroup->GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0]->strPath.find("data/Fx/Kick.ogg"), std::string::npos) << items[0]->strPath;
    EXPECT_NE(items[1]->strPath.find("user/Fx/Kick_01.wav"), std::string::npos) << items[1]->strPath;
    EXPECT_NE(items[2]->strPath.find("data/Fx/Kick_02.ogg"), std::string::npos) << items[2]->strPath;
}

TEST_F(SoundManagerFixture, PlaysAreRefusedAtTheLimits) {
    Tone("a.wav", 5000);
    KR::CSoundManager& manager = Start(Group("Many", "<NbMaxInstances>200</NbMaxInstances>", "a.wav") +
                                       Group("Two", "<NbMaxInstances>2</NbMaxInstances><StartDelay>1</StartDelay>", "a.wav") +
                                       Group("Slow", "<Delay>500</Delay>", "a.wav"));
    KR::CSoundTicket* many = manager.CreateTicket("Many");
    for (int i = 0; i < 128; ++i) ASSERT_TRUE(manager.Play(many)) << i;
    SPlayRecord record;
    EXPECT_FALSE(manager.PlayWithCallback(many, nullptr, record.Callback()));
    ASSERT_EQ(record.calls.size(), 1u);
    EXPECT_EQ(record.calls[0].first, nullptr);
    manager.StopNow(many);
    EXPECT_TRUE(manager.Play(many)) << "room again";
    manager.StopNow(many);

    KR::CSoundTicket* two = manager.CreateTicket("Two");
    EXPECT_TRUE(manager.Play(two));
    EXPECT_TRUE(manager.Play(two));
    EXPECT_FALSE(manager.Play(two)) << "instances in their start delay count";

    KR::CSoundTicket* slow = manager.CreateTicket("Slow");
    EXPECT_FALSE(manager.Play(slow)) << "not in the first 500 ms";
    manager.Update(300.0f);
    EXPECT_FALSE(manager.Play(slow));
    manager.Update(300.0f);
    EXPECT_TRUE(manager.Play(slow));
    manager.Update(300.0f);
    EXPECT_FALSE(manager.Play(slow));
    for (KR::CSoundTicket* t : {many, two, slow}) manager.DeleteTicket(t);
    EXPECT_TRUE(manager.GetInstances().empty());
}

TEST_F(SoundManagerFixture, InstancesFollowTheirDelaysAndFades) {
    Tone("three.wav", 3000);
    KR::CSoundManager& manager =
        Start(Group("End", "<FadeOut>1</FadeOut>", "three.wav") +
              Group("Delayed", "<StartDelay>1</StartDelay><FadeIn>0.5</FadeIn>", "three.wav") +
              Group("Loop", "<Mode>(LOOP_NORMAL)</Mode><FadeOut>2</FadeOut>", "three.wav"));
    KR::CSoundTicket* end = manager.CreateTicket("End");
    ASSERT_TRUE(manager.Play(end));
    const KR::CSoundInstance* instance = manager.GetInstances().front();
    EXPECT_FLOAT_EQ(instance->fEnd, 3.0f);
    for (int i = 0; i < 19; ++i) manager.Update(100.0f);
    EXPECT_EQ(instance->iState, KR::CSoundInstance::STATE_PLAYING) << "1.9 s";
    manager.Update(200.0f);
    EXPECT_EQ(instance->iState, KR::CSoundInstance::STATE_FADE_OUT) << "fades from 2 s";
    EXPECT_TRUE(manager.IsFading() || instance->fTimer > 0.0f);
    manager.Update(500.0f);
    EXPECT_NEAR(instance->pChannel->GetVolume(), 0.5f, 0.01f);
    manager.Update(600.0f);
    EXPECT_TRUE(manager.GetInstances().empty());

    KR::CSoundTicket* delayed = manager.CreateTicket("Delayed");
    ASSERT_TRUE(manager.Play(delayed));
    instance = manager.GetInstances().front();
    EXPECT_TRUE(instance->pChannel->GetPaused());
    EXPECT_FLOAT_EQ(instance->pChannel->GetVolume(), 0.0f);
    manager.Update(1000.0f);
    EXPECT_EQ(instance->iState, KR::CSoundInstance::STATE_FADE_IN);
    EXPECT_FALSE(instance->pChannel->GetPaused());
    manager.Update(250.0f);
    EXPECT_NEAR(instance->pChannel->GetVolume(), 0.5f, 0.01f);
    manager.Update(250.0f);
    EXPECT_EQ(instance->iState, KR::CSoundInstance::STATE_PLAYING);
    manager.DeleteTicket(delayed);

    KR::CSoundTicket* loop = manager.CreateTicket("Loop");
    ASSERT_TRUE(manager.Play(loop));
    for (int i = 0; i < 10; ++i) manager.Update(1000.0f);
    ASSERT_EQ(manager.GetInstances().size(), 1u) << "a looping sound never stops by itself";
    EXPECT_TRUE(manager.Stop(loop));
    EXPECT_EQ(manager.GetInstances().front()->iState, KR::CSoundInstance::STATE_FADE_OUT);
    manager.Update(1000.0f);
    EXPECT_NEAR(manager.GetInstances().front()->pChannel->GetVolume(), 0.5f, 0.01f);
    manager.Update(1000.0f);
    EXPECT_TRUE(manager.GetInstances().empty());
    manager.DeleteTicket(end);
    manager.DeleteTicket(loop);
}

TEST_F(SoundManagerFixture, SpeedFactorFollowsThePlaySpeed) {
    struct SCase {
        float speed;
        float pauseSwitch;
        float factor;
    };
    const SCase cases[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.25f}, {5.0f, 1.0f, 2.0f},
                           {8.0f, 1.0f, 2.0f}, {0.5f, 1.0f, 0.5f},  {1.0f, 0.0f, 0.5f}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(KR::CSoundManager::ComputeSpeedFactor(c.speed, c.pauseSwitch), c.factor) << c.speed;
}

TEST_F(SoundManagerFixture, GroupVolumesApplyOnceThroughTheChannelGroups) {
    Tone("a.wav", 2000);
    KR::CSoundManager& manager = Start(Group("Click", "<Volume>0.8</Volume>", "a.wav") +
                                       Group("Theme", "<GroupType>Music</GroupType>", "a.wav"));
    EXPECT_TRUE(manager.SetGroupVolume(KR::CSoundManager::GROUP_FX, 0.5f));
    EXPECT_TRUE(manager.SetGroupVolume(KR::CSoundManager::GROUP_MUSIC, 1.5f));
    EXPECT_FLOAT_EQ(manager.GetGroupVolume(KR::CSoundManager::GROUP_MUSIC), 1.0f);
    manager.SetGroupVolume(KR::CSoundManager::GROUP_COMMENTS, 0.25f);
    EXPECT_FLOAT_EQ(manager.GetGroupVolume(5), 0.25f) << "the index is clamped";
    KR::CSoundTicket* click = manager.CreateTicket("Click");
    ASSERT_TRUE(manager.Play(click));
    const Sdk::CSoundChannel* channel = manager.GetInstances().front()->pChannel;
    EXPECT_FLOAT_EQ(channel->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(channel->GetEffectiveGain(), 0.4f);
    manager.SetGroupVolume(KR::CSoundManager::GROUP_FX, 1.0f);
    EXPECT_FLOAT_EQ(channel->GetEffectiveGain(), 0.8f);

    const float at[3] = {1.0f, 2.0f, 3.0f};
    const float up[3] = {0.0f, 0.0f, 1.0f};
    manager.SetListener(at, up);
    EXPECT_FLOAT_EQ(manager.GetListenerForward()[0] + manager.GetListenerForward()[1], 0.0f);
    const float forward[3] = {0.0f, 3.0f, 5.0f};
    manager.SetListener(at, forward);
    EXPECT_FLOAT_EQ(manager.GetListenerForward()[1], 1.0f);
    manager.Update(16.0f);
    EXPECT_FLOAT_EQ(CFakeSoundBackend::Last()->GetListenerPosition()[2], 3.0f);
    manager.DeleteTicket(click);
}

TEST_F(SoundManagerFixture, DeferredLoadsCallBackInALaterUpdate) {
    Tone("late.wav", 1500);
    KR::CSoundManager& manager = Start(Group("Late", "<Precache>0</Precache>", "late.wav,gone.wav") +
                                       Group("Gone", "<Precache>0</Precache>", "late.wav"));
    KR::CSoundTicket* late = manager.CreateTicket("Late");
    auto* item = manager.FindGroup("Late")->pGroup->GetItem(0);
    ASSERT_NE(item, nullptr);
    SPlayRecord record;
    EXPECT_TRUE(manager.PlayWithCallback(late, item, record.Callback()));
    EXPECT_TRUE(record.calls.empty());
    EXPECT_FALSE(manager.PlayWithCallback(late, item, record.Callback())) << "one pending load per item";
    ASSERT_EQ(record.calls.size(), 1u);
    EXPECT_EQ(manager.GetPendingPlayCount(), 1u);
    for (int i = 0; i < 500 && manager.GetPendingPlayCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        manager.Update(1.0f);
    }
    ASSERT_EQ(record.calls.size(), 2u);
    EXPECT_NE(record.calls[1].first, nullptr);
    EXPECT_EQ(record.calls[1].second, 1500u);
    ASSERT_EQ(manager.GetInstances().size(), 1u);
    EXPECT_NE(manager.GetInstances().front()->pOwnedSound, nullptr);
    // The loaded sound goes with its instance.
    manager.StopNow(late);
    EXPECT_EQ(item->pSound.load(), nullptr);

    // The file went away: the callback gets (null, 0).
    std::filesystem::remove(m_dir.File("data/late.wav"));
    KR::CSoundTicket* gone = manager.CreateTicket("Gone");
    SPlayRecord missing;
    EXPECT_TRUE(manager.PlayWithCallback(gone, nullptr, missing.Callback()));
    for (int i = 0; i < 500 && manager.GetPendingPlayCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        manager.Update(1.0f);
    }
    ASSERT_EQ(missing.calls.size(), 1u);
    EXPECT_EQ(missing.calls[0].first, nullptr);
    manager.DeleteTicket(late);
    manager.DeleteTicket(gone);
}

TEST_F(SoundManagerFixture, UnloadingKeepsSoundsSharedWithAnotherGroup) {
    Tone("shared.wav", 200);
    Tone("own.wav", 200);
    KR::CSoundManager& manager = Start(Group("A", "", "shared.wav,own.wav") + Group("B", "", "shared.wav"));
    EXPECT_EQ(manager.GetCacheSize(), 2u) << "the same file and mode loads once";
    auto set = Sdk::CDataTree::ParseText("<Set><Groups><List><A/></List></Groups></Set>");
    KR::CSoundTicket* a = manager.CreateTicket("A");
    ASSERT_TRUE(manager.Play(a));
    manager.DeleteTicket(a);
    EXPECT_TRUE(manager.UnloadSounds(set.get()));
    EXPECT_EQ(manager.FindGroup("A"), nullptr);
    EXPECT_EQ(manager.GetCacheSize(), 1u);
    KR::CSoundTicket* b = manager.CreateTicket("B");
    EXPECT_TRUE(manager.Play(b));
    manager.DeleteTicket(b);
    EXPECT_TRUE(manager.LoadSounds(set.get()));
    EXPECT_NE(manager.FindGroup("A"), nullptr) << "a set of group names loads again (without files here)";
}

} // namespace
