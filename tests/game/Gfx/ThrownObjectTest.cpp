// Thrown objects: ballistic flights at the logic step, rotation styles and
// hand-overs between characters' carry nodes.

#include <gtest/gtest.h>

#include <cmath>

#include "Sdk/Main/Game.h"
#include "engine3d/main/PrNode.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Gfx/AnimManager.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Gfx/SceneTestRenderer.h"

namespace {

// A running game with a 50 ms logic step and a step fraction of 1.
struct StepGame {
    Sdk::CGame game;
    StepGame() { game.SetStepDuration(50); }
};

struct Flight {
    StepGame step;
    PrPointer<PrNode> node = new PrNode();
    KR::CInterpolatedObject interpolated;
    KR::CThrowableObject thrown;
    Flight(float ground = 0.175f) {
        interpolated.Init(node);
        thrown.Init(&interpolated, nullptr, ground);
    }
    // One logic step: the flight, then the next segment of the node.
    void Step() {
        thrown.Step(50);
        interpolated.AdvanceSegment();
        thrown.Update(50);
    }
};

} // namespace

TEST(ThrownObject, FlightTimeIsCutToWholeStepsAndTheApexRaised) {
    Flight f;
    const PrPoint3 start(0.0f, 0.0f, 1.0f), end(10.0f, 0.0f, 0.5f);
    ASSERT_TRUE(f.thrown.Launch(1, start, end, 0, 0.0f, false));
    // The apex is lifted 0.1 above the higher end.
    EXPECT_FLOAT_EQ(f.thrown.GetApex(), 1.1f);
    const float raw = std::sqrt(0.1f * KR::CThrowableObject::kFallFactor) +
                      std::sqrt(0.6f * KR::CThrowableObject::kFallFactor);
    const float total = f.thrown.GetTotalTime();
    EXPECT_LE(total, raw);
    EXPECT_GT(total, raw - 0.05f);
    EXPECT_NEAR(std::fmod(total + 1e-4f, 0.05f), 0.0f, 2e-3f);
    EXPECT_NEAR(f.thrown.GetGroundSpeed().x, 10.0f / total, 1e-3f);
    EXPECT_FALSE(f.thrown.IsLanded());
}

TEST(ThrownObject, AFlightLandsAtItsEndAndStaysAboveTheGround) {
    Flight f;
    const PrPoint3 end(6.0f, 4.0f, 0.175f);
    f.thrown.Launch(2, PrPoint3(0.0f, 0.0f, 1.0f), end, 0, 3.0f, false);
    int steps = 0;
    float highest = 0.0f;
    while (!f.thrown.IsLanded() && steps < 200) {
        f.Step();
        const PrPoint3 goal = f.interpolated.GetGoal().kPosition;
        EXPECT_GE(goal.z, 0.175f - 1e-4f);
        highest = std::max(highest, goal.z);
        ++steps;
    }
    ASSERT_TRUE(f.thrown.IsLanded());
    // The flight time is whole steps (one more when the summed step times
    // fall just short of it).
    const int whole = static_cast<int>(std::lround(f.thrown.GetTotalTime() / 0.05f));
    EXPECT_GE(steps, whole);
    EXPECT_LE(steps, whole + 1);
    // Without follow the flight starts at the ground height and rises well
    // above both ends.
    EXPECT_GT(highest, 2.0f);
    const PrPoint3 landed = f.interpolated.GetGoal().kPosition;
    EXPECT_FLOAT_EQ(landed.x, end.x);
    EXPECT_FLOAT_EQ(landed.y, end.y);
    const PrPoint2 ground = f.thrown.GetGroundPosition();
    EXPECT_FLOAT_EQ(ground.x, end.x);
}

TEST(ThrownObject, AFlightEndingAboveTheGroundGoesOnDownToIt) {
    Flight f;
    const PrPoint3 end(4.0f, 0.0f, 1.2f); // a catcher's hand
    f.thrown.Launch(1, PrPoint3(0.0f, 0.0f, 1.2f), end, 0, 3.0f, false);
    const float first = f.thrown.GetTotalTime();
    int steps = 0;
    while (!f.thrown.IsLanded() && steps < 400) {
        f.Step();
        ++steps;
    }
    ASSERT_TRUE(f.thrown.IsLanded());
    EXPECT_GT(f.thrown.GetTotalTime(), first);
    EXPECT_FLOAT_EQ(f.thrown.GetEnd().z, 0.175f);
    EXPECT_GT(f.thrown.GetEnd().x, 4.0f); // further along the same line
    EXPECT_FLOAT_EQ(f.interpolated.GetGoal().kPosition.z, 0.175f);
}

TEST(ThrownObject, AFlightShorterThanAStepLandsOnItsFirstStep) {
    // With a 300 ms step, a hop of 0.1 above both ends (0.29 s) is cut to 0.
    Sdk::CGame game;
    game.SetStepDuration(300);
    PrPointer<PrNode> node = new PrNode();
    KR::CInterpolatedObject interpolated;
    interpolated.Init(node);
    KR::CThrowableObject thrown;
    thrown.Init(&interpolated, nullptr, 1.0f);
    thrown.Launch(3, PrPoint3(0.0f, 0.0f, 1.0f), PrPoint3(0.01f, 0.0f, 1.0f), 0, 0.0f, false);
    EXPECT_FLOAT_EQ(thrown.GetTotalTime(), 0.0f);
    EXPECT_NEAR(thrown.GetGroundSpeed().x, 0.01f * 1000000.0f, 1.0f);
    thrown.Step(300);
    EXPECT_TRUE(thrown.IsLanded());
    EXPECT_FLOAT_EQ(interpolated.GetGoal().kPosition.x, 0.01f);
}

