// The "Sound" game system and the sound actor in a real game start (a forked
// child per run, see GameSandbox.h).

#include <gtest/gtest.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Sound/SoundManagerDummy.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/game/Sound/SoundGameRun.h"
#include "tests/support/FakeSoundBackend.h"

namespace {

using GameTest::CSandbox;
using GameTest::CTestGame;
using GameTest::SRunResult;

using SoundTest::EDevice;
using SoundTest::RunSoundGame;

TEST(SoundGame, WithoutDeviceTheSoundSystemStartsSilent) {
    CSandbox sandbox;
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        ::Test::CFakeSoundBackend::Install(/*refuse=*/true);
        game.m_onRunEnd = [](CTestGame& g) {
            SDK_LOG(g.GetLog()).Printf("PROBE silent %d actor %d",
                                      Sdk::IsKindOf<KR::CSoundManagerDummy>(g.GetSoundManager()) ? 1 : 0,
                                      g.GetActorGame() && g.GetActorGame()->GetSoundActor() ? 1 : 0);
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("Sound system is not started !")) << run.strOutput;
    EXPECT_TRUE(run.Has("Could not retrieve sounds master channel")) << run.strOutput;
    EXPECT_TRUE(run.Has("Init Sound : Ok")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE silent 1 actor 1")) << run.strOutput;
}

TEST(SoundGame, WithADeviceMenuSoundsPlayByNameAndVolumeOptionsReachTheGroups) {
    CSandbox sandbox;
    const SRunResult run = RunSoundGame(sandbox, EDevice::Fake, [](CTestGame& g, KR::CSoundManager& soundManager,
                                                                 KR::CActorSoundManager& soundActor) {
            KR::CSoundManager* manager = &soundManager;
            KR::CActorSoundManager* actor = &soundActor;
            const size_t before = manager->GetInstances().size();
            actor->HandleMessage(KR::CStateMsgSoundPlay("GUIClick"), false);
            actor->HandleMessage(KR::CStateMsgSoundChangeMusic("MusicMainThemeEvergild"), false);
            const size_t after = manager->GetInstances().size();
            g.GetUserData()->GetOptions()->SetFXVolume(0.25f);
            SDK_LOG(g.GetLog()).Printf("PROBE real %d names %d played %d fx %.2f",
                                      manager->HasSoundSystem() ? 1 : 0,
                                      static_cast<int>(actor->GetData().names.size()), static_cast<int>(after - before),
                                      manager->GetGroupVolume(KR::CSoundManager::GROUP_FX));
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("Init Sound : Ok")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE real 1 names 20 played 2 fx 0.25")) << run.strOutput;
}

TEST(SoundGame, CommentsWaitByPriorityAndLeaveTheQueueAfterTheirLongestWait) {
    CSandbox sandbox;
    const SRunResult run = RunSoundGame(sandbox, EDevice::Fake, [](CTestGame& g, KR::CSoundManager& soundManager,
                                                                 KR::CActorSoundManager& soundActor) {
            KR::CSoundManager* manager = &soundManager;
            KR::CActorSoundManager* actor = &soundActor;
            const auto group = [](const char* name, const char* params, const char* file) {
                return std::string("<") + name + "><Params>" + params + "</Params><List><A><Filename>" + file +
                       "</Filename></A></List></" + name + ">";
            };
            auto set = Sdk::CDataTree::ParseText(
                "<Set><Groups><List>" +
                group("Long", "<MaxWait>0</MaxWait>", "Sound/Music/MusicPostMatch.ogg") +
                group("Low", "<Priority>50</Priority><MaxWait>10000</MaxWait>", "Sound/Menu/GUIClick.wav") +
                group("High", "<Priority>5</Priority><MaxWait>10000</MaxWait>", "Sound/Menu/GUIRollOver.wav") +
                group("Short", "<Priority>1</Priority><MaxWait>100</MaxWait>", "Sound/Menu/GUIMoney.wav") +
                "</List></Groups></Set>");
            manager->LoadSounds(set.get());
            KR::CSoundTicket* tickets[4] = {manager->CreateTicket("Long"), manager->CreateTicket("Low"),
                                            manager->CreateTicket("High"), manager->CreateTicket("Short")};
            for (KR::CSoundTicket* ticket : tickets) actor->PlayComment(ticket);
            actor->PlayComment(tickets[0]); // busy and MaxWait 0: dropped
            const auto order = [&]() {
                std::string text;
                for (const auto& entry : actor->GetData().queue) text += std::to_string(entry.iPriority) + ",";
                return text;
            };
            const std::string queued = order();
            const uint32_t busyUntil = actor->GetData().uCommentEnd - actor->GetData().uCommentClock;
            actor->Update(200);
            SDK_LOG(g.GetLog()).Printf("PROBE busy %u queued %s after %s", busyUntil, queued.c_str(), order().c_str());
            actor->ResetCommentQueue();
            for (KR::CSoundTicket* ticket : tickets) manager->DeleteTicket(ticket);
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE busy 4000 queued 1,5,50, after 5,50,")) << run.strOutput;
}

TEST(SoundGame, OpenALSoftsSilentOutputRunsTheRealManagerAndTheSoundActorsStates) {
    CSandbox sandbox;
    sandbox.WriteData("KrunballEvergild.xml",
                      GameTest::ShippedConfigWith("<Sound>\n    <System>", "<Sound>\n    <System><Output><Type>(NOSOUND)</Type></Output>"));
    const SRunResult run = RunSoundGame(sandbox, EDevice::OpenAL, [](CTestGame& g, KR::CSoundManager& soundManager,
                                                                 KR::CActorSoundManager& soundActor) {
            KR::CSoundManager* manager = &soundManager;
            KR::CActorSoundManager* actor = &soundActor;
            actor->PushState(KR::CreateStateSoundManagerMenus());
            const size_t before = manager->GetInstances().size();
            actor->HandleMessage(KR::CStateMsgMenusLevelUp(), false);
            const size_t menus = manager->GetInstances().size() - before;
            actor->UnloadMenuSounds(false);
            const bool loaded = actor->LoadMatchSounds(false);
            const int crowd = static_cast<int>(actor->GetData().publicPositions.size());
            actor->PushState(KR::CreateStateSoundManagerMatch());
            const size_t match = manager->GetInstances().size();
            const int chants = static_cast<int>(actor->GetData().chantChannels.size());
            actor->Update(100);
            const float chantVolume = actor->GetData().fChantVolume;
            actor->HandleMessage(KR::CStateMsgSoundPause(), false);
            const size_t paused = manager->GetInstances().size();
            actor->HandleMessage(KR::CStateMsgSoundResume(), false);
            const size_t resumed = manager->GetInstances().size();
            actor->UnloadMatchSounds();
            SDK_LOG(g.GetLog()).Printf("PROBE real %d menus %d match %d crowd %d instances %d names %d",
                                      manager->HasSoundSystem() ? 1 : 0, static_cast<int>(menus), loaded ? 1 : 0,
                                      crowd, static_cast<int>(match), static_cast<int>(actor->GetData().names.size()));
            SDK_LOG(g.GetLog()).Printf("PROBE chant %d volume %.2f paused %d resumed %d", chants, chantVolume,
                                      static_cast<int>(paused), static_cast<int>(resumed));
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("Default public positions")) << run.strOutput;
    // The crowd's intro, ambience and chant at each of the four positions;
    // the menu names are back after the match.
    EXPECT_TRUE(run.Has("PROBE real 1 menus 1 match 1 crowd 4 instances 12 names 20")) << run.strOutput;
    // Pause stops the intro and the chant at once, not the ambience.
    // Without a match the chant's target is 0.
    EXPECT_TRUE(run.Has("PROBE chant 4 volume 0.00 paused 4 resumed 12")) << run.strOutput;
}

} // namespace
