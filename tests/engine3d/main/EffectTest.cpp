// Dynamic effects: light and texture-effect defaults, world updates, the
// dynamic-effect state's lists and slots, records (current and old) and clones.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestUtil.h"
#include "engine3d/main/PrDynamicEffect.h"

using namespace EngineTest;

namespace {

PrTextureEffect* TextureEffect(int32_t mode) {
    auto* effect = new PrTextureEffect;
    effect->m_eTextureMode = mode;
    return effect;
}

void ExpectPointNear(const PrPoint3& a, const PrPoint3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

void ExpectMatrixNear(const PrMatrix3& a, const PrMatrix3& b, const std::string& what) {
    for (int r = 0; r < 3; ++r) ExpectPointNear(a.GetRow(r), b.GetRow(r), what + " row " + std::to_string(r));
}

// A file holding one point light: the switch byte from 10.1.0.102 on, an
// empty unaffected list, the light values and the attenuations.
std::vector<char> OldPointLight(uint32_t version) {
    Bytes b;
    b.Header(version, 1).U16(1).Str("PrPointLight").U16(0).U32(0);
    if (version <= PrMakeVersion(10, 1, 0, 113)) b.U32(0);  // object group
    b.NET("lamp").AV();
    if (version >= PrMakeVersion(10, 1, 0, 102)) b.U8(0);
    b.U32(0);
    for (float f : {0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) b.F32(f);
    b.F32(1).F32(2).F32(3);
    b.U32(1).U32(0);
    return b.Get();
}

} // namespace

TEST(Lights, DefaultsAndWorldUpdates) {
    PrPointer<PrPointLight> point = new PrPointLight;
    PrPointer<PrSpotLight> spot = new PrSpotLight;
    PrPointer<PrDirectionalLight> directional = new PrDirectionalLight;
    PrPointer<PrAmbientLight> ambient = new PrAmbientLight;
    PrPointer<PrTextureEffect> texture = new PrTextureEffect;

    // Each effect takes the next effect number; all start on, at revision 1.
    EXPECT_LT(point->GetIndex(), spot->GetIndex());
    EXPECT_LT(spot->GetIndex(), directional->GetIndex());
    for (PrDynamicEffect* e : {static_cast<PrDynamicEffect*>(point), static_cast<PrDynamicEffect*>(spot),
                               static_cast<PrDynamicEffect*>(directional), static_cast<PrDynamicEffect*>(ambient),
                               static_cast<PrDynamicEffect*>(texture)}) {
        EXPECT_TRUE(e->GetSwitch());
        EXPECT_EQ(e->GetRevision(), 1u);
    }
    EXPECT_EQ((std::vector<int>{ambient->GetEffectType(), directional->GetEffectType(), point->GetEffectType(),
                                spot->GetEffectType(), texture->GetEffectType()}),
              (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(point->GetConstantAttenuation(), 0.0f);
    EXPECT_EQ(point->GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(point->GetQuadraticAttenuation(), 0.0f);
    EXPECT_EQ(point->GetDimmer(), 1.0f);
    EXPECT_EQ(point->GetAmbientColor(), (PrColor{1, 1, 1}));
    EXPECT_EQ(point->GetDiffuseColor(), (PrColor{1, 1, 1}));
    EXPECT_EQ(point->GetSpecularColor(), (PrColor{1, 1, 1}));
    EXPECT_EQ(spot->GetWorldDirection(), PrPoint3(1, 0, 0));
    EXPECT_EQ(spot->GetSpotAngle(), 0.0f);
    EXPECT_EQ(spot->GetSpotExponent(), 1.0f);
    EXPECT_EQ(texture->m_eFilter, 0);
    EXPECT_EQ(texture->m_eClamp, 3);
    EXPECT_EQ(texture->m_sK, -75);
    EXPECT_EQ(texture->m_kModelPlane, PrPlane(PrPoint3(1, 0, 0), 0.0f));

    // Directional and spot lights point along their world rotation's first
    // column; every world update but the ambient light's counts a revision
    // (the spot light's two).
    PrMatrix3 turn;
    turn.MakeZRotation(0.5f);
    struct Case {
        PrDynamicEffect* effect;
        uint32_t revisionStep;
    };
    for (const Case& c : {Case{ambient, 0}, Case{directional, 1}, Case{point, 1}, Case{spot, 2}, Case{texture, 1}}) {
        c.effect->SetRotate(turn);
        const uint32_t before = c.effect->GetRevision();
        c.effect->Update(0);
        EXPECT_EQ(c.effect->GetRevision(), before + c.revisionStep) << c.effect->GetClassName();
    }
    EXPECT_EQ(directional->GetWorldDirection(), turn.GetColumn(0));
    EXPECT_EQ(spot->GetWorldDirection(), turn.GetColumn(0));
}

TEST(TextureEffects, WorldProjectionByCoordinateMode) {
    PrMatrix3 rotation;
    rotation.FromEulerAnglesXYZ(0.2f, 0.9f, -0.4f);
    const PrPoint3 position(2, -1, 4);
    const float scale = 2.0f;
    const PrMatrix3 model(1, 2, 0, 0, 1, 3, 4, 0, 1);
    const PrPoint3 modelTrans(0.25f, 0.5f, 0.75f);

    auto make = [&](int32_t coordMode) {
        PrPointer<PrTextureEffect> effect = new PrTextureEffect;
        effect->m_eCoordMode = coordMode;
        effect->m_kModelProjMat = model;
        effect->m_kModelProjTrans = modelTrans;
        effect->m_kModelPlane = PrPlane(PrPoint3(0, 1, 0), 3.0f);
        effect->SetRotate(rotation);
        effect->SetTranslate(position);
        effect->SetScale(scale);
        effect->Update(0);
        return effect;
    };

    // Parallel and perspective projections: (model x rotation^T) / scale, and
    // a translation that takes the effect's position to the model translation.
    for (int32_t mode : {PrTextureEffect::WORLD_PARALLEL, PrTextureEffect::WORLD_PERSPECTIVE}) {
        PrPointer<PrTextureEffect> effect = make(mode);
        ExpectMatrixNear(effect->GetWorldProjectionMatrix(), (model * rotation.Transpose()) * 0.5f, "parallel");
        ExpectPointNear(effect->GetWorldProjectionMatrix() * position + effect->GetWorldProjectionTranslation(),
                        modelTrans, "parallel translation");
        // The world plane is the model plane carried along.
        const PrPlane& plane = effect->GetWorldClippingPlane();
        ExpectPointNear(plane.m_kNormal, rotation.GetColumn(1), "plane normal");
        EXPECT_NEAR(plane.m_fConstant, position.Dot(rotation.GetColumn(1)) + 3.0f * scale, 1e-4f);
    }
    // Cube maps: no translation, no scaling.
    for (int32_t mode : {PrTextureEffect::SPECULAR_CUBE_MAP, PrTextureEffect::DIFFUSE_CUBE_MAP}) {
        PrPointer<PrTextureEffect> effect = make(mode);
        ExpectMatrixNear(effect->GetWorldProjectionMatrix(), model * rotation.Transpose(), "cube");
        EXPECT_EQ(effect->GetWorldProjectionTranslation(), PrPoint3::ZERO);
    }
    // Sphere maps ignore the model projection.
    PrPointer<PrTextureEffect> sphere = make(PrTextureEffect::SPHERE_MAP);
    const PrPoint3 c2 = rotation.GetColumn(2) * 0.5f, c1 = rotation.GetColumn(1) * -0.5f;
    ExpectMatrixNear(sphere->GetWorldProjectionMatrix(), PrMatrix3(c2.x, c2.y, c2.z, c1.x, c1.y, c1.z, 0, 0, 0), "sphere");
    EXPECT_EQ(sphere->GetWorldProjectionTranslation(), PrPoint3(0.5f, 0.5f, 0.0f));

    // A zero world scale gives a finite projection.
    PrPointer<PrTextureEffect> flat = new PrTextureEffect;
    flat->SetScale(0.0f);
    flat->Update(0);
    for (int r = 0; r < 3; ++r) {
        const PrPoint3 row = flat->GetWorldProjectionMatrix().GetRow(r);
        EXPECT_TRUE(std::isfinite(row.x) && std::isfinite(row.y) && std::isfinite(row.z)) << r;
    }
}

TEST(EffectState, ListsAndSlots) {
    PrPointer<PrPointLight> a = new PrPointLight, b = new PrPointLight, c = new PrPointLight;
    PrDynamicEffectState state;
    // Lights come out in effect-number order whatever the insertion order,
    // and an effect number already present is not added twice.
    for (PrDynamicEffect* e : {static_cast<PrDynamicEffect*>(b), static_cast<PrDynamicEffect*>(a),
                               static_cast<PrDynamicEffect*>(c), static_cast<PrDynamicEffect*>(b)})
        state.AddEffect(e);
    state.AddEffect(nullptr);
    EXPECT_EQ(state.GetLights(), (std::vector<PrDynamicEffect*>{a, b, c}));
    EXPECT_FALSE(state.HasTextureEffects());

    // Texture effects go by their mode; the single slots take the latest.
    PrPointer<PrTextureEffect> light2 = TextureEffect(PrTextureEffect::PROJECTED_LIGHT);
    PrPointer<PrTextureEffect> shadow = TextureEffect(PrTextureEffect::PROJECTED_SHADOW);
    PrPointer<PrTextureEffect> light1 = TextureEffect(PrTextureEffect::PROJECTED_LIGHT);
    PrPointer<PrTextureEffect> fog1 = TextureEffect(PrTextureEffect::FOG_MAP);
    PrPointer<PrTextureEffect> fog2 = TextureEffect(PrTextureEffect::FOG_MAP);
    PrPointer<PrTextureEffect> env = TextureEffect(PrTextureEffect::ENVIRONMENT_MAP);
    PrPointer<PrTextureEffect> unknown = TextureEffect(7);
    state.AddEffect(unknown);
    EXPECT_FALSE(state.HasTextureEffects());
    for (PrTextureEffect* e : {light1.Get(), shadow.Get(), light2.Get(), fog1.Get(), fog2.Get()}) state.AddEffect(e);
    EXPECT_TRUE(state.HasTextureEffects());
    EXPECT_EQ(state.GetProjectedLights(), (std::vector<PrDynamicEffect*>{light2, light1}));
    EXPECT_EQ(state.GetProjectedShadows(), (std::vector<PrDynamicEffect*>{shadow}));
    EXPECT_EQ(state.GetFogMap(), fog2.Get());
    EXPECT_EQ(state.GetEnvironmentMap(), nullptr);
    EXPECT_EQ(state.GetAllEffects().size(), 7u);  // three lights, three list entries, the fog map

    // A copy holds the same effects in the same order.
    PrPointer<PrDynamicEffectState> copy = state.Copy();
    EXPECT_EQ(copy->GetAllEffects(), state.GetAllEffects());

    // Removing: a light leaves the texture mark alone; a slot is cleared only
    // by the effect it holds; the mark goes with the last texture effect.
    state.RemoveEffect(b);
    EXPECT_EQ(state.GetLights(), (std::vector<PrDynamicEffect*>{a, c}));
    state.RemoveEffect(fog1);
    EXPECT_EQ(state.GetFogMap(), fog2.Get());
    for (PrTextureEffect* e : {light1.Get(), light2.Get(), shadow.Get()}) state.RemoveEffect(e);
    EXPECT_TRUE(state.HasTextureEffects());
    state.RemoveEffect(fog2);
    EXPECT_FALSE(state.HasTextureEffects());
    state.AddEffect(env);
    state.RemoveEffect(a);
    EXPECT_TRUE(state.HasTextureEffects());
    state.RemoveEffect(env);
    EXPECT_FALSE(state.HasTextureEffects());
    EXPECT_TRUE(copy->HasTextureEffects());
}

TEST(EffectRecords, RoundTripsAndClones) {
    PrPointer<PrNode> root = new PrNode;
    auto* spot = new PrSpotLight;
    spot->SetName("spot");
    spot->SetSwitch(false);
    spot->SetDimmer(0.5f);
    spot->SetDiffuseColor(PrColor{0.1f, 0.2f, 0.3f});
    spot->SetConstantAttenuation(0.25f);
    spot->SetSpotAngle(30.0f);
    spot->SetSpotExponent(4.0f);
    auto* texture = new PrTextureEffect;
    texture->m_eTextureMode = PrTextureEffect::PROJECTED_SHADOW;
    texture->m_eCoordMode = PrTextureEffect::WORLD_PERSPECTIVE;
    texture->m_eFilter = 2;
    texture->m_bPlaneEnable = true;
    texture->m_kModelPlane = PrPlane(PrPoint3(0, 0, 1), -2.0f);
    texture->m_sL = 3;
    texture->m_sK = -10;
    texture->m_kModelProjTrans = PrPoint3(1, 2, 3);
    auto* excluded = new PrNode;
    for (PrAVObject* child : {static_cast<PrAVObject*>(spot), static_cast<PrAVObject*>(texture),
                              static_cast<PrAVObject*>(new PrDirectionalLight), static_cast<PrAVObject*>(new PrAmbientLight),
                              static_cast<PrAVObject*>(excluded)})
        root->AttachChild(child);
    root->AddEffect(spot);
    root->AddEffect(texture);
    spot->AddUnaffectedNode(excluded);

    const std::vector<char> bytes = Save({root});
    PrStream stream;
    ASSERT_TRUE(Load(stream, bytes)) << stream.GetErrorMessage();
    auto* loaded = PrObject::CastTo<PrNode>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->MatchesObject(root));
    EXPECT_EQ(Save({loaded}), bytes);
    auto* loadedSpot = PrObject::CastTo<PrSpotLight>(loaded->GetObjectByName("spot"));
    ASSERT_NE(loadedSpot, nullptr);
    EXPECT_FALSE(loadedSpot->GetSwitch());
    EXPECT_EQ(loadedSpot->GetSpotAngle(), 30.0f);
    EXPECT_EQ(loadedSpot->GetConstantAttenuation(), 0.25f);
    ASSERT_EQ(loadedSpot->GetUnaffectedNodes().size(), 1u);
    EXPECT_EQ(loadedSpot->GetUnaffectedNodes().front(), loaded->GetAt(4));
    // The direction is not stored: it comes back from the world rotation.
    EXPECT_EQ(loadedSpot->GetWorldDirection(), PrPoint3(1, 0, 0));

    // A light cloned on its own is attached to no node.
    PrPointer<PrObject> copy = spot->CreateDeepCopy();
    auto* clone = PrObject::CastTo<PrSpotLight>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->GetLitNodes().empty());
    EXPECT_EQ(clone->GetSpotExponent(), 4.0f);
    EXPECT_EQ(clone->GetRevision(), spot->GetRevision());
    EXPECT_FALSE(clone->GetSwitch());
    EXPECT_NE(clone->GetIndex(), spot->GetIndex());

    // Node lists compare by their pattern of empty entries, not by the nodes.
    PrPointer<PrPointLight> x = new PrPointLight, y = new PrPointLight;
    PrPointer<PrNode> n1 = new PrNode, n2 = new PrNode;
    x->AddUnaffectedNode(n1);
    y->AddUnaffectedNode(n2);
    EXPECT_TRUE(x->MatchesObject(y));
    y->AddUnaffectedNode(n1);
    EXPECT_FALSE(x->MatchesObject(y));

    // Debug lines number both node lists in one run.
    PrDebugStrings strings;
    y->ListDebugStrings(strings);
    int affected = 0, unaffected = 0;
    for (const std::string& line : strings) {
        affected += line.rfind("affected node[", 0) == 0;
        unaffected += line.rfind("unaffected node[0]", 0) == 0 || line.rfind("unaffected node[1]", 0) == 0;
    }
    EXPECT_EQ(affected, 0);
    EXPECT_EQ(unaffected, 2);
}

TEST(EffectRecords, OldAndBadRecords) {
    // Before 10.1.0.102 a light has no switch byte and is on.
    for (uint32_t version : {PrMakeVersion(10, 1, 0, 101), PrMakeVersion(10, 1, 0, 102)}) {
        PrStream stream;
        ASSERT_TRUE(Load(stream, OldPointLight(version))) << stream.GetErrorMessage();
        auto* light = PrObject::CastTo<PrPointLight>(stream.GetTopObjectAt(0));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetSwitch(), version < PrMakeVersion(10, 1, 0, 102));
        EXPECT_EQ(light->GetDimmer(), 0.5f);
        EXPECT_EQ(light->GetSpecularColor(), (PrColor{0.7f, 0.8f, 0.9f}));
        EXPECT_EQ(light->GetQuadraticAttenuation(), 3.0f);
    }

    // A 4.1.0.15 texture effect ends with two more bytes, read and dropped.
    for (uint32_t version : {PrMakeVersion(4, 1, 0, 15), PrMakeVersion(4, 1, 0, 16)}) {
        Bytes b;
        b.Header(version, 1);
        b.Str("PrTextureEffect").Str("fx").U32(NONE).U32(NONE);
        b.U16(0x0010).F32(0).F32(0).F32(0).Identity().F32(1).F32(0).F32(0).F32(0).U32(0).U8(0);
        b.Identity().F32(0).F32(0).F32(0).I32(1).I32(2).I32(PrTextureEffect::FOG_MAP).I32(0).U32(NONE);
        b.U8(1).F32(0).F32(1).F32(0).F32(5).I16(4).I16(-9);
        if (version < PrMakeVersion(4, 1, 0, 16)) b.U16(0xBEEF);
        b.U32(1).U32(0);
        PrStream stream;
        ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
        auto* effect = PrObject::CastTo<PrTextureEffect>(stream.GetTopObjectAt(0));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->m_eTextureMode, PrTextureEffect::FOG_MAP);
        EXPECT_EQ(effect->m_kModelPlane, PrPlane(PrPoint3(0, 1, 0), 5.0f));
        EXPECT_EQ(effect->m_sK, -9);
        EXPECT_TRUE(effect->GetSwitch());
    }

    // Unknown texture or coordinate modes are refused.
    for (auto [textureMode, coordMode] : {std::pair{4, 0}, std::pair{-1, 0}, std::pair{0, 5}}) {
        PrPointer<PrTextureEffect> effect = new PrTextureEffect;
        effect->m_eTextureMode = textureMode;
        effect->m_eCoordMode = coordMode;
        PrStream stream;
        EXPECT_FALSE(Load(stream, Save({effect})));
        EXPECT_EQ(stream.GetErrorCode(), PrStream::ERR_BAD_VALUE);
    }
    // Every cut of a record fails cleanly.
    const std::vector<char> good = OldPointLight(PrStream::CURRENT_VERSION);
    for (size_t length = 0; length < good.size(); ++length) {
        PrStream stream;
        EXPECT_FALSE(Load(stream, std::vector<char>(good.begin(), good.begin() + static_cast<long>(length))));
    }
}

namespace {

// Asks each effect it drops for its type and, for texture effects, its texture.
class PurgeRenderer : public PrRecordingRenderer {
public:
    void PurgeEffect(PrDynamicEffect* effect) override {
        PrRecordingRenderer::PurgeEffect(effect);
        m_kTypes.push_back(effect->GetEffectType());
        if (auto* texture = PrObject::CastTo<PrTextureEffect>(effect)) m_bHadTexture = texture->GetEffectTexture() != nullptr;
    }
    std::vector<int> m_kTypes;
    bool m_bHadTexture = false;
};

} // namespace

TEST(Lights, DestructionTellsTheRendererOnceWhileWhole) {
    PrPointer<PurgeRenderer> renderer = new PurgeRenderer;
    {
        PrPointer<PrNode> node = new PrNode;
        std::vector<PrPointer<PrDynamicEffect>> effects = {new PrAmbientLight, new PrDirectionalLight,
                                                           new PrPointLight, new PrSpotLight};
        auto* texture = new PrTextureEffect;
        texture->SetEffectTexture(PrSourceTexture::CreateFromFile("fx.pmf"));
        effects.push_back(texture);
        for (PrDynamicEffect* e : effects) node->AddEffect(e);
        effects.clear();
        // Every effect reported its own type, once; the texture effect still had its texture.
        EXPECT_EQ(renderer->m_kTypes, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_TRUE(renderer->m_bHadTexture);
        // The node no longer lists them.
        EXPECT_TRUE(node->GetEffectList().empty());
    }
    renderer = nullptr;
}
