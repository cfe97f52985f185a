// Replay recorders: the recording window and spacing, playback between
// samples, snapshots, re-parenting, and controller state.

#include <gtest/gtest.h>

#include <cmath>

#include "Gfx/PrRecorder.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTimeController.h"

namespace {

// A controller that counts its updates.
class CCountingController : public PrTimeController {
public:
    void Update(float) override { ++m_iUpdates; }
    bool AcceptsTarget(const PrObjectNET*) const override { return true; }
    int m_iUpdates = 0;
};

size_t RecordFrames(Gfx::CPrRecorder& recorder, float fps, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds * fps));
    float time = 0.0f;
    for (int i = 0; i <= frames; ++i) {
        recorder.Update(time, true);
        time += 1.0f / fps;
    }
    return static_cast<size_t>(frames + 1);
}

} // namespace

TEST(PrRecorder, SpacingAndWindow) {
    PrPointer<PrNode> node(new PrNode);
    {
        // 50 fps: every other frame.
        Gfx::CPrAVObjectRecorder recorder(node, nullptr);
        const size_t frames = RecordFrames(recorder, 50.0f, 2.0f);
        EXPECT_EQ(recorder.GetSampleCount(), (frames + 1) / 2);
    }
    {
        // 60 fps: two frames lie on the 1/30 s spacing itself, so float
        // rounding decides between a gap of two and of three frames; never
        // two frames in a row.
        Gfx::CPrAVObjectRecorder recorder(node, nullptr);
        RecordFrames(recorder, 60.0f, 2.0f);
        const auto& samples = recorder.GetSamples();
        for (size_t i = 1; i < samples.size(); ++i) {
            const float gap = samples[i]->fTime - samples[i - 1]->fTime;
            EXPECT_GT(gap, 1.5f / 60.0f);
            EXPECT_LT(gap, 3.5f / 60.0f);
        }
    }
    {
        Gfx::CPrAVObjectRecorder recorder(node, nullptr);
        const size_t frames = RecordFrames(recorder, 20.0f, 2.0f);
        EXPECT_EQ(recorder.GetSampleCount(), frames);
    }
    {
        Gfx::CPrAVObjectRecorder recorder(node, nullptr);
        RecordFrames(recorder, 30.0f, 12.0f);
        const auto& samples = recorder.GetSamples();
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(samples.back()->fTime - samples.front()->fTime, 10.0f + 1e-4f);
        EXPECT_GT(samples.back()->fTime - samples.front()->fTime, 9.9f);
    }
}

