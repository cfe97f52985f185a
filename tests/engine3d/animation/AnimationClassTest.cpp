// Every class of the animation library survives a save and load (the loaded
// object matches, and saving it again gives the same bytes) and a deep copy
// (the copy matches and saves the same bytes); one row per registered class
// name. Old class names load as the classes they create now.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "AnimationTestUtil.h"
#include "engine3d/animation/PrAnimationLibrary.h"
#include "engine3d/animation/PrBoneLODController.h"
#include "engine3d/animation/PrBSplineInterpolator.h"
#include "engine3d/animation/PrFurSpringController.h"
#include "engine3d/animation/PrKeyframeManager.h"
#include "engine3d/animation/PrGeomMorpherController.h"
#include "engine3d/animation/PrLookAtInterpolator.h"
#include "engine3d/animation/PrPathInterpolator.h"
#include "engine3d/animation/PrUVController.h"
#include "engine3d/main/PrTriShape.h"
#include "engine3d/animation/PrPropertyControllers.h"
#include "engine3d/main/PrDynamicEffect.h"
#include "engine3d/main/PrTexturingProperty.h"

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

// Five control points of each dimension (1, 3, 4), plain and compact, in one pool.
struct SplinePool {
    PrPointer<PrBSplineData> data = new PrBSplineData;
    PrPointer<PrBSplineBasisData> basis = new PrBSplineBasisData(5);
    uint32_t handle[5] = {};
    uint32_t compact[5] = {};
    float offset[5] = {}, halfRange[5] = {};
    SplinePool() {
        std::vector<float> values;
        for (uint32_t dim = 1; dim <= 4; ++dim) {
            values.clear();
            for (uint32_t i = 0; i < 5 * dim; ++i) values.push_back(0.5f * static_cast<float>(i) - 1.0f);
            handle[dim] = data->InsertControlPoints(values.data(), 5, dim);
            compact[dim] = data->InsertCompactControlPoints(values.data(), 5, dim, offset[dim], halfRange[dim]);
        }
    }
};

template <class Interp>
PrPointer<PrObject> SplineValue(uint32_t dim, bool compact) {
    SplinePool pool;
    auto* i = new Interp;
    i->SetData(pool.data, pool.basis);
    i->SetTimeRange(0.5f, 2.0f);
    i->SetControlHandle(compact ? pool.compact[dim] : pool.handle[dim], 0);
    if constexpr (requires { i->SetChannelRange(0, 0.0f, 0.0f); })
        i->SetChannelRange(0, pool.offset[dim], pool.halfRange[dim]);
    return i;
}

template <class Interp>
PrPointer<PrObject> SplineTransform(bool compact) {
    SplinePool pool;
    auto* i = new Interp;
    i->SetData(pool.data, pool.basis);
    i->SetTimeRange(0.0f, 1.0f);
    const uint32_t* handles = compact ? pool.compact : pool.handle;
    i->SetControlHandle(handles[3], PrBSplineTransformInterpolator::POSITION);
    i->SetControlHandle(handles[4], PrBSplineTransformInterpolator::ROTATION);
    PrQuatTransform pose;
    pose.m_fScale = 1.5f;  // the scale channel stays constant
    i->SetConstantValue(pose);
    if constexpr (requires { i->SetChannelRange(0, 0.0f, 0.0f); }) {
        i->SetChannelRange(0, pool.offset[3], pool.halfRange[3]);
        i->SetChannelRange(1, pool.offset[4], pool.halfRange[4]);
    }
    return i;
}

// A scene whose node "B" carries the controller's target made by `target`.
template <class Target, class Controller>
PrPointer<PrObject> PropertyScene(Target* target, Controller* controller) {
    PrPointer<PrNode> root = MakeChainScene();
    auto* b = static_cast<PrNode*>(root->GetObjectByName("B"));
    if constexpr (std::is_base_of_v<PrProperty, Target>) b->AttachProperty(target);
    else if constexpr (std::is_base_of_v<PrAVObject, Target>) b->AttachChild(target);
    controller->SetTarget(target);
    return root.Get();
}

