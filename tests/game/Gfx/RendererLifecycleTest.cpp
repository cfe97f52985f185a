// The game renderer's start-up, frame, reset and release orders: the log
// blocks of start-up, a release after a start-up that failed at any step,
// the clocks of the registered nodes and of instant replays, the arrow's
// per-frame requests, and the resets of the match systems.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Gfx/PlaceControllers.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrKitFiles.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTimeController.h"
#include "game/App/GameVariables.h"
#include "game/Gfx/3DHelpersManager.h"
#include "game/Gfx/InstantReplayManager.h"
#include "game/Gfx/Renderer.h"
#include "tests/game/Gfx/ShippedRendererTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace {

// Writes down the times its target is updated at.
class CTimeRecorder : public PrTimeController {
public:
    std::vector<float> m_kTimes;
    void Update(float time) override { m_kTimes.push_back(time); }
    bool AcceptsTarget(const PrObjectNET*) const override { return true; }
};

class RendererLifecycle : public ::Test::ShippedRendererTest {
protected:
    void SetUp() override {
        ::Test::ShippedRendererTest::SetUp();
        // As the game does: the engine reads its files through the data folder.
        PrUseKitFileSystem(&m_kData);
    }
    void TearDown() override {
        ::Test::ShippedRendererTest::TearDown();
        PrUseKitFileSystem(nullptr);
    }
};

} // namespace

TEST_F(RendererLifecycle, StartUpWritesItsBlocksAndReleasesTwice) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    for (const char* line : {"Processing user-data", "Processing logos", "Processing skins", "Reset FX Manager",
                             "GUI Scenes preloading"})
        EXPECT_TRUE(m_kLog.Has(line)) << line << "\n" << m_kLog.All();
    PrNode* root = m_spRenderer->GetSceneRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "RendererScene");
    EXPECT_EQ(root->GetFlags() & 0x1Eu, 0x0Eu) << "selective-update flags 0x2, 0x4, 0x8 set, 0x10 clear";
    EXPECT_NE(m_spRenderer->GetScreenSpaceCamera(), nullptr);
    EXPECT_TRUE(m_spRenderer->IsInstantReplayAllowed()) << "the shipped node allows instant replays";
    EXPECT_TRUE(m_spRenderer->Update(16.0f));

    m_spRenderer->Release();
    EXPECT_EQ(m_spRenderer->GetSceneRoot(), nullptr);
    EXPECT_EQ(m_spRenderer->GetFXManager(), nullptr);
    EXPECT_EQ(m_spRenderer->GetAnimManager(), nullptr);
    EXPECT_EQ(m_spRenderer->GetArrowController(), nullptr);
    EXPECT_EQ(m_spRenderer->Get3DHelpersManager(), nullptr);
    EXPECT_TRUE(m_spRenderer->Update(16.0f)) << "a released renderer draws nothing";
    m_spRenderer->Release();
}

TEST_F(RendererLifecycle, ReleaseAfterAFailedStartUp) {
    // No node (the first step) and no effect files (the device step): each
    // start-up is false, and releasing what was built is safe, twice, and
    // so is deleting without a release. (A missing cell model: the
    // renderer's start test.)
    m_spRenderer = std::make_unique<KR::CRenderer>();
    EXPECT_FALSE(m_spRenderer->Init(nullptr, &m_kData, nullptr, nullptr, nullptr, m_kLog.Log(), nullptr));
    m_spRenderer->Release();
    m_spRenderer->Release();

    Sdk::CFileSystem empty;
    empty.SetBasePath("/nonexistent-krunball-data");
    empty.SetSubFolder("");
    EXPECT_FALSE(Start(&empty));
    EXPECT_NE(m_spRenderer->GetSceneRoot(), nullptr) << "built before the failing step";
    m_spRenderer->Release();
    EXPECT_EQ(m_spRenderer->GetSceneRoot(), nullptr);
    m_spRenderer->Release();

    EXPECT_FALSE(Start(&empty));
    m_spRenderer.reset();
}

TEST_F(RendererLifecycle, RegisteredNodesRunOnTheirClocks) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    PrPointer<PrNode> nodes[4] = {new PrNode, new PrNode, new PrNode, new PrNode};
    PrPointer<CTimeRecorder> recorders[4];
    const int32_t kinds[4] = {0, 1, 2, 7};
    for (int i = 0; i < 4; ++i) {
        recorders[i] = new CTimeRecorder;
        recorders[i]->SetTarget(nodes[i]);
        ASSERT_TRUE(m_spRenderer->AddUpdatedNode(nodes[i], kinds[i]));
    }
    EXPECT_FALSE(m_spRenderer->AddUpdatedNode(nodes[0], 2)) << "a node is registered once";

    const float clock = m_spRenderer->GetClock();
    const float real = m_spRenderer->GetRealTimeClock();
    EXPECT_TRUE(m_spRenderer->Update(250.0f));
    EXPECT_TRUE(m_spRenderer->Update(250.0f));
    // Each frame updates its nodes at the clocks of its start, then advances them.
    EXPECT_EQ(recorders[0]->m_kTimes, (std::vector<float>{clock, clock + 0.25f}));
    EXPECT_EQ(recorders[1]->m_kTimes, (std::vector<float>{clock, clock + 0.25f}));
    EXPECT_EQ(recorders[2]->m_kTimes, (std::vector<float>{real, real + 0.25f}));
    EXPECT_TRUE(recorders[3]->m_kTimes.empty()) << "other kinds are skipped";
    for (PrNode* node : nodes) EXPECT_TRUE(m_spRenderer->RemoveUpdatedNode(node));
}

