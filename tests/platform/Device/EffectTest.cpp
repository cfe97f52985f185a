#include "platform/Device/Effect.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>

#include "platform/Device/GlslReflection.h"
#include "platform/Device/NullDevice.h"

namespace {

// A small effect using most of the format: typed parameters with semantics,
// annotations and defaults, a texture and its sampler, two techniques (one
// skinned with a bone array sized by a define), states of every kind.
const char* const kEffectText = R"FX(
// Test effect
#ifndef NbBones
#define NbBones 4
#endif
float4x4 WorldViewProj : WorldViewProjection;
row_major float4x3 Bones[NbBones] : SkinBoneMatrix3;
float4 LightDir : GLOBAL < string desc = "light"; bool hidden = true; float4 uimin = {0, 0, 0, 0}; > = {0, 0, -1, 0};
float4 Tint : ATTRIBUTE < string uiwidget = "color"; > = float4(1, 0.5, 0.25, 1);
float Height < float min = 0; float max = 10; int NTMIndex = 2; > = 2.5;
int Mode = 3;
bool UseFog = true;
float Unread = 7;
texture BaseMap < string NTM = "base"; >;
texture2D GlowMap;
sampler2D BaseSampler = sampler_state {
    Texture = <BaseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Clamp;
};
sampler2D GlowSampler = sampler_state { Texture = (GlowMap); };

#glsl RigidVS
in vec4 POSITION;
in vec2 TEXCOORD0;
out vec2 vUV;
void main() {
    vUV = TEXCOORD0 * Height;
    gl_Position = POSITION * WorldViewProj;
}
#endglsl

#glsl SkinnedVS
in vec4 POSITION;
in vec4 BLENDWEIGHT;
in vec4 BLENDINDICES;
in vec3 NORMAL;
in vec2 TEXCOORD1;
out vec2 vUV;
void main() {
    vec3 p = vec3(0.0);
    for (int i = 0; i < 4; ++i)
        p += (Bones[int(BLENDINDICES[i])] * POSITION) * BLENDWEIGHT[i];
    vUV = TEXCOORD1 + NORMAL.xy * 0.0;
    gl_Position = vec4(p, 1.0) * WorldViewProj;
}
#endglsl

#glsl TintPS
in vec2 vUV;
out vec4 oColor;
void main() {
    vec4 c = texture(BaseSampler, vUV) * Tint * max(dot(LightDir.xyz, vec3(0.0, 0.0, -1.0)), 0.0);
#if NbBones > 4
    c.a = 0.5;
#endif
    if (UseFog) c.rgb *= float(Mode);
    oColor = c;
}
#endglsl

technique Rigid < string shadername = "TestMaterial"; string classname = "KRMaterial"; int implementation = 0;
                  string desc = "rigid"; bool usesnirenderstate = true; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 RigidVS;
        PixelShader = compile ps_2_0 TintPS;
        ZEnable = true;
        CullMode = CCW;
        AlphaBlendEnable = false;
        SrcBlend = SrcAlpha;
        ColorOp[0] = Modulate;
        AddressV[0] = Wrap;
        FVF = XYZ | Normal | Tex1;
        LightEnable[1] = true;
        NPatchMode = 2.0;
        WorldTransform[0] = <WorldViewProj>;
        MaterialDiffuse = {1, 0, 0, 1};
        MaterialPower = 8;
        LightType[0] = 3;
        LightDirection[0] = {0, -1, 0};
        RenderState[60] = 0xFF00FF00;
    }
}

technique Skinned < string shadername = "TestMaterial"; int implementation = 1; int bonesperpartition = NbBones; >
{
    pass P0
    {
        VertexShader = compile vs_3_0 SkinnedVS;
        PixelShader = compile ps_3_0 TintPS;
    }
    pass Outline
    {
        VertexShader = compile vs_3_0 RigidVS;
        PixelShader = NULL;
        ZWriteEnable = false;
    }
}
)FX";

struct NullDeviceFixture : ::testing::Test {
    Dev::Ref<Dev::Factory> factory;
    Dev::Ref<Dev::Device> device;
    Dev::NullDevice* null = nullptr;

    void SetUp() override {
        factory = Dev::Ref<Dev::Factory>::Adopt(Dev::CreateFactory("null"));
        ASSERT_TRUE(factory);
        Dev::PresentParameters params;
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.Windowed = true;
        params.BackBufferFormat = Dev::D3DFMT_X8R8G8B8;
        ASSERT_EQ(factory->CreateDevice(0, Dev::D3DDEVTYPE_HAL, nullptr, Dev::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                        &params, device.Put()),
                  Dev::D3D_OK);
        null = static_cast<Dev::NullDevice*>(device.Get());
    }

