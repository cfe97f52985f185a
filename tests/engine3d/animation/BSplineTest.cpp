// B-spline interpolators: the cubic basis, the ends of the curve, compact
// decoding, cached evaluation, constant channels and shared pools.

#include <gtest/gtest.h>

#include <vector>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrBSplineInterpolator.h"

using namespace AnimTest;

TEST(BSpline, BasisValuesOnTheClampedKnots) {
    PrBSplineBasisData four(4);
    int32_t first = -1, last = -1;
    four.ComputeBasis(0.5f, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    const float expected[4] = {0.125f, 0.375f, 0.375f, 0.125f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(four.GetValues()[i], expected[i]);

    // Every basis sums to one; t = 1 lies on the last span with all weight on the last point.
    for (uint32_t n : {4u, 5u, 6u, 9u}) {
        PrBSplineBasisData basis(n);
        for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.99f, 1.0f}) {
            basis.ComputeBasis(t, first, last);
            const float* b = basis.GetValues();
            EXPECT_NEAR(b[0] + b[1] + b[2] + b[3], 1.0f, 1e-5f) << n << " " << t;
            EXPECT_EQ(last - first, 3);
            EXPECT_GE(first, 0);
            EXPECT_LE(last, static_cast<int32_t>(n) - 1);
        }
        basis.ComputeBasis(1.0f, first, last);
        EXPECT_EQ(last, static_cast<int32_t>(n) - 1);
        EXPECT_FLOAT_EQ(basis.GetValues()[3], 1.0f);
        basis.ComputeBasis(0.0f, first, last);
        EXPECT_EQ(first, 0);
        EXPECT_FLOAT_EQ(basis.GetValues()[0], 1.0f);
    }
}

TEST(BSpline, FloatCurveRunsFromFirstToLastPointAndCaches) {
    PrPointer<PrBSplineData> data = new PrBSplineData;
    const float points[6] = {2, 4, -1, 7, 3, 10};
    const uint32_t handle = data->InsertControlPoints(points, 6, 1);
    PrPointer<PrBSplineBasisData> basis = new PrBSplineBasisData(6);
    PrPointer<PrBSplineFloatInterpolator> curve = new PrBSplineFloatInterpolator(data, handle, basis);
    curve->SetTimeRange(1.0f, 3.0f);
    float v = 0;
    ASSERT_TRUE(curve->UpdateFloat(1.0f, nullptr, v));
    EXPECT_FLOAT_EQ(v, 2.0f);
    ASSERT_TRUE(curve->UpdateFloat(3.0f, nullptr, v));
    EXPECT_FLOAT_EQ(v, 10.0f);
    ASSERT_TRUE(curve->UpdateFloat(5.0f, nullptr, v));  // clamped past the end
    EXPECT_FLOAT_EQ(v, 10.0f);
    float begin = 0, end = 0;
    curve->GetActiveTimeRange(begin, end);
    EXPECT_FLOAT_EQ(begin, 1.0f);
    EXPECT_FLOAT_EQ(end, 3.0f);

    // The same time again reads neither the basis nor the pool: a different
    // pool behind the interpolator's back changes nothing until time moves.
    ASSERT_TRUE(curve->UpdateFloat(2.0f, nullptr, v));
    const float mid = v;
    PrPointer<PrBSplineData> other = new PrBSplineData;
    const float zeros[6] = {};
    other->InsertControlPoints(zeros, 6, 1);
    curve->SetData(other, basis);
    ASSERT_TRUE(curve->UpdateFloat(2.0f, nullptr, v));
    EXPECT_FLOAT_EQ(v, mid);
    ASSERT_TRUE(curve->UpdateFloat(2.5f, nullptr, v));
    EXPECT_FLOAT_EQ(v, 0.0f);

    // Without control points the constant value holds at every time.
    PrPointer<PrBSplineFloatInterpolator> flat = new PrBSplineFloatInterpolator;
    flat->SetConstantValue(4.5f);
    EXPECT_TRUE(flat->GetChannelPosed(0));
    EXPECT_EQ(flat->GetControlPointCount(0), 0u);
    for (float t : {-1.0f, 0.0f, 10.0f}) {
        ASSERT_TRUE(flat->UpdateFloat(t, nullptr, v));
        EXPECT_FLOAT_EQ(v, 4.5f);
    }
}

