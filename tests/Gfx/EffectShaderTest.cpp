// The effect shader library on the null device: the folder scan and loading,
// shader selection by device caps, the draw path with its compiled variants,
// per-draw bindings, geometry validation and the state manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Gfx/D3DXEffectFile.h"
#include "Gfx/D3DXEffectShader.h"
#include "Gfx/D3DXEffectTechnique.h"
#include "Gfx/KRMaterials.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "engine3d/dx9renderer/PrD3DShaderFactory.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "engine3d/dx9renderer/PrDX9SHController.h"
#include "engine3d/main/PrExtraData.h"
#include "engine3d/main/PrMainLibrary.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrSkin.h"
#include "engine3d/main/PrTimeController.h"
#include "engine3d/main/PrTriShape.h"
#include "platform/Device/NullDevice.h"
#include "tests/support/TempDir.h"

namespace {

class EffectEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PrDX9SetDeviceBackend("null");
        PrLibrariesStartUp();
    }
    void TearDown() override { PrLibrariesShutDown(); }
};
const ::testing::Environment* const g_pkEffectEnvironment =
    ::testing::AddGlobalTestEnvironment(new EffectEnvironment);

// Materials with a vs_3_0 implementation and a vs_2_0 fallback, a shader
// reading a second texture set, bindings of every source.
const char* const kMaterialsFx = R"FX(
#ifndef UsePCF
#define UsePCF 0
#endif
#ifndef NbBones
#define NbBones 0
#endif
float4x4 WorldViewProj : WorldViewProjection;
float4 SinTerms : TaylorSin;
float4 CosTerms : TaylorCos;
float4x4 InvBase : InvTexTransformBase;
float4x4 BaseTransform : TexTransformBase;
float4 Tint : ATTRIBUTE = float4(1, 1, 1, 1);
float4 Sky : GLOBAL = float4(0, 0, 0, 0);
float Clock : time;
#if UsePCF
float PCFOn = 1;
#else
float PCFOn = 0;
#endif
float BonesSeen = NbBones;
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; };

#glsl MainVS
in vec4 POSITION;
in vec2 TEXCOORD0;
out vec2 vUV;
void main() {
    vUV = (vec4(TEXCOORD0, 0.0, 1.0) * BaseTransform * InvBase).xy + SinTerms.xy + CosTerms.xy;
    gl_Position = POSITION * WorldViewProj * (PCFOn + BonesSeen + Clock);
}
#endglsl

#glsl SecondVS
in vec4 POSITION;
in vec2 TEXCOORD1;
out vec2 vUV;
void main() {
    vUV = TEXCOORD1;
    gl_Position = POSITION * WorldViewProj;
}
#endglsl

#glsl MainPS
in vec2 vUV;
out vec4 oColor;
void main() {
    oColor = texture(BaseSampler, vUV) * Tint + Sky;
}
#endglsl

technique Best < string shadername = "TestMaterial"; string classname = "KRMaterial"; int implementation = 0; >
{
    pass P0 { VertexShader = compile vs_3_0 MainVS; PixelShader = compile ps_3_0 MainPS; }
}
technique Fallback < string shadername = "TestMaterial"; string classname = "KRMaterial"; int implementation = 1; >
{
    pass P0 { VertexShader = compile vs_2_0 MainVS; PixelShader = compile ps_2_0 MainPS; }
}
technique Fur < string shadername = "FurMaterial"; string classname = "FurMaterial"; >
{
    pass P0 { VertexShader = compile vs_2_0 MainVS; PixelShader = compile ps_2_0 MainPS; }
}
technique SecondUV < string classname = "NoSuchClass"; >
{
    pass P0 { VertexShader = compile vs_2_0 SecondVS; PixelShader = compile ps_2_0 MainPS; }
}
)FX";

const char* const kPostFx = R"FX(
#ifndef BlurMethod
#define BlurMethod 0
#endif
float BlurSeen = BlurMethod;

#glsl QuadVS
in vec4 POSITION;
in vec2 TEXCOORD0;
out vec2 vUV;
void main() {
    vUV = TEXCOORD0 * BlurSeen;
    gl_Position = POSITION;
}
#endglsl

#glsl QuadPS
in vec2 vUV;
out vec4 oColor;
void main() { oColor = vec4(vUV, 0.0, 1.0); }
#endglsl

technique PostProcess < string classname = "PostProcess"; >
{
    pass P0 { VertexShader = compile vs_2_0 QuadVS; PixelShader = compile ps_2_0 QuadPS; ZEnable = false; }
}
)FX";

