// The character's animation callbacks: the ball released to it, the end of
// its catch animation, and the callback objects the animation manager gets.

#include <gtest/gtest.h>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class BallCallbacksTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(BallCallbacksTest, CallbackObjectsAreMadeOnceAndCallTheirCharacter) {
    BuildWorld();
    KR::CActorCharacter* character = Character(0, 0);
    Anim::ICallbackInterface* catchEnd = character->GetAnimationCallbackHelper();
    ASSERT_NE(catchEnd, nullptr);
    EXPECT_EQ(character->GetAnimationCallbackHelper(), catchEnd);
    Anim::ICallbackInterface* release = character->GetBallReleaseCallback();
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(character->GetBallReleaseCallback(), release);
    EXPECT_NE(release, catchEnd);
    EXPECT_NE(Character(0, 1)->GetAnimationCallbackHelper(), catchEnd) << "one per character";
    catchEnd->Call();
    EXPECT_FALSE(character->IsCatchAnimPlaying()) << "the catch end clears the mark, with or without a model";
}

// Headless, the animation engine's catch behaviour is off: the catch
// animation hands no callback and sets no mark, with a ball or without one.
TEST_F(BallCallbacksTest, ACatchAnimationWithoutTheEngineOrABallSetsNoMark) {
    BuildWorld();
    KR::CActorCharacter* character = Character(0, 0);
    EXPECT_FALSE(Match().GetWorldTuning().bAnimEngineCatch);
    character->PlayCatchAnimation();
    EXPECT_FALSE(character->IsCatchAnimPlaying());
    Match().SetBall(nullptr);
    Match().GetWorldTuning().bAnimEngineCatch = true;
    character->PlayCatchAnimation();
    EXPECT_FALSE(character->IsCatchAnimPlaying()) << "no ball in the match";
    character->OnBallRelease(); // no ball: nothing to release
}

// The ball-release callback lets a flight held in the passer's hand go: it
// then flies by fixed frames to its target.
TEST_F(BallCallbacksTest, TheBallReleaseCallbackLaunchesTheHeldFlight) {
    BuildWorld();
    KR::CActorCharacter* receiver = Character(0, 1);
    Place(0, 1, 7, 16);
    Ball().PlaceAt2D(0.0f, 0.0f);
    KR::CThrowableObject* flight = Ball().GetThrowable();
    const PrPoint3 target(0.0f, 8.0f, KR::CActorBall::kRestHeight);
    flight->PrepareLaunch(KR::CActorBall::kFlightToPoint, target, 0, 3.0f);
    RunFrames(20, 50);
    EXPECT_FALSE(flight->IsLanded()) << "held until released";
    EXPECT_FLOAT_EQ(Ball().GetPosition().y, 0.0f);
    receiver->GetBallReleaseCallback()->Call();
    EXPECT_TRUE(RunUntil([&] { return flight->IsLanded(); }, 200, 50));
    EXPECT_NEAR(Ball().GetPosition().y, 8.0f, 1e-4f);
}

} // namespace
