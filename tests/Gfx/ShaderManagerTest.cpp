// Shader resources that survive reloads.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "Gfx/ShaderManager.h"
#include "engine3d/dx9renderer/PrD3DShader.h"

using namespace GfxTest;

TEST(ShaderManager, ResourcesKeepTheirNamesAcrossReleaseAndReload) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    ASSERT_NE(PrShaderFactory::GetInstance(), nullptr);
    PrPointer<PrD3DShader> known = new PrD3DShader;
    known->SetName("KnownMaterial");
    PrShaderFactory::GetInstance()->InsertShader(known, 0xFFFFFFFFu);

    CShaderManager manager;
    manager.SetRenderer(renderer);
    CShader* missing = manager.GetShader("NoSuchMaterial", -1);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetShader(), nullptr);  // kept, with no engine shader
    CShader* found = manager.GetShader("KnownMaterial", -1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetShader(), known.Get());
    EXPECT_TRUE(known->IsInitialized());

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
}