std::vector<std::string> g_kEffectMessages;
std::vector<std::string> g_kEffectErrors;
void RecordEffectMessage(const char* text) { g_kEffectMessages.push_back(text); }
int RecordEffectError(const char* text, uint32_t code, bool) {
    g_kEffectErrors.push_back(std::to_string(code) + " " + text);
    return 0;
}
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A quad with one texture set.
PrPointer<PrTriShape> MakeQuad(uint16_t uvSets = 1) {
    auto* v = new PrPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    auto* t = uvSets ? new PrPoint2[4 * uvSets]{} : nullptr;
    PrPointer<PrTriShape> shape = new PrTriShape(4, v, nullptr, nullptr, t, uvSets, 0, 2, new uint16_t[6]{0, 1, 2, 2, 1, 3});
    shape->SetName("Quad");
    shape->UpdatePropertiesDownward();
    return shape;
}

class EffectShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_kEffectMessages.clear();
        g_kEffectErrors.clear();
        SetEffectLibraryMessageHook(&RecordEffectMessage);
        m_kDir.Write("Shaders/Materials.fx", kMaterialsFx);
        m_kDir.Write("Shaders/Post/Post.FX", kPostFx);
        m_kDir.Write("Shaders/Post/Broken.fx", "technique { this is not an effect");
        m_kDir.Write("Shaders/Compiled.fxo", "binary");
    }
    void TearDown() override {
        if (PrD3DShaderFactory* factory = PrD3DShaderFactory::GetExisting()) {
            factory->RemoveAllShaders();
            factory->RemoveAllLibraries();
        }
        m_spLibrary = nullptr;
        ShutdownEffectLibraryModule();
        m_spRenderer = nullptr;
        SetEffectLibraryMessageHook(nullptr);
        PrShaderFactory::SetErrorCallback(nullptr);
    }
    bool Start() {
        m_spRenderer = PrDX9Renderer::Create(256, 256, 0, nullptr, nullptr);
        if (!m_spRenderer) return false;
        PrShaderFactory::SetErrorCallback(&RecordEffectError);
        m_kFolder = (m_kDir.Path() / "Shaders").string();
        const char* folders[1] = {m_kFolder.c_str()};
        m_spLibrary = CreateD3DXEffectShaderLibrary(m_spRenderer, 1, folders, true);
        if (!m_spLibrary) return false;
        PrD3DShaderFactory::GetShaderFactory()->InsertLibrary(m_spLibrary);
        return true;
    }
    Dev::NullDevice* Device() const { return dynamic_cast<Dev::NullDevice*>(m_spRenderer->GetD3DDevice()); }
    void Draw(PrTriShape* shape) {
        m_spRenderer->StartScene();
        m_spRenderer->DrawShape(shape);
        m_spRenderer->FinishScene();
    }
    static float ParameterFloat(Dev::Effect* effect, const char* name) {
        float value = -1.0f;
        if (effect) effect->GetFloat(effect->GetParameterByName(nullptr, name), &value);
        return value;
    }

    ::Test::CTempDir m_kDir;
    std::string m_kFolder;
    PrPointer<PrDX9Renderer> m_spRenderer;
    PrPointer<PrD3DXEffectShaderLibrary> m_spLibrary;
};

} // namespace

TEST_F(EffectShaderTest, FolderScanLoadsEveryEffectFileAndReportsBrokenOnes) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Found .FX File "), 3);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Recurse directory "), 1);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Compiled.fxo"), 0);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Loaded " + m_kFolder + "/Materials.fx"), 1);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Loaded " + m_kFolder + "/Post/Post.FX"), 1);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Failed to load " + m_kFolder + "/Post/Broken.fx"), 1);
    EXPECT_EQ(CountContaining(g_kEffectErrors, "1 Failed to compile D3D Effect using Temp Device:\n "), 1);
    EXPECT_EQ(m_spLibrary->GetEffectFiles().size(), 2u);
    EXPECT_EQ(m_spLibrary->GetMaterialClassCount(), 8u);
    EXPECT_EQ(PrGetEngineShaderFolder(), m_kFolder);
    // A second request answers the same library.
    const char* other[1] = {"/nonexistent"};
    EXPECT_EQ(CreateD3DXEffectShaderLibrary(m_spRenderer, 1, other, true), m_spLibrary.Get());
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "NoSuchShader", 0), nullptr);
}

TEST_F(EffectShaderTest, AFolderWithoutEffectFilesMakesNoLibrary) {
    m_spRenderer = PrDX9Renderer::Create(256, 256, 0, nullptr, nullptr);
    ASSERT_TRUE(m_spRenderer);
    ::Test::CTempDir empty;
    empty.Write("readme.txt", "no effects");
    const std::string folder = empty.Path().string() + "/";
    const char* folders[1] = {folder.c_str()};
    EXPECT_EQ(CreateD3DXEffectShaderLibrary(m_spRenderer, 1, folders, true), nullptr);
    EXPECT_EQ(GetD3DXEffectShaderLibrary(), nullptr);
    EXPECT_EQ(CreateD3DXEffectShaderLibrary(nullptr, 1, folders, true), nullptr);
}

