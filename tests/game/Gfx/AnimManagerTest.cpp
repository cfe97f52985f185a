// The game's animation manager on the least-form animation system: playing
// sets and pairs, behaviours, the lock, registration, the trace line and the
// replay recorder.
#include <gtest/gtest.h>

#include "Gfx/Object.h"
#include "anim/Activate.h"
#include "anim/ManagerCore.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/AnimManagerRecorder.h"

namespace {

class AnimManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Anim::CManagerParams params;
        params.m_strBehaviorsFile = std::string(KRUNBALL_DATA_DIR) + "/3d/Behaviors.xml";
        ASSERT_TRUE(m_kManager.Init(params));
        for (Gfx::CObject* object : {&m_kA, &m_kB}) {
            Anim::CActorDescriptor descriptor = KR::CAnimManager::MakeDescriptor(object, "Lineman.kfm");
            ASSERT_TRUE(m_kManager.RegisterObject(descriptor));
        }
    }
    void TearDown() override { m_kManager.Release(); }

    const Anim::CActor* Actor(const Gfx::CObject& object) const {
        return m_kManager.GetCore()->GetActor(object.m_iSlot);
    }

    KR::CAnimManager m_kManager;
    Gfx::CObject m_kA;
    Gfx::CObject m_kB;
};

} // namespace

TEST_F(AnimManagerFixture, RegistrationWritesTheSlotAndRemovalTakesEffectAtOnce) {
    EXPECT_EQ(m_kA.m_iSlot, 0);
    EXPECT_EQ(m_kB.m_iSlot, 1);
    EXPECT_EQ(Actor(m_kA)->m_strMotionFile, "Lineman.xml");
    EXPECT_NE(m_kManager.GetRecorder(), nullptr);
    // Without a model there is no key-frame sequence to reach.
    EXPECT_FALSE(m_kManager.HasReachedTargetState(&m_kA));
    EXPECT_TRUE(m_kManager.UnregisterObject(m_kB.m_iSlot));
    EXPECT_EQ(Actor(m_kB), nullptr);
    EXPECT_FALSE(m_kManager.HasReachedTargetState(&m_kB));
    EXPECT_FALSE(m_kManager.HasReachedTargetState(nullptr));
    EXPECT_EQ(m_kManager.GetAnimationTime(nullptr), 0.0f);
}

TEST_F(AnimManagerFixture, PairOfHitVariantTwoWithBoxPlaysBoxZero) {
    EXPECT_EQ(m_kManager.PlayPair(&m_kA, &KR::AnimSets::Hit, 2, &m_kB, &KR::AnimSets::Box, 1), 1000);
    EXPECT_EQ(Actor(m_kA)->m_iSequence, 31);
    EXPECT_EQ(Actor(m_kB)->m_iSequence, 67);
    // Box first: Hit 1 pairs with Box 1.
    EXPECT_EQ(m_kManager.PlayPair(&m_kA, &KR::AnimSets::Box, 0, &m_kB, &KR::AnimSets::Hit, 1), 1000);
    EXPECT_EQ(Actor(m_kA)->m_iSequence, 68);
    // Other pairs keep their variants; the longer duration is returned.
    EXPECT_EQ(m_kManager.PlayPair(&m_kA, &KR::AnimSets::Push, 0, &m_kB, &KR::AnimSets::FallPushB, 0), 1333);
    EXPECT_EQ(Actor(m_kB)->m_iSequence, 36);
}

