// Keys evaluated at chosen times, the key-based interpolators, and the weight
// normalisation and combination of the blend interpolators.

#include <gtest/gtest.h>

#include <cmath>

#include "AnimationTestUtil.h"

using namespace AnimTest;

namespace {

PrFloatKey FloatKey(float t, float v) {
    PrFloatKey k;
    k.m_fTime = t;
    k.m_fValue = v;
    return k;
}

float Evaluate(const std::vector<PrFloatKey>& keys, PrKeyType type, float t) {
    PrKeyGroup<PrFloatKey> group;
    group.Replace(keys, type);
    uint32_t index = 0;
    return PrEvaluateKeys(t, group, index);
}

} // namespace

TEST(AnimationKeys, FloatKeysOfEveryTypeAtChosenTimes) {
    const std::vector<PrFloatKey> keys = {FloatKey(0, 0), FloatKey(1, 10), FloatKey(3, 30)};
    struct Case {
        PrKeyType type;
        float time, expected;
    };
    for (const Case c : {Case{KEY_LINEAR, 0.5f, 5}, Case{KEY_LINEAR, 1.0f, 10}, Case{KEY_LINEAR, 2.0f, 20},
                         Case{KEY_LINEAR, 3.0f, 30}, Case{KEY_LINEAR, 5.0f, 30},
                         // Step keys hold the earlier key between keys and switch on the key.
                         Case{KEY_STEP, 0.99f, 0}, Case{KEY_STEP, 1.0f, 10}, Case{KEY_STEP, 2.9f, 10},
                         // A Bezier curve with zero tangents passes through its keys.
                         Case{KEY_BEZIER, 1.0f, 10}, Case{KEY_BEZIER, 0.5f, 5},
                         // TCB keys of a straight line stay on it.
                         Case{KEY_TCB, 1.0f, 10}, Case{KEY_TCB, 2.0f, 20}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.time);
        EXPECT_NEAR(Evaluate(keys, c.type, c.time), c.expected, 1e-4f);
    }
    // One key gives its value at every time.
    for (float t : {-5.0f, 0.0f, 100.0f}) EXPECT_EQ(Evaluate({FloatKey(2, 7)}, KEY_LINEAR, t), 7.0f);
}

TEST(AnimationKeys, CachedIndexFollowsTimeBackAndForth) {
    PrKeyGroup<PrFloatKey> group;
    group.Replace({FloatKey(0, 0), FloatKey(1, 1), FloatKey(2, 4), FloatKey(3, 9)}, KEY_LINEAR);
    uint32_t index = 0;
    EXPECT_FLOAT_EQ(PrEvaluateKeys(2.5f, group, index), 6.5f);
    EXPECT_EQ(index, 2u);
    EXPECT_FLOAT_EQ(PrEvaluateKeys(0.5f, group, index), 0.5f);  // time went back: search from 0
    EXPECT_EQ(index, 0u);
}

TEST(AnimationKeys, RotationKeysTakeTheShortWay) {
    // The second key is the same rotation on the far side of the sphere: it is
    // negated on load, so the halfway value is the same rotation too.
    PrRotKey a, b;
    a.m_kValue = ZRotation(0.2f);
    b.m_fTime = 1.0f;
    b.m_kValue = ZRotation(0.4f).Negate();
    PrKeyGroup<PrRotKey> group;
    group.Replace({a, b}, KEY_LINEAR);
    EXPECT_GT(group.m_kKeys[1].m_kValue.Dot(group.m_kKeys[0].m_kValue), 0.0f);
    uint32_t index = 0;
    const PrQuaternion half = PrEvaluateKeys(0.5f, group, index);
    const PrQuaternion expected = ZRotation(0.3f);
    EXPECT_NEAR(std::fabs(half.Dot(expected)), 1.0f, 1e-3f);  // the engine's slerp is a close approximation
    // Squad through TCB keys reaches the keys themselves.
    group.Replace({a, b}, KEY_TCB);
    const PrQuaternion end = PrEvaluateKeys(1.0f, group, index);
    EXPECT_NEAR(std::fabs(end.Dot(ZRotation(0.4f))), 1.0f, 1e-4f);
}