TEST_F(EffectShaderTest, Caps20SkipTheVs30TechniqueAndCacheImplementationOne) {
    Dev::NullProfile saved = Dev::NullDefaultProfile();
    Dev::NullDefaultProfile().DeviceCaps.VertexShaderVersion = 0xFFFE0200u;
    Dev::NullDefaultProfile().DeviceCaps.PixelShaderVersion = 0xFFFF0200u;
    PrDX9Renderer::LibraryShutDown();
    PrDX9Renderer::LibraryStartUp();
    const bool started = Start();
    Dev::NullDefaultProfile() = saved;
    ASSERT_TRUE(started);
    PrD3DXEffectFile* file = m_spLibrary->FindFileOfShader("TestMaterial");
    ASSERT_NE(file, nullptr);
    PrD3DXEffectTechniqueSet* set = file->GetTechniqueSet("TestMaterial");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSize(), 2u);
    // Asked for implementation 0 itself: the device cannot run it.
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "TestMaterial", 0), nullptr);
    auto* best = dynamic_cast<PrD3DXEffectShader*>(m_spLibrary->GetShader(m_spRenderer, "TestMaterial", 0xFFFFFFFFu));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetBaseTechnique(), set->GetTechnique(1));
    EXPECT_EQ(best->GetImplementation(), 0xFFFFFFFFu);
    EXPECT_NE(dynamic_cast<KRMaterial*>(best), nullptr);
    EXPECT_EQ(set->GetBestShader(m_spRenderer), best);
    PrDX9Renderer::LibraryShutDown();
    PrDX9Renderer::LibraryStartUp();
}

TEST_F(EffectShaderTest, FullCapsChooseTheFirstImplementationAndUnknownClassesArePlainShaders) {
    ASSERT_TRUE(Start());
    auto* best = dynamic_cast<PrD3DXEffectShader*>(m_spLibrary->GetShader(m_spRenderer, "TestMaterial", 0xFFFFFFFFu));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetBaseTechnique()->GetImplementationIndex(), 0u);
    PrShader* plain = m_spLibrary->GetShader(m_spRenderer, "SecondUV", 0xFFFFFFFFu);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(dynamic_cast<PrD3DXEffectShader*>(plain), nullptr);
    EXPECT_EQ(dynamic_cast<KRMaterial*>(plain), nullptr);
}

TEST_F(EffectShaderTest, EqualFlagsCompileOnceAndUsePCFAddsAVariant) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    auto* shader = dynamic_cast<KRMaterial*>(quad->GetShader());
    ASSERT_NE(shader, nullptr);
    // Setting up the geometry compiled the variant of its geometry flags.
    const size_t afterSetup = shader->GetConfigurator().GetCacheSize();
    EXPECT_EQ(afterSetup, 1u);
    Draw(quad);
    Draw(quad);
    EXPECT_EQ(shader->GetConfigurator().GetCacheSize(), afterSetup + 1);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "PCFOn"), 0.0f);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "BonesSeen"), 4.0f);  // rigid: NbBones 4
    m_spRenderer->SetPublicEffectFlags(m_spRenderer->GetPublicEffectFlags() | 0x10000);
    Draw(quad);
    EXPECT_EQ(shader->GetConfigurator().GetCacheSize(), afterSetup + 2);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "PCFOn"), 1.0f);
    EXPECT_NE(shader->GetCurrentEffect(), shader->GetBaseEffect());
}

TEST_F(EffectShaderTest, BlurGaussianYDefinesBlurMethodThreeForThatDrawOnly) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "PostProcess", 0xFFFFFFFFu));
    auto* shader = dynamic_cast<PostProcess*>(quad->GetShader());
    ASSERT_NE(shader, nullptr);
    const uint64_t before = shader->GetDescriptor().GetFlagWord();
    m_spRenderer->SetRenderContext(HashContextName("BlurGaussianY"));
    Draw(quad);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "BlurSeen"), 3.0f);
    EXPECT_EQ(shader->GetDescriptor().GetFlagWord(), before);
    m_spRenderer->SetRenderContext(HashContextName("BlurGaussianX"));
    Draw(quad);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "BlurSeen"), 2.0f);
    m_spRenderer->SetRenderContext(0);
    Draw(quad);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "BlurSeen"), 0.0f);
    EXPECT_EQ(shader->GetConfigurator().GetCacheSize(), 1u + 3u);  // set-up, then one per context
}

