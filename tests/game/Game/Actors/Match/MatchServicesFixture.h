#pragma once
// The match world with a game object beside it, for the match actor's
// services: the game's speed factors, its sound manager (over the test sound
// device, so the category volumes are real), and, when a test asks, its
// inputs from the shipped "Inputs" node. The match node is the shipped one.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataTree.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/Sound/SoundManager.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"
#include "tests/support/FakeSoundBackend.h"

namespace MatchServices {

class CMatchServicesFixture : public MatchWorld::CMatchWorldFixture {
protected:
    void SetUp() override {
        ::Test::CFakeSoundBackend::Install();
        KR::CGameVariables::ClearAll();
        m_config = MatchWorld::LoadShippedConfiguration();
        ASSERT_NE(m_config, nullptr);
        m_sound = Sdk::CDataTree::ParseText("<Sound><System/><Sounds><Groups><List/></Groups></Sounds></Sound>");
        ASSERT_TRUE(m_game.InitSound(m_sound.get()));
    }
    void TearDown() override {
        DestroyWorld();
        m_game.ReleaseInputs();
        m_game.ReleaseSound();
        ::Test::CFakeSoundBackend::Remove();
        KR::CGameVariables::ClearAll();
    }

    const Sdk::CDataTree& MatchNode() const { return *m_config->FindChild("Actors/Game/Match"); }
    // The game's inputs from the shipped "Inputs" node (a mouse, the contexts).
    bool StartInputs() { return m_game.InitInputs(m_config->FindChild("Inputs")); }
    KR::CGame& GameObject() { return m_game; }
    KR::CSoundManager& Sound() { return *m_game.GetSoundManager(); }

private:
    KR::CGame m_game;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::unique_ptr<Sdk::CDataTree> m_sound;
};

} // namespace MatchServices
