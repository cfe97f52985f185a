// The camera actor's shake and the players' votes to skip a cut scene.

#include <gtest/gtest.h>

#include "game/Game/Actors/Camera/ActorCamera.h"

namespace {

TEST(CameraShake, DecaysToNothingOverItsDuration) {
    KR::CActorCamera camera;
    camera.SetShake(2.0f, 1000);
    for (int frame = 1; frame <= 10; ++frame) {
        camera.UpdateShake(100);
        const float bound = 2.0f * static_cast<float>(1000 - 100 * frame) / 1000.0f;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(camera.GetShakeOffset()[i], 0.0f) << frame;
            EXPECT_LE(camera.GetShakeOffset()[i], bound + 1e-5f) << frame;
        }
    }
    EXPECT_EQ(camera.GetShakeRemaining(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(camera.GetShakeOffset()[i], 0.0f);
}

TEST(CameraSkipVote, EachPlayerVotesOnceAndBadIndexesAreIgnored) {
    KR::CActorCamera camera;
    camera.RequestSkipCutScene(2);
    camera.RequestSkipCutScene(-1);
    EXPECT_FALSE(camera.HasSkipVote(0));
    EXPECT_FALSE(camera.HasSkipVote(1));
    camera.RequestSkipCutScene(0);
    EXPECT_TRUE(camera.HasSkipVote(0));
    EXPECT_FALSE(camera.HasSkipVote(1));
    camera.ResetSkipVotes();
    EXPECT_FALSE(camera.HasSkipVote(0));
    EXPECT_FALSE(camera.IsSkipWaitingShown());
}

} // namespace