TEST_F(EffectShaderTest, BindingsSetMendedTaylorTermsAndIdentityForASingularInverse) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    auto* texturing = new PrTexturingProperty;
    auto* base = new PrTexturingProperty::Map;
    auto transform = std::make_unique<PrTexturingProperty::MapTransform>();
    transform->SetScale(2.0f, 3.0f);
    transform->SetTranslate(0.25f, 0.5f);
    base->SetTransform(std::move(transform));
    texturing->SetMap(PrTexturingProperty::BASE_INDEX, base);
    quad->AttachProperty(texturing);
    quad->UpdatePropertiesDownward();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
    ASSERT_NE(shader, nullptr);
    Draw(quad);
    Dev::Effect* effect = shader->GetCurrentEffect();
    ASSERT_NE(effect, nullptr);
    float sinTerms[4] = {}, cosTerms[4] = {};
    effect->GetVector(effect->GetParameterByName(nullptr, "SinTerms"), sinTerms);
    effect->GetVector(effect->GetParameterByName(nullptr, "CosTerms"), cosTerms);
    EXPECT_FLOAT_EQ(sinTerms[0], 1.0f);
    EXPECT_FLOAT_EQ(sinTerms[1], -1.0f / 6.0f);
    EXPECT_FLOAT_EQ(sinTerms[2], 0.0083333f);
    EXPECT_FLOAT_EQ(cosTerms[0], -0.5f);
    EXPECT_FLOAT_EQ(cosTerms[1], 0.041666664f);
    Dev::Matrix inv, plain;
    effect->GetMatrix(effect->GetParameterByName(nullptr, "InvBase"), &inv);
    effect->GetMatrix(effect->GetParameterByName(nullptr, "BaseTransform"), &plain);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(inv.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
    // The texture transform laid out for row vectors: scale on the diagonal,
    // translation in row 3, the third row and last column zero.
    EXPECT_FLOAT_EQ(plain.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(plain.m[1][1], 3.0f);
    EXPECT_EQ(plain.m[2][2], 0.0f);
    EXPECT_EQ(plain.m[3][3], 0.0f);
}

TEST_F(EffectShaderTest, AttributesAndGlobalsReachTheEffect) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    quad->AddExtraData("Tint", new PrFloatsExtraData({0.5f, 0.25f, 0.125f}));
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    const float sky[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_TRUE(PrD3DGlobalConstants::SetGlobalConstant("Sky", 16, sky));
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
    Draw(quad);
    Dev::Effect* effect = shader->GetCurrentEffect();
    float tint[4] = {}, global[4] = {};
    effect->GetVector(effect->GetParameterByName(nullptr, "Tint"), tint);
    effect->GetVector(effect->GetParameterByName(nullptr, "Sky"), global);
    EXPECT_FLOAT_EQ(tint[0], 0.5f);
    EXPECT_FLOAT_EQ(tint[2], 0.125f);
    EXPECT_FLOAT_EQ(tint[3], 1.0f);  // three values: w = 1
    EXPECT_FLOAT_EQ(global[3], 0.4f);
}

TEST_F(EffectShaderTest, ASecondTextureSetShaderOnOneSetGeometryReportsThreeTimesAndShowsRed) {
    ASSERT_TRUE(Start());
    PrPointer<PrNode> root = new PrNode;
    root->SetName("Root");
    PrPointer<PrTriShape> quad = MakeQuad(1);
    root->AttachChild(quad);
    g_kEffectErrors.clear();
    EXPECT_FALSE(PrShaderFactory::AttachShader(quad, "SecondUV", 0xFFFFFFFFu));
    ASSERT_EQ(CountContaining(g_kEffectErrors, "1 "), 3) << ::testing::PrintToString(g_kEffectErrors);
    EXPECT_EQ(g_kEffectErrors[0],
              "1 Geometry \"Root/Quad\" with Shader \"SecondUV\" does not have the required attribute "
              "\"D3DDECLUSAGE_TEXCOORD (1)\"");
    EXPECT_EQ(g_kEffectErrors[1], "1 Vertex Parameters: uiNbUVs = 1, bHasVertexColor=0, bHasBT=0, bHasNormals=0");
    EXPECT_EQ(g_kEffectErrors[2].rfind("1 (pGeomData != NULL) = ", 0), 0u);
    auto* material = static_cast<PrMaterialProperty*>(quad->GetPropertyOfType(PrMaterialProperty::TYPE));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetEmittance().r, 1.0f);
    EXPECT_EQ(material->GetEmittance().g, 0.0f);
    auto* colors = static_cast<PrVertexColorProperty*>(quad->GetPropertyOfType(PrVertexColorProperty::TYPE));
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->m_eLighting, 0);

    // Two texture sets: accepted.
    PrPointer<PrTriShape> two = MakeQuad(2);
    EXPECT_TRUE(PrShaderFactory::AttachShader(two, "SecondUV", 0xFFFFFFFFu));
}