TEST_F(RendererLifecycle, AnInstantReplayRewindsTenSecondsAndSnapsBack) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    ASSERT_NE(m_spRenderer->GetInstantReplayManager(), nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(m_spRenderer->Update(1000.0f));
    const float now = m_spRenderer->GetClock();
    ASSERT_FLOAT_EQ(now, 12.0f);

    m_spRenderer->StartInstantReplay(0.0f);  // what "IR" does
    EXPECT_FLOAT_EQ(m_spRenderer->GetClock(), now - 10.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetReplayReturnTime(), now);
    int frames = 0;
    while (m_spRenderer->GetReplayReturnTime() != KR::CRenderer::kNoReplayPending && frames < 20) {
        EXPECT_TRUE(m_spRenderer->Update(1000.0f));
        ++frames;
    }
    // Eleven frames of replay (the last starts at the return time), then the
    // frame whose starting clock passed it goes back to it and advances.
    EXPECT_EQ(frames, 12);
    EXPECT_FLOAT_EQ(m_spRenderer->GetClock(), now + 1.0f);
    EXPECT_FALSE(m_spRenderer->IsReplayPlaying());
}

TEST_F(RendererLifecycle, NoReplayManagerWhenTheTestSuiteSaysSoAndReplaysDoNothing) {
    KR::CGameVariables variables;
    variables.Set("TestSuiteNoInstantReplay", Sdk::CAny(true));
    ASSERT_TRUE(Start()) << m_kLog.All();
    KR::CGameVariables::Remove("TestSuiteNoInstantReplay");
    EXPECT_FALSE(m_spRenderer->IsInstantReplayAllowed());
    EXPECT_EQ(m_spRenderer->GetInstantReplayManager(), nullptr);
    EXPECT_TRUE(m_spRenderer->Update(500.0f));
    const float now = m_spRenderer->GetClock();
    m_spRenderer->StartInstantReplay(0.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetClock(), now);
    EXPECT_EQ(m_spRenderer->GetReplayReturnTime(), KR::CRenderer::kNoReplayPending);
}

TEST_F(RendererLifecycle, TheArrowShowsOnlyInFramesThatAskForIt) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    PrNode* arrow = m_spRenderer->GetArrowNode();
    if (arrow == nullptr) {
        ADD_FAILURE() << "no kick-off arrow: " << m_kLog.All();
        return;
    }
    EXPECT_TRUE(arrow->GetFlags() & 0x1u) << "hidden after start-up";
    m_spRenderer->ShowArrow();
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_FALSE(arrow->GetFlags() & 0x1u);
    EXPECT_EQ(m_spRenderer->GetArrowShowCount(), 0);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
    EXPECT_TRUE(arrow->GetFlags() & 0x1u);
}

TEST_F(RendererLifecycle, ResetsRebuildTheMatchSystemsUnlessDisabled) {
    ASSERT_TRUE(Start()) << m_kLog.All();
    m_spRenderer->SetResetEnabled(false);
    m_spRenderer->ResetSystems(true);
    EXPECT_FALSE(m_kLog.Has("Reset rendering systems"));

    m_spRenderer->SetResetEnabled(true);
    ASSERT_NE(m_spRenderer->Get3DHelpersManager(), nullptr) << "both waypoint models load";
    m_spRenderer->ResetSystems(true);
    for (const char* line : {"Reset rendering systems", "Stop FXs", "Reset Object Loader"})
        EXPECT_TRUE(m_kLog.Has(line)) << line << "\n" << m_kLog.All();
    // The helpers come back with both waypoint models; the arrow with its model, hidden.
    KR::C3DHelpersManager* helpers = m_spRenderer->Get3DHelpersManager();
    ASSERT_NE(helpers, nullptr);
    EXPECT_NE(helpers->GetWayModel(), nullptr);
    EXPECT_NE(helpers->GetPointModel(), nullptr);
    ASSERT_NE(m_spRenderer->GetArrowNode(), nullptr);
    EXPECT_TRUE(m_spRenderer->GetArrowNode()->GetFlags() & 0x1u);
    // The effects' roots keep their places; the frame goes on.
    PrNode* root = m_spRenderer->GetSceneRoot();
    EXPECT_EQ(m_spRenderer->GetFXManager()->GetFirstRoot()->GetParent(), root);
    EXPECT_TRUE(m_spRenderer->Update(16.0f));
}
