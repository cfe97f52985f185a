#pragma once
// Runs a real game start for the sound tests (a forked child per run, see
// GameSandbox.h) and hands its sound manager and sound actor to a probe at
// the end of the run.

#include <chrono>
#include <thread>

#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Sound/ActorSoundManager.h"
#include "game/Sound/SoundManager.h"
#include "tests/game/App/GameSandbox.h"
#include "tests/support/FakeSoundBackend.h"

namespace SoundTest {

using SoundProbe = void (*)(GameTest::CTestGame& game, KR::CSoundManager& manager, KR::CActorSoundManager& actor);

enum class EDevice { OpenAL, Fake, FakeStill };

// The game runs frames long enough for its steps, so that its start state
// (which loads the menu sounds) and its menus state come before the probe.
// Over the fake device (EDevice::Fake), or over the fake whose voices never
// move on once the probe runs (EDevice::FakeStill: sounds stay playing),
// or over OpenAL Soft as the configuration says.
inline GameTest::SRunResult RunSoundGame(const GameTest::CSandbox& sandbox, EDevice device, SoundProbe probe) {
    return sandbox.RunGame("", [device, probe](GameTest::CTestGame& game) {
        if (device != EDevice::OpenAL) ::Test::CFakeSoundBackend::Install();
        game.m_iFramesPerRun = 15;
        game.m_onFrame = [](GameTest::CTestGame&, int) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        game.m_onRunEnd = [device, probe](GameTest::CTestGame& g) {
            if (device == EDevice::FakeStill)
                if (::Test::CFakeSoundBackend* fake = ::Test::CFakeSoundBackend::Last()) fake->SetStepMs(0.0);
            KR::CSoundManager* manager = g.GetSoundManager();
            KR::CActorSoundManager* actor = g.GetActorGame() ? g.GetActorGame()->GetSoundActor() : nullptr;
            if (manager != nullptr && actor != nullptr) probe(g, *manager, *actor);
        };
    });
}

} // namespace SoundTest
