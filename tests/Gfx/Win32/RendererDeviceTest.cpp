// The graphics renderer's device layer on the null device: options, shader
// model choice, anisotropy in the public effect flag word, named shader
// variables as global constants.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Gfx/Win32/Renderer.h"
#include "tests/support/NullEngine.h"
#include "Sdk/Common/Any.h"
#include "Sdk/Data/DataTree.h"
#include "engine3d/dx9renderer/PrD3DShaderConstants.h"
#include "platform/Device/DevTypes.h"

using Gfx::Win32::CRenderer;
using Gfx::Win32::SceneEntry;

namespace {

std::unique_ptr<Sdk::CDataTree> Node(std::initializer_list<std::pair<const char*, Sdk::CAny>> values) {
    auto node = std::make_unique<Sdk::CDataTree>("Renderer");
    for (const auto& [name, value] : values) node->GetOrCreateChild(name)->SetValue(value);
    return node;
}

Sdk::CAny UInt(uint32_t v) { Sdk::CAny a; a.SetUInt32(v); return a; }

} // namespace

TEST(GfxRendererDevice, OptionsAndAnisotropy) {
    CRenderer renderer;
    EXPECT_FALSE(renderer.InitOptions(nullptr));
    ASSERT_TRUE(renderer.InitOptions(Node({}).get()));
    EXPECT_FALSE(renderer.IsGlowEnabled());
    EXPECT_EQ(renderer.GetShadowMapSize(), 2048u);
    EXPECT_EQ(renderer.GetShadowLevel(), 0);
    EXPECT_EQ(renderer.GetGlowStepBits(), 0x800u);
    EXPECT_TRUE(renderer.m_bShadowComputation);

    // A negative "Shadows" is none.
    ASSERT_TRUE(renderer.InitOptions(Node({{"Shadows", Sdk::CAny(-2)}, {"Glow", Sdk::CAny(true)}}).get()));
    EXPECT_EQ(renderer.GetShadowLevel(), 0);
    EXPECT_TRUE(renderer.IsGlowEnabled());

    // Levels: halvings before the value drops below 2, at most 3 (two bits).
    const std::pair<uint32_t, uint32_t> levels[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {16, 3}, {1024, 3}};
    for (const auto& [value, level] : levels) EXPECT_EQ(CRenderer::AnisotropyLevel(value), level) << value;

    PrPointer<PrDX9Renderer> engine = ::Test::MakeNullRenderer();
    ASSERT_TRUE(engine);
    SceneEntry entry;
    entry.m_pRenderer = engine;
    for (const auto& [value, expected] : {std::pair{8u, 0x1Cu}, {16u, 0x1Cu}, {2u, 0x14u}, {0u, 0x10u}}) {
        ASSERT_TRUE(renderer.InitOptions(Node({{"Anisotropy", UInt(value)}}).get()));
        engine->SetPublicEffectFlags(0x2Cu);  // bits 2-3 set beforehand, 0x20 kept
        renderer.ApplyAnisotropy(&entry);
        EXPECT_EQ(engine->GetPublicEffectFlags(), 0x20u | expected) << value;
    }
}