PrTexturingProperty* TexturedProperty() {
    auto* texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromFile("Textures\\Flip0.tga"));
    return texturing;
}

template <class Controller>
PrPointer<PrObject> ExtraDataScene(Controller* controller, PrExtraData* extra) {
    PrPointer<PrNode> root = MakeChainScene();
    PrAVObject* b = root->GetObjectByName("B");
    b->AddExtraData(controller->GetExtraDataName(), extra);
    controller->SetTarget(b);
    return root.Get();
}

PrPathInterpolator* PathInterpolator() {
    auto* path = new PrPathInterpolator(PosData(), FloatData());
    path->SetFlag(PrPathCurve::FOLLOW, true);
    path->SetFlag(PrPathCurve::CONSTANT_VELOCITY, true);
    path->SetBank(0.5f, -1);
    path->SetFollowAxis(1);
    return path;
}

// "B" looks at "A" through the controller made for it.
template <class Make>
PrPointer<PrObject> LookAtScene(Make make) {
    PrPointer<PrNode> root = MakeChainScene();
    PrTimeController* c = make(root->GetObjectByName("A"));
    c->SetTarget(root->GetObjectByName("B"));
    return root.Get();
}

PrUVData* UVData() {
    auto* data = new PrUVData;
    PrPointer<PrFloatData> offsets = FloatData();
    data->ReplaceKeys(PrUVData::V_OFFSET, offsets->GetGroup().m_kKeys, KEY_TCB);
    data->ReplaceKeys(PrUVData::U_TILING, TwoKeys<PrFloatKey>(), KEY_LINEAR);
    return data;
}

// "B" holds a triangle with one texture set, the controller's target.
template <class Make>
PrPointer<PrObject> GeometryScene(Make make) {
    PrPointer<PrNode> root = MakeChainScene();
    auto* uv = new PrPoint2[3]{{0, 0}, {1, 0}, {0, 1}};
    auto* shape = new PrTriShape(new PrTriShapeData(3, new PrPoint3[3]{}, nullptr, nullptr, uv, 1, 0, 1,
                                                    new uint16_t[3]{0, 1, 2}));
    static_cast<PrNode*>(root->GetObjectByName("B"))->AttachChild(shape);
    make()->SetTarget(shape);
    return root.Get();
}