    Dev::Ref<Dev::Effect> Make(Dev::Device* on, std::vector<Dev::EffectDefine> defines = {},
                               const char* text = kEffectText, std::string* errors = nullptr) {
        Dev::Ref<Dev::Effect> effect;
        std::string local;
        const Dev::Result r = Dev::CreateEffect(on, text, "Test.fx", defines.data(),
                                                static_cast<uint32_t>(defines.size()), 0, effect.Put(),
                                                errors ? errors : &local);
        EXPECT_EQ(r, Dev::D3D_OK) << (errors ? *errors : local);
        return effect;
    }
};

// Records every state-manager call, one line each.
class RecordingStates : public Dev::EffectStateManager {
public:
    std::vector<std::string> Log;
    uint32_t Refs = 0;

    Dev::Result QueryInterface(const Dev::Guid&, void** object) override {
        *object = nullptr;
        return Dev::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++Refs; }
    uint32_t Release() override { return --Refs; }
    Dev::Result SetTransform(uint32_t s, const Dev::Matrix& m) override {
        return Add("SetTransform(%u, %g)", s, m.m[0][0]);
    }
    Dev::Result SetMaterial(const Dev::Material& m) override {
        return Add("SetMaterial(%g %g %g %g, %g)", m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a, m.Power);
    }
    Dev::Result SetLight(uint32_t i, const Dev::Light& l) override {
        return Add("SetLight(%u, %u, %g %g %g)", i, l.Type, l.Direction[0], l.Direction[1], l.Direction[2]);
    }
    Dev::Result LightEnable(uint32_t i, bool e) override { return Add("LightEnable(%u, %d)", i, e); }
    Dev::Result SetRenderState(uint32_t s, uint32_t v) override { return Add("SetRenderState(%u, 0x%X)", s, v); }
    Dev::Result SetTexture(uint32_t s, Dev::BaseTexture* t) override {
        return Add("SetTexture(%u, %s)", s, t ? "texture" : "null");
    }
    Dev::Result SetTextureStageState(uint32_t s, uint32_t t, uint32_t v) override {
        return Add("SetTextureStageState(%u, %u, %u)", s, t, v);
    }
    Dev::Result SetSamplerState(uint32_t s, uint32_t t, uint32_t v) override {
        return Add("SetSamplerState(%u, %u, %u)", s, t, v);
    }
    Dev::Result SetNPatchMode(float f) override { return Add("SetNPatchMode(%g)", f); }
    Dev::Result SetFVF(uint32_t f) override { return Add("SetFVF(0x%X)", f); }
    Dev::Result SetVertexShader(Dev::Shader* s) override { return Add("SetVertexShader(%s)", s ? "program" : "null"); }
    Dev::Result SetPixelShader(Dev::Shader* s) override { return Add("SetPixelShader(%s)", s ? "program" : "null"); }
    Dev::Result SetVertexShaderConstantF(uint32_t r, const float* d, uint32_t n) override {
        std::string values;
        for (uint32_t i = 0; i < n * 4; ++i) values += (i ? " " : "") + Number(d[i]);
        return Add("VSF(%u, %u, %s)", r, n, values.c_str());
    }
    Dev::Result SetVertexShaderConstantI(uint32_t r, const int32_t* d, uint32_t n) override {
        return Add("VSI(%u, %u, %d)", r, n, d[0]);
    }
    Dev::Result SetVertexShaderConstantB(uint32_t r, const int32_t* d, uint32_t n) override {
        return Add("VSB(%u, %u, %d)", r, n, d[0]);
    }
    Dev::Result SetPixelShaderConstantF(uint32_t r, const float* d, uint32_t n) override {
        return Add("PSF(%u, %u, %g %g %g %g)", r, n, d[0], d[1], d[2], d[3]);
    }
    Dev::Result SetPixelShaderConstantI(uint32_t r, const int32_t* d, uint32_t n) override {
        return Add("PSI(%u, %u, %d)", r, n, d[0]);
    }
    Dev::Result SetPixelShaderConstantB(uint32_t r, const int32_t* d, uint32_t n) override {
        return Add("PSB(%u, %u, %d)", r, n, d[0]);
    }