TEST_F(EffectShaderTest, ARepeatedSamplerStateReachesTheDeviceOnce) {
    ASSERT_TRUE(Start());
    PrD3DXEffectStateManager* manager = GetEffectStateManager(m_spRenderer);
    ASSERT_NE(manager, nullptr);
    Dev::NullDevice* device = Device();
    device->EnableCallLog(true);
    device->ClearCallLog();
    manager->SetSamplerState(2, Dev::D3DSAMP_MINFILTER, Dev::D3DTEXF_POINT);
    manager->SetSamplerState(2, Dev::D3DSAMP_MINFILTER, Dev::D3DTEXF_POINT);
    manager->SetSamplerState(2, Dev::D3DSAMP_MINFILTER, Dev::D3DTEXF_LINEAR);
    const auto& log = device->GetCallLog();
    EXPECT_EQ(CountContaining(log, "SetSamplerState(2, 6, 0x1)"), 1);
    EXPECT_EQ(CountContaining(log, "SetSamplerState(2, 6, 0x2)"), 1);
    device->EnableCallLog(false);

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(manager->QueryInterface(Dev::Guid{1, 2, 3, {}}, &out), Dev::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(manager->QueryInterface(Dev::IID_ID3DXEffectStateManager, &out), Dev::S_OK);
    EXPECT_EQ(out, manager);
    manager->Release();
}

TEST_F(EffectShaderTest, ADrawClearsTheSamplersAboveTheEffectsLast) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    Dev::NullDevice* device = Device();
    Draw(quad);  // warm: the variant is compiled and the caches filled
    device->EnableCallLog(true);
    device->ClearCallLog();
    Draw(quad);
    const auto& log = device->GetCallLog();
    EXPECT_GE(CountContaining(log, "DrawIndexedPrimitive("), 1);
    EXPECT_EQ(CountContaining(log, "SetSamplerState("), 0);
    device->EnableCallLog(false);
}

TEST(GameMaterials, BoneCountsDefineFourTwentyOrSixty) {
    PrPointer<KRMaterial> material = new KRMaterial;
    CFXEffectDescriptor d;
    material->DefineFlags(d);
    PrPointer<PrTriShape> quad = MakeQuad();
    material->SetFlagsForDraw(d, quad, nullptr, nullptr);
    EXPECT_EQ(d.GetFlagValue("NbBones"), 4u);
    std::vector<PrPointer<PrNode>> nodes;
    for (int i = 0; i < 21; ++i) nodes.push_back(new PrNode);
    for (size_t count : {size_t{12}, size_t{20}, size_t{21}}) {
        std::vector<PrAVObject*> bones;
        for (size_t i = 0; i < count; ++i) bones.push_back(nodes[i]);
        PrPointer<PrSkinInstance> skin = new PrSkinInstance(nullptr, nodes[0], bones);
        material->SetFlagsForDraw(d, quad, skin, nullptr);
        EXPECT_EQ(d.GetFlagValue("NbBones"), count <= 20 ? 20u : 60u) << count;
    }
}

TEST(GameMaterials, ContextsAndFlagsOfTheClasses) {
    PrPointer<NDFShader> ndf = new NDFShader;
    CFXEffectDescriptor d;
    ndf->DefineFlags(d);
    EXPECT_EQ(d.GetFlagWord() & 0xFC000000ull, 0x78000000ull);
    EXPECT_EQ(d.GetFlag(18)->GetName(), "NDFMethod");
    PrPointer<GroundMaterial> ground = new GroundMaterial;
    CFXEffectDescriptor g;
    ground->DefineFlags(g);
    EXPECT_EQ(g.GetFlag(18)->GetName(), "NormalMapTexCoord");
    PrPointer<PrTriShape> quad = MakeQuad(2);
    auto* texturing = new PrTexturingProperty;
    auto* map0 = new PrTexturingProperty::ShaderMap(0);
    map0->m_uiTexCoord = 1;
    texturing->SetShaderMap(0, map0);
    quad->AttachProperty(texturing);
    quad->UpdatePropertiesDownward();
    ground->SetFlagsForDraw(g, quad, nullptr, quad->GetPropertyState());
    EXPECT_EQ(g.GetFlagValue("NormalMapTexCoord"), 1u);
}

