// The manager core over the generated character: key-frame sequences and
// their end callbacks, cross-fades, falls, exclusive replacement, release and
// slot reuse, snapshots, commands in threaded mode and the recording output.
#include <gtest/gtest.h>

#include "anim/Activate.h"
#include "anim/Commands.h"
#include "anim/Interfaces.h"
#include "anim/KeyFrameBehaviors.h"
#include "anim/KeyFrameController.h"
#include "anim/Manager.h"
#include "anim/ManagerCore.h"
#include "anim/MemoryStream.h"
#include "engine3d/animation/PrActorManager.h"
#include "tests/support/NullEngine.h"

namespace {

// Sequences of the generated character: 0 "Breathing" (2 s, loops), 49
// "WaitFallF" (2 s, does not loop).
constexpr int32_t kLoopingSequence = 0;
constexpr int32_t kOnceSequence = 49;

std::string CoreLinemanPath() { return std::string(KRUNBALL_DATA_DIR) + "/3d/Skin/Team/Orc/Lineman/Lineman.kfm"; }

class CCountingCallback : public Anim::ICallbackInterface {
public:
    void Call() override { ++m_iCalls; }
    int m_iCalls = 0;
};

class ManagerCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::Test::StartNullEngine();
        Anim::CManagerParams params;
        params.m_strBehaviorsFile = std::string(KRUNBALL_DATA_DIR) + "/3d/Behaviors.xml";
        params.m_strPipelinesFile = std::string(KRUNBALL_DATA_DIR) + "/3d/Pipelines.xml";
        params.m_bThreaded = m_bThreaded;
        ASSERT_TRUE(m_kManager.Init(params));
        m_spModel = PrActorManager::CreateFromKFMFile(CoreLinemanPath().c_str(), false);
        ASSERT_TRUE(m_spModel) << CoreLinemanPath();
        Anim::CActorDescriptor descriptor;
        descriptor.m_pActorManager = m_spModel;
        descriptor.m_pId = &m_iId;
        ASSERT_TRUE(m_kManager.CreateActor(descriptor));
    }
    void TearDown() override { m_kManager.Release(); }

    Anim::CActor* Actor() const { return m_kManager.GetCore()->GetActor(m_iId); }
    Anim::CKeyFrameControllerData* KeyFrame() const {
        Anim::CActor* actor = Actor();
        return Anim::CheckedCast<Anim::CKeyFrameControllerData>(actor->m_pPipeline->GetBlock(0)->GetData(actor));
    }
    void Play(int32_t sequence, Anim::ICallbackInterface* end = nullptr, float transition = 0.25f,
              float offset = 0.0f) {
        m_kManager.ActivateBehavior("Default", m_iId,
                                    Anim::MakeKeyFrameActivate(sequence, 1.0f, true, transition, end, offset));
    }

    bool m_bThreaded = false;
    Anim::CManager m_kManager;
    PrPointer<PrActorManager> m_spModel;
    int32_t m_iId = -1;
};

} // namespace

TEST_F(ManagerCoreFixture, ASequenceOnceQueuesItsEndCallbackOnceAtTheEndOfTheUpdate) {
    ASSERT_EQ(m_iId, 0);
    ASSERT_NE(KeyFrame(), nullptr);
    CCountingCallback end;
    Play(kOnceSequence, &end);
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Default", m_iId));
    // At its end once the actor manager plays the requested sequence.
    m_kManager.UpdateMs(0);
    EXPECT_TRUE(m_kManager.IsActorAtEnd(m_iId));
    for (int i = 0; i < 19; ++i) m_kManager.UpdateMs(100);
    EXPECT_NEAR(m_kManager.GetActorTime(m_iId), 1.9f, 1e-4f);
    EXPECT_EQ(end.m_iCalls, 0);
    // The update that passes the end fires the callback before it returns.
    m_kManager.UpdateMs(200);
    EXPECT_EQ(end.m_iCalls, 1);
    // The clock runs on; nothing more is queued.
    for (int i = 0; i < 10; ++i) m_kManager.UpdateMs(100);
    EXPECT_EQ(end.m_iCalls, 1);
    EXPECT_NEAR(m_kManager.GetActorTime(m_iId), 3.1f, 1e-4f);
}

