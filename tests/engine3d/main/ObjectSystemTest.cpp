// Object system: reference counts, run-time classes, containers, extra-data
// lists, controller time, cloning and the value maths.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "EngineTestUtil.h"
#include "engine3d/main/PrContainers.h"

using namespace EngineTest;

TEST(ObjectSystem, ReferenceCountsAndPointers) {
    const uint32_t before = PrRefObject::GetTotalObjectCount();
    {
        PrPointer<PrNode> a = new PrNode;
        EXPECT_EQ(a->GetRefCount(), 1u);
        a = a.Get();  // the same object: count unchanged
        EXPECT_EQ(a->GetRefCount(), 1u);
        PrPointer<PrNode> b = a;
        EXPECT_EQ(a->GetRefCount(), 2u);
        b = nullptr;
        EXPECT_EQ(a->GetRefCount(), 1u);
        PrPointer<PrNode> none;
        none.Release();  // nothing held: nothing happens
    }
    EXPECT_EQ(PrRefObject::GetTotalObjectCount(), before);
}

TEST(ObjectSystem, RuntimeClasses) {
    PrPointer<PrTriShape> shape = MakeQuad("Q");
    EXPECT_STREQ(shape->GetClassName(), "PrTriShape");
    EXPECT_TRUE(PrObject::IsKindOfRtti(&PrGeometry::ms_RTTI, shape));
    EXPECT_TRUE(PrObject::IsKindOfRtti(&PrTriShape::ms_RTTI, shape));
    EXPECT_FALSE(PrObject::IsKindOfRtti(&PrTriShape::ms_RTTI, static_cast<PrObject*>(nullptr)));
    PrPointer<PrGeometry> base = new PrLines(2, Array<PrPoint3>({{0, 0, 0}, {1, 1, 1}}), nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(PrObject::CastTo<PrTriShape>(base.Get()), nullptr);
    EXPECT_FALSE(shape->MatchesObject(base));
    EXPECT_FALSE(shape->MatchesObject(nullptr));
}

TEST(Containers, ArrayWithHoles) {
    PrTArray<PrPointer<PrNode>> a(2, 1);
    a.SetAt(5, new PrNode);  // beyond the allocation: ignored
    EXPECT_EQ(a.GetSize(), 0u);
    a.SetAtGrow(5, new PrNode);
    EXPECT_EQ(a.GetAllocatedSize(), 6u);
    EXPECT_EQ(a.GetSize(), 6u);
    EXPECT_EQ(a.GetEffectiveSize(), 1u);

    PrTArray<PrNode*> b(0, 0);  // a growth step of 0 is taken as 1
    PrNode n1, n2, n3;
    EXPECT_EQ(b.Add(&n1), 0u);
    EXPECT_EQ(b.Add(&n2), 1u);
    EXPECT_EQ(b.Add(&n3), 2u);
    EXPECT_EQ(b.GetAt(2), &n3);
    EXPECT_EQ(b.RemoveAt(1), &n2);  // a hole in the middle
    EXPECT_EQ(b.GetSize(), 3u);
    EXPECT_EQ(b.GetEffectiveSize(), 2u);
    EXPECT_EQ(b.AddFirstEmpty(&n2), 1);
    b.SetSize(1);
    EXPECT_EQ(b.GetSize(), 1u);
    EXPECT_EQ(b.GetEffectiveSize(), 1u);
    EXPECT_EQ(b.RemoveAt(0), &n1);
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(Containers, StringMapHashAndOrder) {
    EXPECT_EQ(PrStringHash("ab"), 3299u);
    EXPECT_EQ(PrStringHash("\xff"), 0xFFFFFFFFu);  // a byte above 127 counts as negative
    PrTStringPointerMap<int> map(37);
    // "a" and "<" share a bucket (97 and 60 are both 23 modulo 37).
    map.SetAt("a", 1);
    map.SetAt("<", 2);
    map.SetAt("b", 3);
    map.SetAt("a", 4);  // replaced in place
    EXPECT_EQ(map.GetCount(), 3u);
    std::vector<std::string> order;
    map.ForEach([&](const std::string& key, int) { order.push_back(key); });
    EXPECT_EQ(order, (std::vector<std::string>{"<", "a", "b"}));
    int value = 0;
    EXPECT_TRUE(map.GetAt("a", value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(map.GetAt("A", value));
}

TEST(ExtraData, SortedListNamesAndCapacity) {
    PrPointer<PrNode> node = new PrNode;
    const std::vector<uint32_t> capacities = {1, 3, 3, 7, 7, 7, 7, 15};
    const char* names[] = {"b", "a", "c", "e", "d", "f", "h", "g"};
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(node->AddExtraData(names[i], new PrIntegerExtraData(i)));
        EXPECT_EQ(node->GetExtraDataCapacity(), capacities[static_cast<size_t>(i)]);
    }
    for (uint32_t i = 0; i + 1 < node->GetExtraDataSize(); ++i)
        EXPECT_LT(node->GetExtraDataAt(i)->GetName(), node->GetExtraDataAt(i + 1)->GetName());
    EXPECT_NE(node->GetExtraData("b"), nullptr);
    EXPECT_EQ(node->GetExtraData("z"), nullptr);
    // A second item of the same name is refused and the list unchanged.
    EXPECT_FALSE(node->AddExtraData("b", new PrIntegerExtraData(9)));
    EXPECT_EQ(node->GetExtraDataSize(), 8u);

    // Unnamed items are named from their class and the count.
    PrPointer<PrNode> other = new PrNode;
    for (int i = 0; i < 12; ++i) other->AddExtraData(std::to_string(i), new PrFloatExtraData);
    auto* unnamed = new PrIntegerExtraData;
    ASSERT_TRUE(other->AddExtraData(unnamed));
    EXPECT_EQ(unnamed->GetName(), "PrIntegerED012");
    auto* plain = new PrExtraData;
    ASSERT_TRUE(other->AddExtraData(plain));
    EXPECT_EQ(plain->GetName(), "PrED013");
}

TEST(ExtraData, ValuesAndCloning) {
    PrFloatsExtraData floats({1, 2});
    EXPECT_FALSE(floats.SetValue(2, 5.0f));
    EXPECT_EQ(floats.GetValue(2), 0.0f);
    PrPointer<PrSwitchStringExtraData> sw = new PrSwitchStringExtraData;
    sw->SetArray({"a", "b", "c"});
    sw->SetIndex(5);
    PrCloneContext context;
    PrPointer<PrObject> copy = sw->CreateClone(context);
    EXPECT_EQ(static_cast<PrSwitchStringExtraData*>(copy.Get())->GetIndex(), -1);
}

TEST(Cloning, NameCopyModesAndSharedData) {
    PrPointer<PrTriShape> shape = MakeQuad("Q");
    for (auto [mode, expected] : {std::pair{PrCloneContext::COPY_NONE, ""}, std::pair{PrCloneContext::COPY_EXACT, "Q"},
                                  std::pair{PrCloneContext::COPY_UNIQUE, "Q$"}}) {
        PrCloneContext context;
        context.m_eCopyType = mode;
        PrPointer<PrObject> copy = shape->CreateDeepCopy(context);
        auto* clone = static_cast<PrTriShape*>(copy.Get());
        EXPECT_EQ(clone->GetName(), expected);
        EXPECT_EQ(clone->GetModelData(), shape->GetModelData());  // data is shared
    }
}

TEST(Cloning, EffectsInsideAndOutsideTheCopiedSubtree) {
    PrPointer<PrNode> root = new PrNode;
    auto* outside = new PrPointLight;
    root->AttachChild(outside);
    auto* sub = new PrNode;
    root->AttachChild(sub);
    auto* inside = new PrSpotLight;
    sub->AttachChild(inside);
    sub->AddEffect(outside);
    sub->AddEffect(inside);
    PrPointer<PrObject> copy = sub->CreateDeepCopy();
    auto* clone = static_cast<PrNode*>(copy.Get());
    ASSERT_EQ(clone->GetEffectList().size(), 2u);
    EXPECT_TRUE(clone->HasEffect(outside));
    EXPECT_FALSE(clone->HasEffect(inside));
    EXPECT_TRUE(clone->HasEffect(static_cast<PrDynamicEffect*>(clone->GetAt(0))));
    // Deleting the copy leaves the outside light lighting only the original.
    copy = nullptr;
    EXPECT_EQ(outside->GetLitNodes().size(), 1u);
}

TEST(Controllers, ScaledTime) {
    struct Case {
        PrTimeController::CycleType cycle;
        float lo, hi, time, expected;
    };
    const Case cases[] = {
        {PrTimeController::LOOP, 1, 3, 6.5f, 2.5f},    {PrTimeController::LOOP, 1, 3, 0.5f, 2.5f},
        {PrTimeController::REVERSE, 0, 2, 3, 1},        {PrTimeController::REVERSE, 0, 2, 5, 1},
        {PrTimeController::REVERSE, 0, 2, -1, 1},       {PrTimeController::CLAMP, 0, 0.5f, 1, 0.5f},
        {PrTimeController::LOOP, 2, 2, 7, 2},           {PrTimeController::REVERSE, 2, 2, 7, 2},
        // Reverse cycling measured from the low key time.
        {PrTimeController::REVERSE, 1, 3, 4, 2},        {PrTimeController::REVERSE, 1, 3, 6, 2},
    };
    for (const Case& c : cases) {
        PrPointer<PrTestController> ctl = new PrTestController;
        ctl->SetCycleType(c.cycle);
        ctl->SetBeginKeyTime(c.lo);
        ctl->SetEndKeyTime(c.hi);
        EXPECT_FLOAT_EQ(ctl->ComputeScaledTime(c.time), c.expected) << c.cycle << " " << c.time;
    }
    // Two controllers differing only in direction give their own results.
    PrPointer<PrTestController> forward = new PrTestController, backward = new PrTestController;
    for (PrTestController* c : {forward.Get(), backward.Get()}) {
        c->SetBeginKeyTime(0);
        c->SetEndKeyTime(4);
    }
    backward->SetPlayBackwards(true);
    EXPECT_FLOAT_EQ(forward->ComputeScaledTime(1), 1);
    EXPECT_FLOAT_EQ(backward->ComputeScaledTime(1), 3);
    // APP_INIT counts from the first computation after a start.
    PrPointer<PrTestController> init = new PrTestController;
    init->SetAnimType(PrTimeController::APP_INIT);
    init->SetPhase(0.25f);
    init->SetBeginKeyTime(0);
    init->SetEndKeyTime(10);
    init->Start(100);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(100), 0.25f);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(101), 1.25f);
}

TEST(Controllers, TargetChainAndUpdateGate) {
    PrPointer<PrNode> a = new PrNode, b = new PrNode;
    auto* c1 = new PrTestController;
    auto* c2 = new PrTestController;
    c1->SetTarget(a);
    c2->SetTarget(a);
    EXPECT_EQ(a->GetControllers(), c1);
    EXPECT_EQ(c1->GetNext(), c2);
    const uint32_t refs = c1->GetRefCount();
    c1->SetTarget(a);  // the same target: nothing changes
    EXPECT_EQ(c1->GetRefCount(), refs);
    c1->SetTarget(b);
    EXPECT_EQ(a->GetControllers(), c2);
    EXPECT_EQ(b->GetControllers(), c1);
    PrPointer<PrTestController> stranger = new PrTestController;
    a->RemoveController(stranger);
    EXPECT_EQ(a->GetControllers(), c2);

    c2->SetBeginKeyTime(0);
    c2->SetEndKeyTime(10);
    EXPECT_FALSE(c2->DontDoUpdate(1));
    EXPECT_TRUE(c2->DontDoUpdate(1));  // the same time again
    c2->Stop();
    EXPECT_TRUE(c2->DontDoUpdate(2));  // inactive
}

TEST(Maths, BoundsTransformsAndRotations) {
    PrBound a{{0, 0, 0}, 1}, b{{4, 0, 0}, 1};
    a.Merge(b);
    EXPECT_EQ(a.m_kCenter, PrPoint3(2, 0, 0));
    EXPECT_FLOAT_EQ(a.m_fRadius, 3);
    PrBound big{{0, 0, 0}, 5}, small{{1, 0, 0}, 1};
    big.Merge(small);
    EXPECT_FLOAT_EQ(big.m_fRadius, 5);

    PrTransform t;
    t.m_fScale = 2;
    t.m_Rotate.MakeZRotation(0.3f);
    t.m_Translate = PrPoint3(1, 2, 3);
    PrTransform inverse;
    t.Invert(inverse);
    const PrTransform identity = t * inverse;
    EXPECT_NEAR(identity.m_fScale, 1, 1e-6);
    EXPECT_NEAR(identity.m_Translate.Length(), 0, 1e-5);

    PrMatrix3 z, r;
    z.MakeZRotation(0.7f);
    r.MakeRotation(0.7f, 0, 0, 1);
    EXPECT_EQ(z, r);
    PrMatrix3 singular(1, 0, 0, 0, 1e-7f, 0, 0, 0, 1), out;
    EXPECT_FALSE(singular.Inverse(out));

    PrQuaternion q;
    PrMatrix3 x;
    x.MakeXRotation(std::numbers::pi_v<float>);
    q.FromRotation(x);
    EXPECT_NEAR(std::fabs(q.x), 1, 1e-6);
    EXPECT_EQ(PrQuaternion(0, 0, 0, 0).Exp(), PrQuaternion(1, 0, 0, 0));
    const PrQuaternion p(1, 0, 0, 0), s(0.7071068f, 0.7071068f, 0, 0);
    const PrQuaternion at0 = PrQuaternion::Slerp(0, p, s), at1 = PrQuaternion::Slerp(1, p, s);
    EXPECT_NEAR(at0.w, 1, 1e-3);
    EXPECT_NEAR(at1.x, s.x, 1e-3);
    EXPECT_FLOAT_EQ(PrACos(1.5f), 0);
    EXPECT_FLOAT_EQ(PrACos(-1.5f), std::numbers::pi_v<float>);
}

TEST(PixelData, LevelsSizesAndFormats) {
    EXPECT_EQ(PrPixelData::ComputeLevelCount(256, 64), 9u);
    EXPECT_EQ(PrPixelData::ComputeLevelCount(256, 100), 1u);
    EXPECT_EQ(PrPixelData::ComputeLevelCount(0, 16), 0u);
    EXPECT_EQ(PrPixelData::ComputeLevelCount(1, 1), 1u);
    EXPECT_EQ(PrImageFormat::PD_DXT1.GetLevelSize(4, 4, 0), 8u);
    EXPECT_EQ(PrImageFormat::PD_DXT5.GetLevelSize(2, 2, 0), 16u);
    EXPECT_EQ(PrImageFormat::PD_DXT1.GetLevelSize(5, 3, 0), 16u);
    // 4-bit levels round up, so no pixel lies outside its level.
    EXPECT_EQ(PrImageFormat::PD_PAL4.GetLevelSize(3, 3, 0), 5u);
    EXPECT_EQ(PrImageFormat::PD_PAL4.GetLevelSize(1, 1, 0), 1u);
    EXPECT_NE(PrImageFormat::PD_ARGB3444, PrImageFormat::PD_ARGB4444);
    EXPECT_EQ(PrImageFormat(PrImageFormat::PIXFMT_RGBA, 0), PrImageFormat::PD_RGBA32);
    // The bump constructor leaves 8 bits without a size code, the colour one does not.
    PrImageFormat bump(PrImageFormat::BumpTag{}, 0xFF, 0, 0, 8);
    PrImageFormat colour(0xFF, 0, 0, 0, 8);
    EXPECT_EQ((bump.GetKey(0) >> 5) & 7, 0u);
    EXPECT_EQ((colour.GetKey(0) >> 5) & 7, 1u);

    PrPixelData image(256, 256, PrImageFormat::PD_RGBA32, 1);
    EXPECT_EQ(image.GetOffset(0), 0u);
    EXPECT_EQ(image.GetTotalSizeInBytes(), 262144u);
    EXPECT_EQ(image.PixelAddress(256, 0, 0), nullptr);
    PrPixelData blocks(4, 4, PrImageFormat::PD_DXT1, 1);
    EXPECT_EQ(blocks.PixelAddress(0, 0, 0), nullptr);
}

TEST(PixelData, OldDescriptorRecords) {
    // A 10.0.1.0 descriptor carries its storage word in bit 16 of the format;
    // files before 10.1.0.103 pack the shifts in 5-bit fields.
    EngineTest::Bytes b;
    b.Header(PrMakeVersion(10, 0, 1, 0), 1).U16(1).Str("PrPixelData").U16(0).U32(0);
    b.U32(0);  // group index
    b.U32(0x10001).U32(0xFF).U32(0xFF00).U32(0xFF0000).U32(0xFF000000).U32(32);
    b.U32(PrImageFormat::PD_RGBA32.GetKey(0)).U32(0 | (8 << 5) | (16 << 10) | (24 << 15));
    b.U32(0xFFFFFFFFu).U32(1).U32(4).U32(1).U32(1).U32(0).U32(4).U8(1).U8(2).U8(3).U8(4);
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(EngineTest::Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* pixels = PrObject::CastTo<PrPixelData>(stream.GetTopObjectAt(0));
    EXPECT_EQ(pixels->GetPixelFormat().GetFormat(), PrImageFormat::PIXFMT_RGBA);
    EXPECT_EQ(pixels->GetPixelFormat().GetStorageWord(), 1u);
    EXPECT_EQ(pixels->GetPixelFormat(), PrImageFormat::PD_RGBA32);
}