TEST_F(EffectShaderTest, FurGeometryCarriesGravity) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> renamed = MakeQuad();
    renamed->AddExtraData("gravity", new PrFloatExtraData(12.5f));
    ASSERT_TRUE(PrShaderFactory::AttachShader(renamed, "FurMaterial", 0xFFFFFFFFu));
    auto* gravity = PrObject::CastTo<PrFloatExtraData>(renamed->GetExtraData("Gravity"));
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->GetValue(), 12.5f);
    EXPECT_EQ(renamed->GetExtraData("gravity"), nullptr);
    PrPointer<PrTriShape> fresh = MakeQuad();
    ASSERT_TRUE(PrShaderFactory::AttachShader(fresh, "FurMaterial", 0xFFFFFFFFu));
    gravity = PrObject::CastTo<PrFloatExtraData>(fresh->GetExtraData("Gravity"));
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->GetValue(), 50.0f);
    auto lighting = [&] {
        int count = 0;
        for (PrTimeController* c = fresh->GetControllers(); c; c = c->GetNext())
            count += PrObject::IsKindOfRtti(&PrDX9SHController::ms_RTTI, c) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(lighting(), 1);
    ASSERT_TRUE(PrShaderFactory::AttachShader(fresh, "FurMaterial", 0xFFFFFFFFu));
    EXPECT_EQ(lighting(), 1);  // one spherical-harmonics controller
}

TEST(EffectParameters, SemanticsResolveThroughTheSuffixRules) {
    struct Case {
        const char* semantic;
        bool columnMajor;
        int mapping;  // -1: no predefined mapping
    } cases[] = {
        {"WorldViewProjection", true, 11}, {"WorldViewProjection", false, 11}, {"ViewIT", true, 4},
        {"ViewIT", false, 16},            {"wvpi", true, -1},                  {"InvWorldTranspose", false, 18},
        {"worldi", true, 18},             {"TaylorSin", false, 80},            {"time_sin_cos_tan", false, 86},
        {"Tint", false, -1},
    };
    for (const Case& c : cases) {
        PrD3DXEffectParameterInfo info;
        const bool found = FindPredefinedMapping(c.semantic, c.columnMajor, 0, info);
        EXPECT_EQ(found, c.mapping >= 0) << c.semantic;
        if (found) {
            EXPECT_EQ(info.m_uiMapping, static_cast<uint32_t>(c.mapping)) << c.semantic << c.columnMajor;
        }
    }
    PrD3DXEffectParameterInfo bones;
    ASSERT_TRUE(FindPredefinedMapping("SkinBoneMatrix3", false, 30, bones));
    EXPECT_EQ(bones.m_uiArrayCount, 30u);
}

TEST(EffectParameters, VectorRangesNeedAMaximumAboveTheMinimum) {
    PrD3DXEffectAttributeList list;
    PrD3DXEffectParameterInfo info;
    info.m_uiKind = PrD3DXEffectParameterInfo::KIND_VECTOR;
    info.m_uiElements = 4;
    info.m_kName = "Flat";
    PrD3DXEffectParameter flat;
    ASSERT_TRUE(flat.Init(info, list));
    EXPECT_FALSE(list.Find("Flat")->IsRanged());
    info.m_kName = "Unit";
    std::fill(std::begin(info.m_afMax), std::end(info.m_afMax), 1.0f);
    PrD3DXEffectParameter unit;
    ASSERT_TRUE(unit.Init(info, list));
    EXPECT_TRUE(list.Find("Unit")->IsRanged());
    // A name the list holds already: the parameter is not kept.
    PrD3DXEffectParameter again;
    EXPECT_FALSE(again.Init(info, list));
    // Textures: a map name binds a map; without map, file or function, nothing.
    PrD3DXEffectParameterInfo texture;
    texture.m_uiKind = PrD3DXEffectParameterInfo::KIND_TEXTURE;
    texture.m_kName = "Glow";
    texture.m_kMapName = "GLOW";
    PrD3DXEffectParameter glow;
    ASSERT_TRUE(glow.Init(texture, list));
    EXPECT_EQ(glow.GetMapBinding(), static_cast<uint32_t>(PrD3DXEffectParameter::MAP_GLOW));
    texture.m_kName = "Lookup";
    texture.m_kMapName = "shader";
    texture.m_iMapIndex = 3;
    PrD3DXEffectParameter lookup;
    ASSERT_TRUE(lookup.Init(texture, list));
    EXPECT_EQ(lookup.GetMapBinding(), 0x2000003u);
    EXPECT_NE(list.Find("Lookup"), nullptr);
    texture.m_kName = "Nothing";
    texture.m_kMapName.clear();
    PrD3DXEffectParameter nothing;
    EXPECT_FALSE(nothing.Init(texture, list));
}

