// Paths and look-at: positions along the curve, constant velocity, follow
// axes, aiming and rolling, and the conversion of the old controllers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrLookAtInterpolator.h"
#include "engine3d/animation/PrPathInterpolator.h"

using namespace AnimTest;

namespace {

// Linear position keys along x at the given percentages.
PrPosData* LinePath(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<PrPosKey> k;
    for (auto [time, x] : keys) {
        PrPosKey key;
        key.m_fTime = time;
        key.m_kValue = PrPoint3(x, 0, 0);
        k.push_back(key);
    }
    auto* data = new PrPosData;
    data->ReplaceKeys(k, KEY_LINEAR);
    return data;
}

// Percentage keys rising linearly from 0 at t0 to 1 at t1 (one key: a constant).
PrFloatData* Percentages(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<PrFloatKey> k;
    for (auto [time, value] : keys) {
        PrFloatKey key;
        key.m_fTime = time;
        key.m_fValue = value;
        k.push_back(key);
    }
    auto* data = new PrFloatData;
    data->ReplaceKeys(k, KEY_LINEAR);
    return data;
}

float Determinant(const PrMatrix3& m) {
    const PrPoint3 a = m.GetColumn(0), b = m.GetColumn(1), c = m.GetColumn(2);
    return a.Dot(b.Cross(c));
}

} // namespace

TEST(Path, PercentagesPlaceTheObjectAlongTheKeys) {
    PrPointer<PrPathInterpolator> path =
        new PrPathInterpolator(LinePath({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 10.0f}}), Percentages({{0, 0}, {2, 1}}));
    PrQuatTransform out;
    ASSERT_TRUE(path->UpdateTransform(0.0f, nullptr, out));
    EXPECT_FLOAT_EQ(out.m_kTranslate.x, 0.0f);
    EXPECT_FALSE(out.IsRotateValid());  // not following
    EXPECT_FALSE(out.IsScaleValid());
    ASSERT_TRUE(path->UpdateTransform(2.0f, nullptr, out));
    EXPECT_FLOAT_EQ(out.m_kTranslate.x, 10.0f);
    ASSERT_TRUE(path->UpdateTransform(1.5f, nullptr, out));  // 75 %: half way along the second segment
    EXPECT_FLOAT_EQ(out.m_kTranslate.x, 6.0f);
    float begin = 0, end = 0;
    path->GetActiveTimeRange(begin, end);
    EXPECT_FLOAT_EQ(end, 2.0f);

    // The same time again returns the stored value without evaluating.
    path->SetPctData(Percentages({{0, 0}}));
    PrQuatTransform again;
    ASSERT_TRUE(path->UpdateTransform(1.5f, nullptr, again));
    EXPECT_FLOAT_EQ(again.m_kTranslate.x, 6.0f);

    // Without percentage keys there is no value.
    PrPointer<PrPathInterpolator> bare = new PrPathInterpolator(LinePath({{0, 0}, {1, 1}}), nullptr);
    EXPECT_FALSE(bare->UpdateTransform(0.5f, nullptr, out));
    EXPECT_FALSE(bare->UpdateTransform(0.5f, nullptr, out));
}

