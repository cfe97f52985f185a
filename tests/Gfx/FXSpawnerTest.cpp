// The effect spawner, its pools and the timing of effect phases.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Gfx/FXSpawner.h"
#include "Gfx/ObjectLoader.h"
#include "Gfx/PrRecorder.h"
#include "Gfx/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace {

Gfx::CFXDesc FxKind(int kind, bool replay = false, int timeMode = 0) {
    Gfx::CFXDesc d;
    d.m_strLifeModel = "3d/Fx/Missing.pmf";
    d.m_iKind = kind;
    d.m_iIdentifier = kind * 100;
    d.m_iTimeMode = timeMode;
    d.m_bInstantReplay = replay;
    return d;
}

struct SpawnerFixture : ::testing::Test {
    void MakeSpawner(int cap) {
        spawner = std::make_unique<Gfx::CFXSpawner>();
        Gfx::CFXSpawnerInit init;
        init.m_pRenderer = &renderer;
        init.m_iMaxUnits = cap;
        ASSERT_TRUE(spawner->Init(init));
    }
    void TearDown() override {
        if (spawner) spawner->ResetAll();
    }
    Gfx::CRenderer renderer;
    std::unique_ptr<Gfx::CFXSpawner> spawner;
};

} // namespace

TEST_F(SpawnerFixture, FirstSpawnOfAKindGrowsThePools) {
    MakeSpawner(-1);
    const Gfx::CFXDesc d = FxKind(5);
    spawner->SpawnDetached(&d, {0, 0, 0}, 0.0f, nullptr);
    ASSERT_EQ(spawner->GetPools().size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spawner->GetPools()[i], nullptr);
    ASSERT_NE(spawner->GetPools()[5], nullptr);
    EXPECT_EQ(spawner->GetPools()[5]->GetUnitCount(), 1u);
    // Two descriptors of one kind share the pool built from the first.
    Gfx::CFXDesc other = FxKind(5);
    other.m_strLifeModel = "3d/Fx/Other.pmf";
    spawner->SpawnDetached(&other, {0, 0, 0}, 0.0f, nullptr);
    EXPECT_EQ(spawner->GetPools()[5]->GetDescriptor().m_strLifeModel, "3d/Fx/Missing.pmf");
}

