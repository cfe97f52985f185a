// Shader resources that survive reloads.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/ShaderManager.h"
#include "Gfx/D3DXEffectShader.h"

using namespace GfxTest;

TEST(ShaderManager, ResourcesKeepTheirNamesAcrossReleaseAndReload) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    ASSERT_NE(PrShaderFactory::GetInstance(), nullptr);
    PrPointer<PrD3DXEffectShader> known = new PrD3DXEffectShader;
    known->SetName("KnownMaterial");
    PrShaderFactory::GetInstance()->InsertShader(known, 0xFFFFFFFFu);
    PrPointer<PrD3DShader> plain = new PrD3DShader;  // not an effect shader
    plain->SetName("PlainShader");
    PrShaderFactory::GetInstance()->InsertShader(plain, 0xFFFFFFFFu);

    CShaderManager manager;
    manager.SetRenderer(renderer);
    CShader* missing = manager.GetShader("NoSuchMaterial", -1);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetShader(), nullptr);  // kept, with no engine shader
    CShader* found = manager.GetShader("KnownMaterial", -1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetShader(), known.Get());
    EXPECT_EQ(known->GetRenderer(), renderer.Get());
    CShader* other = manager.GetShader("PlainShader", -1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetShader(), nullptr);
    delete other;

    manager.ReleaseAll();
    EXPECT_EQ(found->GetShader(), nullptr);
    manager.ReloadAll();
    EXPECT_EQ(found->GetShader(), known.Get());

    CShader* third = manager.GetShader("Third", 2);
    ASSERT_EQ(manager.GetResources().size(), 3u);
    delete missing;  // the last one takes its place
    EXPECT_EQ(manager.GetResources(), (std::vector<IRessource*>{third, found}));
    delete found;
    delete third;
    EXPECT_TRUE(manager.GetResources().empty());
    PrShaderFactory::GetInstance()->RemoveShader("KnownMaterial", 0xFFFFFFFFu);
    PrShaderFactory::GetInstance()->RemoveShader("PlainShader", 0xFFFFFFFFu);
}