TEST(AnimationKeys, EulerKeysTurnEachAxisTrackIntoOneRotation) {
    const float quarter = 1.5707964f;
    PrKeyGroup<PrFloatKey> x;
    x.Replace({FloatKey(0, 0), FloatKey(2, quarter)}, KEY_LINEAR);
    PrKeyGroup<PrFloatKey> z;
    z.Replace({FloatKey(1, quarter)}, KEY_STEP);  // one key: every time
    PrKeyGroup<PrRotKey> group;
    group.Replace({PrMakeEulerKey(x, {}, {})}, KEY_EULER);
    ASSERT_EQ(group.m_eType, KEY_EULER);
    uint32_t unused = 0;
    // X alone: half of a quarter turn about x at t = 1; the empty tracks give 0.
    PrQuaternion q = PrEvaluateKeys(1.0f, group, unused);
    EXPECT_NEAR(q.w, std::cos(quarter / 4), 1e-6f);
    EXPECT_NEAR(q.x, std::sin(quarter / 4), 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    // X and Z: the product of the Z and X rotations, X applied first.
    group.Replace({PrMakeEulerKey(x, {}, z)}, KEY_EULER);
    q = PrEvaluateKeys(2.0f, group, unused);
    const PrQuaternion xTurn(std::cos(quarter / 2), std::sin(quarter / 2), 0, 0);
    EXPECT_NEAR(std::fabs(q.Dot(ZRotation(quarter) * xTurn)), 1.0f, 1e-5f);
    EXPECT_LT(std::fabs(q.Dot(xTurn * ZRotation(quarter))), 0.99f);
    EXPECT_EQ(group.m_kKeys[0].m_kEuler.Get()->m_auiLastIndex[0], 0u);
    float begin = 0, end = 0;
    ASSERT_TRUE(group.GetRange(begin, end));
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 2.0f);
    // A cut keeps one Euler key whose tracks start at the cut.
    const PrKeyGroup<PrRotKey> cut = group.ExtractRange(1.0f, 2.0f);
    ASSERT_EQ(cut.GetCount(), 1u);
    EXPECT_EQ(cut.m_eType, KEY_EULER);
    EXPECT_EQ(cut.m_kKeys[0].m_kEuler.Get()->m_akAxis[0].GetCount(), 1u);
    EXPECT_EQ(cut.m_kKeys[0].m_kEuler.Get()->m_akAxis[2].m_kKeys[0].m_fTime, 0.0f);
    // A copied key owns its own tracks.
    PrKeyGroup<PrRotKey> copy = group;
    copy.m_kKeys[0].m_kEuler.Get()->m_akAxis[0].m_kKeys[1].m_fValue = 0;
    EXPECT_FALSE(copy == group);
}

TEST(AnimationKeys, StreamLayoutsAndBoolBytes) {
    // A float step array of 3 keys is 24 bytes after its count and type.
    auto* data = new PrFloatData;
    data->ReplaceKeys({FloatKey(0, 1), FloatKey(1, 2), FloatKey(2, 3)}, KEY_STEP);
    PrPointer<PrFloatData> hold(data);
    const std::vector<char> plain = SaveObjects({data});
    PrPointer<PrFloatData> empty = new PrFloatData;
    EXPECT_EQ(plain.size() - SaveObjects({empty}).size(), 4u + 24u);  // type + keys
    EXPECT_EQ(PrKeySize(KEY_CONTENT_POSITION, KEY_TCB), 76u);
    EXPECT_EQ(PrKeySize(KEY_CONTENT_ROTATION, KEY_EULER), 72u);
    EXPECT_EQ(data->GetKeyStride(), 8u);

    // A bool key stored as byte 2 reads as true.
    PrPointer<PrBoolData> flags = new PrBoolData;
    PrBoolKey k;
    k.m_bValue = true;
    flags->ReplaceKeys({k}, KEY_STEP);
    std::vector<char> bytes = SaveObjects({flags});
    ASSERT_EQ(bytes[bytes.size() - 9], 1);  // the value byte before the top-object table
    bytes[bytes.size() - 9] = 2;
    PrStream in;
    ASSERT_TRUE(LoadBytes(in, bytes)) << in.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrBoolData>(in.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetGroup().m_kKeys[0].m_bValue);
}

