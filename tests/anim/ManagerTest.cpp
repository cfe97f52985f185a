// The animation system's manager in its least form: actors, behaviours,
// entry times and the answers without a core.
#include <gtest/gtest.h>

#include "anim/Activate.h"
#include "anim/Interfaces.h"
#include "anim/Manager.h"
#include "anim/ManagerCore.h"

namespace {

class CCountingListener : public Anim::CProgressListener {
public:
    void OnProgress() override { ++m_iCount; }
    int m_iCount = 0;
};

Anim::CManagerParams AnimTestParams(int actors) {
    Anim::CManagerParams params;
    for (int i = 0; i < actors; ++i) {
        Anim::CActorDescriptor descriptor;
        descriptor.m_strName = "Actor" + std::to_string(i);
        params.m_kActors.push_back(descriptor);
    }
    return params;
}

} // namespace

TEST(AnimManager, WithoutCoreEveryQueryIsNeutral) {
    Anim::CManager manager;
    Anim::CActorDescriptor descriptor;
    EXPECT_FALSE(manager.CreateActor(descriptor));
    EXPECT_FALSE(manager.UpdateMs(16));
    EXPECT_FALSE(manager.IsReady());
    EXPECT_FALSE(manager.IsActorAtEnd(0));
    EXPECT_FALSE(manager.IsBehaviorActive("Default", 0));
    EXPECT_EQ(manager.GetActorTime(0), 0.0f);
    EXPECT_EQ(manager.TakeSnapshot(), nullptr);
    // The record is consumed even without a core (no leak under the sanitizer).
    manager.ActivateBehavior("Default", 0, Anim::MakeKeyFrameActivate(3, 1.0f, true, 0.25f, nullptr, 0.0f));
    manager.ReleaseActor(0);
    manager.Release();
}

TEST(AnimManager, InitCreatesStartupActorsAndTellsTheListener) {
    Anim::CManager manager;
    CCountingListener listener;
    Anim::CManagerParams params = AnimTestParams(3);
    params.m_pProgressListener = &listener;
    ASSERT_TRUE(manager.Init(params));
    EXPECT_TRUE(manager.IsReady());
    EXPECT_EQ(listener.m_iCount, 3);
    EXPECT_EQ(manager.GetCore()->GetActorCount(), 3u);
    // A given id above the table limit fails the start-up, the others stay.
    Anim::CManagerParams bad = AnimTestParams(2);
    bad.m_kActors[1].m_iId = Anim::CManagerCore::kMaxActors;
    EXPECT_FALSE(manager.Init(bad));
    EXPECT_EQ(manager.GetCore()->GetActorCount(), 1u);
    manager.Release();
    EXPECT_FALSE(manager.IsReady());
}

TEST(AnimManager, ActorIdsFillFreeSlotsAndAreWrittenBack) {
    Anim::CManager manager;
    ASSERT_TRUE(manager.Init(Anim::CManagerParams()));
    int32_t slots[3] = {-1, -1, -1};
    for (int32_t& slot : slots) {
        Anim::CActorDescriptor descriptor;
        descriptor.m_pId = &slot;
        ASSERT_TRUE(manager.CreateActor(descriptor));
        EXPECT_EQ(descriptor.m_iId, slot);
    }
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1);
    EXPECT_EQ(slots[2], 2);
    manager.ReleaseActor(1);
    EXPECT_EQ(manager.GetCore()->GetActor(1), nullptr);
    int32_t again = -1;
    Anim::CActorDescriptor descriptor;
    descriptor.m_pId = &again;
    ASSERT_TRUE(manager.CreateActor(descriptor));
    EXPECT_EQ(again, 1);
    // A given id places the actor there; an occupied id is refused.
    Anim::CActorDescriptor placed;
    placed.m_iId = 7;
    ASSERT_TRUE(manager.CreateActor(placed));
    EXPECT_EQ(placed.m_iId, 7);
    Anim::CActorDescriptor same;
    same.m_iId = 7;
    EXPECT_FALSE(manager.CreateActor(same));
    // Ids outside the table name no actor.
    for (int32_t id : {-1, 5, 8, 1000}) {
        EXPECT_FALSE(manager.IsActorAtEnd(id)) << id;
        EXPECT_EQ(manager.GetActorTime(id), 0.0f) << id;
    }
    manager.Release();
}

TEST(AnimManager, ActorsWithoutAModelKeepTheirRequestsButDoNotAnimate) {
    Anim::CManager manager;
    ASSERT_TRUE(manager.Init(AnimTestParams(1)));
    manager.ActivateBehavior("Default", 0, Anim::MakeKeyFrameActivate(27, 1.0f, true, 0.25f, nullptr, 0.5f));
    // The behaviour runs; its key-frame block has no actor manager to play.
    EXPECT_TRUE(manager.IsBehaviorActive("Default", 0));
    EXPECT_EQ(manager.GetCore()->GetActor(0)->m_iSequence, 27);
    ASSERT_TRUE(manager.UpdateMs(500));
    EXPECT_EQ(manager.GetActorTime(0), 0.0f);
    EXPECT_FALSE(manager.IsActorAtEnd(0));
    manager.SetActorSpeed(0, 2.0f);
    EXPECT_FLOAT_EQ(manager.GetActorSpeed(0), 2.0f);
    // Names without a behaviour (no behaviours file here) do nothing.
    manager.ActivateBehavior("Catch", 0, Anim::MakeMoCatchActivate(nullptr, nullptr, nullptr));
    EXPECT_FALSE(manager.IsBehaviorActive("Catch", 0));
    EXPECT_TRUE(manager.IsBehaviorActive("Default", 0));
    manager.DeactivateBehavior("Default", 0);
    EXPECT_FALSE(manager.IsBehaviorActive("Default", 0));
    // Snapshots exist while the core does.
    Anim::CSnapshot* a = manager.TakeSnapshot();
    ASSERT_NE(a, nullptr);
    manager.InterpolateSnapshots(a, a, 0.5f);
    manager.ReleaseSnapshot(a);
    manager.Release();
}

TEST(AnimManager, MakersKeepTheirDefaults) {
    Anim::CFallBehaviorActivate* fall = Anim::MakeFallActivate(0, 1.0f, 2.0f, 5000.0f, 100.0f, 20.0f);
    EXPECT_EQ(fall->m_iFallSequenceId, 0);
    EXPECT_FLOAT_EQ(fall->m_fTotalDuration, 6.0f);
    EXPECT_FLOAT_EQ(fall->m_fHauteur, 100.0f);
    fall->Release();
    Anim::CMographBehaviorActivate* breathing = Anim::MakeMographActivate(nullptr, -1);
    EXPECT_EQ(breathing->m_strAnnotation, "Breathing");
    EXPECT_FALSE(breathing->m_bJumpToFrame);
    breathing->Release();
    breathing = Anim::MakeMographActivate("Walk", 5);
    EXPECT_EQ(breathing->m_strAnnotation, "Walk");
    EXPECT_TRUE(breathing->m_bJumpToFrame);
    breathing->Release();
    Anim::CKeyFrameBehaviorActivate* keyFrame = Anim::MakeKeyFrameActivate(5, 1.0f, true, 0.25f, nullptr, 0.0f);
    EXPECT_STREQ(keyFrame->GetTypeName(), "CKeyFrameBehaviorActivate");
    keyFrame->Release();
}