TEST_F(SpawnerFixture, SpawnPlacesAndTurnsTheUnit) {
    MakeSpawner(-1);
    const Gfx::CFXDesc d = FxKind(0, false, 1);
    Gfx::CFXHandle* handle = spawner->Spawn(&d, {100.0f, 200.0f, 5.0f}, static_cast<float>(M_PI / 2), nullptr);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->m_pUnit, nullptr);
    EXPECT_EQ(handle->m_pRoot, handle->m_pUnit->GetRoot());
    EXPECT_EQ(handle->m_iTimeMode, 1);
    EXPECT_EQ(handle->m_pRoot->GetParent(), spawner->GetRoot());
    EXPECT_EQ(handle->m_pRoot->GetTranslate(), (PrPoint3{100.0f, 200.0f, 5.0f}));
    EXPECT_NEAR(handle->m_pRoot->GetRotate()(0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(handle->m_pRoot->GetRotate()(1, 0), -1.0f, 1e-6f);
    EXPECT_FALSE(handle->m_pUnit->IsRecyclable());
    EXPECT_FALSE(handle->m_pRoot->GetAppCulled());
    spawner->Release(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(spawner->GetActiveList().size(), 0u);
    EXPECT_EQ(spawner->GetEndingList().size(), 1u);
    Gfx::CFXHandle* none = nullptr;
    spawner->Release(none);
}

TEST_F(SpawnerFixture, CapPushesOutTheOldestRecyclableUnit) {
    MakeSpawner(2);
    const Gfx::CFXDesc d = FxKind(1);
    spawner->SpawnDetached(&d, {0, 0, 0}, 0.0f, nullptr);
    spawner->SpawnDetached(&d, {0, 0, 0}, 0.0f, nullptr);
    const Gfx::CFXUnit* oldest = spawner->GetActiveList().front();
    spawner->SpawnDetached(&d, {0, 0, 0}, 0.0f, nullptr);
    EXPECT_EQ(spawner->GetActiveList().size(), 2u);
    ASSERT_EQ(spawner->GetEndingList().size(), 1u);
    EXPECT_EQ(spawner->GetEndingList().front(), oldest);
    EXPECT_TRUE(oldest->GetPhase(1)->IsStopRequested());
}

TEST_F(SpawnerFixture, HeldUnitsAreNotPushedOutButAreBounded) {
    MakeSpawner(2);
    const Gfx::CFXDesc d = FxKind(2);
    Gfx::CFXHandle* handles[5] = {};
    for (int i = 0; i < 3; ++i) handles[i] = spawner->Spawn(&d, {0, 0, 0}, 0.0f, nullptr);
    EXPECT_EQ(spawner->GetActiveList().size(), 3u);
    EXPECT_TRUE(spawner->GetEndingList().empty());
    handles[3] = spawner->Spawn(&d, {0, 0, 0}, 0.0f, nullptr);
    EXPECT_NE(handles[3]->m_pUnit, nullptr);
    // Twice the cap held at once: further held spawns fail.
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);
    handles[4] = spawner->Spawn(&d, {0, 0, 0}, 0.0f, log.Log());
    EXPECT_EQ(handles[4]->m_pUnit, nullptr);
    EXPECT_EQ(handles[4]->m_pRoot, nullptr);
    EXPECT_TRUE(log.Has("too many held effects"));
    EXPECT_EQ(spawner->GetPools()[2]->GetUnitCount(), 4u);
    for (auto*& handle : handles) spawner->Release(handle);
}

TEST_F(SpawnerFixture, ReleasedUnitsGoBackToTheirPool) {
    MakeSpawner(-1);
    const Gfx::CFXDesc d = FxKind(0);
    Gfx::CFXHandle* handle = spawner->Spawn(&d, {0, 0, 0}, 0.0f, nullptr);
    Gfx::CFXUnit* unit = handle->m_pUnit;
    const int32_t frame = 16;
    spawner->Update(&frame, 0.0f);
    // A unit without models finishes at its first update.
    EXPECT_TRUE(spawner->GetActiveList().empty());
    EXPECT_TRUE(unit->GetRoot()->GetAppCulled());
    EXPECT_EQ(spawner->GetPools()[0]->GetFreeCount(), 1u);
    EXPECT_NEAR(spawner->GetClock(), 0.016f, 1e-6f);
    // The handle's unit is no longer active: Release only deletes the handle.
    spawner->Release(handle);
    EXPECT_TRUE(spawner->GetEndingList().empty());
    // The next spawn reuses it.
    spawner->SpawnDetached(&d, {0, 0, 0}, 0.0f, nullptr);
    EXPECT_EQ(spawner->GetActiveList().front(), unit);
    EXPECT_EQ(spawner->GetPools()[0]->GetUnitCount(), 1u);
}

TEST_F(SpawnerFixture, EndAllAndRecordingHooks) {
    MakeSpawner(-1);
    spawner->EndAll();
    EXPECT_EQ(spawner->GetClock(), 0.0f);

    const Gfx::CFXDesc recorded = FxKind(0, true);
    const Gfx::CFXDesc plain = FxKind(1, false);
    spawner->SpawnDetached(&recorded, {0, 0, 0}, 0.0f, nullptr);
    spawner->SpawnDetached(&plain, {0, 0, 0}, 0.0f, nullptr);
    spawner->Record(0.0f, true);
    spawner->Record(1.0f, true);
    EXPECT_EQ(spawner->GetPools()[0]->GetUnit(0)->GetRootRecorder()->GetSampleCount(), 2u);
    EXPECT_EQ(spawner->GetPools()[1]->GetUnit(0)->GetRootRecorder()->GetSampleCount(), 0u);
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);
    spawner->ClearRecordings(log.Log());
    EXPECT_EQ(spawner->GetPools()[0]->GetUnit(0)->GetRootRecorder()->GetSampleCount(), 0u);
    EXPECT_TRUE(log.Has("Spawner"));
    EXPECT_TRUE(log.Has("Pool 3d/Fx/Missing.pmf"));

    spawner->EndAll();
    EXPECT_TRUE(spawner->GetActiveList().empty());
    EXPECT_GT(spawner->GetClock(), 86400.0f);
}