TEST(EffectTechniques, ImplementationAnnotationsPlaceTechniquesInTheirSet) {
    PrPointer<PrD3DXEffectTechniqueSet> set = new PrD3DXEffectTechniqueSet("Shader");
    auto make = [](int32_t implementation, const char* name) {
        PrD3DXEffectTechniqueInfo info;
        info.m_kName = name;
        info.m_iImplementation = implementation;
        PrPointer<PrD3DXEffectTechnique> t = new PrD3DXEffectTechnique(nullptr);
        t->Init(info);
        return t;
    };
    PrPointer<PrD3DXEffectTechnique> second = make(2, "A"), next = make(-1, "B"), replaced = make(2, "C");
    set->AddTechnique(second);
    set->AddTechnique(next);
    EXPECT_EQ(set->GetSize(), 4u);
    EXPECT_EQ(set->GetTechnique(2), second.Get());
    EXPECT_EQ(set->GetTechnique(3), next.Get());
    set->AddTechnique(replaced);
    EXPECT_EQ(set->GetTechnique(2), replaced.Get());
    EXPECT_EQ(set->GetTechnique(0), nullptr);
}

TEST_F(EffectShaderTest, ARendererChangeMakesTheEffectAgainWithoutParsingAgain) {
    ASSERT_TRUE(Start());
    PrD3DXEffectFile* file = m_spLibrary->FindFileOfShader("TestMaterial");
    ASSERT_NE(file, nullptr);
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(m_spLibrary->GetShader(m_spRenderer, "TestMaterial", 0xFFFFFFFFu));
    ASSERT_NE(shader, nullptr);
    const size_t parameters = file->GetParameters().size();
    Dev::Effect* first = file->GetEffect();
    ASSERT_NE(first, nullptr);
    PrPointer<PrDX9Renderer> second = PrDX9Renderer::Create(128, 128, 0, nullptr, nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(m_spLibrary->GetShader(second, "TestMaterial", 0xFFFFFFFFu), shader);
    EXPECT_TRUE(file->IsLive());
    EXPECT_EQ(file->GetEffect()->GetDevice(), second->GetD3DDevice());
    EXPECT_EQ(file->GetParameters().size(), parameters);
    EXPECT_NE(file->GetTechniqueSet("TestMaterial")->GetTechnique(0)->GetHandle(), nullptr);
    m_spLibrary->SetRenderer(m_spRenderer);
}

TEST_F(EffectShaderTest, TheLaterFileAnswersAShaderNameTwoFilesDefine) {
    m_kDir.Write("Shaders/Zz/Again.fx", std::string(kPostFx));
    ASSERT_TRUE(Start());
    PrD3DXEffectFile* file = m_spLibrary->FindFileOfShader("PostProcess");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->GetName().find("Zz/Again.fx"), std::string::npos);
}

TEST_F(EffectShaderTest, TheShippedEffectsLoadAndDrawEveryPostContext) {
    m_spRenderer = PrDX9Renderer::Create(256, 256, 0, nullptr, nullptr);
    ASSERT_TRUE(m_spRenderer);
    PrShaderFactory::SetErrorCallback(&RecordEffectError);
    const std::string folder = std::string(KRUNBALL_DATA_DIR) + "/3d/Shaders";
    const char* folders[1] = {folder.c_str()};
    m_spLibrary = CreateD3DXEffectShaderLibrary(m_spRenderer, 1, folders, true);
    ASSERT_TRUE(m_spLibrary);
    PrD3DShaderFactory::GetShaderFactory()->InsertLibrary(m_spLibrary);
    EXPECT_EQ(CountContaining(g_kEffectMessages, "Failed to load"), 0) << ::testing::PrintToString(g_kEffectErrors);
    EXPECT_GE(CountContaining(g_kEffectMessages, "Loaded "), 4);

    struct Expected {
        const char* name;
        bool (*isClass)(PrShader*);
    } shaders[] = {
        {"KRMaterial", [](PrShader* s) { return dynamic_cast<KRMaterial*>(s) != nullptr; }},
        {"DMMaterial", [](PrShader* s) { return dynamic_cast<DMMaterial*>(s) != nullptr; }},
        {"BlackMaterial", [](PrShader* s) { return dynamic_cast<KRMaterial*>(s) != nullptr; }},
        {"PostProcess", [](PrShader* s) { return dynamic_cast<PostProcess*>(s) != nullptr; }},
    };
    for (const Expected& e : shaders) {
        auto* v = new PrPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        auto* n = new PrPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        auto* t = new PrPoint2[4]{};
        PrPointer<PrTriShape> quad = new PrTriShape(4, v, n, nullptr, t, 1, 0, 2, new uint16_t[6]{0, 1, 2, 2, 1, 3});
        quad->UpdatePropertiesDownward();
        ASSERT_TRUE(PrShaderFactory::AttachShader(quad, e.name, 0xFFFFFFFFu))
            << e.name << ::testing::PrintToString(g_kEffectErrors);
        EXPECT_TRUE(e.isClass(quad->GetShader())) << e.name;
        auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
        for (const char* context : {"", "RemoveLowLuminance", "BlurGaussianX", "BlurGaussianY", "GlowAssembly",
                                    "PostFinal", "Gutter"}) {
            m_spRenderer->SetRenderContext(*context ? HashContextName(context) : 0);
            Draw(quad);
            EXPECT_NE(shader->GetCurrentEffect(), shader->GetBaseEffect()) << e.name << " " << context;
        }
        m_spRenderer->SetRenderContext(0);
    }
    EXPECT_EQ(CountContaining(g_kEffectErrors, "1 "), 0) << ::testing::PrintToString(g_kEffectErrors);

    // The NDF lookup texture is a volume texture under the shader folder.
    ASSERT_NE(m_spLibrary->GetShaderToolkit(), nullptr);
    VolumeTextureManager& volumes = m_spLibrary->GetShaderToolkit()->GetVolumeTextureManager();
    PrPointer<PrTexture> ndf = volumes.GetTexture("KrunballNDF.dds", true);
    ASSERT_TRUE(ndf);
    EXPECT_EQ(volumes.GetTexture("KrunballNDF.dds", true), ndf.Get());
    EXPECT_TRUE(volumes.RestoreTexture(ndf));
    EXPECT_EQ(volumes.GetTexture("Missing.dds", true), nullptr);
}

