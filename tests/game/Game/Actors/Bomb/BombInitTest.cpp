// The bomb built from its init record on the null device, as the match load
// makes it: the generated "3d/Objects/Bomb/Bomb.pmf", hidden until thrown,
// flying through the ball's flight classes, and taken away at unload; a
// missing model fails the creation with the load's log lines.
#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataTree.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Bomb/ActorBomb.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/NullRendererWorld.h"

namespace {

class BombInitTest : public MatchWorld::CNullRendererWorld {};

TEST_F(BombInitTest, TheRecordNamesTheBombModelUnlessTheNodeNamesAnother) {
    KR::CActorBombInit init;
    ASSERT_TRUE(init.Build(nullptr, "Data", nullptr, 0.0f, 0.0f));
    ASSERT_NE(init.GetObjectInit(), nullptr);
    EXPECT_EQ(init.GetObjectInit()->m_strFile, "Data/3d/Objects/Bomb/Bomb.pmf");
    ASSERT_EQ(init.GetObjectInit()->m_kTextureFolders.size(), 1u);
    EXPECT_EQ(init.GetObjectInit()->m_kTextureFolders[0], "Data/3d/Objects/Bomb/Textures");

    Sdk::CDataTree node("Bomb");
    node.CreateChild("Object", Sdk::CAny("3d\\Objects\\Other\\Other.pmf"));
    KR::CActorBombInit named;
    ASSERT_TRUE(named.Build(&node, "", nullptr, 0.0f, 0.0f));
    EXPECT_EQ(named.GetObjectInit()->m_strFile, "3d/Objects/Other/Other.pmf");
    KR::CActorBallInit ball;
    ASSERT_TRUE(ball.Build(nullptr, "", nullptr, 0.0f, 0.0f));
    EXPECT_EQ(ball.GetObjectInit()->m_strFile, "3d/Objects/Ball/Ball.pmf") << "the ball keeps its own";
}

// Without its model the bomb is not made: the load's line, a clear failure
// line, one load update all the same, and no actor left behind.
TEST_F(BombInitTest, AMissingModelGivesNoBomb) {
    BuildWorld();
    const size_t actors = Game().GetStore()->GetActorCount();
    KR::CActorBomb* bomb = KR::CActorBomb::CreateForMatch(Game(), nullptr, "NoSuchFolder", nullptr);
    EXPECT_EQ(bomb, nullptr);
    EXPECT_TRUE(Log().Has("Create bomb"));
    EXPECT_TRUE(Log().Has("Could not create bomb"));
    EXPECT_EQ(Game().GetStore()->GetActorCount(), actors);
    EXPECT_FALSE(KR::CActorBomb::ReleaseFromMatch(Match())) << "the match has no bomb to release";
}

// The match load's bomb: live, hidden, with effects 6 and 7; thrown, it
// flies and lands through the ball's flight classes and goes off; the
// unload takes it out of the match and the store.
TEST_F(BombInitTest, TheLoadsBombFliesLandsExplodesAndIsReleased) {
    BuildWorld();
    ASSERT_TRUE(StartRenderer()) << Log().All();
    KR::CActorBomb* bomb = KR::CActorBomb::CreateForMatch(Game(), nullptr, "", m_renderer.get());
    ASSERT_NE(bomb, nullptr) << Log().All();
    EXPECT_TRUE(Log().Has("Create bomb"));
    EXPECT_FALSE(bomb->IsVisible()) << "hidden until thrown";
    EXPECT_TRUE(bomb->IsLive());
    EXPECT_TRUE(bomb->IsIdle());
    ASSERT_NE(bomb->GetBall3D(), nullptr);
    ASSERT_NE(bomb->GetBall3D()->GetRoot(), nullptr);
    EXPECT_EQ(bomb->GetParent(), &Game());
    KR::CFXManager* effects = m_renderer->GetFXManager();
    for (int handle : {1, 2}) {
        const int32_t number = handle == 1 ? 6 : 7;
        const KR::CFXEffect* effect = effects != nullptr ? effects->GetEffect(number) : nullptr;
        const bool spawnable = effect != nullptr && !effect->m_kVariants.empty();
        EXPECT_EQ(bomb->GetEffect(handle).handle.m_iIndex, spawnable ? number : -1) << handle;
    }

    Match().SetBomb(bomb);
    Match().SetBombInPlay(true);
    EXPECT_EQ(Match().GetBall(false), bomb);
    bomb->SetVisible(true);
    bomb->PlaceAtCell(Cell(7, 10));
    KR::CCell* target = Cell(7, 16);
    ASSERT_TRUE(bomb->LaunchToCell(target, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return bomb->IsIdle(); }, 200, 50));
    EXPECT_TRUE(bomb->IsFlightLanded());
    EXPECT_EQ(bomb->GetCell(), target);
    EXPECT_NEAR(bomb->GetPosition().y, target->GetCentre().y, 1e-4f);
    EXPECT_FALSE(bomb->IsVisible()) << "gone off";
    EXPECT_EQ(Match().GetBall(false), &Ball());

    // The release destroys the bomb: only its id may be asked about after.
    const auto bombId = bomb->GetID();
    EXPECT_TRUE(KR::CActorBomb::ReleaseFromMatch(Match()));
    EXPECT_EQ(Match().GetBomb(), nullptr);
    EXPECT_FALSE(Match().IsBombInPlay());
    EXPECT_EQ(Game().GetStore()->FindActor(bombId), nullptr);
}

// The explosion's effect (8, "BombExplosion") starts on the cell, or at the
// bomb's position without one.
TEST_F(BombInitTest, TheExplosionStartsItsEffect) {
    BuildWorld();
    ASSERT_TRUE(StartRenderer()) << Log().All();
    KR::CFXManager* effects = m_renderer->GetFXManager();
    ASSERT_NE(effects, nullptr);
    // The shipped effects give the explosion no variant yet: one of our own.
    Sdk::CDataTree fx("FX");
    fx.CreateChild("BombExplosion", Sdk::CAny(""))->CreateChild("Life", Sdk::CAny("BombExplosion.pmf"));
    effects->Release();
    ASSERT_TRUE(effects->Init(m_renderer.get(), &fx, 0));
    ASSERT_FALSE(effects->GetEffect(KR::CActorBomb::kEffectExplosion)->m_kVariants.empty());
    KR::CActorInit plain;
    auto* bomb = static_cast<KR::CActorBomb*>(Game().GetStore()->AddActor(new KR::CActorBomb(), &plain, &Game()));
    ASSERT_NE(bomb, nullptr);
    bomb->PlaceAtCell(Cell(7, 12));
    for (KR::CCell* cell : {Cell(7, 12), static_cast<KR::CCell*>(nullptr)}) {
        const uint32_t before = effects->GetActiveUnitCount();
        bomb->Explode(cell);
        EXPECT_GT(effects->GetActiveUnitCount(), before) << (cell != nullptr ? "on the cell" : "at the bomb");
    }
}

} // namespace
