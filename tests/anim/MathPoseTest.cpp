// Rotation maths and poses.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/Pose.h"
#include "anim/RecordStream.h"
#include "anim/RigidMath.h"

namespace {

void MathExpectQuatNear(const PrQuaternion& a, const PrQuaternion& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.w, b.w, tolerance);
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void MathExpectPointNear(const PrPoint3& a, const PrPoint3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

PrQuaternion MathAxisTurn(const PrPoint3& axis, float angle) {
    PrQuaternion q;
    q.FromAngleAxis(angle, axis);
    return q;
}

} // namespace

TEST(AnimMaths, FromUnitVectors) {
    const PrPoint3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(Anim::Quat::FromUnitVectors(y, y), PrQuaternion(1, 0, 0, 0));
    // Opposite vectors turn half about an axis across them, z first: a
    // character facing -y turns about the vertical.
    EXPECT_EQ(Anim::Quat::FromUnitVectors(y, -y), PrQuaternion(0, 0, 0, 1));
    EXPECT_EQ(Anim::Quat::FromUnitVectors(x, -x), PrQuaternion(0, 0, 0, 1));
    EXPECT_EQ(Anim::Quat::FromUnitVectors(z, -z), PrQuaternion(0, 1, 0, 0));
    for (const PrPoint3& a : {y, -y, x, z, -z}) MathExpectPointNear(Anim::Quat::Rotate(Anim::Quat::FromUnitVectors(a, -a), a), -a);
    // The general case takes a onto b; FromVectors normalises first.
    MathExpectPointNear(Anim::Quat::Rotate(Anim::Quat::FromUnitVectors(x, y), x), y);
    MathExpectPointNear(Anim::Quat::Rotate(Anim::Quat::FromVectors({3, 0, 0}, {0, 0, 5}), x), z);
}

TEST(AnimMaths, NormalizeAndSlerp) {
    // FastNormalize: the first estimate alone at 0.95, both corrections at
    // 0.5; Normalize: the bit estimate and one Newton step.
    const float N = 0.9590659737586975f, r = 1.0214351f, s = -0.5325156f;
    const float first = (0.95f - N) * s + r;
    EXPECT_NEAR(Anim::Quat::FastNormalize({std::sqrt(0.95f), 0, 0, 0}).w, std::sqrt(0.95f) * first, 1e-6f);
    float t = (0.5f - N) * s + r;
    t = t * (r + s * (0.5f * t * t - N));
    t = t * (r + s * (0.5f * t * t - N));
    EXPECT_NEAR(Anim::Quat::FastNormalize({0, std::sqrt(0.5f), 0, 0}).x, std::sqrt(0.5f) * t, 1e-6f);
    for (float squared : {0.5f, 0.95f, 0.3f, 4.0f})
        EXPECT_NEAR(Anim::Quat::Normalize({0, 0, std::sqrt(squared), 0}).y, 1.0f, 2e-3f) << squared;
    // t = 0.5 gives the normalised midpoint whatever d is.
    const PrQuaternion p(1, 0, 0, 0), q = MathAxisTurn({0, 0, 1}, 1.2f);
    PrQuaternion mid = p + q;
    mid.Normalize();
    MathExpectQuatNear(Anim::Quat::FastSlerp(p, q, 0.5f), mid, 1e-3f);
    EXPECT_FLOAT_EQ(Anim::Quat::FastSlerpCorrection(1.0f, 1.0f), 1.0f);
    const float k = 0.5854922f * 0.1772031f * 0.1772031f;
    EXPECT_NEAR(Anim::Quat::FastSlerpCorrection(0.25f, 1.0f), 0.25f * (k * 0.25f * (0.5f - 3.0f) + k + 1.0f), 1e-6f);
    MathExpectQuatNear(Anim::Quat::FastSlerp(p, q, 0.0f), p, 1e-3f);
    MathExpectQuatNear(Anim::Quat::FastSlerp(p, q, 1.0f), q, 1e-3f);
}

TEST(AnimMaths, RotationsAxisAngleAndTransforms) {
    const PrQuaternion q = MathAxisTurn({0, 0, 1}, 0.5f);
    MathExpectPointNear(Anim::Quat::Rotate(q, {1, 0, 0}), {std::cos(0.5f), std::sin(0.5f), 0});
    PrPoint3 c0, c1, c2;
    Anim::Quat::ToRotationColumns(q, c0, c1, c2);
    MathExpectPointNear(c0, Anim::Quat::Rotate(q, {1, 0, 0}));
    MathExpectPointNear(c1, Anim::Quat::Rotate(q, {0, 1, 0}));
    MathExpectQuatNear(Anim::Quat::FromRotation(Anim::Quat::ToRotation(q)), q);
    const PrQuaternion r = MathAxisTurn({1, 0, 0}, 3.0f);
    MathExpectQuatNear(Anim::Quat::FromRotation(Anim::Quat::ToRotation(r)), r);

    PrPoint3 axis;
    float angle = 1.0f;
    Anim::Quat::ToAxisAngle(PrQuaternion(), axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, PrPoint3(0, 0, 0));
    Anim::Quat::ToAxisAngle(q, axis, angle);
    EXPECT_NEAR(angle, 0.5f, 1e-5f);
    MathExpectPointNear(axis, {0, 0, 1});

    const Anim::CRigidTransform t{q, {1, 2, 3}}, u{r, {-4, 0, 2}};
    const PrPoint3 p(0.5f, -1, 2);
    MathExpectPointNear(t.Compose(u).Apply(p), t.Apply(u.Apply(p)));
    MathExpectPointNear(t.Inverse().Apply(t.Apply(p)), p);
    EXPECT_EQ(Anim::SameBytes(Anim::CRigidTransform::Identity(), Anim::CRigidTransform()), 0);
    Anim::CRigidTransform negativeZero;
    negativeZero.m_kTranslate.x = -0.0f;
    EXPECT_NE(Anim::SameBytes(negativeZero, Anim::CRigidTransform()), 0);
}

TEST(AnimPose, MaskedBlendAndSignAlignment) {
    Anim::CPose pose, other;
    pose.Resize(3);
    other.Resize(3);
    pose.SetLocalTranslation(0, {1, 0, 0});   // set in both
    other.SetLocalTranslation(0, {3, 0, 0});
    other.SetLocalTranslation(1, {7, 8, 9});  // set in other only
    pose.SetLocalTranslation(2, {5, 5, 5});   // kept: other has not set it
    other.SetLocalTranslation(2, {0, 0, 0});
    other.SetBit(2, false);
    pose.BlendToward(other, 0.5f, true);
    EXPECT_EQ(pose.GetLocal(0).m_kTranslate, PrPoint3(2, 0, 0));
    EXPECT_EQ(pose.GetLocal(1).m_kTranslate, PrPoint3(7, 8, 9));
    EXPECT_EQ(pose.GetLocal(2).m_kTranslate, PrPoint3(5, 5, 5));
    for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(pose.IsSet(i)) << i;

    // q and -q are one orientation: the blend keeps it.
    const PrQuaternion q = MathAxisTurn({0, 1, 0}, 0.8f);
    pose.SetLocalRotation(0, q);
    other.SetLocalRotation(0, Anim::Quat::Negate(q));
    pose.BlendBone(0, other, 0.5f);
    const PrQuaternion blended = pose.GetLocal(0).m_kRotate;
    EXPECT_NEAR(std::fabs(Anim::Quat::Dot(blended, q)), 1.0f, 1e-3f);
}

TEST(AnimPose, BinaryFormAndRefusedCounts) {
    Anim::CPose pose;
    pose.Resize(3);
    pose.SetLocalRotation(1, MathAxisTurn({0, 0, 1}, 0.3f));
    pose.SetModelTranslation(2, {1.5f, -2, 3});
    pose.SetFlag(5);
    Anim::CByteStream stream;
    EXPECT_EQ(pose.SerializedSize(), 191u);
    EXPECT_EQ(pose.Write(stream), 191u);
    Anim::CPose copy;
    EXPECT_EQ(copy.Read(stream), 191u);
    ASSERT_EQ(copy.BoneCount(), 3u);
    EXPECT_EQ(std::memcmp(copy.GetEntries(), pose.GetEntries(), 3 * sizeof(Anim::CBoneTransform)), 0);
    EXPECT_EQ(std::memcmp(copy.GetMask(), pose.GetMask(), Anim::CPose::kMaskBytes), 0);
    EXPECT_EQ(copy.GetFlag(), 5);

    // Counts past the mask's width (161-999) and of 1000 or more stop after
    // the header: the bones stay as they were.
    for (uint16_t count : {uint16_t(1000), uint16_t(161), uint16_t(999)}) {
        std::vector<uint8_t> bytes(21, 0);
        bytes.push_back(static_cast<uint8_t>(count));
        bytes.push_back(static_cast<uint8_t>(count >> 8));
        bytes.resize(bytes.size() + 56 * 4, 0);
        Anim::CByteStream source(bytes);
        Anim::CPose target(pose);
        EXPECT_EQ(target.Read(source), 23u) << count;
        EXPECT_EQ(target.BoneCount(), 3u);
        EXPECT_EQ(std::memcmp(target.GetEntries(), pose.GetEntries(), 3 * sizeof(Anim::CBoneTransform)), 0);
    }
    Anim::CPose big;
    big.Resize(400);
    EXPECT_EQ(big.BoneCount(), Anim::CPose::kMaxBones);
}

TEST(AnimPose, LocalAndModelRoundTrip) {
    Anim::CPose pose;
    pose.Resize(2);
    const PrQuaternion parentRotation = MathAxisTurn({0, 0, 1}, 0.7f);
    pose.ModelFromFrame(0, {10, 0, 0}, parentRotation);
    const PrQuaternion local = MathAxisTurn({1, 0, 0}, -0.4f);
    pose.SetLocalRotation(1, local);
    pose.SetLocalTranslation(1, {0, 5, 1});
    pose.ModelFromParent(1, 0);
    // Bone 1 sits 5 along the parent's turned y axis from (10, 0, 0).
    MathExpectPointNear(pose.GetModel(1).m_kTranslate,
                    PrPoint3(10, 0, 0) + Anim::Quat::Rotate(parentRotation, {0, 5, 1}));
    pose.SetLocalTranslation(1, {9, 9, 9});
    pose.LocalFromParent(1, 0);
    MathExpectPointNear(pose.GetLocal(1).m_kTranslate, {0, 5, 1});
    MathExpectQuatNear(pose.GetLocal(1).m_kRotate, local);
    pose.LocalFromFrame(0, {10, 0, 0}, parentRotation);
    MathExpectPointNear(pose.GetLocal(0).m_kTranslate, {0, 0, 0});
}