TEST(Path, ConstantVelocityWrapsPercentagesAndFollowsAlongAnAxis) {
    // Keys with uneven times; at constant velocity only the arc length counts.
    struct Case {
        float percentage;
        float x;
    };
    for (const Case& c : {Case{0.25f, 5.0f}, Case{1.25f, 5.0f}, Case{-0.25f, 15.0f}, Case{1.0f, 20.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.percentage);
        PrPointer<PrPathInterpolator> path = new PrPathInterpolator(
            LinePath({{0.0f, 0.0f}, {0.9f, 10.0f}, {1.0f, 20.0f}}), Percentages({{0, c.percentage}}));
        path->SetFlag(PrPathCurve::CONSTANT_VELOCITY, true);
        path->SetFlag(PrPathCurve::FOLLOW, true);
        path->SetFollowAxis(2);
        PrQuatTransform out;
        ASSERT_TRUE(path->UpdateTransform(0.0f, nullptr, out));
        EXPECT_NEAR(out.m_kTranslate.x, c.x, 1e-3f);
        ASSERT_TRUE(out.IsRotateValid());
        PrMatrix3 m;
        out.m_kRotate.ToRotation(m);
        const PrPoint3 z = m.GetColumn(2);  // the local Z axis lies along the tangent (+x)
        EXPECT_NEAR(z.x, 1.0f, 1e-4f);
        EXPECT_NEAR(Determinant(m), 1.0f, 1e-4f);
    }
}

TEST(LookAt, AimsTheChosenAxis) {
    const PrMatrix3 identity;
    PrMatrix3 aim;
    // Axis X, flip clear: X points away; flip set: X points at the object.
    ASSERT_TRUE(PrLookAtAim(PrPoint3(0, 0, 0), PrPoint3(5, 0, 0), identity, false, 0, aim));
    EXPECT_NEAR(aim.GetColumn(0).x, -1.0f, 1e-5f);
    ASSERT_TRUE(PrLookAtAim(PrPoint3(0, 0, 0), PrPoint3(5, 0, 0), identity, true, 0, aim));
    EXPECT_NEAR(aim.GetColumn(0).x, 1.0f, 1e-5f);
    // Straight up and straight down still give proper rotations.
    for (float z : {3.0f, -3.0f}) {
        for (uint16_t axis : {0, 1, 2}) {
            ASSERT_TRUE(PrLookAtAim(PrPoint3(0, 0, 0), PrPoint3(0, 0, z), identity, true, axis, aim));
            EXPECT_NEAR(Determinant(aim), 1.0f, 1e-4f) << z << " " << axis;
            EXPECT_NEAR(aim.GetColumn(axis).z, z > 0 ? 1.0f : -1.0f, 1e-5f);
        }
    }
    // Coincident points: identity, no roll.
    EXPECT_FALSE(PrLookAtAim(PrPoint3(1, 1, 1), PrPoint3(1, 1, 1.01f), identity, true, 2, aim));
    EXPECT_EQ(aim, identity);
}

TEST(LookAt, InterpolatorTurnsOnlyTheRotationAndRolls) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* a = root->GetObjectByName("A");
    PrAVObject* b = root->GetObjectByName("B");
    a->SetTranslate(PrPoint3(0, 4, 0));
    b->SetTranslate(PrPoint3(0, -4, 0));  // at the origin, A straight along +y
    root->Update(0.0f);
    PrPointer<PrLookAtInterpolator> lookAt = new PrLookAtInterpolator(a, PrLookAtInterpolator::X, true);
    EXPECT_TRUE(lookAt->AlwaysUpdate());
    PrQuatTransform out;
    ASSERT_TRUE(lookAt->UpdateTransform(0.0f, b, out));
    EXPECT_TRUE(out.IsRotateValid());
    EXPECT_FALSE(out.IsTranslateValid());
    EXPECT_FALSE(out.IsScaleValid());
    PrMatrix3 m;
    out.m_kRotate.ToRotation(m);
    EXPECT_NEAR(m.GetColumn(0).y, 1.0f, 1e-5f);  // X (flipped) points at A

    // A roll of a quarter turn about the local Z axis turns X onto Y: the
    // aim now lies along minus the local Y axis.
    lookAt->SetRollInterpolator(new PrFloatInterpolator(std::numbers::pi_v<float> / 2));
    ASSERT_TRUE(lookAt->UpdateTransform(0.1f, b, out));
    out.m_kRotate.ToRotation(m);
    EXPECT_NEAR(m.GetColumn(1).y, -1.0f, 1e-5f);

    // Without a look-at object: no value.
    PrPointer<PrLookAtInterpolator> blind = new PrLookAtInterpolator(nullptr, PrLookAtInterpolator::X, true);
    EXPECT_FALSE(blind->UpdateTransform(0.0f, b, out));

    // A sequence's copy keeps the name and finds the object again below a scene.
    PrPointer<PrInterpolator> copy = lookAt->GetSequenceInterpolator(0.0f, 1.0f);
    auto* copied = PrObject::CastTo<PrLookAtInterpolator>(copy.Get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetLookAt(), nullptr);
    EXPECT_EQ(copied->GetLookAtName(), "A");
    EXPECT_TRUE(copied->ResolveDependencies(root));
    EXPECT_EQ(copied->GetLookAt(), a);
}

TEST(LookAt, RollTurnsXOntoY) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* b = root->GetObjectByName("B");
    auto* roll = new PrRollController(Percentages({{0, std::numbers::pi_v<float> / 2}}));
    roll->SetTarget(b);
    roll->SetBeginKeyTime(0);
    roll->SetEndKeyTime(1);
    roll->Start(0.0f);
    roll->Update(0.0f);
    const PrPoint3 x = b->GetRotate().GetColumn(0);
    EXPECT_NEAR(x.x, 0.0f, 1e-5f);
    EXPECT_NEAR(x.y, 1.0f, 1e-5f);
}

TEST(LookAt, OldControllersBecomeTransformControllers) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* a = root->GetObjectByName("A");
    PrAVObject* b = root->GetObjectByName("B");
    (new PrLookAtController(a, PrLookAtInterpolator::Y, true))->SetTarget(b);
    (new PrRollController(Percentages({{0, 0.5f}, {2, 1.0f}})))->SetTarget(b);
    auto* path = new PrPathController;
    path->GetCurve().m_spPathData = LinePath({{0, 0}, {1, 3}});
    path->GetCurve().m_spPctData = Percentages({{0, 0}, {1, 1}});
    path->SetTarget(a);
    PrConvertOldTransformControllers(root);

    int transformControllers = 0;
    for (PrTimeController* c = b->GetControllers(); c; c = c->GetNext()) {
        EXPECT_EQ(PrObject::CastTo<PrLookAtController>(c), nullptr);
        EXPECT_EQ(PrObject::CastTo<PrRollController>(c), nullptr);
        if (auto* tc = PrObject::CastTo<PrTransformController>(c)) {
            ++transformControllers;
            auto* lookAt = PrObject::CastTo<PrLookAtInterpolator>(tc->GetInterpolator());
            ASSERT_NE(lookAt, nullptr);
            EXPECT_EQ(lookAt->GetLookAt(), a);
            EXPECT_EQ(lookAt->GetAxis(), PrLookAtInterpolator::Y);
            EXPECT_NE(lookAt->GetRollInterpolator(), nullptr);
            EXPECT_FLOAT_EQ(tc->GetEndKeyTime(), 2.0f);
        }
    }
    EXPECT_EQ(transformControllers, 1);
    auto* moved = PrObject::CastTo<PrTransformController>(a->GetControllers());
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(PrObject::CastTo<PrPathInterpolator>(moved->GetInterpolator()), nullptr);
    EXPECT_EQ(moved->GetNext(), nullptr);
}