    bool Has(const std::string& line) const { return std::find(Log.begin(), Log.end(), line) != Log.end(); }

private:
    static std::string Number(float f) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", f);
        return buffer;
    }
    Dev::Result Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buffer[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        Log.emplace_back(buffer);
        return Dev::D3D_OK;
    }
};

TEST_F(NullDeviceFixture, ParametersReflectNamesSemanticsClassesTypesAnnotationsAndDefaults) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetDevice(), nullptr);
    Dev::EffectDesc desc;
    ASSERT_EQ(effect->GetDesc(&desc), Dev::D3D_OK);
    EXPECT_EQ(desc.Parameters, 12u);
    EXPECT_EQ(desc.Techniques, 2u);

    struct Expected {
        const char* Name;
        const char* Semantic;
        Dev::ParameterClass Class;
        Dev::ParameterType Type;
        uint32_t Rows, Columns, Elements, Annotations;
    };
    const Expected table[] = {
        {"WorldViewProj", "WorldViewProjection", Dev::D3DXPC_MATRIX_COLUMNS, Dev::D3DXPT_FLOAT, 4, 4, 0, 0},
        {"Bones", "SkinBoneMatrix3", Dev::D3DXPC_MATRIX_ROWS, Dev::D3DXPT_FLOAT, 4, 3, 4, 0},
        {"LightDir", "GLOBAL", Dev::D3DXPC_VECTOR, Dev::D3DXPT_FLOAT, 1, 4, 0, 3},
        {"Tint", "ATTRIBUTE", Dev::D3DXPC_VECTOR, Dev::D3DXPT_FLOAT, 1, 4, 0, 1},
        {"Height", "", Dev::D3DXPC_SCALAR, Dev::D3DXPT_FLOAT, 1, 1, 0, 3},
        {"Mode", "", Dev::D3DXPC_SCALAR, Dev::D3DXPT_INT, 1, 1, 0, 0},
        {"UseFog", "", Dev::D3DXPC_SCALAR, Dev::D3DXPT_BOOL, 1, 1, 0, 0},
        {"Unread", "", Dev::D3DXPC_SCALAR, Dev::D3DXPT_FLOAT, 1, 1, 0, 0},
        {"BaseMap", "", Dev::D3DXPC_OBJECT, Dev::D3DXPT_TEXTURE, 0, 0, 0, 1},
        {"GlowMap", "", Dev::D3DXPC_OBJECT, Dev::D3DXPT_TEXTURE2D, 0, 0, 0, 0},
        {"BaseSampler", "", Dev::D3DXPC_OBJECT, Dev::D3DXPT_SAMPLER2D, 0, 0, 0, 0},
        {"GlowSampler", "", Dev::D3DXPC_OBJECT, Dev::D3DXPT_SAMPLER2D, 0, 0, 0, 0},
    };
    for (uint32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(table[i].Name);
        Dev::EffectHandle h = effect->GetParameter(nullptr, i);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(effect->GetParameterByName(nullptr, table[i].Name), h);
        Dev::ParameterDesc d;
        ASSERT_EQ(effect->GetParameterDesc(h, &d), Dev::D3D_OK);
        EXPECT_EQ(d.Name, table[i].Name);
        EXPECT_EQ(d.Semantic, table[i].Semantic);
        EXPECT_EQ(d.Class, table[i].Class);
        EXPECT_EQ(d.Type, table[i].Type);
        EXPECT_EQ(d.Rows, table[i].Rows);
        EXPECT_EQ(d.Columns, table[i].Columns);
        EXPECT_EQ(d.Elements, table[i].Elements);
        EXPECT_EQ(d.Annotations, table[i].Annotations);
    }
    EXPECT_EQ(effect->GetParameter(nullptr, 12), nullptr);
    EXPECT_EQ(effect->GetParameterBySemantic(nullptr, "worldviewprojection"), effect->GetParameter(nullptr, 0));

    // Typed annotations.
    Dev::EffectHandle light = effect->GetParameterByName(nullptr, "LightDir");
    std::string text;
    ASSERT_EQ(effect->GetString(effect->GetAnnotationByName(light, "desc"), &text), Dev::D3D_OK);
    EXPECT_EQ(text, "light");
    bool hidden = false;
    ASSERT_EQ(effect->GetBool(effect->GetAnnotation(light, 1), &hidden), Dev::D3D_OK);
    EXPECT_TRUE(hidden);
    Dev::ParameterDesc ad;
    ASSERT_EQ(effect->GetParameterDesc(effect->GetAnnotation(light, 2), &ad), Dev::D3D_OK);
    EXPECT_EQ(ad.Name, "uimin");
    EXPECT_EQ(ad.Class, Dev::D3DXPC_VECTOR);
    EXPECT_EQ(ad.Columns, 4u);
    Dev::EffectHandle height = effect->GetParameterByName(nullptr, "Height");
    int32_t ntm = 0;
    ASSERT_EQ(effect->GetInt(effect->GetAnnotationByName(height, "NTMIndex"), &ntm), Dev::D3D_OK);
    EXPECT_EQ(ntm, 2);
    float max = 0;
    ASSERT_EQ(effect->GetFloat(effect->GetAnnotationByName(height, "max"), &max), Dev::D3D_OK);
    EXPECT_EQ(max, 10.0f);

    // Defaults.
    float v[4];
    ASSERT_EQ(effect->GetVector(effect->GetParameterByName(nullptr, "Tint"), v), Dev::D3D_OK);
    EXPECT_EQ(v[1], 0.5f);
    EXPECT_EQ(v[2], 0.25f);
    float f = 0;
    ASSERT_EQ(effect->GetFloat(height, &f), Dev::D3D_OK);
    EXPECT_EQ(f, 2.5f);
    int32_t mode = 0;
    ASSERT_EQ(effect->GetInt(effect->GetParameterByName(nullptr, "Mode"), &mode), Dev::D3D_OK);
    EXPECT_EQ(mode, 3);
    Dev::Matrix m;
    ASSERT_EQ(effect->GetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), &m), Dev::D3D_OK);
    EXPECT_EQ(m.m[0][0], 0.0f);  // no default: zero
    // Array elements.
    Dev::EffectHandle bones = effect->GetParameterByName(nullptr, "Bones");
    Dev::EffectHandle bone2 = effect->GetParameterElement(bones, 2);
    ASSERT_NE(bone2, nullptr);
    EXPECT_EQ(effect->GetParameterElement(bones, 4), nullptr);
    ASSERT_EQ(effect->GetParameterDesc(bone2, &ad), Dev::D3D_OK);
    EXPECT_EQ(ad.Name, "Bones[2]");
    EXPECT_EQ(ad.Elements, 0u);
}

