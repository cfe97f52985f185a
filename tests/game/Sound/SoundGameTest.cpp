// The "Sound" game system and the sound actor in a real game start (a forked
// child per run, see GameSandbox.h).

#include <gtest/gtest.h>

#include "Sdk/Common/Log.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Game/Actors/Sound/StateMsgSound.h"
#include "game/Sound/SoundManagerDummy.h"
#include "game/UserData/Options.h"
#include "game/UserData/UserData.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/support/FakeSoundBackend.h"

namespace {

using GameTest::CSandbox;
using GameTest::CTestGame;
using GameTest::SRunResult;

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
    const SRunResult run = sandbox.RunGame("", [](CTestGame& game) {
        ::Test::CFakeSoundBackend::Install();
        game.m_onRunEnd = [](CTestGame& g) {
            KR::CSoundManager* manager = g.GetSoundManager();
            KR::CActorSoundManager* actor = g.GetActorGame() ? g.GetActorGame()->GetSoundActor() : nullptr;
            if (manager == nullptr || actor == nullptr) return;
            const size_t before = manager->GetInstances().size();
            actor->HandleMessage(KR::CStateMsgSoundPlay("GUIClick"), false);
            actor->HandleMessage(KR::CStateMsgSoundChangeMusic("MusicMainThemeEvergild"), false);
            const size_t after = manager->GetInstances().size();
            g.GetUserData()->GetOptions()->SetFXVolume(0.25f);
            SDK_LOG(g.GetLog()).Printf("PROBE real %d names %d played %d fx %.2f",
                                      manager->HasSoundSystem() ? 1 : 0,
                                      static_cast<int>(actor->GetData().names.size()), static_cast<int>(after - before),
                                      manager->GetGroupVolume(KR::CSoundManager::GROUP_FX));
        };
    });
    ASSERT_TRUE(run.bExited) << run.strOutput;
    EXPECT_TRUE(run.Has("Init Sound : Ok")) << run.strOutput;
    EXPECT_TRUE(run.Has("PROBE real 1 names 20 played 2 fx 0.25")) << run.strOutput;
}

} // namespace