TEST(BSpline, CompactPointsDecodeThroughOffsetAndHalfRange) {
    PrPointer<PrBSplineData> data = new PrBSplineData;
    const float points[4] = {-3, 1, 5, 7};
    float offset = 0, halfRange = 0;
    const uint32_t handle = data->InsertCompactControlPoints(points, 4, 1, offset, halfRange);
    EXPECT_FLOAT_EQ(offset, 2.0f);
    EXPECT_FLOAT_EQ(halfRange, 5.0f);
    EXPECT_EQ(data->GetCompactControlPoints()[handle], -32767);
    EXPECT_EQ(data->GetCompactControlPoints()[handle + 3], 32767);

    PrPointer<PrBSplineBasisData> basis = new PrBSplineBasisData(4);
    PrPointer<PrBSplineCompFloatInterpolator> curve = new PrBSplineCompFloatInterpolator;
    curve->SetData(data, basis);
    curve->SetControlHandle(handle, 0);
    curve->SetChannelRange(0, offset, halfRange);
    curve->SetTimeRange(0, 1);
    EXPECT_TRUE(curve->UsesCompressedControlPoints());
    EXPECT_EQ(curve->GetAllocatedSize(0), 4u * 2u);
    float v = 0;
    curve->UpdateFloat(0.0f, nullptr, v);
    EXPECT_FLOAT_EQ(v, offset - halfRange);
    curve->UpdateFloat(1.0f, nullptr, v);
    EXPECT_FLOAT_EQ(v, offset + halfRange);

    // Raw decoding: 0 is the offset itself.
    const int16_t raw[4] = {0, 0, 0, 0};
    float out = 0;
    PrBSplineInterpolator::GetCompactValueDegree3(0.3f, &out, 1, basis, raw, 2.5f, 9.0f);
    EXPECT_FLOAT_EQ(out, 2.5f);
}

TEST(BSpline, TransformChannelsWithoutHandlesKeepTheirConstants) {
    PrPointer<PrBSplineData> data = new PrBSplineData;
    std::vector<float> translation;
    for (int i = 0; i < 4; ++i) translation.insert(translation.end(), {static_cast<float>(i), 0, 0});
    const uint32_t t = data->InsertControlPoints(translation.data(), 4, 3);
    PrPointer<PrBSplineBasisData> basis = new PrBSplineBasisData(4);
    PrPointer<PrBSplineTransformInterpolator> move = new PrBSplineTransformInterpolator(
        data, basis, t, PrBSplineInterpolator::INVALID_HANDLE, PrBSplineInterpolator::INVALID_HANDLE);
    PrQuatTransform pose;
    pose.SetRotate(ZRotation(0.5f));
    move->SetConstantValue(pose);
    move->SetTimeRange(0, 1);
    EXPECT_TRUE(move->GetChannelPosed(PrBSplineTransformInterpolator::ROTATION));
    EXPECT_FALSE(move->GetChannelPosed(PrBSplineTransformInterpolator::POSITION));
    EXPECT_FALSE(move->GetChannelPosed(PrBSplineTransformInterpolator::SCALE));  // invalid: not posed
    PrQuatTransform out;
    ASSERT_TRUE(move->UpdateTransform(1.0f, nullptr, out));
    EXPECT_FLOAT_EQ(out.m_kTranslate.x, 3.0f);
    EXPECT_EQ(out.m_kRotate, ZRotation(0.5f));
    EXPECT_FALSE(out.IsScaleValid());

    // Nothing valid at all: no value.
    PrPointer<PrBSplineTransformInterpolator> empty = new PrBSplineTransformInterpolator;
    EXPECT_FALSE(empty->UpdateTransform(0.0f, nullptr, out));

    // Handles past the pool are not read.
    PrPointer<PrBSplineTransformInterpolator> bad =
        new PrBSplineTransformInterpolator(data, basis, 100, PrBSplineInterpolator::INVALID_HANDLE, 5);
    bad->SetConstantValue(pose);
    ASSERT_TRUE(bad->UpdateTransform(0.5f, nullptr, out));
    EXPECT_FALSE(out.IsTranslateValid());
}

TEST(BSpline, ClonesShareThePoolAndBasisAndCopyTheRanges) {
    PrPointer<PrBSplineData> data = new PrBSplineData;
    PrPointer<PrBSplineBasisData> basis = new PrBSplineBasisData(4);
    PrPointer<PrBSplineCompTransformInterpolator> source = new PrBSplineCompTransformInterpolator;
    source->SetData(data, basis);
    for (uint16_t c = 0; c < 3; ++c) source->SetChannelRange(c, 1.0f + c, 2.0f + c);
    PrPointer<PrObject> copy = source->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrBSplineCompTransformInterpolator>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetData(), data.Get());
    EXPECT_EQ(clone->GetBasisData(), basis.Get());
    EXPECT_TRUE(clone->MatchesObject(source));
    source->SetChannelRange(2, 0.0f, 0.0f);
    EXPECT_FALSE(clone->MatchesObject(source));

    // A sequence's copy plays the spline shifted to the crop's start.
    source->SetTimeRange(2.0f, 4.0f);
    PrPointer<PrInterpolator> cropped = source->GetSequenceInterpolator(1.0f, 3.0f);
    float begin = 0, end = 0;
    cropped->GetActiveTimeRange(begin, end);
    EXPECT_FLOAT_EQ(begin, 1.0f);
    EXPECT_FLOAT_EQ(end, 3.0f);
}