TEST(Interpolators, PoseValuesCollapseAndRepeatedTimes) {
    // No keys and no valid pose: no value.
    PrPointer<PrFloatInterpolator> none = new PrFloatInterpolator(new PrFloatData);
    float v = 0;
    none->Collapse();
    EXPECT_FALSE(none->UpdateFloat(0.0f, nullptr, v));
    // Two equal linear keys collapse to a pose; Bezier ones do not.
    auto* same = new PrFloatData;
    same->ReplaceKeys({FloatKey(0, 4), FloatKey(1, 4)}, KEY_LINEAR);
    PrPointer<PrFloatInterpolator> constant = new PrFloatInterpolator(same);
    constant->Collapse();
    EXPECT_EQ(constant->GetData(), nullptr);
    EXPECT_TRUE(constant->UpdateFloat(9.0f, nullptr, v));
    EXPECT_EQ(v, 4.0f);
    auto* curve = new PrFloatData;
    curve->ReplaceKeys({FloatKey(0, 4), FloatKey(1, 4)}, KEY_BEZIER);
    PrPointer<PrFloatInterpolator> kept = new PrFloatInterpolator(curve);
    kept->Collapse();
    EXPECT_NE(kept->GetData(), nullptr);

    // A transform channel without keys and without a pose is left alone.
    PrPointer<PrTransformInterpolator> slide = SlideInterpolator(0, 1, 2);
    PrQuatTransform out;
    ASSERT_TRUE(slide->UpdateTransform(0.5f, nullptr, out));
    EXPECT_FLOAT_EQ(out.m_kTranslate.x, 1.0f);
    EXPECT_FALSE(out.IsRotateValid());
    EXPECT_FALSE(out.IsScaleValid());
}

TEST(Interpolators, BoolTimelineReportsAPassedChangeOnce) {
    auto* data = new PrBoolData;
    std::vector<PrBoolKey> keys(4);
    const float times[] = {0, 0.4f, 0.6f, 1};
    const bool values[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        keys[i].m_fTime = times[i];
        keys[i].m_bValue = values[i];
    }
    data->ReplaceKeys(keys, KEY_STEP);
    PrPointer<PrBoolTimelineInterpolator> timeline = new PrBoolTimelineInterpolator(data);
    bool v = true;
    EXPECT_TRUE(timeline->UpdateBool(0.0f, nullptr, v));
    EXPECT_FALSE(v);
    EXPECT_TRUE(timeline->UpdateBool(0.8f, nullptr, v));
    EXPECT_TRUE(v);
    EXPECT_TRUE(timeline->UpdateBool(0.9f, nullptr, v));
    EXPECT_FALSE(v);
}

TEST(BlendInterpolators, PrioritiesAndEaseSpinnersNormalise) {
    PrPointer<PrBlendFloatInterpolator> blend = new PrBlendFloatInterpolator(false, 0.0f, 3);
    const uint8_t a = blend->AddInterpInfo(new PrFloatInterpolator(1.0f), 1.0f, 5, 0.25f);
    const uint8_t b = blend->AddInterpInfo(new PrFloatInterpolator(2.0f), 1.0f, 5, 0.25f);
    const uint8_t c = blend->AddInterpInfo(new PrFloatInterpolator(3.0f), 1.0f, 3, 1.0f);
    EXPECT_NEAR(blend->GetNormalizedWeight(a), 0.0714f, 1e-4f);
    EXPECT_NEAR(blend->GetNormalizedWeight(b), 0.0714f, 1e-4f);
    EXPECT_NEAR(blend->GetNormalizedWeight(c), 0.857f, 1e-3f);
    EXPECT_EQ(blend->GetHighestWeightedIndex(), c);
    float v = 0;
    ASSERT_TRUE(blend->UpdateFloat(0.0f, nullptr, v));
    EXPECT_NEAR(v, (1 + 2) * (0.25f * 0.25f / 0.875f) + 3 * (0.75f / 0.875f), 1e-4f);

    // A top priority with full ease takes everything.
    blend->SetEaseSpinner(a, 1.0f);
    EXPECT_NEAR(blend->GetNormalizedWeight(c), 0.0f, 1e-6f);
    // Removing slots leaves the single path.
    blend->RemoveInterpInfo(a);
    blend->RemoveInterpInfo(b);
    ASSERT_TRUE(blend->UpdateFloat(0.0f, nullptr, v));
    EXPECT_EQ(v, 3.0f);
    blend->RemoveInterpInfo(c);
    EXPECT_FALSE(blend->UpdateFloat(1.0f, nullptr, v));
    EXPECT_EQ(blend->GetLastTime(), 1.0f);
}

