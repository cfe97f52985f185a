// Every class of the animation library survives a save and load (the loaded
// object matches, and saving it again gives the same bytes) and a deep copy
// (the copy matches and saves the same bytes); one row per registered class
// name. Old class names load as the classes they create now.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/animation/PrPropertyControllers.h"

using namespace AnimTest;

namespace {

struct AnimCase {
    const char* name;
    std::function<PrPointer<PrObject>()> make;
};

template <class K>
std::vector<K> TwoKeys() {
    std::vector<K> keys(2);
    keys[0].m_fTime = 0.0f;
    keys[1].m_fTime = 1.0f;
    return keys;
}

PrFloatData* FloatData() {
    auto* data = new PrFloatData;
    auto keys = TwoKeys<PrFloatKey>();
    keys[0].m_fValue = 1;
    keys[1].m_fValue = 3;
    keys[1].m_fTension = 0.5f;
    data->ReplaceKeys(keys, KEY_TCB);
    return data;
}
PrPosData* PosData() {
    auto* data = new PrPosData;
    auto keys = TwoKeys<PrPosKey>();
    keys[1].m_kValue = PrPoint3(1, 2, 3);
    keys[0].m_kOutTan = PrPoint3(0.5f, 0, 0);
    data->ReplaceKeys(keys, KEY_BEZIER);
    return data;
}
PrRotData* RotData() {
    auto* data = new PrRotData;
    auto keys = TwoKeys<PrRotKey>();
    keys[1].m_kValue = ZRotation(1.0f);
    data->ReplaceKeys(keys, KEY_LINEAR);
    return data;
}
PrColorData* ColorData() {
    auto* data = new PrColorData;
    auto keys = TwoKeys<PrColorKey>();
    keys[1].m_kValue = {1, 0.5f, 0.25f, 1};
    data->ReplaceKeys(keys, KEY_LINEAR);
    return data;
}
PrBoolData* BoolData() {
    auto* data = new PrBoolData;
    auto keys = TwoKeys<PrBoolKey>();
    keys[1].m_bValue = true;
    data->ReplaceKeys(keys, KEY_STEP);
    return data;
}
PrTransformData* TransformData() {
    auto* data = new PrTransformData;
    const PrPointer<PrRotData> rotations = RotData();
    data->ReplaceRotKeys(rotations->GetGroup().m_kKeys, KEY_LINEAR);
    data->ReplacePosKeys(TwoKeys<PrPosKey>(), KEY_STEP);
    auto scale = TwoKeys<PrFloatKey>();
    scale[0].m_fValue = 1;
    scale[1].m_fValue = 2;
    data->ReplaceScaleKeys(scale, KEY_LINEAR);
    return data;
}

// A non-manager-controlled blend holding two float interpolators.
template <class Blend>
PrPointer<PrObject> Blended(PrInterpolator* a, PrInterpolator* b) {
    auto* blend = new Blend(false, 0.1f, 2);
    blend->AddInterpInfo(a, 0.75f, 2, 1.0f);
    blend->AddInterpInfo(b, 0.25f, 1, 0.5f);
    return blend;
}

// A scene whose manager plays a bound sequence.
PrPointer<PrObject> ManagedScene(bool cumulative) {
    PrPointer<PrNode> root = MakeChainScene();
    auto* manager = new PrControllerManager(root, cumulative);
    manager->AddSequence(MakeSequence("Slide", 0, 1, {{"A", SlideInterpolator(0, 1, 2)}}));
    return root.Get();
}

std::vector<AnimCase> Cases() {
    return {
        {"PrAlphaController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* material = new PrMaterialProperty;
             root->GetObjectByName("A")->AttachProperty(material);
             auto* c = new PrAlphaController(new PrFloatInterpolator(FloatData()));
             c->SetTarget(material);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrBlendAccumTransformInterpolator",
         [] {
             auto* blend = new PrBlendAccumTransformInterpolator(false, 0.0f, 2);
             blend->AddInterpInfo(SlideInterpolator(0, 1, 2), 1.0f);
             PrQuatTransform out;
             blend->UpdateTransform(0.5f, nullptr, out);
             return PrPointer<PrObject>(blend);
         }},
        {"PrBlendBoolInterpolator",
         [] { return Blended<PrBlendBoolInterpolator>(new PrBoolInterpolator(true), new PrBoolInterpolator(BoolData())); }},
        {"PrBlendColorInterpolator",
         [] {
             return Blended<PrBlendColorInterpolator>(new PrColorInterpolator(PrColorA{1, 0, 0, 1}),
                                                      new PrColorInterpolator(ColorData()));
         }},
        {"PrBlendFloatInterpolator",
         [] { return Blended<PrBlendFloatInterpolator>(new PrFloatInterpolator(2.0f), new PrFloatInterpolator(FloatData())); }},
        {"PrBlendPoint3Interpolator",
         [] {
             return Blended<PrBlendPoint3Interpolator>(new PrPoint3Interpolator(PrPoint3(1, 2, 3)),
                                                       new PrPoint3Interpolator(PosData()));
         }},
        {"PrBlendQuaternionInterpolator",
         [] {
             return Blended<PrBlendQuaternionInterpolator>(new PrQuaternionInterpolator(ZRotation(0.5f)),
                                                           new PrQuaternionInterpolator(RotData()));
         }},
        {"PrBlendTransformInterpolator",
         [] {
             return Blended<PrBlendTransformInterpolator>(SlideInterpolator(0, 1, 1),
                                                          new PrTransformInterpolator(TransformData()));
         }},
        {"PrBoolData", [] { return PrPointer<PrObject>(BoolData()); }},
        {"PrBoolInterpolator", [] { return PrPointer<PrObject>(new PrBoolInterpolator(BoolData())); }},
        {"PrBoolTimelineInterpolator", [] { return PrPointer<PrObject>(new PrBoolTimelineInterpolator(BoolData())); }},
        {"PrColorData", [] { return PrPointer<PrObject>(ColorData()); }},
        {"PrColorInterpolator", [] { return PrPointer<PrObject>(new PrColorInterpolator(ColorData())); }},
        {"PrControllerManager", [] { return ManagedScene(false); }},
        {"PrControllerSequence",
         [] {
             PrPointer<PrObject> s = MakeSequence("Seq", 0.5f, 2, {{"A", SlideInterpolator(0.5f, 2, 1)}, {"B", new PrTransformInterpolator(TransformData())}}, false);
             return s;
         }},
        {"PrFloatData", [] { return PrPointer<PrObject>(FloatData()); }},
        {"PrFloatInterpolator", [] { return PrPointer<PrObject>(new PrFloatInterpolator(FloatData())); }},
        {"PrFurSpringController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* spring = new PrFurSpringController;
             spring->SetSkeletonStiffness(50.0f);
             spring->SetSkeletonDamping(4.0f);
             spring->AddBone(root->GetObjectByName("B"), root->GetObjectByName("A"));
             spring->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrKeyframeController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrTransformController(SlideInterpolator(0, 1, 3));
             c->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrKeyframeData", [] { return PrPointer<PrObject>(TransformData()); }},
        {"PrMultiTargetTransformController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrMultiTargetTransformController(3);
             c->AddTarget(root->GetObjectByName("A"));
             c->AddTarget(root->GetObjectByName("B"));
             c->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrPoint3Interpolator", [] { return PrPointer<PrObject>(new PrPoint3Interpolator(PosData())); }},
        {"PrPosData", [] { return PrPointer<PrObject>(PosData()); }},
        {"PrQuaternionInterpolator", [] { return PrPointer<PrObject>(new PrQuaternionInterpolator(RotData())); }},
        {"PrRotData", [] { return PrPointer<PrObject>(RotData()); }},
        {"PrStringPalette",
         [] {
             auto* p = new PrStringPalette;
             p->AddString("Bip01");
             p->AddString("PrTransformController");
             return PrPointer<PrObject>(p);
         }},
        {"PrTextKeyExtraData",
         [] { return PrPointer<PrObject>(new PrTextKeyExtraData({{0, "start"}, {0.5f, "morph:x"}, {1, "end"}})); }},
        {"PrTransformController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrTransformController(new PrTransformInterpolator(TransformData()));
             c->SetTarget(root->GetObjectByName("B"));
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrTransformData", [] { return PrPointer<PrObject>(TransformData()); }},
        {"PrTransformInterpolator",
         [] {
             PrQuatTransform pose;
             pose.m_fScale = 2.0f;
             auto* i = new PrTransformInterpolator(TransformData());
             i->SetPoseValue(pose);
             return PrPointer<PrObject>(i);
         }},
        {"PrVisController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrVisController(new PrBoolInterpolator(BoolData()));
             c->SetTarget(root->GetObjectByName("B"));
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrVisData", [] { return PrPointer<PrObject>(BoolData()); }},
    };
}

void CheckRoundTrip(PrObject* top, PrPointer<PrObject>* loadedOut = nullptr) {
    const std::vector<char> bytes = SaveObjects({top});
    ASSERT_FALSE(bytes.empty());
    PrStream in;
    ASSERT_TRUE(LoadBytes(in, bytes)) << in.GetErrorMessage();
    ASSERT_EQ(in.GetTopObjectCount(), 1u);
    PrObject* loaded = in.GetTopObjectAt(0);
    EXPECT_TRUE(loaded->MatchesObject(top));
    EXPECT_TRUE(top->MatchesObject(loaded));
    EXPECT_TRUE(SaveObjects({loaded}) == bytes) << "second save differs";
    if (loadedOut) *loadedOut = loaded;
}

void CheckClone(PrObject* source) {
    PrCloneContext context;
    context.m_eCopyType = PrCloneContext::COPY_EXACT;
    PrPointer<PrObject> copy = source->CreateDeepCopy(context);
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_TRUE(copy->MatchesObject(source));
    EXPECT_TRUE(source->MatchesObject(copy));
    EXPECT_TRUE(SaveObjects({copy}) == SaveObjects({source})) << "copy saves differently";
}

} // namespace

TEST(AnimationClasses, TableCoversEveryRegisteredClass) {
    std::set<std::string> table;
    for (const AnimCase& c : Cases()) EXPECT_TRUE(table.insert(c.name).second) << "twice: " << c.name;
    for (const AnimCase& c : Cases()) EXPECT_NE(PrStream::FindCreateFunction(c.name), nullptr) << c.name;
    // Every registered name that the core does not register is in the table.
    PrAnimationLibraryShutDown();
    std::set<std::string> core;
    for (const std::string& name : PrStream::GetRegisteredClassNames()) core.insert(name);
    PrAnimationLibraryStartUp();
    for (const std::string& name : PrStream::GetRegisteredClassNames()) {
        if (!core.count(name)) {
            EXPECT_TRUE(table.count(name)) << "no case for " << name;
        }
    }
}

TEST(AnimationClasses, PopulatedInstancesSurviveSaveLoadAndClone) {
    for (const AnimCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        PrPointer<PrObject> built = c.make();
        ASSERT_NE(built.Get(), nullptr);
        PrPointer<PrObject> loaded;
        CheckRoundTrip(built, &loaded);
        CheckClone(built);
        if (loaded) CheckClone(loaded);
    }
}

TEST(AnimationClasses, DefaultInstancesSurviveSaveLoadAndClone) {
    for (const AnimCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        PrPointer<PrObject> fresh = PrStream::FindCreateFunction(c.name)();
        if (fresh->IsKindOf(&PrTimeController::ms_RTTI)) continue;  // a controller needs a target
        CheckRoundTrip(fresh);
        CheckClone(fresh);
    }
}

TEST(AnimationClasses, OldClassNamesLoadAsCurrentClasses) {
    auto lengthPrefixed = [](const std::string& text) {
        std::string out(4, '\0');
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(out.data(), &n, 4);
        return out + text;
    };
    for (const char* old : {"PrKeyframeController", "PrVisData", "PrKeyframeData"}) {
        SCOPED_TRACE(old);
        for (const AnimCase& c : Cases()) {
            if (std::strcmp(c.name, old) != 0) continue;
            PrPointer<PrObject> built = c.make();
            const std::string current = PrPointer<PrObject>(PrStream::FindCreateFunction(old)())->GetClassName();
            EXPECT_STRNE(current.c_str(), old);
            const std::vector<char> saved = SaveObjects({built});
            std::string bytes(saved.begin(), saved.end());
            const size_t at = bytes.find(lengthPrefixed(current));
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, 4 + current.size(), lengthPrefixed(old));
            PrStream in;
            ASSERT_TRUE(LoadBytes(in, std::vector<char>(bytes.begin(), bytes.end()))) << in.GetErrorMessage();
            EXPECT_TRUE(in.GetTopObjectAt(0)->MatchesObject(built));
            EXPECT_TRUE(SaveObjects({in.GetTopObjectAt(0)}) == saved);
        }
    }
    EXPECT_STREQ(PrPointer<PrObject>(PrStream::FindCreateFunction("PrKeyframeController")())->GetClassName(),
                 "PrTransformController");
    EXPECT_STREQ(PrPointer<PrObject>(PrStream::FindCreateFunction("PrVisData")())->GetClassName(), "PrBoolData");
}

TEST(AnimationClasses, DamagedKeyRecordsFailTheLoad) {
    PrPointer<PrFloatData> data = FloatData();
    std::vector<char> bytes = SaveObjects({data});
    // The key type (TCB, 3) follows the count (2); an Euler float type is refused.
    const uint32_t tcb = KEY_TCB, euler = KEY_EULER;
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.rfind(std::string(reinterpret_cast<const char*>(&tcb), 4));
    ASSERT_NE(at, std::string::npos);
    std::vector<char> bad = bytes;
    std::memcpy(bad.data() + at, &euler, 4);
    PrStream in;
    EXPECT_FALSE(LoadBytes(in, bad));
    EXPECT_EQ(in.GetErrorCode(), PrStream::ERR_BAD_VALUE);
    // A count larger than the rest of the file.
    std::vector<char> big = bytes;
    const uint32_t huge = 1000;
    std::memcpy(big.data() + at - 4, &huge, 4);
    PrStream in2;
    EXPECT_FALSE(LoadBytes(in2, big));
    EXPECT_EQ(in2.GetErrorCode(), PrStream::ERR_TRUNCATED) << in2.GetErrorMessage();
    // Every truncation fails cleanly.
    for (size_t n = 0; n < bytes.size(); ++n) {
        PrStream cut;
        EXPECT_FALSE(cut.LoadBuffer(bytes.data(), static_cast<uint32_t>(n))) << n;
    }
}

TEST(PropertyControllers, AlphaAndVisibilityFollowTheirKeys) {
    PrPointer<PrNode> root = MakeChainScene();
    auto* material = new PrMaterialProperty;
    PrAVObject* b = root->GetObjectByName("B");
    b->AttachProperty(material);
    auto* alpha = new PrAlphaController(new PrFloatInterpolator(FloatData()));
    alpha->SetTarget(material);
    alpha->SetBeginKeyTime(0.0f);
    alpha->SetEndKeyTime(1.0f);
    alpha->SetCycleType(PrTimeController::CLAMP);
    auto* vis = new PrVisController(new PrBoolInterpolator(BoolData()));
    vis->SetTarget(b);
    vis->SetBeginKeyTime(0.0f);
    vis->SetEndKeyTime(1.0f);
    vis->SetCycleType(PrTimeController::CLAMP);
    PrTimeController::StartAnimations(root, 0.0f);
    root->Update(0.0f);
    EXPECT_FLOAT_EQ(material->GetAlpha(), 1.0f);
    EXPECT_TRUE(b->GetAppCulled());  // the first bool key is false: hidden
    root->Update(1.0f);
    EXPECT_FLOAT_EQ(material->GetAlpha(), 3.0f);
    EXPECT_FALSE(b->GetAppCulled());
}

TEST(FurSpring, ALongGapAdvancesTheSpringByOneStepOnly) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* a = root->GetObjectByName("A");
    PrAVObject* b = root->GetObjectByName("B");
    auto* spring = new PrFurSpringController;
    spring->AddBone(b, a);
    spring->SetTarget(root);
    a->SetFlags(static_cast<uint16_t>(a->GetFlags() | PrAVObject::SELECTIVE_UPDATE_MASK));
    spring->Start(0.0f);
    spring->Update(0.0f);
    a->SetTranslate(PrPoint3(1, 0, 0));
    spring->Update(1.0f);  // a 1 s gap
    EXPECT_FLOAT_EQ(spring->GetLastStep(), 0.01f);
    const float afterGap = b->GetTranslate().x;
    EXPECT_GT(afterGap, 0.0f);
    EXPECT_LT(afterGap, 0.05f);  // one small step towards the source, not a second of motion
    // Small steps follow the source over time.
    for (int i = 1; i <= 300; ++i) spring->Update(1.0f + 0.01f * static_cast<float>(i));
    EXPECT_NEAR(b->GetTranslate().x, 1.0f, 0.05f);
    // A source that is not animated resets the spring to it.
    a->SetFlags(static_cast<uint16_t>(a->GetFlags() & ~PrAVObject::SELECTIVE_UPDATE_MASK));
    a->SetTranslate(PrPoint3(5, 0, 0));
    spring->Update(5.0f);
    EXPECT_FLOAT_EQ(b->GetTranslate().x, 5.0f);
}