TEST_F(NullDeviceFixture, TechniquesReflectAnnotationsPassVersionsAndVertexInputs) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr);
    ASSERT_TRUE(effect);
    Dev::EffectHandle rigid = effect->GetTechniqueByName("Rigid");
    Dev::EffectHandle skinned = effect->GetTechnique(1);
    ASSERT_TRUE(rigid && skinned);
    Dev::TechniqueDesc td;
    ASSERT_EQ(effect->GetTechniqueDesc(skinned, &td), Dev::D3D_OK);
    EXPECT_EQ(td.Name, "Skinned");
    EXPECT_EQ(td.Passes, 2u);
    EXPECT_EQ(td.Annotations, 3u);
    int32_t bones = 0;
    ASSERT_EQ(effect->GetInt(effect->GetAnnotationByName(skinned, "bonesperpartition"), &bones), Dev::D3D_OK);
    EXPECT_EQ(bones, 4);
    std::string text;
    ASSERT_EQ(effect->GetString(effect->GetAnnotationByName(rigid, "classname"), &text), Dev::D3D_OK);
    EXPECT_EQ(text, "KRMaterial");
    bool flag = false;
    ASSERT_EQ(effect->GetBool(effect->GetAnnotationByName(rigid, "usesnirenderstate"), &flag), Dev::D3D_OK);
    EXPECT_TRUE(flag);

    Dev::PassDesc pd;
    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(rigid, 0), &pd), Dev::D3D_OK);
    EXPECT_EQ(pd.Name, "P0");
    EXPECT_EQ(pd.VertexShaderVersion, Dev::D3DVS_VERSION(2, 0));
    EXPECT_EQ(pd.PixelShaderVersion, Dev::D3DPS_VERSION(2, 0));
    ASSERT_EQ(pd.VertexInputs.size(), 2u);
    EXPECT_EQ(pd.VertexInputs[0].Usage, Dev::D3DDECLUSAGE_POSITION);
    EXPECT_EQ(pd.VertexInputs[1].Usage, Dev::D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(pd.VertexInputs[1].UsageIndex, 0u);

    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(skinned, 0), &pd), Dev::D3D_OK);
    EXPECT_EQ(pd.VertexShaderVersion, Dev::D3DVS_VERSION(3, 0));
    std::vector<std::pair<uint32_t, uint32_t>> inputs;
    for (const Dev::ShaderSemantic& s : pd.VertexInputs) inputs.emplace_back(s.Usage, s.UsageIndex);
    std::sort(inputs.begin(), inputs.end());
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {Dev::D3DDECLUSAGE_POSITION, 0}, {Dev::D3DDECLUSAGE_BLENDWEIGHT, 0}, {Dev::D3DDECLUSAGE_BLENDINDICES, 0},
        {Dev::D3DDECLUSAGE_NORMAL, 0}, {Dev::D3DDECLUSAGE_TEXCOORD, 1}};
    EXPECT_EQ(inputs, expected);

    Dev::EffectHandle outline = effect->GetPassByName(skinned, "Outline");
    ASSERT_EQ(effect->GetPassDesc(outline, &pd), Dev::D3D_OK);
    EXPECT_EQ(pd.PixelShaderVersion, 0u);
    EXPECT_EQ(effect->GetPassStage(outline, true), nullptr);
    ASSERT_NE(effect->GetPassStage(outline, false), nullptr);
}