TEST(ThrownObject, StraightUpThrowsSpinOnceAndTumbleTwiceWithoutDelay) {
    {
        Flight f;
        f.thrown.LaunchDelayed(0, PrPoint3(1.0f, 1.0f, 0.175f), PrPoint3(1.0f, 1.0f, 0.175f), 0, 4.0f, 500);
        EXPECT_EQ(f.thrown.GetStartDelay(), 0u);
        f.Step();
        EXPECT_FLOAT_EQ(f.thrown.GetSpinRate(), 1.0f);
    }
    {
        Flight f;
        f.thrown.LaunchDelayed(2, PrPoint3(1.0f, 1.0f, 0.175f), PrPoint3(1.0f, 1.0f, 0.175f), 0, 4.0f, 0);
        f.Step();
        const float total = f.thrown.GetTotalTime();
        // Two whole turns about x over the flight (from an upright start).
        EXPECT_NEAR(f.thrown.GetAngularRates()[0] * total, -2.0f * 6.28318531f, 1e-3f);
    }
}

TEST(ThrownObject, LaunchDelayedHoldsTheFlightUntilTheObjectWouldBeTwoUnitsAway) {
    Flight f;
    // 10 units in about 1.1 s: a step moves about 0.45 units, 2 units take 5 steps.
    f.thrown.LaunchDelayed(1, PrPoint3(0.0f, 0.0f, 0.175f), PrPoint3(10.0f, 0.0f, 0.175f), 0, 1.5f, 1000);
    const float perStep = f.thrown.GetGroundSpeed().x * 0.05f;
    const uint32_t count = static_cast<uint32_t>(std::ceil(2.0f / perStep - 1e-4f));
    EXPECT_EQ(f.thrown.GetStartDelay(), 20u - count);
    for (uint32_t i = 0; i + 1 < f.thrown.GetStartDelay(); ++i) {
        f.Step();
        EXPECT_FLOAT_EQ(f.thrown.GetElapsedTime(), 0.0f);
    }
    f.Step();
    f.Step();
    EXPECT_GT(f.thrown.GetElapsedTime(), 0.0f);
}

TEST(ThrownObject, TheEventCallbackMakesTheHandOverDueAndCharactersWithoutModelWait) {
    Flight f;
    KR::CActorCharacter modelless;
    // A character without a 3D model schedules nothing.
    f.thrown.SetTargetCharacter(200, &modelless);
    EXPECT_EQ(f.thrown.GetPendingTarget(), &modelless);
    EXPECT_EQ(f.thrown.GetHandoverMark(), KR::CThrowableObject::kIdleMark);
    ASSERT_NE(f.thrown.GetEventCallback(), nullptr);
    f.thrown.GetEventCallback()->Call();
    EXPECT_EQ(f.thrown.GetHandoverMark(), 0);
    // Catching needs the object's root and the match scene: nothing happens.
    f.thrown.GetCatchCallback()->Call();
    EXPECT_EQ(f.thrown.GetHolder(), nullptr);
}

// A hand-over to a character whose model the current game renderer's
// animation manager knows comes `delay` ms after SetTargetCharacter (counted
// on the model's animation time); a model it does not know waits for the
// 1000 ms time-out.
TEST(ThrownObject, AHandOverComesAfterItsDelayWithAnAnimationAndAtTheTimeOutWithout) {
    SceneTest::CSceneRenderer renderer;
    ASSERT_TRUE(renderer.Start()) << renderer.LogText();
    KR::CAnimManager* anim = renderer.Get()->GetAnimManager();
    ASSERT_NE(anim, nullptr);
    constexpr uint32_t kDelay = 200;
    constexpr uint32_t kTick = 10;
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "no animation instance");
        Flight f;
        KR::CCharacter3D model;
        KR::CActorCharacter character;
        character.Set3DObject(&model);
        if (animated) {
            const std::string file = SceneTest::CSceneRenderer::DataPath("3d/Skin/Team/Orc/Lineman/Lineman.kfm");
            ASSERT_TRUE(model.Load(Gfx::CObjectInit(file.c_str(), PrPoint3(0.0f, 0.0f, 0.0f), renderer.Get())));
            Anim::CActorDescriptor descriptor = KR::CAnimManager::MakeDescriptor(&model, "Lineman.kfm");
            ASSERT_TRUE(anim->RegisterObject(descriptor));
            // The animation has been playing a while: the delay counts from now.
            anim->PlayVariant(&model, &KR::AnimSets::Breathing, 0, 0.0f);
            anim->UpdateMs(330);
        }
        f.thrown.SetTargetCharacter(kDelay, &character);
        ASSERT_NE(f.thrown.GetHandoverMark(), KR::CThrowableObject::kIdleMark);
        uint32_t elapsed = 0;
        while (f.thrown.GetHandoverMark() != KR::CThrowableObject::kIdleMark && elapsed < 3000) {
            anim->UpdateMs(kTick);
            elapsed += kTick;
            f.thrown.Update(kTick);
        }
        const uint32_t due = animated ? kDelay : kDelay + 1000;
        EXPECT_GE(elapsed, due);
        EXPECT_LE(elapsed, due + kTick);
        if (animated) {
            anim->UnregisterObject(model.GetSlot());
            model.Unload();  // the owner of a loaded model unloads it
        }
    }
    renderer.Stop();
}