TEST_F(EffectShaderTest, SamplersAboveTheEffectsLastAreClearedAndTheBaseMapIsBound) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    auto* texturing = new PrTexturingProperty;
    texturing->SetBaseTexture(PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGBA32)));
    quad->AttachProperty(texturing);
    quad->UpdatePropertiesDownward();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
    Draw(quad);
    // Something left a texture on sampler 2; the next effect pass clears it.
    PrD3DXEffectStateManager* manager = GetEffectStateManager(m_spRenderer);
    ASSERT_NE(manager, nullptr);
    bool created = false, mipmapped = false;
    Dev::BaseTexture* base =
        m_spRenderer->GetTextureManager()->PrepareTexture(texturing->GetBaseMap()->GetTexture(), created, mipmapped);
    ASSERT_NE(base, nullptr);
    manager->SetTexture(2, base);
    Dev::NullDevice* device = Device();
    device->EnableCallLog(true);
    device->ClearCallLog();
    Draw(quad);
    const auto& log = device->GetCallLog();
    EXPECT_EQ(CountContaining(log, "SetTexture(2, null)"), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(CountContaining(log, "SetTexture(0, null)"), 0);
    device->EnableCallLog(false);
    // The sampler's texture came from the base map binding.
    Dev::BaseTexture* bound = nullptr;
    Dev::Effect* effect = shader->GetCurrentEffect();
    ASSERT_EQ(effect->GetTexture(effect->GetParameterByName(nullptr, "BaseMap"), &bound), Dev::D3D_OK);
    EXPECT_EQ(bound, base);
    if (bound) bound->Release();
}

TEST_F(EffectShaderTest, ADeviceResetKeepsEffectShadersDrawing) {
    ASSERT_TRUE(Start());
    PrPointer<PrTriShape> quad = MakeQuad();
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
    Draw(quad);
    Dev::NullDevice* device = Device();
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICELOST, Dev::D3DERR_DEVICENOTRESET});
    device->ScriptReset({});
    m_spRenderer->PresentFrame();
    m_spRenderer->PresentFrame();
    m_spRenderer->PresentFrame();
    ASSERT_FALSE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    EXPECT_TRUE(shader->IsInitialized());
    device->EnableCallLog(true);
    device->ClearCallLog();
    Draw(quad);
    EXPECT_GE(CountContaining(device->GetCallLog(), "DrawIndexedPrimitive("), 1);
    device->EnableCallLog(false);
}

TEST_F(EffectShaderTest, ATimeParameterReadsTheTimeControllersExtraData) {
    ASSERT_TRUE(Start());
    PrPointer<PrNode> root = new PrNode;
    PrPointer<PrTriShape> quad = MakeQuad();
    root->AttachChild(quad);
    ASSERT_TRUE(PrShaderFactory::AttachShader(quad, "TestMaterial", 0xFFFFFFFFu));
    auto* time = PrObject::CastTo<PrFloatExtraData>(quad->GetExtraData("PRISM_UpdateTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_NE(quad->GetFlags() & 2, 0);
    EXPECT_NE(root->GetFlags() & 2, 0);
    time->SetValue(1.25f);
    auto* shader = dynamic_cast<PrD3DXEffectShader*>(quad->GetShader());
    Draw(quad);
    EXPECT_EQ(ParameterFloat(shader->GetCurrentEffect(), "Clock"), 1.25f);
}
