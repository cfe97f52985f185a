// Render properties: defaults, records, old-file conversions, equality,
// cloning and debug strings; the texturing property's maps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineTestUtil.h"
#include "engine3d/main/PrProperty.h"

using namespace EngineTest;

namespace {

// The bytes a single unnamed object writes after its object record, checked
// against the frame of a one-object file.
std::vector<char> RecordOf(PrObject* object, const std::string& className) {
    const std::vector<char> all = Save({object});
    Bytes prefix;
    prefix.Header(0x0A020000, 1).U16(1).Str(className).U16(0).U32(0).NET("");
    Bytes suffix;
    suffix.U32(1).U32(0);
    const size_t head = prefix.Size(), tail = suffix.Size();
    EXPECT_GE(all.size(), head + tail);
    if (all.size() < head + tail) return {};
    EXPECT_TRUE(std::equal(prefix.Get().begin(), prefix.Get().end(), all.begin()));
    EXPECT_TRUE(std::equal(suffix.Get().begin(), suffix.Get().end(), all.end() - tail));
    return {all.begin() + head, all.end() - tail};
}

// Loads a one-object file of an older version whose record follows an
// unnamed object part (extra-data count, controller link).
template <class T>
PrPointer<T> LoadOld(uint32_t version, const std::string& className, const Bytes& record) {
    Bytes b;
    b.Header(version, 1).U16(1).Str(className).U16(0).U32(0);
    if (version < PrMakeVersion(10, 1, 0, 114)) b.U32(0);  // group index of old object records
    b.NET("").Raw(record.Get().data(), record.Size());
    b.U32(1).U32(0);
    PrStream stream;
    EXPECT_TRUE(Load(stream, b.Get())) << className << ": " << stream.GetErrorMessage();
    return PrObject::CastTo<T>(stream.GetTopObjectAt(0));
}

template <class T>
PrPointer<T> RoundTrip(T* object) {
    PrStream stream;
    EXPECT_TRUE(Load(stream, Save({object})));
    return PrObject::CastTo<T>(stream.GetTopObjectAt(0));
}

bool HasLine(const PrObject& object, const std::string& line) {
    PrDebugStrings strings;
    object.ListDebugStrings(strings);
    return std::find(strings.begin(), strings.end(), line) != strings.end();
}

} // namespace

