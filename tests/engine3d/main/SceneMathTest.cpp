// Value types and maths: bound merging rules, matrices (columns, row-vector
// products, the symmetric eigen solver), quaternions and the batch routines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine3d/main/PrMath.h"

TEST(SceneMath, BoundMergeRules) {
    struct Case {
        PrBound a, b, expected;
    };
    const Case cases[] = {
        {{{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{2, 0, 0}, 3}},          // apart
        {{{0, 0, 0}, 1}, {{0, 0, 0}, 3}, {{0, 0, 0}, 3}},          // same centre: the larger
        {{{0, 0, 0}, 3}, {{0, 0, 0}, 1}, {{0, 0, 0}, 3}},
        {{{0, 0, 0}, 5}, {{1, 0, 0}, 1}, {{0, 0, 0}, 5}},          // b inside a
        {{{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}},          // a inside b
        {{{0, 0, 0}, 1}, {{5e-7f, 0, 0}, 1}, {{0, 0, 0}, 1.00000025f}},  // centres closer than 1e-6: a's kept
    };
    for (const Case& c : cases) {
        PrBound merged = c.a;
        merged.Merge(c.b);
        EXPECT_NEAR(merged.m_kCenter.x, c.expected.m_kCenter.x, 1e-6);
        EXPECT_FLOAT_EQ(merged.m_fRadius, c.expected.m_fRadius);
    }
    PrBound none;
    none.ComputeFromPoints(0, nullptr);
    EXPECT_EQ(none, PrBound());
    const PrPoint3 points[] = {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}};
    PrBound around;
    around.ComputeFromPoints(3, points);
    EXPECT_EQ(around.m_kCenter, PrPoint3(1, 1.5f, 0));
    EXPECT_FLOAT_EQ(around.m_fRadius, std::sqrt(1 + 1.5f * 1.5f));
}

TEST(SceneMath, MatrixColumnsAndProducts) {
    PrMatrix3 m;
    m.FromColumns(PrPoint3(1, 2, 3), PrPoint3(4, 5, 6), PrPoint3(7, 8, 9));
    EXPECT_EQ(m, PrMatrix3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(PrPoint3(1, 0, 0) * m, PrPoint3(1, 4, 7));  // row vector: the first row
    EXPECT_EQ(m * PrPoint3(1, 0, 0), PrPoint3(1, 2, 3));
    // Euler angles compose X, then Y, then Z.
    PrMatrix3 euler, x, y, z;
    euler.FromEulerAnglesXYZ(0.1f, 0.2f, 0.3f);
    x.MakeXRotation(0.1f);
    y.MakeYRotation(0.2f);
    z.MakeZRotation(0.3f);
    EXPECT_EQ(euler, x * y * z);
    PrMatrix3 tiny(1, 1e-9f, -1e-8f, 2e-8f, 1, 0, 0, 0, 1);
    tiny.SnapToZero();
    EXPECT_EQ(tiny, PrMatrix3(1, 0, 0, 2e-8f, 1, 0, 0, 0, 1));
}

TEST(SceneMath, EigenSolveSymmetricGivesARightHandedBasis) {
    const PrMatrix3 matrices[] = {
        PrMatrix3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5),  // reduced with a reflection
        PrMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 7),        // already tridiagonal
        PrMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 3),        // diagonal
    };
    for (const PrMatrix3& a : matrices) {
        float values[3];
        PrPoint3 vectors[3];
        ASSERT_TRUE(a.EigenSolveSymmetric(values, vectors));
        for (int i = 0; i < 3; ++i) {
            const PrPoint3 av = a * vectors[i], lv = vectors[i] * values[i];
            EXPECT_NEAR((av - lv).Length(), 0.0f, 1e-4) << i;
            EXPECT_NEAR(vectors[i].Length(), 1.0f, 1e-5);
        }
        EXPECT_NEAR(vectors[0].Dot(vectors[1]), 0.0f, 1e-5);
        EXPECT_NEAR((vectors[0].Cross(vectors[1]) - vectors[2]).Length(), 0.0f, 1e-4);
    }
}