TEST_F(NullDeviceFixture, ParametersAreUsedOnlyWhereAPassReadsThem) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr);
    ASSERT_TRUE(effect);
    Dev::EffectHandle rigid = effect->GetTechniqueByName("Rigid");
    Dev::EffectHandle skinned = effect->GetTechniqueByName("Skinned");
    auto used = [&](const char* name, Dev::EffectHandle t) {
        return effect->IsParameterUsed(effect->GetParameterByName(nullptr, name), t);
    };
    EXPECT_TRUE(used("WorldViewProj", rigid));
    EXPECT_FALSE(used("Bones", rigid));
    EXPECT_TRUE(used("Bones", skinned));
    EXPECT_TRUE(effect->IsParameterUsed(effect->GetParameterElement(effect->GetParameterByName(nullptr, "Bones"), 1),
                                        skinned));
    EXPECT_TRUE(used("Height", rigid));
    EXPECT_TRUE(used("Tint", skinned));
    EXPECT_FALSE(used("Unread", rigid));
    EXPECT_FALSE(used("Unread", skinned));
    // A texture is used through the sampler that reads it.
    EXPECT_TRUE(used("BaseMap", rigid));
    EXPECT_TRUE(used("BaseSampler", rigid));
    EXPECT_FALSE(used("GlowMap", rigid));
    EXPECT_FALSE(used("GlowSampler", skinned));
    EXPECT_FALSE(used("WorldViewProj", nullptr));
}

TEST_F(NullDeviceFixture, DefinesReachTheDescriptionAndEveryStage) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr, {{"NbBones", "20"}, {"CFXLIBRARY_COMPILE", "1"}});
    ASSERT_TRUE(effect);
    Dev::ParameterDesc d;
    ASSERT_EQ(effect->GetParameterDesc(effect->GetParameterByName(nullptr, "Bones"), &d), Dev::D3D_OK);
    EXPECT_EQ(d.Elements, 20u);
    Dev::EffectHandle skinned = effect->GetTechniqueByName("Skinned");
    int32_t bones = 0;
    ASSERT_EQ(effect->GetInt(effect->GetAnnotationByName(skinned, "bonesperpartition"), &bones), Dev::D3D_OK);
    EXPECT_EQ(bones, 20);
    for (bool pixel : {false, true}) {
        const Dev::EffectStageInfo* stage = effect->GetPassStage(effect->GetPass(skinned, 0), pixel);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->Source.rfind("#version 330 core\n#define NbBones 20\n#define CFXLIBRARY_COMPILE 1\n", 0), 0u)
            << stage->Source;
        EXPECT_NE(stage->Source.find("uniform mat4x3 Bones[20];"), std::string::npos);
    }
    // The bone array fills 20 x 4 registers (row-major 4x3: one per row).
    const Dev::EffectStageInfo* vs = effect->GetPassStage(effect->GetPass(skinned, 0), false);
    bool found = false;
    for (const auto& c : vs->Constants)
        if (c.Name == "Bones") {
            found = true;
            EXPECT_EQ(c.Count, 80u);
        }
    EXPECT_TRUE(found);
}