TEST(Properties, TypesAndDefaults) {
    struct Case {
        PrPointer<PrProperty> property;
        int type;
        const char* className;
    };
    const Case cases[] = {
        {new PrAlphaProperty, 0, "PrAlphaProperty"},       {new PrDitherProperty, 1, "PrDitherProperty"},
        {new PrFogProperty, 2, "PrFogProperty"},           {new PrMaterialProperty, 3, "PrMaterialProperty"},
        {new PrRendererSpecificProperty, 4, "PrRendererSpecificProperty"},
        {new PrShadeProperty, 5, "PrShadeProperty"},       {new PrSpecularProperty, 6, "PrSpecularProperty"},
        {new PrStencilProperty, 7, "PrStencilProperty"},   {new PrTexturingProperty, 8, "PrTexturingProperty"},
        {new PrVertexColorProperty, 9, "PrVertexColorProperty"},
        {new PrWireframeProperty, 10, "PrWireframeProperty"}, {new PrZBufferProperty, 11, "PrZBufferProperty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.property->GetType(), c.type) << c.className;
        EXPECT_STREQ(c.property->GetRTTI()->GetName(), c.className);
        // Every class loads back from its own record.
        PrPointer<PrProperty> back = RoundTrip(c.property.Get());
        ASSERT_NE(back, nullptr) << c.className;
        EXPECT_TRUE(back->MatchesObject(c.property)) << c.className;
    }

    PrAlphaProperty alpha;
    EXPECT_EQ(alpha.GetFlags(), 0x00EC);
    EXPECT_FALSE(alpha.GetAlphaBlending());
    EXPECT_EQ(alpha.GetSrcBlendMode(), PrAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha.GetDestBlendMode(), PrAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(alpha.GetAlphaTesting());
    EXPECT_EQ(alpha.GetTestMode(), PrAlphaProperty::TEST_ALWAYS);
    PrZBufferProperty z;
    EXPECT_TRUE(z.GetZBufferTest() && z.GetZBufferWrite());
    EXPECT_EQ(z.m_eTest, 3);
    PrStencilProperty stencil;
    EXPECT_EQ(stencil.m_eTest, PrStencilProperty::TEST_GREATER);
    EXPECT_EQ(stencil.m_uiMask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil.m_ePassAct, PrStencilProperty::ACTION_INCREMENT);
    PrMaterialProperty material;
    EXPECT_EQ(material.GetAmbientColor(), (PrColor{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(material.GetDiffuseColor(), (PrColor{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(material.GetSpecularColor(), PrColor{});
    EXPECT_EQ(material.GetShineness(), 4.0f);
    EXPECT_EQ(material.GetAlpha(), 1.0f);
    EXPECT_EQ(material.GetRendererData(), nullptr);
    EXPECT_TRUE(PrShadeProperty().GetSmooth());
    EXPECT_EQ(PrVertexColorProperty().m_eLighting, PrVertexColorProperty::LIGHTING_E_A_D);
    PrTexturingProperty texturing;
    EXPECT_EQ(texturing.GetApplyMode(), 2u);
    EXPECT_EQ(texturing.GetMapCount(), 7u);
    PrTexturingProperty::Map map;
    EXPECT_EQ(map.m_eClamp, PrTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(map.m_eFilter, PrTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(map.m_sK, -75);
}

TEST(Properties, RecordsInCurrentFiles) {
    PrPointer<PrStencilProperty> stencil = new PrStencilProperty;
    stencil->m_bEnable = 1;
    stencil->m_eTest = PrStencilProperty::TEST_EQUAL;
    stencil->m_uiRef = 7;
    stencil->m_eDrawMode = PrStencilProperty::DRAW_BOTH;
    Bytes expectStencil;
    expectStencil.U8(1).I32(2).U32(7).U32(NONE).I32(0).I32(0).I32(3).I32(3);
    EXPECT_EQ(RecordOf(stencil, "PrStencilProperty"), expectStencil.Get());

    PrPointer<PrMaterialProperty> material = new PrMaterialProperty;
    material->SetEmittance({0.25f, 0, 1});
    Bytes expectMaterial;
    expectMaterial.F32(0.5f).F32(0.5f).F32(0.5f).F32(0.5f).F32(0.5f).F32(0.5f).F32(0).F32(0).F32(0);
    expectMaterial.F32(0.25f).F32(0).F32(1).F32(4).F32(1);
    EXPECT_EQ(RecordOf(material, "PrMaterialProperty"), expectMaterial.Get());

    PrPointer<PrFogProperty> fog = new PrFogProperty;
    fog->SetFog(true);
    fog->SetFogFunction(PrFogProperty::FOG_VERTEX_ALPHA);
    fog->SetDepth(0.5f);
    Bytes expectFog;
    expectFog.U16(5).F32(0.5f).F32(0).F32(0).F32(0);
    EXPECT_EQ(RecordOf(fog, "PrFogProperty"), expectFog.Get());

    PrPointer<PrVertexColorProperty> vertexColor = new PrVertexColorProperty;
    vertexColor->m_eSource = PrVertexColorProperty::SOURCE_AMB_DIFF;
    Bytes expectVertex;
    expectVertex.U16(0).I32(2).I32(1);
    EXPECT_EQ(RecordOf(vertexColor, "PrVertexColorProperty"), expectVertex.Get());

    Bytes expectShade;
    expectShade.U16(1);
    PrPointer<PrShadeProperty> shade = new PrShadeProperty;
    EXPECT_EQ(RecordOf(shade, "PrShadeProperty"), expectShade.Get());
    PrPointer<PrRendererSpecificProperty> specific = new PrRendererSpecificProperty;
    EXPECT_TRUE(RecordOf(specific, "PrRendererSpecificProperty").empty());

    // Changed values come back.
    PrPointer<PrStencilProperty> back = RoundTrip(stencil.Get());
    EXPECT_EQ(back->m_eDrawMode, PrStencilProperty::DRAW_BOTH);
    EXPECT_TRUE(back->MatchesObject(stencil));
    EXPECT_FALSE(back->MatchesObject(PrPointer<PrStencilProperty>(new PrStencilProperty)));
}

TEST(Properties, OldFlagWords) {
    // Files before 10.0.1.2 hold an old flag word: kept masked by the classes
    // with a flag word, read and dropped by the others, and always handed to
    // the stream.
    const uint32_t v = PrMakeVersion(10, 0, 1, 1);
    Bytes dither;
    dither.U16(0xFFFF);
    EXPECT_EQ(LoadOld<PrDitherProperty>(v, "PrDitherProperty", dither)->GetFlags(), 1);
    Bytes vertex;
    vertex.U16(0x00FF).I32(1).I32(0);
    PrPointer<PrVertexColorProperty> vc = LoadOld<PrVertexColorProperty>(v, "PrVertexColorProperty", vertex);
    EXPECT_EQ(vc->m_usFlags, 7);
    EXPECT_EQ(vc->m_eSource, 1);
    EXPECT_EQ(vc->m_eLighting, 0);
    Bytes z;
    z.U16(0x00FE).I32(7);
    PrPointer<PrZBufferProperty> zb = LoadOld<PrZBufferProperty>(v, "PrZBufferProperty", z);
    EXPECT_FALSE(zb->GetZBufferTest());
    EXPECT_TRUE(zb->GetZBufferWrite());
    EXPECT_EQ(zb->m_eTest, 7);
    Bytes stencil;
    stencil.U16(0x1234).U8(1).I32(2).U32(3).U32(4).I32(1).I32(2).I32(5).I32(1);
    PrPointer<PrStencilProperty> st = LoadOld<PrStencilProperty>(v, "PrStencilProperty", stencil);
    EXPECT_EQ(st->m_bEnable, 1);
    EXPECT_EQ(st->m_uiMask, 4u);
    EXPECT_EQ(st->m_eDrawMode, PrStencilProperty::DRAW_CCW);
    Bytes material;
    material.U16(0x0001);
    for (int i = 0; i < 14; ++i) material.F32(static_cast<float>(i));
    PrPointer<PrMaterialProperty> mat = LoadOld<PrMaterialProperty>(v, "PrMaterialProperty", material);
    EXPECT_EQ(mat->GetEmittance(), (PrColor{9, 10, 11}));
    EXPECT_EQ(mat->GetAlpha(), 13.0f);
    Bytes specific;
    specific.U16(0x0001);
    EXPECT_NE(LoadOld<PrRendererSpecificProperty>(v, "PrRendererSpecificProperty", specific), nullptr);
    // From 10.0.1.2 on the word is the class's own.
    Bytes current;
    current.U16(0x0003);
    EXPECT_EQ(LoadOld<PrWireframeProperty>(PrMakeVersion(10, 0, 1, 2), "PrWireframeProperty", current)->GetFlags(), 3);
}

TEST(Properties, Equality) {
    // Alpha: bits 14-15 take no part.
    PrPointer<PrAlphaProperty> a = new PrAlphaProperty, b = new PrAlphaProperty;
    b->SetFlags(a->GetFlags() | 0xC000);
    EXPECT_TRUE(a->MatchesObject(b));
    b->SetNoSorter(true);
    EXPECT_FALSE(a->MatchesObject(b));
    // One-flag properties compare their setting only.
    PrPointer<PrSpecularProperty> s1 = new PrSpecularProperty, s2 = new PrSpecularProperty;
    s2->SetFlags(0x0002);
    EXPECT_TRUE(s1->MatchesObject(s2));
    s2->SetSpecular(true);
    EXPECT_FALSE(s1->MatchesObject(s2));
    EXPECT_FALSE(s1->MatchesObject(PrPointer<PrDitherProperty>(new PrDitherProperty)));  // another class
    // Vertex colour: not the flag word.
    PrPointer<PrVertexColorProperty> v1 = new PrVertexColorProperty, v2 = new PrVertexColorProperty;
    v2->m_usFlags = 5;
    EXPECT_TRUE(v1->MatchesObject(v2));
    // Materials: not the index; z-buffer: the two bits and the test.
    PrPointer<PrMaterialProperty> m1 = new PrMaterialProperty, m2 = new PrMaterialProperty;
    EXPECT_NE(m1->GetIndex(), m2->GetIndex());
    EXPECT_TRUE(m1->MatchesObject(m2));
    m2->SetShineness(8);
    EXPECT_FALSE(m1->MatchesObject(m2));
    PrPointer<PrZBufferProperty> z1 = new PrZBufferProperty, z2 = new PrZBufferProperty;
    z2->m_usFlags = 0x0007;
    EXPECT_TRUE(z1->MatchesObject(z2));
    z2->m_eTest = 0;
    EXPECT_FALSE(z1->MatchesObject(z2));
    // Fog: the function bits count.
    PrPointer<PrFogProperty> f1 = new PrFogProperty, f2 = new PrFogProperty;
    f2->SetFogFunction(PrFogProperty::FOG_RANGE_SQ);
    EXPECT_FALSE(f1->MatchesObject(f2));
}

namespace {

class CountingData : public PrRendererSpecificData {
public:
    explicit CountingData(int value) : m_iValue(value) {}
    PrRendererSpecificData* Clone(PrCloneContext&) const override { return new CountingData(m_iValue + 1); }
    int m_iValue;
};

} // namespace

TEST(Properties, CloningAndControllers) {
    PrPointer<PrMaterialProperty> material = new PrMaterialProperty;
    material->SetDiffuseColor({1, 0, 0});
    material->SetAlpha(0.5f);
    PrPointer<PrMaterialProperty> copy = PrObject::CastTo<PrMaterialProperty>(material->CreateDeepCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetIndex(), material->GetIndex());
    EXPECT_TRUE(copy->MatchesObject(material));

    PrPointer<PrStencilProperty> stencil = new PrStencilProperty;
    stencil->m_eZFailAct = PrStencilProperty::ACTION_INVERT;
    PrPointer<PrObject> stencilCopy = stencil->CreateDeepCopy();
    EXPECT_TRUE(stencilCopy->MatchesObject(stencil));
    PrPointer<PrWireframeProperty> wire = new PrWireframeProperty;
    wire->SetWireframe(true);
    PrPointer<PrObject> wireCopy = wire->CreateDeepCopy();
    EXPECT_TRUE(PrObject::CastTo<PrWireframeProperty>(wireCopy.Get())->GetWireframe());

    PrPointer<PrRendererSpecificProperty> specific = new PrRendererSpecificProperty;
    PrPointer<PrObject> emptyCopy = specific->CreateDeepCopy();
    EXPECT_EQ(PrObject::CastTo<PrRendererSpecificProperty>(emptyCopy.Get())->GetData(), nullptr);
    specific->SetData(new CountingData(1));
    PrPointer<PrRendererSpecificProperty> specificCopy =
        PrObject::CastTo<PrRendererSpecificProperty>(specific->CreateDeepCopy());
    ASSERT_NE(specificCopy->GetData(), nullptr);
    EXPECT_NE(specificCopy->GetData(), specific->GetData());
    EXPECT_EQ(static_cast<CountingData*>(specificCopy->GetData())->m_iValue, 2);

    // A property runs its own controllers, in chain order.
    PrPointer<PrAlphaProperty> alpha = new PrAlphaProperty;
    PrTestController* controllers[2] = {new PrTestController, new PrTestController};
    for (PrTestController* c : controllers) c->SetTarget(alpha);
    alpha->RunControllers(2.5f);
    for (PrTestController* c : controllers) EXPECT_EQ(c->GetLastTime(), 2.5f);
}

TEST(Properties, StateTakesTheNearestProperty) {
    PrPropertyState defaults;
    // The library start-up made one default property of each type.
    for (int type = 0; type < PrProperty::MAX_TYPES; ++type) {
        ASSERT_NE(defaults[type], nullptr) << type;
        EXPECT_EQ(defaults[type], PrProperty::GetDefault(type));
        EXPECT_EQ(defaults[type]->GetType(), type);
    }
    PrPropertyState state(defaults);
    PrPointer<PrZBufferProperty> z = new PrZBufferProperty;
    z->m_usFlags = 0;  // test and write off
    state.SetProperty(z);
    EXPECT_EQ(state.Get<PrZBufferProperty>(), z.Get());
    EXPECT_FALSE(state.Get<PrZBufferProperty>()->GetZBufferTest() || state.Get<PrZBufferProperty>()->GetZBufferWrite());
    EXPECT_EQ(state[PrProperty::ALPHA], defaults[PrProperty::ALPHA]);
    EXPECT_EQ(state[PrProperty::MAX_TYPES], nullptr);
}

TEST(Properties, DebugStrings) {
    // The stencil numbers its tests from TEST_NEVER, alpha and z-buffer from TEST_ALWAYS.
    PrPointer<PrStencilProperty> stencil = new PrStencilProperty;
    stencil->m_eTest = 0;
    EXPECT_TRUE(HasLine(*stencil, "m_eTest = TEST_NEVER"));
    EXPECT_TRUE(HasLine(*stencil, "m_uiMask = 4294967295"));
    EXPECT_TRUE(HasLine(*stencil, "m_ePassAct = ACTION_INCREMENT"));
    PrPointer<PrZBufferProperty> z = new PrZBufferProperty;
    z->m_eTest = 0;
    EXPECT_TRUE(HasLine(*z, "m_eTest = TEST_ALWAYS"));
    PrPointer<PrAlphaProperty> alpha = new PrAlphaProperty;
    EXPECT_TRUE(HasLine(*alpha, "m_eSrcBlend = ALPHA_SRCALPHA"));
    EXPECT_TRUE(HasLine(*alpha, "m_eDestBlend = ALPHA_INVSRCALPHA"));
    EXPECT_TRUE(HasLine(*alpha, "--- PrAlphaProperty ---"));
    PrPointer<PrFogProperty> fog = new PrFogProperty;
    EXPECT_TRUE(HasLine(*fog, "Function = FOG_Z_LINEAR"));
    EXPECT_TRUE(HasLine(*fog, "Depth = 1"));
    PrPointer<PrVertexColorProperty> vc = new PrVertexColorProperty;
    EXPECT_TRUE(HasLine(*vc, "m_eLighting = LIGHTING_E_A_D"));
    PrPointer<PrMaterialProperty> material = new PrMaterialProperty;
    EXPECT_TRUE(HasLine(*material, "m_fShine = 4"));
}

// ---------------------------------------------------------------------------
// Texturing

namespace {

PrSourceTexture* NamedTexture(const std::string& name) {
    auto* texture = new PrSourceTexture;
    texture->SetFileName(name);
    return texture;
}

PrTexturingProperty::Map* MapOf(PrTexture* texture) {
    auto* map = new PrTexturingProperty::Map;
    map->SetTexture(texture);
    return map;
}

} // namespace

TEST(TexturingProperty, BaseAndDecalMapsRoundTrip) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    PrPointer<PrSourceTexture> base = NamedTexture("base.tga"), decal = NamedTexture("decal.tga");
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, MapOf(base));
    {
        PrPointer<PrTexturingProperty> back = RoundTrip(texturing.Get());
        EXPECT_FALSE(back->GetMultiTexture());
        EXPECT_EQ(back->GetDecalCount(), 0u);
        EXPECT_EQ(back->GetShaderMapCount(), 0u);
    }
    texturing->SetMap(6, MapOf(decal));
    // Saved: apply mode, count 7, presence 1,0,0,0,0,0,1, no shader maps.
    PrStream stream;
    ASSERT_TRUE(Load(stream, Save({texturing})));
    Bytes saved;
    saved.U32(2).U32(7).U8(1);
    const std::vector<char> all = Save({texturing});
    const std::string bytes(all.begin(), all.end());
    ASSERT_NE(bytes.find(std::string(saved.Get().begin(), saved.Get().end())), std::string::npos);
    auto* back = PrObject::CastTo<PrTexturingProperty>(stream.GetTopObjectAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetMultiTexture());
    EXPECT_EQ(back->GetDecalCount(), 1u);
    EXPECT_EQ(back->GetMapCount(), 7u);
    for (uint32_t i = 1; i < 6; ++i) EXPECT_EQ(back->GetMap(i), nullptr);
    ASSERT_NE(back->GetMap(6), nullptr);
    EXPECT_EQ(back->GetMap(6)->GetTexture()->GetRTTI(), &PrSourceTexture::ms_RTTI);
    EXPECT_EQ(back->GetShaderMapCount(), 0u);
    EXPECT_TRUE(back->MatchesObject(texturing));
}

TEST(TexturingProperty, RecordBytes) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    texturing->SetApplyMode(0);
    auto* base = new PrTexturingProperty::Map;
    base->m_eClamp = PrTexturingProperty::CLAMP_S_WRAP_T;
    base->m_uiTexCoord = 1;
    base->m_sL = 3;
    auto transform = std::make_unique<PrTexturingProperty::MapTransform>();
    transform->SetTranslate(0.25f, 0.5f);
    base->SetTransform(std::move(transform));
    texturing->SetMap(0, base);
    texturing->StoreShaderMap(1, new PrTexturingProperty::ShaderMap(9));
    Bytes expect;
    expect.U32(0).U32(7).U8(1);
    expect.U32(NONE).I32(1).I32(1).U32(1).I16(3).I16(-75);
    expect.U8(1).F32(0.25f).F32(0.5f).F32(1).F32(1).F32(0).I32(0).F32(0.5f).F32(0.5f);
    for (int i = 1; i < 7; ++i) expect.U8(0);
    expect.U32(2).U8(0).U8(1);
    expect.U32(NONE).I32(3).I32(1).U32(0).I16(0).I16(-75).U8(0).U32(9);
    EXPECT_EQ(RecordOf(texturing, "PrTexturingProperty"), expect.Get());
    PrPointer<PrTexturingProperty> back = RoundTrip(texturing.Get());
    EXPECT_TRUE(back->MatchesObject(texturing));
    ASSERT_NE(back->GetShaderMap(1), nullptr);
    EXPECT_EQ(back->GetShaderMap(1)->m_uiID, 9u);
    EXPECT_EQ(back->GetShaderMap(0), nullptr);
    ASSERT_NE(back->GetMap(0)->GetTransform(), nullptr);
    EXPECT_TRUE(back->GetMap(0)->GetTransform()->IsChanged());
}

TEST(TexturingProperty, OldFiles) {
    // 3.3.0.12: no bump slot, so the sixth slot is a decal at index 6; presence
    // words are 4 bytes; the map record has one more u16 and no transform.
    Bytes old;
    old.U32(2).U32(6);
    for (int i = 0; i < 5; ++i) old.U32(0);
    old.U32(1).U32(NONE).I32(0).I32(2).U32(0).I16(1).I16(2).U16(0xBEEF);
    // Old objects carry no extra-data count but one link; the frame of this
    // age (class name before the record, no groups) is written by hand.
    Bytes b;
    b.Header(PrMakeVersion(3, 3, 0, 12), 1).Str("PrTexturingProperty");
    b.Str("").U32(NONE).U32(NONE).U16(0);
    b.Raw(old.Get().data(), old.Size());
    b.U32(1).U32(0);
    PrStream stream;
    ASSERT_TRUE(Load(stream, b.Get())) << stream.GetErrorMessage();
    auto* texturing = PrObject::CastTo<PrTexturingProperty>(stream.GetTopObjectAt(0));
    ASSERT_NE(texturing, nullptr);
    EXPECT_EQ(texturing->GetMapCount(), 7u);
    EXPECT_EQ(texturing->GetMap(5), nullptr);
    ASSERT_NE(texturing->GetMap(6), nullptr);
    EXPECT_EQ(texturing->GetMap(6)->m_eFilter, PrTexturingProperty::FILTER_TRILERP);
    EXPECT_EQ(texturing->GetMap(6)->m_sK, 2);
    EXPECT_EQ(texturing->GetMap(6)->GetTransform(), nullptr);
    EXPECT_TRUE(texturing->GetMultiTexture());

    // A map count the file cannot hold is refused.
    Bytes huge;
    huge.Header(PrMakeVersion(10, 2, 0, 0), 1).U16(1).Str("PrTexturingProperty").U16(0).U32(0).NET("");
    huge.U32(2).U32(0x40000000u);
    PrStream bad;
    EXPECT_FALSE(Load(bad, huge.Get()));
}

TEST(TexturingProperty, CloneSharesTexturesNotMaps) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    PrPointer<PrSourceTexture> texture = NamedTexture("t.tga");
    texturing->SetMap(0, MapOf(texture));
    auto* bump = new PrTexturingProperty::BumpMap;
    bump->SetTexture(texture);
    bump->m_fLumaScale = 2.0f;
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, bump);
    auto* shaderMap = new PrTexturingProperty::ShaderMap(4);
    shaderMap->SetTexture(texture);
    texturing->StoreShaderMap(2, shaderMap);
    PrPointer<PrTexturingProperty> clone = PrObject::CastTo<PrTexturingProperty>(texturing->CreateDeepCopy());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->MatchesObject(texturing));
    EXPECT_NE(clone->GetMap(0), texturing->GetMap(0));
    EXPECT_EQ(clone->GetMap(0)->GetTexture(), texture.Get());
    auto* clonedBump = dynamic_cast<PrTexturingProperty::BumpMap*>(clone->GetMap(PrTexturingProperty::BUMP_INDEX));
    ASSERT_NE(clonedBump, nullptr);
    EXPECT_EQ(clonedBump->m_fLumaScale, 2.0f);
    ASSERT_NE(clone->GetShaderMap(2), nullptr);
    EXPECT_EQ(clone->GetShaderMap(2)->m_uiID, 4u);
    EXPECT_EQ(clone->GetMultiTexture(), texturing->GetMultiTexture());
    clone->GetMap(0)->m_eClamp = PrTexturingProperty::CLAMP_S_CLAMP_T;
    EXPECT_EQ(texturing->GetMap(0)->m_eClamp, PrTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_FALSE(clone->MatchesObject(texturing));
    // The bump slot takes only bump maps.
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, new PrTexturingProperty::Map);
    EXPECT_EQ(texturing->GetMap(PrTexturingProperty::BUMP_INDEX), bump);
}

TEST(TexturingProperty, ShaderMapStore) {
    PrTexturingProperty texturing;
    EXPECT_EQ(texturing.GetShaderMapCount(), 0u);
    texturing.StoreShaderMap(3, nullptr);  // nothing to grow for
    EXPECT_EQ(texturing.GetShaderMapCount(), 0u);
    texturing.StoreShaderMap(1, new PrTexturingProperty::ShaderMap(1));
    EXPECT_EQ(texturing.GetShaderMapCount(), 2u);
    texturing.StoreShaderMap(1, new PrTexturingProperty::ShaderMap(2));  // replaces
    EXPECT_EQ(texturing.GetShaderMap(1)->m_uiID, 2u);
    texturing.StoreShaderMap(1, nullptr);  // below the size: emptied
    EXPECT_EQ(texturing.GetShaderMap(1), nullptr);
    EXPECT_EQ(texturing.GetShaderMapCount(), 2u);
}

TEST(TexturingProperty, TransformMatrixAndChangeMark) {
    PrTexturingProperty::MapTransform t;
    t.UpdateMatrix();
    EXPECT_FALSE(t.IsChanged());
    t.SetScale(1.0f, 1.0f);  // same values: no change
    EXPECT_FALSE(t.IsChanged());
    t.SetTranslate(0.25f, 0.0f);
    EXPECT_TRUE(t.IsChanged());
    t.SetRotate(0.0f);  // a set mark stays set
    EXPECT_TRUE(t.IsChanged());

    struct Case {
        int32_t method;
        float tu, tv, rotate, su, sv;
        float row0[3], row1[3];
    };
    const float h = std::sqrt(0.5f);
    // Centre (0.5, 0.5) throughout.
    const Case cases[] = {
        {0, 0.25f, 0.0f, 0.0f, 1.0f, 1.0f, {1, 0, 0.25f}, {0, 1, 0}},
        {0, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f, {2, 0, 0}, {0, 3, 0}},
        {1, 0.25f, 0.0f, 0.0f, 1.0f, 1.0f, {1, 0, -0.25f}, {0, 1, 0}},
        {0, 0.0f, 0.0f, static_cast<float>(M_PI / 4), 1.0f, 1.0f, {h, -h, 0.5f}, {h, h, 0.5f - h}},
    };
    for (const Case& c : cases) {
        PrTexturingProperty::MapTransform m;
        m.m_eMethod = c.method;
        m.SetTranslate(c.tu, c.tv);
        m.SetRotate(c.rotate);
        m.SetScale(c.su, c.sv);
        const PrMatrix3& k = m.GetMatrix();
        EXPECT_FALSE(m.IsChanged());
        for (int col = 0; col < 3; ++col) {
            EXPECT_NEAR(k(0, col), c.row0[col], 1e-5) << c.method << " col " << col;
            EXPECT_NEAR(k(1, col), c.row1[col], 1e-5) << c.method << " col " << col;
            EXPECT_NEAR(k(2, col), col == 2 ? 1.0f : 0.0f, 1e-6);
        }
    }
    // Another method keeps the matrix it had.
    PrTexturingProperty::MapTransform other;
    other.m_eMethod = 2;
    other.SetScale(5, 5);
    EXPECT_NEAR(other.GetMatrix()(0, 0), PrMatrix3()(0, 0), 1e-6);
    EXPECT_FALSE(other.IsChanged());
}

TEST(TexturingProperty, DebugStrings) {
    PrPointer<PrTexturingProperty> texturing = new PrTexturingProperty;
    texturing->SetMap(0, new PrTexturingProperty::Map);
    texturing->SetMap(PrTexturingProperty::BUMP_INDEX, new PrTexturingProperty::BumpMap);
    texturing->StoreShaderMap(0, new PrTexturingProperty::ShaderMap(5));
    EXPECT_TRUE(HasLine(*texturing, "MultiTexture Decal Map = 0"));
    EXPECT_TRUE(HasLine(*texturing, "MultiTexture Bump Map = 5"));
    EXPECT_TRUE(HasLine(*texturing, "m_fBumpMat00 = 0.5"));
    EXPECT_TRUE(HasLine(*texturing, "m_eClamp  = WRAP_S_WRAP_T"));
    EXPECT_TRUE(HasLine(*texturing, "m_eFilter  = FILTER_BILERP"));
    EXPECT_TRUE(HasLine(*texturing, "m_sK = -75"));
    EXPECT_TRUE(HasLine(*texturing, "Shader Map = 0"));
    EXPECT_TRUE(HasLine(*texturing, "m_uiID = 5"));
}