TEST(FXPhase, EndTimeRoundsUpToWholePlays) {
    struct Case {
        float period;
        bool loops;
        float request;
        float end;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {2.0f, true, 5.0f, 6.0f},  {2.0f, true, 4.0f, 6.0f}, {2.0f, true, -1.0f, inf}, {2.0f, false, -1.0f, 2.0f},
        {0.0f, false, -1.0f, inf}, {0.0f, false, 3.0f, 3.0f}, {2.0f, true, inf, inf},
    };
    for (const Case& c : cases) {
        Gfx::CFXPhase phase(nullptr);
        phase.SetTiming(c.period, 0.0f, c.loops, c.request);
        EXPECT_EQ(phase.GetEndTime(), c.end) << c.period << " " << c.request;
    }
}

TEST(FXPhase, StopRequestFinishesTheCurrentPlay) {
    Gfx::CFXPhase phase(nullptr);
    phase.SetTiming(2.0f, 0.0f, true, -1.0f);
    phase.Start(0.0f);
    const int32_t step = 500;
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(phase.Update(&step));
    EXPECT_FLOAT_EQ(phase.GetElapsed(), 4.5f);
    phase.SetStopRequested(true);
    EXPECT_TRUE(phase.Update(&step));
    EXPECT_FLOAT_EQ(phase.GetEndTime(), 6.0f);

    Gfx::CFXPhase still(nullptr);
    still.SetTiming(0.0f, 0.0f, false, -1.0f);
    still.Start(0.0f);
    still.SetStopRequested(true);
    EXPECT_FALSE(still.Update(&step));
}

namespace {

std::string FxData(const char* path) { return std::string(KRUNBALL_DATA_DIR) + "/" + path; }

struct LoadedSpawnerFixture : ::testing::Test {
    void SetUp() override {
        ::Test::StartNullEngine();
        ASSERT_TRUE(renderer.CreateObjectLoader(nullptr));
        Gfx::CFXSpawnerInit init;
        init.m_pRenderer = &renderer;
        init.m_iMaxUnits = 576;
        init.AddTextureFolder("3d/Fx/Textures");
        ASSERT_TRUE(spawner.Init(init));
    }
    void TearDown() override { spawner.ResetAll(); }
    Gfx::CFXDesc Burst(float lifeTime) const {
        Gfx::CFXDesc d;
        d.m_strStartModel = FxData("3d/Fx/Burst/Burst_Start.pmf");
        d.m_strLifeModel = FxData("3d/Fx/Burst/Burst_Life.pmf");
        d.m_strFinishModel = FxData("3d/Fx/Burst/Burst_End.pmf");
        d.m_fLifeTime = lifeTime;
        d.m_iKind = 3;
        d.m_bInstantReplay = true;
        return d;
    }
    Gfx::CRenderer renderer;
    Gfx::CFXSpawner spawner;
};

} // namespace

TEST_F(LoadedSpawnerFixture, PhasesLoadTheirModelsAndLog) {
    EXPECT_EQ(renderer.GetObjectLoader()->GetModelFolders().back(), "3d/Fx/Textures");
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);
    const Gfx::CFXDesc d = Burst(5.0f);
    Gfx::CFXHandle* handle = spawner.Spawn(&d, {0, 0, 0}, 0.0f, log.Log());
    ASSERT_NE(handle->m_pUnit, nullptr);
    EXPECT_TRUE(log.Has("FX Loading: Loop:0, Duration:000250ms, ParticlesMaxLife:000000ms, DurationRequest:-01000ms"));
    EXPECT_TRUE(log.Has("FX Loading: Loop:1, Duration:002000ms, ParticlesMaxLife:000000ms, DurationRequest:005000ms"));
    const Gfx::CFXPhase* life = handle->m_pUnit->GetPhase(1);
    EXPECT_TRUE(life->IsLooping());
    EXPECT_FLOAT_EQ(life->GetEndTime(), 6.0f);
    EXPECT_EQ(life->GetControllers().size(), 1u);
    EXPECT_EQ(life->GetGeometry().size(), 1u);
    // Model root, one geometry, one controller.
    EXPECT_EQ(life->GetRecorders().size(), 3u);
    EXPECT_EQ(handle->m_pRoot->GetChildCount(), 3u);

    // Start 0.25 s, life 6 s, finish 0.5 s.
    const int32_t frame = 50;
    float time = 0.0f;
    int frames = 0;
    Gfx::CFXUnit* unit = handle->m_pUnit;
    std::vector<int32_t> phases;
    while (spawner.GetActiveList().size() == 1 && frames < 1000) {
        spawner.Update(&frame, time);
        time += 0.05f;
        ++frames;
        if (phases.empty() || phases.back() != unit->GetCurrentPhase()) phases.push_back(unit->GetCurrentPhase());
    }
    // Then back in the pool (no phase).
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3, -1}));
    EXPECT_NEAR(frames * 0.05f, 6.75f, 0.11f);
    spawner.Release(handle);
}