TEST_F(NullDeviceFixture, AParseOnlyEffectReflectsButDoesNotDraw) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(1)), Dev::D3D_OK);
    uint32_t passes = 0;
    EXPECT_EQ(effect->Begin(&passes, Dev::D3DXFX_DONOTSAVESTATE), Dev::D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceFixture, TechniquesValidateAgainstTheDeviceShaderVersions) {
    Dev::NullProfile saved = Dev::NullDefaultProfile();
    Dev::NullDefaultProfile().DeviceCaps.VertexShaderVersion = Dev::D3DVS_VERSION(2, 0);
    Dev::NullDefaultProfile().DeviceCaps.PixelShaderVersion = Dev::D3DPS_VERSION(2, 0);
    SetUp();
    Dev::NullDefaultProfile() = saved;
    Dev::Ref<Dev::Effect> effect = Make(device.Get());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetDevice(), device.Get());
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(0)), Dev::D3D_OK);
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(1)), Dev::E_FAIL);
    Dev::EffectHandle next = nullptr;
    ASSERT_EQ(effect->FindNextValidTechnique(nullptr, &next), Dev::D3D_OK);
    EXPECT_EQ(next, effect->GetTechnique(0));
    ASSERT_EQ(effect->FindNextValidTechnique(next, &next), Dev::D3D_OK);
    EXPECT_EQ(next, nullptr);
}

TEST_F(NullDeviceFixture, EveryPassStateLeavesThroughTheStateManager) {
    null->EnableCallLog(true);
    Dev::Ref<Dev::Effect> effect = Make(device.Get());
    ASSERT_TRUE(effect);
    RecordingStates states;
    ASSERT_EQ(effect->SetStateManager(&states), Dev::D3D_OK);
    EXPECT_EQ(states.Refs, 1u);
    Dev::Ref<Dev::Texture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, Dev::D3DFMT_A8R8G8B8, Dev::D3DPOOL_MANAGED, texture.Put()),
              Dev::D3D_OK);
    ASSERT_EQ(effect->SetTexture(effect->GetParameterByName(nullptr, "BaseMap"), texture.Get()), Dev::D3D_OK);
    Dev::Matrix wvp = Dev::Matrix::Identity();
    wvp.m[0][1] = 5.0f;  // row 0, column 1
    ASSERT_EQ(effect->SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), wvp), Dev::D3D_OK);

    null->ClearCallLog();
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("Rigid")), Dev::D3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, Dev::D3DXFX_DONOTSAVESTATE | Dev::D3DXFX_DONOTSAVESHADERSTATE), Dev::D3D_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), Dev::D3D_OK);
    const std::vector<std::string> expectedStates = {
        "SetVertexShader(program)",
        "SetPixelShader(program)",
        "SetRenderState(7, 0x1)",
        "SetRenderState(22, 0x3)",
        "SetRenderState(27, 0x0)",
        "SetRenderState(19, 0x5)",
        "SetTextureStageState(0, 1, 4)",
        "SetSamplerState(0, 2, 1)",
        "SetFVF(0x112)",
        "LightEnable(1, 1)",
        "SetNPatchMode(2)",
        "SetTransform(256, 1)",
        "SetMaterial(1 0 0 1, 8)",
        "SetLight(0, 3, 0 -1 0)",
        "SetRenderState(60, 0xFF00FF00)",
        // The sampler's texture and states, then the constants.
        "SetTexture(0, texture)",
        "SetSamplerState(0, 6, 2)",
        "SetSamplerState(0, 5, 2)",
        "SetSamplerState(0, 1, 3)",
    };
    ASSERT_GE(states.Log.size(), expectedStates.size());
    EXPECT_EQ(std::vector<std::string>(states.Log.begin(), states.Log.begin() + expectedStates.size()),
              expectedStates);
    // A column-major matrix goes one column per register: the second is
    // (m01, m11, m21, m31) = (5, 1, 0, 0).
    const Dev::EffectStageInfo* vs = effect->GetPassStage(effect->GetPass(effect->GetTechnique(0), 0), false);
    uint32_t wvpRegister = 99;
    for (const auto& c : vs->Constants)
        if (c.Name == "WorldViewProj") wvpRegister = c.Register;
    ASSERT_NE(wvpRegister, 99u);
    EXPECT_TRUE(states.Has("VSF(" + std::to_string(wvpRegister) + ", 4, 1 0 0 0 5 1 0 0 0 0 1 0 0 0 0 1)"))
        << ::testing::PrintToString(states.Log);
    // Integers and bools go to their own register files.
    EXPECT_TRUE(states.Has("PSI(0, 1, 3)")) << ::testing::PrintToString(states.Log);
    EXPECT_TRUE(states.Has("PSB(0, 1, 1)")) << ::testing::PrintToString(states.Log);
    // Nothing reached the device itself.
    EXPECT_TRUE(null->GetCallLog().empty()) << ::testing::PrintToString(null->GetCallLog());

    // CommitChanges sends what changed since, and only that.
    states.Log.clear();
    ASSERT_EQ(effect->CommitChanges(), Dev::D3D_OK);
    EXPECT_TRUE(states.Log.empty()) << ::testing::PrintToString(states.Log);
    ASSERT_EQ(effect->SetFloat(effect->GetParameterByName(nullptr, "Height"), 4.0f), Dev::D3D_OK);
    ASSERT_EQ(effect->SetFloat(effect->GetParameterByName(nullptr, "Unread"), 4.0f), Dev::D3D_OK);
    ASSERT_EQ(effect->CommitChanges(), Dev::D3D_OK);
    ASSERT_EQ(states.Log.size(), 1u) << ::testing::PrintToString(states.Log);
    EXPECT_EQ(states.Log[0].rfind("VSF(", 0), 0u);
    EXPECT_NE(states.Log[0].find("4 0 0 0)"), std::string::npos);
    ASSERT_EQ(effect->EndPass(), Dev::D3D_OK);
    ASSERT_EQ(effect->End(), Dev::D3D_OK);

    // Without a manager the states go to the device.
    ASSERT_EQ(effect->SetStateManager(nullptr), Dev::D3D_OK);
    EXPECT_EQ(states.Refs, 0u);
    null->ClearCallLog();
    ASSERT_EQ(effect->Begin(&passes, 0), Dev::D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), Dev::D3D_OK);
    const auto& log = null->GetCallLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState(22, 0x3)"), log.end()) << ::testing::PrintToString(log);
    EXPECT_EQ(effect->BeginPass(0), Dev::D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->EndPass(), Dev::D3D_OK);
    ASSERT_EQ(effect->End(), Dev::D3D_OK);
}