TEST(GfxRendererDevice, ShaderModelChoice) {
    CRenderer renderer;
    PrPointer<PrDX9Renderer> full = ::Test::MakeNullRenderer();
    ASSERT_TRUE(full);
    struct Case { int32_t shaders; int32_t level; };
    for (const Case& c : {Case{5, 2}, Case{2, 2}, Case{1, 1}, Case{-3, 0}}) {
        ASSERT_TRUE(renderer.SelectShaderModel(Node({{"Shaders", Sdk::CAny(c.shaders)}}).get(), full)) << c.shaders;
        EXPECT_EQ(renderer.GetShaderLevel(), c.level) << c.shaders;
    }
    EXPECT_EQ(full->GetVertexShaderVersion(), Dev::D3DVS_VERSION(1, 1));
    EXPECT_EQ(full->GetPixelShaderVersion(), Dev::D3DPS_VERSION(1, 1));
    EXPECT_FALSE(renderer.SelectShaderModel(nullptr, full));
    full = nullptr;

    // A 2.0 device runs level 1 when 2 is asked for.
    PrPointer<PrDX9Renderer> two = ::Test::MakeNullRenderer(Dev::D3DVS_VERSION(2, 0), Dev::D3DPS_VERSION(2, 0));
    ASSERT_TRUE(two);
    ASSERT_TRUE(renderer.SelectShaderModel(Node({{"Shaders", Sdk::CAny(2)}}).get(), two));
    EXPECT_EQ(renderer.GetShaderLevel(), 1);
    EXPECT_EQ(two->GetVertexShaderVersion(), Dev::D3DVS_VERSION(2, 0));
    two = nullptr;

    // Below 1.1 nothing fits: level -1, and Init fails.
    PrPointer<PrDX9Renderer> old = ::Test::MakeNullRenderer(Dev::D3DVS_VERSION(1, 0), Dev::D3DPS_VERSION(1, 1));
    ASSERT_TRUE(old);
    auto node = Node({{"Shaders", Sdk::CAny(2)}});
    EXPECT_FALSE(renderer.SelectShaderModel(node.get(), old));
    EXPECT_EQ(renderer.GetShaderLevel(), -1);
    EXPECT_FALSE(renderer.Init(node.get(), old));
    renderer.Shutdown();
    old = nullptr;
    ::Test::MakeNullRenderer();  // back to the null device's own versions
}

TEST(GfxRendererDevice, InitTakesOnlyTheDirect3DRenderer) {
    CRenderer renderer;
    auto node = Node({});
    EXPECT_FALSE(renderer.Init(node.get(), nullptr));
    EXPECT_FALSE(renderer.Init(nullptr, nullptr));
    EXPECT_EQ(renderer.GetRenderer(), nullptr);
    // Without a DDS reader the skip level reads 0 and setting it does nothing.
    renderer.SetTextureSkipLevels(3);
    EXPECT_EQ(renderer.GetTextureSkipLevels(), 0);
}

TEST(GfxRendererDevice, ShaderVariablesSetGlobalConstants) {
    ::Test::StartNullEngine();
    PrPointer<PrDX9Renderer> engine = ::Test::MakeNullRenderer();
    ASSERT_TRUE(engine);
    const float zero[4] = {0, 0, 0, 0};
    ASSERT_TRUE(PrD3DGlobalConstants::AddGlobalConstant("Tint", 0, 16, zero));
    auto read = [](std::vector<float>& out) {
        uint32_t size = 0;
        const void* data = nullptr;
        ASSERT_TRUE(PrD3DGlobalConstants::GetGlobalConstant("Tint", size, data));
        out.assign(static_cast<const float*>(data), static_cast<const float*>(data) + 4);
    };
    CRenderer renderer;
    std::vector<float> v;

    renderer.SetShaderVariable("SHADER_Tint", Sdk::CAny("(1,0.5,0.25)"));
    read(v);
    EXPECT_EQ(v, (std::vector<float>{1.0f, 0.5f, 0.25f, 0.0f}));
    renderer.SetShaderVariable("shader_Tint", Sdk::CAny("(2, 3)"));
    read(v);
    EXPECT_EQ(v, (std::vector<float>{2.0f, 3.0f, 0.25f, 0.0f}));

    // Texts of another shape, other names: nothing.
    for (const char* text : {"(1)", "1,2,3", "(1,2,3,4,5)", "(1,x,3)"}) renderer.SetShaderVariable("SHADER_Tint", Sdk::CAny(text));
    renderer.SetShaderVariable("Tint", Sdk::CAny("(9,9,9)"));
    read(v);
    EXPECT_EQ(v, (std::vector<float>{2.0f, 3.0f, 0.25f, 0.0f}));

    // A bool sets one byte, an int four.
    renderer.SetShaderVariable("SHADER_Tint", Sdk::CAny(true));
    read(v);
    uint8_t first[4];
    std::memcpy(first, v.data(), 4);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(v[1], 3.0f);
    renderer.SetShaderVariable("SHADER_Tint", Sdk::CAny(int32_t{7}));
    read(v);
    int32_t asInt = 0;
    std::memcpy(&asInt, v.data(), 4);
    EXPECT_EQ(asInt, 7);
    PrD3DGlobalConstants::ReleaseGlobalConstant("Tint");
}