TEST_F(LoadedSpawnerFixture, MissingModelsAndEmptyStart) {
    ::Test::CLogCapture log(::Test::CLogCapture::kNotCurrent);
    Gfx::CFXDesc d = Burst(-1.0f);
    d.m_strStartModel.clear();
    d.m_strFinishModel = FxData("3d/Fx/Burst/Nothing.pmf");
    d.m_iKind = 4;
    Gfx::CFXHandle* handle = spawner.Spawn(&d, {0, 0, 0}, 0.0f, log.Log());
    ASSERT_NE(handle->m_pUnit, nullptr);
    EXPECT_TRUE(log.Has("FX Loading: FAILED " + FxData("3d/Fx/Burst/Nothing.pmf")));
    const int32_t frame = 16;
    spawner.Update(&frame, 0.0f);
    // No start model: the life phase plays first.
    EXPECT_EQ(handle->m_pUnit->GetCurrentPhase(), 1);
    EXPECT_FALSE(handle->m_pUnit->GetPhase(1)->GetModelRoot()->GetAppCulled());
    // A folder is no model, and no log line.
    log.Clear();
    Gfx::CFXPhase phase(renderer.GetObjectLoader());
    EXPECT_FALSE(phase.Load(&renderer, FxData("3d/Fx/Burst"), -1.0f, log.Log()));
    EXPECT_TRUE(log.Lines().empty());
    spawner.Release(handle);
}

TEST_F(LoadedSpawnerFixture, StillAndLoopingUnitsEndOnRequest) {
    Gfx::CFXDesc still;
    still.m_strLifeModel = FxData("3d/Fx/Marker/Marker.pmf");
    still.m_iKind = 7;
    Gfx::CFXDesc aura;
    aura.m_strLifeModel = FxData("3d/Fx/Aura/Aura.pmf");
    aura.m_iKind = 8;
    spawner.SpawnDetached(&still, {0, 0, 0}, 0.0f, nullptr);
    spawner.SpawnDetached(&aura, {0, 0, 0}, 0.0f, nullptr);
    const int32_t frame = 100;
    float time = 0.0f;
    for (int i = 0; i < 100; ++i, time += 0.1f) spawner.Update(&frame, time);
    // A still model and a looping one play on without a request.
    EXPECT_EQ(spawner.GetActiveList().size(), 2u);
    const float clock = spawner.GetClock();
    spawner.EndAll();
    EXPECT_TRUE(spawner.GetActiveList().empty());
    EXPECT_TRUE(spawner.GetEndingList().empty());
    EXPECT_GE(spawner.GetClock(), clock + 86400.0f);
    EXPECT_TRUE(spawner.GetPools()[7]->GetUnit(0)->GetRoot()->GetAppCulled());
    EXPECT_EQ(spawner.GetPools()[8]->GetFreeCount(), 1u);
}

TEST_F(LoadedSpawnerFixture, UnitsReplayTheirRecordings) {
    const Gfx::CFXDesc d = Burst(-1.0f);
    const int32_t frame = 50;
    float time = 0.0f;
    // Recorded before the effect exists, then while it plays.
    Gfx::CFXHandle* handle = spawner.Spawn(&d, {100.0f, 0.0f, 0.0f}, 0.0f, nullptr);
    PrNode* root = handle->m_pRoot;
    for (int i = 0; i < 40; ++i, time += 0.05f) {
        spawner.Update(&frame, time);
        spawner.Record(time, true);
    }
    root->SetTranslate({300.0f, 0.0f, 0.0f});
    spawner.BeginReplay(time);
    // Before the first sample the unit did not exist.
    handle->m_pUnit->Record(-1.0f, false);
    EXPECT_TRUE(root->GetAppCulled());
    handle->m_pUnit->Record(1.0f, false);
    EXPECT_FLOAT_EQ(root->GetTranslate().x, 100.0f);
    EXPECT_FALSE(root->GetAppCulled());
    spawner.EndReplay();
    EXPECT_FLOAT_EQ(root->GetTranslate().x, 300.0f);
    EXPECT_FALSE(root->GetAppCulled());
    spawner.Release(handle);
}