TEST_F(NullDeviceFixture, ProgramsAreMadeOnTheDeviceAndAgainAfterAReset) {
    null->EnableCallLog(true);
    Dev::Ref<Dev::Effect> effect = Make(device.Get());
    ASSERT_TRUE(effect);
    auto count = [&](const char* prefix) {
        return std::count_if(null->GetCallLog().begin(), null->GetCallLog().end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Rigid's and Outline's vertex programs are one text, as are the pixel
    // programs of Rigid and Skinned: each text is made once.
    EXPECT_EQ(count("CreateVertexShader"), 2);
    EXPECT_EQ(count("CreatePixelShader"), 1);
    null->ClearCallLog();
    ASSERT_EQ(effect->OnLostDevice(), Dev::D3D_OK);
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(0)), Dev::E_FAIL);
    ASSERT_EQ(effect->OnResetDevice(), Dev::D3D_OK);
    EXPECT_EQ(count("CreateVertexShader"), 2);
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(0)), Dev::D3D_OK);
}

TEST_F(NullDeviceFixture, BrokenFilesGiveTheReasonWithTheirLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"float4 A = {1, 2, 3, 4, 5};\n", "Broken.fx(1): too many values for A"},
        {"\nfloat4 A\n", "Broken.fx(2): expects ';'"},
        {"wobble A;\n", "Broken.fx(1): unknown type wobble"},
        {"#if 1\nfloat A;\n", "#if without #endif"},
        {"technique T { pass { VertexShader = compile vs_2_0 Missing; } }\n", "no GLSL block Missing"},
        {"technique T { pass { CullMode = Sideways; } }\n", "unknown state value 'Sideways'"},
        {"#glsl VS\nin vec4 POSITION;\nvoid main() { gl_Position = POSITION * Nothing; }\n#endglsl\n"
         "technique T { pass { VertexShader = compile vs_2_0 VS; } }\n",
         "Broken.fx: technique T, pass 0, vertex program:\n"},
        {"#glsl VS\nin vec4 SPEED;\nvoid main() { gl_Position = SPEED; }\n#endglsl\n"
         "technique T { pass { VertexShader = compile vs_2_0 VS; } }\n",
         "vertex input SPEED names no vertex element"},
    };
    for (const Case& c : cases) {
        Dev::Ref<Dev::Effect> effect;
        std::string errors;
        EXPECT_EQ(Dev::CreateEffect(nullptr, c.Text, "Broken.fx", nullptr, 0, 0, effect.Put(), &errors), Dev::E_FAIL)
            << c.Text;
        EXPECT_FALSE(effect);
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
    }
    // The compiler's message names the line of the file.
    std::string errors;
    Dev::Ref<Dev::Effect> effect;
    Dev::CreateEffect(nullptr, cases[6].Text, "Broken.fx", nullptr, 0, 0, effect.Put(), &errors);
    EXPECT_NE(errors.find("0:3:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Nothing"), std::string::npos) << errors;
    EXPECT_EQ(Dev::CreateEffectFromFile(nullptr, "/no/such/file.fx", nullptr, 0, 0, effect.Put(), &errors),
              Dev::D3DERR_NOTFOUND);
}