TEST_F(ManagerCoreFixture, ALoopingSequenceWrapsAndQueuesItsCallbackOncePerLap) {
    CCountingCallback lap;
    Play(kLoopingSequence, &lap, 0.25f, 1.5f);
    EXPECT_FLOAT_EQ(m_kManager.GetActorTime(m_iId), 1.5f);
    EXPECT_TRUE(KeyFrame()->m_bLooping) << KeyFrame()->m_fSequenceLength;
    m_kManager.UpdateMs(600);
    EXPECT_NEAR(m_kManager.GetActorTime(m_iId), 0.1f, 1e-4f);
    EXPECT_EQ(lap.m_iCalls, 1);
    m_kManager.UpdateMs(1000);
    EXPECT_EQ(lap.m_iCalls, 1);
    m_kManager.UpdateMs(1000);
    EXPECT_EQ(lap.m_iCalls, 2);
}

TEST_F(ManagerCoreFixture, SpeedScalesTheClockAndTheCrossFadeEndsOnItsLastFrame) {
    Play(kLoopingSequence, nullptr, 0.5f);
    Anim::CKeyFrameControllerData* data = KeyFrame();
    EXPECT_EQ(data->m_uTransitionActive, 1u);
    for (int i = 0; i < 4; ++i) {
        m_kManager.UpdateMs(100);
        EXPECT_EQ(data->m_uTransitionActive, 1u) << i;
    }
    m_kManager.UpdateMs(100);
    EXPECT_EQ(data->m_uTransitionActive, 0u);
    // A speed change restarts nothing and scales the steps.
    m_kManager.SetActorSpeed(m_iId, 2.0f);
    EXPECT_EQ(data->m_uTargetSequence, static_cast<uint32_t>(kLoopingSequence));
    const float before = m_kManager.GetActorTime(m_iId);
    m_kManager.UpdateMs(100);
    EXPECT_NEAR(m_kManager.GetActorTime(m_iId), before + 0.2f, 1e-4f);
    EXPECT_NEAR(data->m_fTransitionElapsed, 0.2f, 1e-4f);
    // Paused (replay mode): nothing advances.
    m_kManager.SetPaused(true);
    m_kManager.UpdateMs(500);
    EXPECT_NEAR(m_kManager.GetActorTime(m_iId), before + 0.2f, 1e-4f);
}

TEST_F(ManagerCoreFixture, FallReplacesTheExclusiveSequenceAndEndsItsKeyFrameBlock) {
    Play(kLoopingSequence);
    m_kManager.ActivateBehavior("Fall", m_iId, Anim::MakeFallActivate(kOnceSequence, 100.0f, -100.0f, 5000.0f, 100.0f, 20.0f));
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Default", m_iId));
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Fall", m_iId));
    EXPECT_EQ(KeyFrame()->m_uTargetSequence, static_cast<uint32_t>(kOnceSequence));
    Anim::CActor* actor = Actor();
    Anim::CBlock* block = actor->m_pPipeline->GetBlock(0);
    EXPECT_TRUE(block->IsActive(actor));
    for (int i = 0; i < 61; ++i) m_kManager.UpdateMs(100);
    EXPECT_FALSE(block->IsActive(actor));
    // Behaviours whose classes are not built hold the pose, even a catch on
    // the default pipeline; the record is released either way.
    m_kManager.ActivateBehavior("Catch", m_iId, Anim::MakeMoCatchActivate(nullptr, nullptr, nullptr));
    m_kManager.ActivateBehavior("Idle", m_iId, Anim::MakeIdleActivate(false, nullptr));
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Catch", m_iId));
    m_kManager.UpdateMs(100);
    // "Default" again replaces the fall.
    Play(kLoopingSequence);
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Fall", m_iId));
    EXPECT_TRUE(block->IsActive(actor));
}

TEST_F(ManagerCoreFixture, AReleasedSlotIsReusedAtOnceAndItsIdNamesNothing) {
    CCountingCallback end;
    Play(kOnceSequence, &end);
    m_kManager.ReleaseActor(m_iId);
    EXPECT_EQ(Actor(), nullptr);
    EXPECT_FALSE(m_kManager.IsActorAtEnd(m_iId));
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Default", m_iId));
    EXPECT_EQ(m_kManager.GetActorTime(m_iId), 0.0f);
    Play(kOnceSequence, &end);
    m_kManager.UpdateMs(3000);
    EXPECT_EQ(end.m_iCalls, 0);
    // The next automatically numbered actor takes the freed slot; an
    // occupied id is refused.
    Anim::CActorDescriptor again;
    again.m_pActorManager = m_spModel;
    ASSERT_TRUE(m_kManager.CreateActor(again));
    EXPECT_EQ(again.m_iId, 0);
    Anim::CActorDescriptor placed;
    placed.m_iId = 3;
    ASSERT_TRUE(m_kManager.CreateActor(placed));
    Anim::CActorDescriptor taken;
    taken.m_iId = 3;
    EXPECT_FALSE(m_kManager.CreateActor(taken));
    EXPECT_EQ(m_kManager.GetCore()->GetActorSlotCount(), 4u);
    EXPECT_EQ(m_kManager.GetCore()->GetActorCount(), 2u);
}

