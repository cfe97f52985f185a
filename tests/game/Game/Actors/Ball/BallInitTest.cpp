// The ball built from its init record on the null device: the generated
// "3d/Objects/Ball/Ball.pmf" in a 3D ball whose node follows the flight.
#include <gtest/gtest.h>

#include <memory>

#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/NullRendererWorld.h"

namespace {

class BallInitTest : public MatchWorld::CNullRendererWorld {
protected:
    void TearDown() override {
        if (m_ball) m_ball->Release();
        m_ball.reset();
        CNullRendererWorld::TearDown();
    }
    std::unique_ptr<KR::CActorBall> m_ball;
};

TEST_F(BallInitTest, TheRecordNamesTheGeneratedModelAndItsTextures) {
    KR::CActorBallInit init;
    ASSERT_TRUE(init.Build(nullptr, "Data", nullptr, 1.0f, -2.0f));
    ASSERT_NE(init.GetObjectInit(), nullptr);
    EXPECT_EQ(init.GetObjectInit()->m_strFile, "Data/3d/Objects/Ball/Ball.pmf");
    ASSERT_EQ(init.GetObjectInit()->m_kTextureFolders.size(), 1u);
    EXPECT_EQ(init.GetObjectInit()->m_kTextureFolders[0], "Data/3d/Objects/Ball/Textures");
    EXPECT_FLOAT_EQ(init.GetObjectInit()->m_kPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(init.GetObjectInit()->m_kPosition.y, -200.0f);
}

TEST_F(BallInitTest, AMissingModelFailsInit) {
    BuildWorld();
    KR::CActorBallInit init;
    ASSERT_TRUE(init.Build(nullptr, "NoSuchFolder", nullptr, 0.0f, 0.0f));
    m_ball = std::make_unique<KR::CActorBall>();
    EXPECT_FALSE(m_ball->Init(&init));
    EXPECT_TRUE(Log().Has("Ball: could not load the 3D ball"));
}

TEST_F(BallInitTest, TheBallLoadsOnTheNullDeviceAndItsNodeFollowsTheFlight) {
    BuildWorld();
    ASSERT_TRUE(StartRenderer()) << Log().All();
    KR::CActorBallInit init;
    ASSERT_TRUE(init.Build(nullptr, "", m_renderer.get(), 0.0f, 1.0f));
    m_ball = std::make_unique<KR::CActorBall>();
    ASSERT_TRUE(m_ball->Init(&init)) << Log().All();
    EXPECT_TRUE(m_ball->IsIdle());
    EXPECT_FALSE(m_ball->IsLive()) << "live only from the kick-off on";
    ASSERT_NE(m_ball->GetBall3D(), nullptr);
    PrNode* node = m_ball->GetBall3D()->GetRoot();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(m_ball->GetPickable(), nullptr);
    EXPECT_FLOAT_EQ(m_ball->GetPosition().y, 1.0f);
    // Effects 1 and 2 through the renderer's effects manager (when it has
    // them); the first shows while the flight has no target character.
    KR::CFXManager* effects = m_renderer->GetFXManager();
    for (int handle : {1, 2}) {
        const KR::CFXEffect* effect = effects != nullptr ? effects->GetEffect(handle) : nullptr;
        const bool spawnable = effect != nullptr && !effect->m_kVariants.empty();
        EXPECT_EQ(m_ball->GetEffect(handle).handle.m_iIndex, spawnable ? handle : -1) << handle;
    }
    EXPECT_EQ(m_ball->GetEffect(3).handle.m_iIndex, -1) << "effect 38 only in a real-time match";
    m_ball->Update(0);
    EXPECT_TRUE(m_ball->GetEffect(1).bShown);
    EXPECT_FALSE(m_ball->GetEffect(2).bShown);

    KR::CCell* target = Cell(7, 18);
    m_ball->SetThrower(nullptr);
    ASSERT_TRUE(m_ball->LaunchToCell(target, 3.0f));
    for (int i = 0; i < 200 && !m_ball->IsFlightLanded(); ++i) {
        m_ball->Update(50);
        m_ball->Process(50);
    }
    ASSERT_TRUE(m_ball->IsFlightLanded());
    m_ball->Update(50);
    node->Update(0.0f);
    EXPECT_NEAR(node->GetTranslate().y, target->GetCentre().y * 100.0f, 1.0f);
    EXPECT_NEAR(m_ball->GetTargetInterface()->GetTargetPosition().y, target->GetCentre().y * 100.0f, 1e-2f);
}

} // namespace
