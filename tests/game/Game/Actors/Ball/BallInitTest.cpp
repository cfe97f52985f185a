// The ball built from its init record on the null device: the generated
// "3d/Objects/Ball/Ball.pmf" in a 3D ball whose node follows the flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Gfx/Ball3D.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"
#include "tests/support/NullEngine.h"

namespace {

class BallInitTest : public MatchWorld::CMatchWorldFixture {
protected:
    void TearDown() override {
        if (m_ball) m_ball->Release();
        m_ball.reset();
        DestroyWorld();
        if (m_renderer) m_renderer->Release();
        m_renderer.reset();
        if (!m_previousFolder.empty()) std::filesystem::current_path(m_previousFolder);
    }
    bool StartRenderer() {
        ::Test::StartNullEngine();
        if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
            PrImageConverter::SetCurrent(new PrDevImageConverter);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(KRUNBALL_DATA_DIR);
        m_data.SetBasePath(KRUNBALL_DATA_DIR);
        m_data.SetSubFolder("");
        m_rendererConfig = Sdk::CDataParser::Load(&m_data, "KrunballEvergild.xml");
        Sdk::CDataTree* node = m_rendererConfig ? m_rendererConfig->FindChild("Renderer") : nullptr;
        if (node == nullptr) return false;
        m_renderer = std::make_unique<KR::CRenderer>();
        if (!m_renderer->Init(node, &m_data, nullptr, nullptr, nullptr, Log().Log(), nullptr, 320, 240)) return false;
        return m_renderer->GetObjectLoader() != nullptr || m_renderer->CreateObjectLoader(&m_data);
    }

    std::filesystem::path m_previousFolder;
    Sdk::CFileSystem m_data;
    std::unique_ptr<Sdk::CDataTree> m_rendererConfig;
    std::unique_ptr<KR::CRenderer> m_renderer;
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