TEST_F(ManagerCoreFixture, SnapshotsRoundTripTheKeyFrameState) {
    Play(kOnceSequence);
    m_kManager.UpdateMs(400);
    Anim::CSnapshot* a = m_kManager.TakeSnapshot();
    m_kManager.UpdateMs(400);
    Anim::CSnapshot* b = m_kManager.TakeSnapshot();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->m_kEntries.size(), 1u);
    m_kManager.UpdateMs(1000);
    m_kManager.SetPaused(true);
    m_kManager.InterpolateSnapshots(a, b, 0.5f);
    EXPECT_NEAR(KeyFrame()->m_fTime, 0.6f, 1e-4f);
    m_kManager.InterpolateSnapshots(a, a, 0.7f);
    EXPECT_NEAR(KeyFrame()->m_fTime, 0.4f, 1e-4f);
    // Taken on another sequence: B's values as they are.
    m_kManager.SetPaused(false);
    Play(kLoopingSequence);
    m_kManager.UpdateMs(100);
    Anim::CSnapshot* c = m_kManager.TakeSnapshot();
    m_kManager.InterpolateSnapshots(a, c, 0.5f);
    EXPECT_EQ(KeyFrame()->m_uTargetSequence, static_cast<uint32_t>(kLoopingSequence));
    EXPECT_NEAR(KeyFrame()->m_fTime, 0.1f, 1e-4f);
    for (Anim::CSnapshot* s : {a, b, c}) m_kManager.ReleaseSnapshot(s);
}

TEST(AnimRecords, KeyFrameRecordSizes) {
    Anim::CKeyFrameControllerRecordData* record = Anim::CKeyFrameControllerRecordData::Create();
    Anim::CByteStream stream;
    EXPECT_EQ(record->WriteBinary(stream), 17u);
    EXPECT_EQ(record->GetBinarySize(), 17u);
    record->Release();
    Anim::CFallBehaviorInit* fall = Anim::CFallBehaviorInit::Create();
    EXPECT_EQ(fall->GetBinarySize(), 24u);
    EXPECT_EQ(fall->m_iSequenceFToB, 51);
    fall->Release();
    Anim::CKeyFrameBehaviorInit* keyFrame = Anim::CKeyFrameBehaviorInit::Create();
    EXPECT_EQ(keyFrame->GetBinarySize(), 4u);
    keyFrame->Release();
}

namespace {

class ThreadedCoreFixture : public ManagerCoreFixture {
protected:
    void SetUp() override {
        m_bThreaded = true;
        ManagerCoreFixture::SetUp();
    }
};

} // namespace

TEST_F(ThreadedCoreFixture, CommandsWaitForTheNextUpdateAndAReleaseFlushesThem) {
    Anim::CManagerCore* core = m_kManager.GetCore();
    Play(kLoopingSequence);
    EXPECT_FALSE(m_kManager.IsBehaviorActive("Default", m_iId));
    EXPECT_EQ(core->GetQueuedCommandCount(), 1u);
    m_kManager.UpdateMs(0);
    EXPECT_TRUE(m_kManager.IsBehaviorActive("Default", m_iId));
    // Commands waiting for an update run, in order, before a release.
    m_kManager.DeactivateBehavior("Default", m_iId);
    Play(kOnceSequence);
    EXPECT_EQ(core->GetQueuedCommandCount(), 2u);
    Anim::CActorDescriptor second;
    second.m_pActorManager = m_spModel;
    ASSERT_TRUE(m_kManager.CreateActor(second));
    m_kManager.ReleaseActor(second.m_iId);
    EXPECT_EQ(core->GetQueuedCommandCount(), 0u);
    EXPECT_EQ(KeyFrame()->m_uTargetSequence, static_cast<uint32_t>(kOnceSequence));
    // The thread is never started by an update; a threaded core may start it
    // once.
    EXPECT_FALSE(core->IsRunning());
}