TEST_F(AnimManagerFixture, RefusedRequestsPlayNothing) {
    // A null second object, a null set, a variant outside its set.
    EXPECT_EQ(m_kManager.PlayPair(&m_kA, &KR::AnimSets::Hit, 0, nullptr, &KR::AnimSets::Box, 0), 0);
    EXPECT_EQ(m_kManager.PlayPair(&m_kA, &KR::AnimSets::Wait, 5, &m_kB, &KR::AnimSets::Walk, 0), 0);
    EXPECT_EQ(m_kManager.PlayVariant(&m_kA, nullptr, 0, 0.0f), 0);
    EXPECT_EQ(m_kManager.PlayVariant(&m_kA, &KR::AnimSets::Sub, 2, 0.0f), 0);
    EXPECT_EQ(m_kManager.PlayVariant(&m_kA, &KR::AnimSets::Sub, -1, 0, 0.0f), 0);
    EXPECT_EQ(m_kManager.PlayRandom(nullptr, &KR::AnimSets::Walk, 0.0f), 0);
    EXPECT_EQ(Actor(m_kA)->m_uStartCount, 0u);
    EXPECT_EQ(Actor(m_kB)->m_uStartCount, 0u);

    // A locked object: no start, no stop, no rate; the duration still comes back.
    m_kA.m_bPartialAnimation = true;
    EXPECT_EQ(m_kManager.PlayVariant(&m_kA, &KR::AnimSets::KickOff, 0, 0.0f), 3333);
    m_kManager.PlayIdle(&m_kA, nullptr, true);
    m_kManager.PlayFall(&m_kA, 0, 1.0f, 2.0f, 5000.0f, 100.0f, 20.0f);
    m_kManager.SetPlaybackRate(&m_kA, 3.0f);
    EXPECT_EQ(Actor(m_kA)->m_uStartCount, 0u);
    EXPECT_FLOAT_EQ(Actor(m_kA)->m_fSpeed, 1.0f);

    // Pair with A locked: only B plays, from time 0.
    m_kManager.PlayPairNow(&m_kA, &KR::AnimSets::Hit, 0, &m_kB, &KR::AnimSets::Box, 0);
    EXPECT_EQ(Actor(m_kA)->m_uStartCount, 0u);
    EXPECT_EQ(Actor(m_kB)->m_uStartCount, 1u);
    EXPECT_EQ(Actor(m_kB)->m_iSequence, 67);
    EXPECT_FLOAT_EQ(m_kManager.GetAnimationTime(&m_kB), 0.0f);
}

TEST_F(AnimManagerFixture, VariantsBehavioursAndAnimationTime) {
    // A single-variant set plays that variant whatever the draw.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_kManager.PlayRandom(&m_kA, &KR::AnimSets::Pass, 0.0f), 1333);
        EXPECT_EQ(Actor(m_kA)->m_iSequence, 27);
    }
    // Random variants stay inside the set.
    for (int i = 0; i < 20; ++i) {
        const int32_t duration = m_kManager.PlayRandom(&m_kA, &KR::AnimSets::Wait, 0, 0.0f);
        const auto& durations = KR::AnimSets::Wait.GetDurations();
        EXPECT_NE(std::find(durations.begin(), durations.end(), duration), durations.end());
    }
    // Objects without a model run the behaviours but do not animate.
    EXPECT_EQ(m_kManager.PlayVariant(&m_kA, &KR::AnimSets::Walk, 0, 0.5f), 2000);
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Default", &m_kA));
    m_kManager.Update(250);
    EXPECT_FLOAT_EQ(m_kManager.GetAnimationTime(&m_kA), 0.0f);

    // Behaviours whose classes are not built hold the pose.
    m_kManager.PlayCatch(&m_kA, nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Catch", &m_kA));
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Default", &m_kA));
    m_kManager.PlayMographBreathing(&m_kA);
    m_kManager.StopBehavior("Default", &m_kA);
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Default", &m_kA));
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Catch", nullptr));
    m_kManager.PlayFall(&m_kA, 0, 100.0f, -100.0f, 5000.0f, 100.0f, 20.0f);
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Fall", &m_kA));
    EXPECT_EQ(Actor(m_kA)->m_iSequence, 0);
    // Parameters for a null object are released, not leaked.
    m_kManager.StartBehavior("Idle", nullptr, Anim::MakeIdleActivate(false, nullptr));
}

