// Interpolated objects place a node between logic steps by the game's step
// fraction.

#include <gtest/gtest.h>

#include <cmath>

#include "Sdk/Main/Game.h"
#include "engine3d/main/PrNode.h"
#include "game/Gfx/InterpolatedObject.h"

namespace {

// A game whose step fraction is 0.5 (25 ms into a 50 ms step).
struct HalfStepGame {
    Sdk::CGame game;
    HalfStepGame() {
        game.SetStepDuration(50);
        game.OnFrameTick(0.025f);
    }
};

void ExpectNear3(const PrPoint3& a, const PrPoint3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST(InterpolatedObject, FirstUpdateShowsSegmentEndThenInterpolatesByTheFraction) {
    HalfStepGame half;
    ASSERT_FLOAT_EQ(half.game.GetInterpolationFraction(), 0.5f);
    PrPointer<PrNode> node = new PrNode();
    KR::CInterpolatedObject object;
    ASSERT_TRUE(object.Init(node));
    object.SetGoalPosition(PrPoint3(2.0f, 0.0f, 0.0f));
    object.AdvanceSegment();
    // The first update shows the segment end exactly, whatever the fraction.
    object.Update(16, true, true);
    ExpectNear3(node->GetTranslate(), PrPoint3(200.0f, 0.0f, 0.0f));
    EXPECT_NEAR(object.GetAccumulatedTime(), 0.016f, 1e-6f);

    object.SetGoalPosition(PrPoint3(4.0f, 2.0f, 0.0f));
    object.AdvanceSegment();
    object.Update(16, true, true);
    ExpectNear3(object.GetDisplayed().kPosition, PrPoint3(3.0f, 1.0f, 0.0f));
    ExpectNear3(node->GetTranslate(), PrPoint3(300.0f, 100.0f, 0.0f));

    // Position only: the node's rotation stays.
    object.SetGoalHeading(1.0f);
    object.AdvanceSegment();
    object.Update(16, true, false);
    EXPECT_TRUE(node->GetRotate() == PrMatrix3());
}

TEST(InterpolatedObject, DisplayedTransformHoldsThroughTheNextUpdate) {
    HalfStepGame half;
    PrPointer<PrNode> node = new PrNode();
    KR::CInterpolatedObject object;
    object.Init(node);
    object.Update(0, true, true);
    object.SetGoalPosition(PrPoint3(5.0f, 5.0f, 0.0f));
    object.AdvanceSegment();
    object.SetDisplayedTransform(PrPoint3(1.0f, 1.0f, 1.0f), PrQuaternion());
    object.Update(16, true, true);
    EXPECT_FALSE(object.IsSkipping());
    ExpectNear3(node->GetTranslate(), PrPoint3(100.0f, 100.0f, 100.0f));
    object.Update(16, true, true);
    ExpectNear3(node->GetTranslate(), PrPoint3(250.0f, 250.0f, 0.0f));
}

TEST(InterpolatedObject, OppositeQuaternionsKeepTheRotationStillAndFreezeHoldsIt) {
    HalfStepGame half;
    PrPointer<PrNode> node = new PrNode();
    KR::CInterpolatedObject object;
    object.Init(node);
    const PrQuaternion q = KR::CInterpolatedObject::HeadingRotation(0.7f);
    object.SetRotationNow(q);
    object.Update(0, true, true);
    object.SetGoalRotation(q.Negate());
    object.AdvanceSegment();
    object.Update(16, true, true);
    const PrQuaternion shown = object.GetDisplayed().kRotation;
    EXPECT_NEAR(std::fabs(shown.Dot(q)), 1.0f, 1e-5f);

    // Frozen: the position moves, the rotation stays; unfreezing snaps it to
    // the segment end.
    object.SetRotationFrozen(true);
    object.SetGoalRotation(KR::CInterpolatedObject::HeadingRotation(2.0f));
    object.SetGoalPosition(PrPoint3(2.0f, 0.0f, 0.0f));
    object.AdvanceSegment();
    object.Update(16, true, true);
    EXPECT_NEAR(std::fabs(object.GetDisplayed().kRotation.Dot(q)), 1.0f, 1e-5f);
    EXPECT_NEAR(object.GetDisplayed().kPosition.x, 1.0f, 1e-5f);
    object.SetRotationFrozen(false);
    EXPECT_TRUE(object.GetDisplayed().kRotation == object.GetSegmentEnd().kRotation);
}

TEST(InterpolatedObject, PositionWithoutNodeIsTheDisplayedOneAndTeleportsSetAllFour) {
    KR::CInterpolatedObject object;
    object.Init(nullptr);
    object.SetGoalPosition(PrPoint3(9.0f, 9.0f, 9.0f));
    object.SetDisplayedPosition(PrPoint3(1.0f, 2.0f, 3.0f));
    ExpectNear3(object.GetPosition(), PrPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(object.Update(16, true, true)); // no node: nothing
    EXPECT_FLOAT_EQ(object.GetAccumulatedTime(), 0.0f);

    PrPointer<PrNode> node = new PrNode();
    object.SetNode(node);
    object.MoveTo(PrPoint3(3.0f, 4.0f, 0.0f), PrPoint2{0.0f, -1.0f});
    for (const KR::SInterpolatedTransform* t :
         {&object.GetDisplayed(), &object.GetSegmentStart(), &object.GetSegmentEnd(), &object.GetGoal()}) {
        ExpectNear3(t->kPosition, PrPoint3(3.0f, 4.0f, 0.0f));
        EXPECT_NEAR(std::fabs(t->kRotation.w), 1.0f, 1e-6f); // atan2(0, 1) = 0
    }
    ExpectNear3(node->GetTranslate(), PrPoint3(300.0f, 400.0f, 0.0f));
    object.Release();
    EXPECT_EQ(object.GetNode(), nullptr);
    EXPECT_TRUE(object.GetGoal().kRotation == PrQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
}