TEST_F(NullDeviceFixture, StagesReflectAlikeForABackendThatReadsTheirText) {
    Dev::Ref<Dev::Effect> effect = Make(nullptr);
    ASSERT_TRUE(effect);
    for (uint32_t t = 0; t < 2; ++t) {
        Dev::EffectHandle technique = effect->GetTechnique(t);
        Dev::TechniqueDesc td;
        ASSERT_EQ(effect->GetTechniqueDesc(technique, &td), Dev::D3D_OK);
        for (uint32_t p = 0; p < td.Passes; ++p) {
            const Dev::EffectStageInfo* vs = effect->GetPassStage(effect->GetPass(technique, p), false);
            const Dev::EffectStageInfo* ps = effect->GetPassStage(effect->GetPass(technique, p), true);
            ASSERT_NE(vs, nullptr);
            // Both stages declare the pass's samplers, in unit order.
            const std::vector<std::string> units = Dev::GlslSamplerUnits(vs->Source);
            if (ps) {
                EXPECT_EQ(Dev::GlslSamplerUnits(ps->Source), units);
            }
            for (const Dev::EffectStageInfo* stage : {vs, ps}) {
                if (!stage) continue;
                for (const auto& s : stage->Samplers) {
                    ASSERT_LT(s.Unit, units.size());
                    EXPECT_EQ(units[s.Unit], s.Name);
                }
                // Reflecting the text again gives the same registers.
                Dev::GlslReflection r;
                ASSERT_TRUE(Dev::ReflectGlsl(stage->Source, stage == ps, &r, nullptr));
                for (const auto& c : stage->Constants) {
                    const Dev::GlslUniform* u = r.Find(c.Name);
                    ASSERT_NE(u, nullptr) << c.Name;
                    EXPECT_EQ(u->Register, c.Register);
                    EXPECT_EQ(u->Count, c.Count);
                }
            }
        }
    }
    EXPECT_EQ(Dev::GlslSamplerUnits("uniform  highp sampler2D A;\nuniform vec4 B;\n uniform samplerCube C[2];\n"),
              (std::vector<std::string>{"A", "C"}));
}

TEST(EffectNames, ProfilesAndVertexInputs) {
    EXPECT_EQ(Dev::ParseShaderProfile("vs_3_0"), Dev::D3DVS_VERSION(3, 0));
    EXPECT_EQ(Dev::ParseShaderProfile("ps_2_0"), Dev::D3DPS_VERSION(2, 0));
    EXPECT_EQ(Dev::ParseShaderProfile("vs_1_1"), Dev::D3DVS_VERSION(1, 1));
    EXPECT_EQ(Dev::ParseShaderProfile("ps_2_x"), Dev::D3DPS_VERSION(2, 1));
    EXPECT_EQ(Dev::ParseShaderProfile("gs_4_0"), 0u);
    Dev::ShaderSemantic s;
    ASSERT_TRUE(Dev::VertexInputSemantic("TEXCOORD7", &s));
    EXPECT_EQ(s.Usage, Dev::D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(s.UsageIndex, 7u);
    ASSERT_TRUE(Dev::VertexInputSemantic("BINORMAL", &s));
    EXPECT_EQ(s.Usage, Dev::D3DDECLUSAGE_BINORMAL);
    EXPECT_FALSE(Dev::VertexInputSemantic("NORMAL1", &s));
    EXPECT_FALSE(Dev::VertexInputSemantic("TEXCOORD8", &s));
    EXPECT_FALSE(Dev::VertexInputSemantic("Position", &s));
}

} // namespace