TEST(AnimManagerTrace, LineLayout) {
    struct Case {
        const char* behavior;
        int32_t id;
        const char* set;
        int32_t variant;
        bool opponent;
        const char* line;
    };
    const Case cases[] = {
        {"Idle", -1, "", -1, false, "DEBUG : Behavior::Idle(ID=-1) "},
        {"Default", 29, "Hit", 0, false, "DEBUG : Behavior::Default(ID=29) Anim::Hit(Variant=0)"},
        {"Fall", 0, "", -1, true, "DEBUG : Behavior::Fall(ID=0)  (Opponent)"},
        {"", 0, "Walk", 0, false, "DEBUG : Anim::Walk(Variant=0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KR::CAnimManager::FormatTrace(c.behavior, c.id, c.set, c.variant, c.opponent), c.line);
    }
}

TEST(AnimManagerStartup, ParamsNameBothFilesAndWithoutSystemEverythingIsNeutral) {
    const Anim::CManagerParams params = KR::CAnimManager::MakeStartupParams(nullptr);
    EXPECT_EQ(params.m_strBehaviorsFile, "3D/Behaviors.xml");
    EXPECT_EQ(params.m_strPipelinesFile, "3D/Pipelines.xml");
    EXPECT_TRUE(params.m_bNoPhysics);
    EXPECT_TRUE(params.m_bGroundPlane);
    EXPECT_EQ(params.m_iPhysicsStepMode, 1);

    KR::CAnimManager manager;
    Gfx::CObject object;
    EXPECT_EQ(manager.PlayVariant(&object, &KR::AnimSets::Walk, 0, 0.0f), 2000);
    EXPECT_FALSE(manager.HasReachedTargetState(&object));
    EXPECT_FALSE(manager.Update(16));
    EXPECT_EQ(manager.GetRecorder(), nullptr);
    ASSERT_TRUE(manager.InitFromFiles(nullptr));
    EXPECT_NE(manager.GetRecorder(), nullptr);
    EXPECT_TRUE(manager.IsReady());
    manager.Release();
    EXPECT_EQ(manager.GetRecorder(), nullptr);
    EXPECT_FALSE(manager.IsReady());
}

TEST_F(AnimManagerFixture, RecorderBlendsSnapshotsAndPausesDuringPlayback) {
    KR::CAnimManagerRecorder* recorder = m_kManager.GetRecorder();
    ASSERT_NE(recorder, nullptr);
    const Anim::CManagerCore* core = m_kManager.GetCore();
    // 60 frames a second for 12 s: the last 10 s are kept.
    for (int frame = 0; frame <= 720; ++frame) recorder->Update(static_cast<float>(frame) / 60.0f, true);
    const auto& samples = recorder->GetSamples();
    ASSERT_GE(samples.size(), 3u);
    EXPECT_LE(samples.back()->fTime - samples.front()->fTime, 10.0f);
    EXPECT_EQ(recorder->GetPool().GetUsedCount(), samples.size());

    recorder->BeginPlayback(12.0f);
    EXPECT_TRUE(m_kManager.IsPaused());
    // Half-way between two samples: A towards B at 0.5.
    const float a = samples[4]->fTime;
    const float b = samples[5]->fTime;
    recorder->Update((a + b) * 0.5f, false);
    const auto* sampleA = static_cast<const KR::CAnimManagerRecorder::SAnimSample*>(samples[4]);
    const auto* sampleB = static_cast<const KR::CAnimManagerRecorder::SAnimSample*>(samples[5]);
    EXPECT_EQ(core->GetLastBlendA(), sampleA->pSnapshot);
    EXPECT_EQ(core->GetLastBlendB(), sampleB->pSnapshot);
    EXPECT_NEAR(core->GetLastBlendFactor(), 0.5f, 1e-3f);
    // Exactly on a sample: factor 0 towards the next one.
    recorder->Update(samples[6]->fTime, false);
    EXPECT_EQ(core->GetLastBlendA(), static_cast<const KR::CAnimManagerRecorder::SAnimSample*>(samples[6])->pSnapshot);
    EXPECT_FLOAT_EQ(core->GetLastBlendFactor(), 0.0f);
    // Past the last sample: the last snapshot alone.
    recorder->Update(100.0f, false);
    const auto* last = static_cast<const KR::CAnimManagerRecorder::SAnimSample*>(samples.back());
    EXPECT_EQ(core->GetLastBlendA(), last->pSnapshot);
    EXPECT_EQ(core->GetLastBlendB(), last->pSnapshot);
    EXPECT_FLOAT_EQ(core->GetLastBlendFactor(), 0.0f);

    // The end puts back the live snapshot and leaves replay mode.
    const Anim::CSnapshot* live = static_cast<const KR::CAnimManagerRecorder::SAnimSample*>(recorder->GetSnapshot())->pSnapshot;
    recorder->EndPlayback();
    EXPECT_EQ(core->GetLastBlendA(), live);
    EXPECT_FALSE(m_kManager.IsPaused());
    EXPECT_FALSE(recorder->IsPlaying());

    recorder->Clear();
    EXPECT_EQ(recorder->GetSampleCount(), 0u);
    EXPECT_EQ(recorder->GetPool().GetTotalCount(), 0u);
}