TEST(BlendInterpolators, EqualBoolItemsGiveTrueAndFailedItemsLoseTheirWeight) {
    PrPointer<PrBlendBoolInterpolator> flags = new PrBlendBoolInterpolator(false, 0.0f, 2);
    flags->AddInterpInfo(new PrBoolInterpolator(true), 0.5f);
    flags->AddInterpInfo(new PrBoolInterpolator(false), 0.5f);
    bool b = false;
    ASSERT_TRUE(flags->UpdateBool(0.0f, nullptr, b));
    EXPECT_TRUE(b);

    // The only evaluable item has weight 0.3: its value is returned.
    PrPointer<PrBlendFloatInterpolator> blend = new PrBlendFloatInterpolator(false, 0.0f, 2);
    blend->AddInterpInfo(new PrFloatInterpolator(8.0f), 0.3f);
    blend->AddInterpInfo(new PrFloatInterpolator(new PrFloatData), 0.7f);
    float v = 0;
    ASSERT_TRUE(blend->UpdateFloat(0.0f, nullptr, v));
    EXPECT_FLOAT_EQ(v, 8.0f);

    // Only the highest weight: a 0.6 / 0.4 pair shows the first.
    blend->SetOnlyUseHighestWeight(true);
    PrPointer<PrBlendFloatInterpolator> flip = new PrBlendFloatInterpolator(false, 0.0f, 2);
    flip->SetOnlyUseHighestWeight(true);
    flip->AddInterpInfo(new PrFloatInterpolator(1.0f), 0.6f);
    flip->AddInterpInfo(new PrFloatInterpolator(2.0f), 0.4f);
    ASSERT_TRUE(flip->UpdateFloat(0.0f, nullptr, v));
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(BlendInterpolators, RootMotionAccumulatesOneLoopPerWrap) {
    // A clip moving 2 units over 1 s, looped: after n wraps the output has
    // moved n loops further.
    PrPointer<PrBlendAccumTransformInterpolator> accum = new PrBlendAccumTransformInterpolator(false, 0.0f, 2);
    accum->AddInterpInfo(SlideInterpolator(0, 1, 2), 1.0f);
    PrQuatTransform out;
    ASSERT_TRUE(accum->UpdateTransform(0.0f, nullptr, out));
    EXPECT_NEAR(out.m_kTranslate.x, 0.0f, 1e-5f);
    float previous = 0;
    for (int loop = 0; loop < 3; ++loop) {
        for (float t : {0.25f, 0.5f, 0.75f}) {
            ASSERT_TRUE(accum->UpdateTransform(t, nullptr, out));
            EXPECT_NEAR(out.m_kTranslate.x, 2.0f * loop + 2.0f * t, 1e-4f) << "loop " << loop << " t " << t;
            EXPECT_GT(out.m_kTranslate.x, previous);  // continuous across the wrap
            previous = out.m_kTranslate.x;
        }
    }
    // A reset starts the accumulation again from the current pose.
    accum->ClearAccumulatedTransform();
    ASSERT_TRUE(accum->UpdateTransform(0.8f, nullptr, out));
    EXPECT_NEAR(out.m_kTranslate.x, 4.0f, 1e-4f);  // where the accumulation stood: the clip offset is cancelled
}
