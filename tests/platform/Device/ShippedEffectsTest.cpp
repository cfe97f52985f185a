// The shipped effect files (content/Data/3d/Shaders) carry what the game's
// materials and render steps ask of them.

#include <gtest/gtest.h>

#include <map>

#include "platform/Device/Effect.h"
#include "platform/Device/NullDevice.h"

namespace {

std::string ShippedShaderPath(const char* file) { return std::string(KRUNBALL_DATA_DIR) + "/3d/Shaders/" + file; }

// The defines of a compiled variant: every material and public flag (0 unless
// given), then CFXLIBRARY_COMPILE.
std::vector<Dev::EffectDefine> ShippedVariant(std::map<std::string, int> values) {
    static const char* const flags[] = {
        "NbBones", "NbBonesPerVertex", "NbUVSets", "HasVertexColor", "HasBT", "HasBaseMap", "HasGlowMap",
        "HasGlossMap", "HasShaderMap0", "HasShaderMap1", "HasShaderMap2", "HasShaderMap3", "HasShaderMap4",
        "HasShaderMap5", "HasShaderMap6", "HasShaderMap7", "HasBaseMapTransform", "DepthWrite", "DepthRead",
        "Anisotropy", "UseAGBNormalMap", "SceneShadowMap", "GlowingObject", "ShowDiffuseMap", "ShowNormalMap",
        "ShowSpecMap", "ShowGlowMap", "ShowCubeMap", "IgnoreShadows", "ShowDiffuseLighting",
        "ShowSpecularLighting", "IgnoreNormalMap", "UsePCF", "FullLightingIndexed", "EndPublic"};
    std::vector<Dev::EffectDefine> defines;
    for (const char* f : flags) {
        auto it = values.find(f);
        defines.push_back({f, std::to_string(it == values.end() ? 0 : it->second)});
        if (it != values.end()) values.erase(it);
    }
    for (const auto& [name, value] : values) defines.push_back({name, std::to_string(value)});
    defines.push_back({"CFXLIBRARY_COMPILE", "1"});
    return defines;
}

Dev::Ref<Dev::Effect> LoadShipped(const char* file, const std::vector<Dev::EffectDefine>& defines = {},
                                  Dev::Device* device = nullptr) {
    Dev::Ref<Dev::Effect> effect;
    std::string errors;
    EXPECT_EQ(Dev::CreateEffectFromFile(device, ShippedShaderPath(file), defines.data(),
                                        static_cast<uint32_t>(defines.size()), 0, effect.Put(), &errors),
              Dev::D3D_OK)
        << errors;
    return effect;
}

std::string ShippedString(Dev::Effect* effect, Dev::EffectHandle object, const char* annotation) {
    std::string s;
    effect->GetString(effect->GetAnnotationByName(object, annotation), &s);
    return s;
}

std::vector<uint32_t> ShippedInputs(Dev::Effect* effect, uint32_t technique) {
    Dev::PassDesc pd;
    effect->GetPassDesc(effect->GetPass(effect->GetTechnique(technique), 0), &pd);
    std::vector<uint32_t> out;
    for (const Dev::ShaderSemantic& s : pd.VertexInputs) out.push_back(s.Usage * 16 + s.UsageIndex);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedEffects, MaterialsNameTheirShadersAndClasses) {
    struct Case {
        const char* File;
        const char* Technique;
        const char* Shader;
        const char* Class;
    };
    const Case cases[] = {
        {"PostProcess.fx", "PostProcess", "PostProcess", "PostProcess"},
        {"DMMaterial.fx", "DMMaterial", "DMMaterial", "DMMaterial"},
        {"BlackMaterial.fx", "BlackMaterial", "BlackMaterial", "KRMaterial"},
        {"KRMaterial.fx", "KRMaterial_PerPixel", "KRMaterial", "KRMaterial"},
        {"KRMaterial.fx", "KRMaterial_PerVertex", "KRMaterial", "KRMaterial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Technique);
        Dev::Ref<Dev::Effect> effect = LoadShipped(c.File);
        ASSERT_TRUE(effect);
        Dev::EffectHandle t = effect->GetTechniqueByName(c.Technique);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(ShippedString(effect.Get(), t, "shadername"), c.Shader);
        EXPECT_EQ(ShippedString(effect.Get(), t, "classname"), c.Class);
    }
    // Implementation 0 needs shader model 3, implementation 1 runs on 2.0.
    Dev::Ref<Dev::Effect> kr = LoadShipped("KRMaterial.fx");
    int32_t implementation = -1;
    kr->GetInt(kr->GetAnnotationByName(kr->GetTechnique(1), "implementation"), &implementation);
    EXPECT_EQ(implementation, 1);
    Dev::PassDesc pd;
    kr->GetPassDesc(kr->GetPass(kr->GetTechnique(0), 0), &pd);
    EXPECT_EQ(pd.VertexShaderVersion, Dev::D3DVS_VERSION(3, 0));
    kr->GetPassDesc(kr->GetPass(kr->GetTechnique(1), 0), &pd);
    EXPECT_EQ(pd.VertexShaderVersion, Dev::D3DVS_VERSION(2, 0));
    EXPECT_EQ(pd.PixelShaderVersion, Dev::D3DPS_VERSION(2, 0));
}

TEST(ShippedEffects, PostProcessReadsTheQuadsExtraDataAndMapsPerContext) {
    Dev::Ref<Dev::Effect> base = LoadShipped("PostProcess.fx");
    ASSERT_TRUE(base);
    Dev::EffectHandle technique = base->GetTechnique(0);
    struct Attribute {
        const char* Name;
        Dev::ParameterClass Class;
        uint32_t Columns;
    };
    const Attribute attributes[] = {
        {"vBlurParams", Dev::D3DXPC_VECTOR, 3}, {"vGlowThreshold", Dev::D3DXPC_VECTOR, 4},
        {"TexOffset", Dev::D3DXPC_VECTOR, 2},   {"TexOffsetMap0", Dev::D3DXPC_VECTOR, 2},
        {"TexOffsetMap1", Dev::D3DXPC_VECTOR, 2}, {"QuadDepth", Dev::D3DXPC_SCALAR, 1},
    };
    for (const Attribute& a : attributes) {
        SCOPED_TRACE(a.Name);
        Dev::EffectHandle h = base->GetParameterByName(nullptr, a.Name);
        Dev::ParameterDesc d;
        ASSERT_EQ(base->GetParameterDesc(h, &d), Dev::D3D_OK);
        EXPECT_EQ(d.Semantic, "ATTRIBUTE");
        EXPECT_EQ(d.Class, a.Class);
        EXPECT_EQ(d.Columns, a.Columns);
        EXPECT_TRUE(base->IsParameterUsed(h, technique));  // the base compile reads them all
    }
    // Base map and shader maps 0 and 1.
    Dev::EffectHandle map1 = base->GetParameterByName(nullptr, "Map1");
    EXPECT_EQ(ShippedString(base.Get(), map1, "NTM"), "shader");
    int32_t index = -1;
    base->GetInt(base->GetAnnotationByName(map1, "NTMIndex"), &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ShippedString(base.Get(), base->GetParameterByName(nullptr, "BaseMap"), "NTM"), "base");

    // Each context's variant reads what its pass needs, and no more.
    struct Context {
        const char* Flag;
        int Value;
        std::vector<const char*> Used;
        std::vector<const char*> Unused;
    };
    const Context contexts[] = {
        {"BlurMethod", 2, {"BaseMap", "vBlurParams", "TexOffset"}, {"Map0", "Map1", "vGlowThreshold"}},
        {"BlurMethod", 3, {"BaseMap", "vBlurParams", "TexOffset"}, {"Map0", "Map1"}},
        {"RemoveLowLuminance", 1, {"BaseMap", "vGlowThreshold"}, {"Map0", "vBlurParams"}},
        {"GlowAssembly", 1, {"BaseMap", "Map0", "Map1", "TexOffsetMap0", "TexOffsetMap1", "vBlurParams"}, {}},
        {"PostFinal", 1, {"BaseMap", "Map0"}, {"Map1", "vBlurParams"}},
        {"Gutter", 1, {"BaseMap"}, {"Map0"}},
        {"None", 0, {"QuadDepth"}, {"BaseMap", "Map0", "Map1"}},
    };
    for (const Context& c : contexts) {
        SCOPED_TRACE(std::string(c.Flag) + " " + std::to_string(c.Value));
        Dev::Ref<Dev::Effect> variant = LoadShipped("PostProcess.fx", ShippedVariant({{c.Flag, c.Value}}));
        ASSERT_TRUE(variant);
        Dev::EffectHandle t = variant->GetTechnique(0);
        for (const char* name : c.Used)
            EXPECT_TRUE(variant->IsParameterUsed(variant->GetParameterByName(nullptr, name), t)) << name;
        for (const char* name : c.Unused)
            EXPECT_FALSE(variant->IsParameterUsed(variant->GetParameterByName(nullptr, name), t)) << name;
        const Dev::EffectStageInfo* ps = variant->GetPassStage(variant->GetPass(t, 0), true);
        ASSERT_NE(ps, nullptr);
        if (std::string(c.Flag) != "None") {
            EXPECT_NE(ps->Source.find("#define " + std::string(c.Flag) + " " + std::to_string(c.Value) + "\n"),
                      std::string::npos);
        }
    }
}

TEST(ShippedEffects, SkinnedVariantsSizeTheBoneArrayAndReadTheBlendInputs) {
    for (int bones : {4, 20, 60}) {
        SCOPED_TRACE(bones);
        Dev::Ref<Dev::Effect> effect = LoadShipped(
            "KRMaterial.fx", ShippedVariant({{"NbBones", bones}, {"NbBonesPerVertex", 4}, {"NbUVSets", 1},
                                             {"HasBaseMap", 1}}));
        ASSERT_TRUE(effect);
        Dev::ParameterDesc d;
        ASSERT_EQ(effect->GetParameterDesc(effect->GetParameterByName(nullptr, "Bones"), &d), Dev::D3D_OK);
        EXPECT_EQ(d.Elements, static_cast<uint32_t>(bones));
        EXPECT_EQ(d.Semantic, "BoneMatrix3");
        const Dev::EffectStageInfo* vs = effect->GetPassStage(effect->GetPass(effect->GetTechnique(1), 0), false);
        ASSERT_NE(vs, nullptr);
        for (const auto& c : vs->Constants)
            if (c.Name == "Bones") {
                EXPECT_EQ(c.Count, static_cast<uint32_t>(bones) * 3);
            }
        const std::vector<uint32_t> expected = {Dev::D3DDECLUSAGE_POSITION * 16, Dev::D3DDECLUSAGE_BLENDWEIGHT * 16,
                                                Dev::D3DDECLUSAGE_BLENDINDICES * 16, Dev::D3DDECLUSAGE_NORMAL * 16,
                                                Dev::D3DDECLUSAGE_TEXCOORD * 16};
        EXPECT_EQ(ShippedInputs(effect.Get(), 1), expected);
    }
    // A rigid mesh without texture coordinates reads neither blend inputs nor TEXCOORD0.
    Dev::Ref<Dev::Effect> rigid = LoadShipped("KRMaterial.fx", ShippedVariant({{"NbBones", 4}}));
    ASSERT_TRUE(rigid);
    EXPECT_EQ(ShippedInputs(rigid.Get(), 0),
              (std::vector<uint32_t>{Dev::D3DDECLUSAGE_POSITION * 16, Dev::D3DDECLUSAGE_NORMAL * 16}));
    EXPECT_FALSE(rigid->IsParameterUsed(rigid->GetParameterByName(nullptr, "Bones"), rigid->GetTechnique(0)));
    // The base compile is skinned with 20 bones, as the bonesperpartition annotation wants.
    Dev::Ref<Dev::Effect> base = LoadShipped("KRMaterial.fx");
    for (uint32_t t = 0; t < 2; ++t) {
        EXPECT_TRUE(base->IsParameterUsed(base->GetParameterByName(nullptr, "Bones"), base->GetTechnique(t)));
        int32_t perPartition = 0;
        base->GetInt(base->GetAnnotationByName(base->GetTechnique(t), "bonesperpartition"), &perPartition);
        EXPECT_EQ(perPartition, 20);
    }
}

TEST(ShippedEffects, ShadowsAndPCFMakeTheirOwnPrograms) {
    auto pixelText = [](std::map<std::string, int> flags) {
        Dev::Ref<Dev::Effect> e = LoadShipped("KRMaterial.fx", ShippedVariant(flags));
        if (!e) return std::pair<std::string, bool>();
        Dev::EffectHandle t = e->GetTechnique(0);
        return std::make_pair(e->GetPassStage(e->GetPass(t, 0), true)->Source,
                              e->IsParameterUsed(e->GetParameterByName(nullptr, "ShadowMap"), t));
    };
    const auto plain = pixelText({{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}});
    const auto shadowed = pixelText({{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"SceneShadowMap", 1}});
    const auto pcf = pixelText({{"NbBones", 4}, {"NbUVSets", 1}, {"HasBaseMap", 1}, {"SceneShadowMap", 1},
                                {"UsePCF", 1}});
    EXPECT_FALSE(plain.second);
    EXPECT_TRUE(shadowed.second);
    EXPECT_TRUE(pcf.second);
    EXPECT_NE(shadowed.first, pcf.first);
}

TEST(ShippedEffects, TheNdfLookupIsAVolumeTexture) {
    Dev::ImageInfo info;
    const std::string path = ShippedShaderPath("Data/Textures/KrunballNDF.dds");
    ASSERT_EQ(Dev::GetImageInfoFromFile(path, &info), Dev::D3D_OK);
    EXPECT_EQ(info.ResourceType, Dev::D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(info.Width, 32u);
    EXPECT_EQ(info.Depth, 8u);
    Dev::Ref<Dev::Factory> factory = Dev::Ref<Dev::Factory>::Adopt(Dev::CreateFactory("null"));
    Dev::PresentParameters params;
    params.BackBufferFormat = Dev::D3DFMT_X8R8G8B8;
    params.Windowed = true;
    Dev::Ref<Dev::Device> device;
    ASSERT_EQ(factory->CreateDevice(0, Dev::D3DDEVTYPE_HAL, nullptr, Dev::D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                    device.Put()),
              Dev::D3D_OK);
    Dev::Ref<Dev::BaseTexture> texture;
    ASSERT_EQ(Dev::CreateVolumeTextureFromFile(device.Get(), path, 1, Dev::D3DPOOL_MANAGED, texture.Put()),
              Dev::D3D_OK);
    // Every shipped effect also draws on a device of shader model 3.
    for (const char* file : {"PostProcess.fx", "KRMaterial.fx", "DMMaterial.fx", "BlackMaterial.fx"}) {
        Dev::Ref<Dev::Effect> effect = LoadShipped(file, {}, device.Get());
        ASSERT_TRUE(effect) << file;
        EXPECT_EQ(effect->ValidateTechnique(effect->GetTechnique(0)), Dev::D3D_OK) << file;
    }
}

} // namespace