PrMorphData* MorphData() {
    auto* data = new PrMorphData;
    data->SetRelativeTargets(true);
    data->AddTarget("Base", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->AddTarget("Smile", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    return data;
}

PrSequence* OldSequence() {
    auto* sequence = new PrSequence("Old");
    sequence->Add("A", new PrTransformController(SlideInterpolator(0, 1, 2)));
    sequence->Add("B", nullptr);
    sequence->SetTextKeys(new PrTextKeyExtraData({{0, "start"}, {1, "end"}}));
    return sequence;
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
        {"PrBSplineBasisData", [] { return PrPointer<PrObject>(new PrBSplineBasisData(7)); }},
        {"PrBSplineColorInterpolator", [] { return SplineValue<PrBSplineColorInterpolator>(4, false); }},
        {"PrBSplineCompColorInterpolator", [] { return SplineValue<PrBSplineCompColorInterpolator>(4, true); }},
        {"PrBSplineCompFloatInterpolator", [] { return SplineValue<PrBSplineCompFloatInterpolator>(1, true); }},
        {"PrBSplineCompPoint3Interpolator", [] { return SplineValue<PrBSplineCompPoint3Interpolator>(3, true); }},
        {"PrBSplineCompTransformInterpolator", [] { return SplineTransform<PrBSplineCompTransformInterpolator>(true); }},
        {"PrBSplineData", [] { return PrPointer<PrObject>(SplinePool().data.Get()); }},
        {"PrBSplineFloatInterpolator", [] { return SplineValue<PrBSplineFloatInterpolator>(1, false); }},
        {"PrBSplinePoint3Interpolator", [] { return SplineValue<PrBSplinePoint3Interpolator>(3, false); }},
        {"PrBSplineTransformInterpolator", [] { return SplineTransform<PrBSplineTransformInterpolator>(false); }},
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
        {"PrBoneLODController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             root->GetObjectByName("A")->AddExtraData(new PrStringExtraData("PrBoneLOD#Bone#0"));
             root->GetObjectByName("B")->AddExtraData(new PrStringExtraData("PrBoneLOD#Bone#1"));
             auto* lod = new PrBoneLODController;
             lod->SetTarget(root);
             PrBoneLODController::SkinMap none;
             lod->InitFromScene(root, none);
             lod->SetLOD(1);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrBoolData", [] { return PrPointer<PrObject>(BoolData()); }},
        {"PrBoolInterpolator", [] { return PrPointer<PrObject>(new PrBoolInterpolator(BoolData())); }},
        {"PrBoolTimelineInterpolator", [] { return PrPointer<PrObject>(new PrBoolTimelineInterpolator(BoolData())); }},
        {"PrColorData", [] { return PrPointer<PrObject>(ColorData()); }},
        {"PrColorExtraDataController",
         [] {
             return ExtraDataScene(new PrColorExtraDataController(new PrColorInterpolator(ColorData()), "Tint"),
                                   new PrColorExtraData);
         }},
        {"PrColorInterpolator", [] { return PrPointer<PrObject>(new PrColorInterpolator(ColorData())); }},
        {"PrControllerManager", [] { return ManagedScene(false); }},
        {"PrControllerSequence",
         [] {
             PrPointer<PrObject> s = MakeSequence("Seq", 0.5f, 2, {{"A", SlideInterpolator(0.5f, 2, 1)}, {"B", new PrTransformInterpolator(TransformData())}}, false);
             return s;
         }},
        {"PrFlipController",
         [] {
             auto* flip = new PrFlipController(new PrFloatInterpolator(FloatData()), PrTexturingProperty::BASE_INDEX);
             flip->AddTexture(PrSourceTexture::CreateFromFile("Textures\\Flip1.tga"));
             flip->AddTexture(PrSourceTexture::CreateFromFile("Textures\\Flip2.tga"));
             return PropertyScene(TexturedProperty(), flip);
         }},
        {"PrFloatData", [] { return PrPointer<PrObject>(FloatData()); }},
        {"PrFloatExtraDataController",
         [] {
             return ExtraDataScene(new PrFloatExtraDataController(new PrFloatInterpolator(FloatData()), "Glow"),
                                   new PrFloatExtraData(0.5f));
         }},
        {"PrFloatInterpolator", [] { return PrPointer<PrObject>(new PrFloatInterpolator(FloatData())); }},
        {"PrFloatsExtraDataController",
         [] {
             return ExtraDataScene(new PrFloatsExtraDataController(new PrFloatInterpolator(FloatData()), "Weights", 2),
                                   new PrFloatsExtraData({1, 2, 3}));
         }},
        {"PrFurGravityController",
         [] {
             return GeometryScene([] {
                 auto* g = new PrFurGravityController;
                 g->SetExternalForce(PrPoint3(0, 0, -9.8f));
                 return g;
             });
         }},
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
        {"PrGeomMorpherController",
         [] {
             return GeometryScene([] {
                 auto* m = new PrGeomMorpherController(MorphData());
                 m->SetInterpolator(new PrFloatInterpolator(FloatData()), 1);
                 return m;
             });
         }},
        {"PrKeyframeController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrTransformController(SlideInterpolator(0, 1, 3));
             c->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrKeyframeData", [] { return PrPointer<PrObject>(TransformData()); }},
        {"PrKeyframeManager",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* keyframes = new PrKeyframeManager;
             keyframes->AddSequence(OldSequence());
             keyframes->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrLightColorController",
         [] {
             return PropertyScene(new PrPointLight, new PrLightColorController(new PrPoint3Interpolator(PosData()), true));
         }},
        {"PrLookAtController",
         [] { return LookAtScene([](PrAVObject* a) { return new PrLookAtController(a, PrLookAtInterpolator::Y, true); }); }},
        {"PrLookAtInterpolator",
         [] {
             return LookAtScene([](PrAVObject* a) {
                 auto* lookAt = new PrLookAtInterpolator(a, PrLookAtInterpolator::Z, false);
                 lookAt->SetRollInterpolator(new PrFloatInterpolator(FloatData()));
                 lookAt->SetTranslateInterpolator(new PrPoint3Interpolator(PosData()));
                 return new PrTransformController(lookAt);
             });
         }},
        {"PrMaterialColorController",
         [] {
             return PropertyScene(new PrMaterialProperty,
                                  new PrMaterialColorController(new PrPoint3Interpolator(PosData()),
                                                                PrMaterialColorController::SPEC));
         }},
        {"PrMorphData", [] { return PrPointer<PrObject>(MorphData()); }},
        {"PrMultiTargetTransformController",
         [] {
             PrPointer<PrNode> root = MakeChainScene();
             auto* c = new PrMultiTargetTransformController(3);
             c->AddTarget(root->GetObjectByName("A"));
             c->AddTarget(root->GetObjectByName("B"));
             c->SetTarget(root);
             return PrPointer<PrObject>(root.Get());
         }},
        {"PrPathController",
         [] {
             return LookAtScene([](PrAVObject*) {
                 auto* c = new PrPathController;
                 c->GetCurve().CopySettings(PrPointer<PrPathInterpolator>(PathInterpolator())->GetCurve());
                 return c;
             });
         }},
        {"PrPathInterpolator", [] { return PrPointer<PrObject>(PathInterpolator()); }},
        {"PrPoint3Interpolator", [] { return PrPointer<PrObject>(new PrPoint3Interpolator(PosData())); }},
        {"PrPosData", [] { return PrPointer<PrObject>(PosData()); }},
        {"PrQuaternionInterpolator", [] { return PrPointer<PrObject>(new PrQuaternionInterpolator(RotData())); }},
        {"PrRollController",
         [] { return LookAtScene([](PrAVObject*) { return new PrRollController(FloatData()); }); }},
        {"PrRotData", [] { return PrPointer<PrObject>(RotData()); }},
        {"PrSequence", [] { return PrPointer<PrObject>(OldSequence()); }},
        {"PrSequenceStreamHelper", [] { return PrPointer<PrObject>(new PrSequenceStreamHelper); }},
        {"PrStringPalette",
         [] {
             auto* p = new PrStringPalette;
             p->AddString("Bip01");
             p->AddString("PrTransformController");
             return PrPointer<PrObject>(p);
         }},
        {"PrTextKeyExtraData",
         [] { return PrPointer<PrObject>(new PrTextKeyExtraData({{0, "start"}, {0.5f, "morph:x"}, {1, "end"}})); }},
        {"PrTextureTransformController",
         [] {
             return PropertyScene(TexturedProperty(),
                                  new PrTextureTransformController(new PrFloatInterpolator(FloatData()), false, 0,
                                                                   PrTextureTransformController::TT_ROTATE));
         }},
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
        {"PrUVController", [] { return GeometryScene([] { return new PrUVController(UVData(), 0); }); }},
        {"PrUVData", [] { return PrPointer<PrObject>(UVData()); }},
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

TEST(AnimationClasses, EulerRotationKeysSurviveSaveLoadCloneAndCuts) {
    PrPointer<PrFloatData> angles = FloatData();  // 1 and 3 at 0 and 1
    PrKeyGroup<PrFloatKey> x, z;
    x.Replace(angles->GetGroup().m_kKeys, KEY_TCB);
    z.Replace(TwoKeys<PrFloatKey>(), KEY_BEZIER);
    const PrRotKey key = PrMakeEulerKey(x, {}, z);
    PrPointer<PrRotData> rot = new PrRotData;
    rot->ReplaceKeys({key}, KEY_EULER);
    PrPointer<PrTransformData> transform = new PrTransformData;
    transform->ReplaceRotKeys({key}, KEY_EULER);
    transform->ReplacePosKeys(TwoKeys<PrPosKey>(), KEY_LINEAR);
    for (PrObject* o : {static_cast<PrObject*>(rot), static_cast<PrObject*>(transform)}) {
        SCOPED_TRACE(o->GetClassName());
        PrPointer<PrObject> loaded;
        CheckRoundTrip(o, &loaded);
        CheckClone(o);
        // Every truncation of the record fails cleanly.
        const std::vector<char> bytes = SaveObjects({o});
        for (size_t n = 0; n + 1 < bytes.size(); n += 3) {
            PrStream cut;
            EXPECT_FALSE(cut.LoadBuffer(bytes.data(), static_cast<uint32_t>(n))) << n;
        }
    }
    // Files before 10.1.0.104 put a discarded u32 before each Euler key.
    {
        std::vector<char> bytes = SaveObjects({rot});
        const std::string text(bytes.begin(), bytes.end());
        const uint32_t version = PrStream::CURRENT_VERSION, old = PR_VERSION(10, 1, 0, 103);
        const size_t v = text.find(std::string(reinterpret_cast<const char*>(&version), 4));
        const uint32_t head[2] = {1, KEY_EULER};
        const size_t k = text.find(std::string(reinterpret_cast<const char*>(head), 8));
        ASSERT_NE(v, std::string::npos);
        ASSERT_NE(k, std::string::npos);
        std::memcpy(bytes.data() + v, &old, 4);
        const uint32_t ignored = 0xDEADBEEFu, group = 0;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(k + 8), reinterpret_cast<const char*>(&ignored),
                     reinterpret_cast<const char*>(&ignored) + 4);
        // Records of those files also begin with an object-group index.
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(k), reinterpret_cast<const char*>(&group),
                     reinterpret_cast<const char*>(&group) + 4);
        PrStream in;
        ASSERT_TRUE(LoadBytes(in, bytes)) << in.GetErrorMessage();
        EXPECT_TRUE(in.GetTopObjectAt(0)->MatchesObject(rot));
        EXPECT_TRUE(SaveObjects({in.GetTopObjectAt(0)}) == SaveObjects({rot}));  // saved in the current form
    }
    // The tracks are told apart: a changed angle makes another record.
    PrRotKey other = key;
    other.m_kEuler.Get()->m_akAxis[2].m_kKeys[1].m_fValue = 1.0f;
    PrPointer<PrRotData> rot2 = new PrRotData;
    rot2->ReplaceKeys({other}, KEY_EULER);
    EXPECT_FALSE(rot2->MatchesObject(rot));

    // One Euler key never collapses: the interpolators keep evaluating the tracks.
    PrPointer<PrQuaternionInterpolator> quat = new PrQuaternionInterpolator(rot);
    quat->Collapse();
    ASSERT_EQ(quat->GetData(), rot.Get());
    PrQuaternion q;
    ASSERT_TRUE(quat->UpdateQuaternion(1.0f, nullptr, q));
    EXPECT_NEAR(q.w, std::cos(1.5f), 1e-5f);  // x = 3, z = 0
    EXPECT_NEAR(q.x, std::sin(1.5f), 1e-5f);
    PrPointer<PrTransformInterpolator> moving = new PrTransformInterpolator(transform);
    moving->Collapse();
    ASSERT_NE(moving->GetTransformData(), nullptr);
    EXPECT_EQ(moving->GetTransformData()->GetRotGroup().m_eType, KEY_EULER);
    PrQuatTransform value;
    ASSERT_TRUE(moving->UpdateTransform(0.0f, nullptr, value));
    EXPECT_NEAR(value.m_kRotate.x, std::sin(0.5f), 1e-5f);
    float begin = 5, end = 5;
    moving->GetActiveTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 1.0f);
    // A sequence's cut of the second half starts at the X angle of t = 0.5.
    PrPointer<PrInterpolator> half = moving->GetSequenceInterpolator(0.5f, 1.0f);
    auto* cut = static_cast<PrTransformInterpolator*>(half.Get());
    ASSERT_NE(cut->GetTransformData(), nullptr);
    EXPECT_EQ(cut->GetTransformData()->GetRotGroup().GetCount(), 1u);
    PrPointer<PrQuaternionInterpolator> quatCut =
        static_cast<PrQuaternionInterpolator*>(quat->GetSequenceInterpolator(0.0f, 0.5f));
    EXPECT_EQ(quatCut->GetData()->GetKeyType(), KEY_EULER);
    EXPECT_TRUE(quatCut->UpdateQuaternion(0.0f, nullptr, q));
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