TEST(PrRecorder, PlaybackInterpolatesHoldsAndRestores) {
    PrPointer<PrNode> parent(new PrNode);
    PrPointer<PrNode> node(new PrNode);
    parent->AttachChild(node);
    Gfx::CPrAVObjectRecorder recorder(node, nullptr);
    for (int i = 0; i < 4; ++i) {
        node->SetTranslate({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
        PrMatrix3 r;
        r.MakeZRotation(0.5f * static_cast<float>(i));
        node->SetRotate(r);
        recorder.Update(static_cast<float>(i), true);
    }
    // Live state when the replay starts.
    node->SetTranslate({500.0f, 0.0f, 0.0f});
    recorder.BeginPlayback(4.0f);
    EXPECT_TRUE(recorder.IsPlaying());

    // Before the first sample the object is hidden.
    recorder.Update(-0.5f, false);
    EXPECT_TRUE(node->GetAppCulled());

    recorder.Update(1.5f, false);
    EXPECT_FLOAT_EQ(node->GetTranslate().x, 15.0f);
    EXPECT_FALSE(node->GetAppCulled());
    PrMatrix3 expected;
    expected.MakeZRotation(0.75f);
    EXPECT_NEAR(node->GetRotate()(0, 1), expected(0, 1), 1e-3f);

    // After the last sample: the last state holds.
    recorder.Update(9.0f, false);
    EXPECT_FLOAT_EQ(node->GetTranslate().x, 30.0f);

    recorder.EndPlayback();
    EXPECT_FALSE(recorder.IsPlaying());
    EXPECT_FLOAT_EQ(node->GetTranslate().x, 500.0f);
    EXPECT_EQ(recorder.GetSnapshot(), nullptr);
    // Samples survive a playback.
    EXPECT_EQ(recorder.GetSampleCount(), 4u);
}

TEST(PrRecorder, FewerThanThreeSamplesLeaveTheObjectAlone) {
    PrPointer<PrNode> node(new PrNode);
    Gfx::CPrAVObjectRecorder recorder(node, nullptr);
    recorder.Update(0.0f, true);
    recorder.Update(1.0f, true);
    node->SetTranslate({7.0f, 0.0f, 0.0f});
    recorder.BeginPlayback(2.0f);
    recorder.Update(0.5f, false);
    EXPECT_FLOAT_EQ(node->GetTranslate().x, 7.0f);
    recorder.EndPlayback();
}

TEST(PrRecorder, ReparentingSwitchesWithoutInterpolating) {
    PrPointer<PrNode> hand(new PrNode);
    PrPointer<PrNode> ground(new PrNode);
    PrPointer<PrNode> ball(new PrNode);
    Gfx::CPrAVObjectRecorder recorder(ball, nullptr);
    hand->AttachChild(ball);
    ball->SetTranslate({1.0f, 0.0f, 0.0f});
    recorder.Update(0.0f, true);
    recorder.Update(1.0f, true);
    ground->AttachChild(ball);
    ball->SetTranslate({100.0f, 0.0f, 0.0f});
    recorder.Update(2.0f, true);
    recorder.Update(3.0f, true);

    recorder.BeginPlayback(3.0f);
    recorder.Update(0.5f, false);
    EXPECT_EQ(ball->GetParent(), hand.Get());
    EXPECT_FLOAT_EQ(ball->GetTranslate().x, 1.0f);
    // Between a hand sample and a ground sample: the ground state, no blend.
    recorder.Update(1.5f, false);
    EXPECT_EQ(ball->GetParent(), ground.Get());
    EXPECT_FLOAT_EQ(ball->GetTranslate().x, 100.0f);
    recorder.EndPlayback();
    EXPECT_EQ(ball->GetParent(), ground.Get());
}

TEST(PrRecorder, RecordedParentOutlivesItsScene) {
    PrPointer<PrNode> ball(new PrNode);
    Gfx::CPrAVObjectRecorder recorder(ball, nullptr);
    {
        PrPointer<PrNode> hand(new PrNode);
        hand->SetName("Hand");
        hand->AttachChild(ball);
        for (int i = 0; i < 3; ++i) recorder.Update(static_cast<float>(i), true);
        hand->DetachChild(ball);
    }
    // The scene dropped the hand; the playback still re-attaches safely.
    recorder.BeginPlayback(3.0f);
    recorder.Update(0.5f, false);
    ASSERT_NE(ball->GetParent(), nullptr);
    EXPECT_EQ(ball->GetParent()->GetName(), "Hand");
    recorder.EndPlayback();
    EXPECT_EQ(ball->GetParent(), nullptr);
    recorder.Clear();
    EXPECT_EQ(recorder.GetSampleCount(), 0u);
}

TEST(PrRecorder, ControllerStateFollowsTheSamples) {
    PrPointer<CCountingController> controller(new CCountingController);
    controller->SetAnimType(PrTimeController::APP_INIT);
    Gfx::CPrTimeControllerRecorder recorder(controller);
    controller->Stop();
    recorder.Update(0.0f, true);
    controller->Start(1.0f);
    recorder.Update(1.0f, true);
    recorder.Update(2.0f, true);
    recorder.Update(3.0f, true);
    controller->Stop();

    recorder.BeginPlayback(4.0f);
    recorder.Update(1.5f, false);
    EXPECT_TRUE(controller->GetActive());
    EXPECT_FLOAT_EQ(controller->GetStartTime(), 1.5f);
    recorder.EndPlayback();
    EXPECT_FALSE(controller->GetActive());

    // A replay time before the first sample stops the controller.
    controller->Start(0.0f);
    recorder.BeginPlayback(4.0f);
    recorder.Update(-1.0f, false);
    EXPECT_FALSE(controller->GetActive());
    recorder.EndPlayback();
}