TEST_F(ManagerCoreFixture, RecordingPushesExactlyTheCountedFramePackets) {
    Anim::CManagerCore* core = m_kManager.GetCore();
    std::vector<std::unique_ptr<Anim::CMemoryStream>> packets;
    core->SetPacketSink([&](std::unique_ptr<Anim::CMemoryStream> packet) { packets.push_back(std::move(packet)); });
    m_kManager.UpdateMs(10);
    EXPECT_TRUE(packets.empty());
    // Three frames without a selected actor: time, commands 0, actors 0.
    core->SetRecordCountdown(3);
    for (int i = 0; i < 5; ++i) m_kManager.UpdateMs(10);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(core->GetRecordCountdown(), 0);
    EXPECT_EQ(packets[0]->GetCapacity(), 12u);
    EXPECT_EQ(packets[0]->GetRaw().size(), 16u);
    EXPECT_EQ(packets[0]->GetRaw()[0], 12u);
    // A selected actor adds its index, placement and block states.
    packets.clear();
    core->SelectActorForRecording(m_iId, true);
    core->SetRecordCountdown(1);
    m_kManager.UpdateMs(10);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_GT(packets[0]->GetCapacity(), 12u + 4u + 28u);
    // The actor list: count, then name and index.
    packets.clear();
    core->SendActorList();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0]->GetCapacity(), 4u + 1u + 4u);
}

TEST(AnimCommands, BehaviourCommandsRecordTagTwoAndReleaseCommandsNothing) {
    Anim::CBehaviorCommand stop(nullptr, 7, "Fall", nullptr, nullptr, false);
    Anim::CByteStream stream;
    EXPECT_EQ(stop.WriteBinary(stream), 1u + 1u + 5u + 4u);
    EXPECT_EQ(stream.GetBytes()[0], 2u);
    Anim::CBehaviorCommand start(nullptr, 7, "Default", nullptr,
                                 Anim::MakeKeyFrameActivate(3, 1.0f, true, 0.25f, nullptr, 0.0f), true);
    Anim::CByteStream withRecord;
    EXPECT_EQ(start.WriteBinary(withRecord), 1u + 1u + 8u + 4u + 17u);
    Anim::CReleaseActorCommand release(nullptr, nullptr);
    EXPECT_EQ(release.WriteBinary(withRecord), 0u);
    EXPECT_EQ(release.GetActor(), nullptr);
}

TEST(AnimMemoryStream, GrowsByDoublingOrTakesWhatFits) {
    std::vector<uint8_t> bytes(40000, 7);
    Anim::CMemoryStream growable(32768, true);
    EXPECT_EQ(growable.Write(bytes.data(), 40000), 40000u);
    EXPECT_EQ(growable.GetCapacity(), 65536u);
    // The header keeps the capacity given at creation.
    EXPECT_EQ(growable.GetRaw()[1], 0x80u);
    Anim::CMemoryStream fixed(32768, false);
    EXPECT_EQ(fixed.Write(bytes.data(), 40000), 32768u);
    EXPECT_EQ(fixed.Write(bytes.data(), 1), 0u);
    fixed.SetPosition(32760);
    uint8_t out[16] = {};
    EXPECT_EQ(fixed.Read(out, 16), 8u);
    Anim::CMemoryStream empty(0, false);
    EXPECT_EQ(empty.GetRaw(), std::vector<uint8_t>(4, 0));
}

namespace {

class CCountingThread : public Anim::CPeriodicThread {
public:
    bool Update(float) override {
        ++m_iTicks;
        return true;
    }
    std::atomic<int> m_iTicks{0};
};

} // namespace

TEST(AnimPeriodicThread, PassesAndASecondStartIsRefused) {
    using Pass = Anim::CPeriodicThread::EPass;
    EXPECT_EQ(Anim::CPeriodicThread::DecidePass(0.02f, 0.005f), Pass::Sleep);
    EXPECT_EQ(Anim::CPeriodicThread::DecidePass(0.02f, 0.015f), Pass::Yield);
    EXPECT_EQ(Anim::CPeriodicThread::DecidePass(0.02f, 0.02f), Pass::Tick);
    CCountingThread idle;
    idle.Stop();  // never started: returns at once
    CCountingThread thread;
    thread.SetPeriod(0.001f);
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetTimeScale(), 1.0f);
    EXPECT_FALSE(thread.Start());
    for (int i = 0; i < 2000 && thread.m_iTicks.load() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.Stop();
    EXPECT_GE(thread.m_iTicks.load(), 2);
}