TEST(SceneMath, QuaternionOperations) {
    float angle = 1;
    PrPoint3 axis(1, 1, 1);
    PrQuaternion(1, 0.0005f, 0, 0).ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, PrPoint3::ZERO);
    PrQuaternion q;
    q.FromAngleAxis(1.2f, PrPoint3(0, 0, 1));
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 1.2f, 1e-5);
    EXPECT_EQ(2.0f * q, q * 2.0f);

    // The fast normalisation stays within a thousandth of a unit quaternion.
    PrQuaternion unit = q;
    unit.FastNormalize();
    for (float d : {unit.w - q.w, unit.x - q.x, unit.y - q.y, unit.z - q.z}) EXPECT_LT(std::fabs(d), 1e-3f);
    PrQuaternion half(0.5f, 0.5f, 0, 0);  // squared length 0.5: two refinement steps
    half.FastNormalize();
    EXPECT_NEAR(half.Dot(half), 1.0f, 1e-3);

    // The fast interpolation ends at its inputs and its correction is zero at 0, 1/2 and 1.
    const PrQuaternion p(1, 0, 0, 0), r(0.7071068f, 0, 0.7071068f, 0);
    for (auto [t, expected] : {std::pair{0.0f, p}, std::pair{1.0f, r}}) {
        const PrQuaternion s = PrQuaternion::FastSlerp(t, p, r);
        EXPECT_NEAR(s.w, expected.w, 1e-3);
        EXPECT_NEAR(s.y, expected.y, 1e-3);
    }
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_NEAR(PrQuaternion::FastSlerpCorrection(t, 0.3f), t, 1e-6);

    // From a rotation matrix: the identity and a half turn about x.
    EXPECT_EQ(PrMatrix3().ToQuaternion(), PrQuaternion(1, 0, 0, 0));
    PrMatrix3 halfTurn;
    halfTurn.MakeXRotation(std::numbers::pi_v<float>);
    const PrQuaternion fromHalfTurn = halfTurn.ToQuaternion();
    EXPECT_NEAR(fromHalfTurn.w, 0.0f, 1e-6);
    EXPECT_NEAR(fromHalfTurn.x, 1.0f, 1e-6);
    PrQuaternion log = PrQuaternion(1, 0, 0, 0).Log();
    EXPECT_EQ(log, PrQuaternion(0, 0, 0, 0));
}

TEST(SceneMath, BatchRoutines) {
    PrPoint3 packed[3] = {{3, 0, 4}, {0, 0, 0}, {0, 2, 0}};
    PrPoint3 add[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    PrAddScaled(packed, 2.0f, add, 3);
    EXPECT_EQ(packed[1], PrPoint3(2, 2, 2));

    // Points with a colour word between them.
    struct Vertex {
        PrPoint3 p;
        uint32_t colour;
    };
    Vertex vertices[3] = {{{3, 0, 4}, 7}, {{0, 0, 0}, 8}, {{0, 0, 0.25f}, 9}};
    PrNormalizeArray(vertices, 3, sizeof(Vertex));
    EXPECT_NEAR(vertices[0].p.x, 0.6f, 2e-3);
    EXPECT_NEAR(vertices[0].p.z, 0.8f, 2e-3);
    EXPECT_EQ(vertices[1].p, PrPoint3::ZERO);  // zero stays zero
    EXPECT_NEAR(vertices[2].p.z, 1.0f, 2e-3);
    EXPECT_EQ(vertices[2].colour, 9u);

    PrTransform t;
    t.m_Rotate.MakeZRotation(std::numbers::pi_v<float> / 2);
    t.m_Translate = PrPoint3(1, 0, 0);
    t.m_fScale = 2;
    const PrPoint3 in[1] = {{1, 0, 0}};
    PrPoint3 out[1];
    PrTransformPoints(1, in, out, t);
    EXPECT_NEAR(out[0].x, 1.0f, 1e-5);
    EXPECT_NEAR(std::fabs(out[0].y), 2.0f, 1e-5);
}
