// Render-target manager on the null device.
#include <gtest/gtest.h>

#include "Gfx/Win32/DX9RenderTargetMgr.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrDX9Renderer.h"
#include "platform/Device/NullDevice.h"
#include "tests/support/NullEngine.h"

using Gfx::Win32::CDX9RenderTarget;
using Gfx::Win32::CDX9RenderTargetMgr;

namespace {

PrDX9Renderer* MakeTargetRenderer() { return Test::MakeNullRenderer(); }

} // namespace

TEST(RenderTargetMgr, InvalidateAndRestoreKeepTheEngineTextures) {
    PrPointer<PrDX9Renderer> renderer = MakeTargetRenderer();
    ASSERT_TRUE(renderer);
    CDX9RenderTargetMgr manager;
    EXPECT_FALSE(manager.SetRenderer(nullptr));
    ASSERT_TRUE(manager.SetRenderer(renderer));

    CDX9RenderTarget* plain =
        manager.CreateTarget(64, 32, Dev::D3DFMT_A8R8G8B8, Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    CDX9RenderTarget* depthSurface =
        manager.CreateTarget(64, 32, Dev::D3DFMT_A8R8G8B8, Dev::D3DFMT_D24S8, true, true, false, 1);
    CDX9RenderTarget* unwrapped =
        manager.CreateTarget(16, 16, Dev::D3DFMT_A8R8G8B8, Dev::D3DFMT_UNKNOWN, false, false, false, 1);
    ASSERT_TRUE(plain && depthSurface && unwrapped);
    EXPECT_EQ(manager.GetTargets().size(), 3u);
    EXPECT_EQ(plain->GetTarget()->GetDepthSurface(), nullptr);
    EXPECT_NE(depthSurface->GetTarget()->GetDepthSurface(), nullptr);
    EXPECT_EQ(depthSurface->GetDepthTexture(), nullptr);
    EXPECT_EQ(unwrapped->GetColorTexture(), nullptr);
    float half[2];
    plain->GetHalfTexelSize(half);
    EXPECT_FLOAT_EQ(half[0], 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(half[1], 0.5f / 32.0f);

    PrTexture* texture = plain->GetColorTexture();
    ASSERT_NE(texture, nullptr);
    Dev::Texture* before = plain->m_spD3DColor.Get();
    manager.SetDeviceLost(true);
    EXPECT_EQ(plain->GetTarget(), nullptr);
    EXPECT_EQ(plain->m_spD3DColor.Get(), nullptr);
    EXPECT_EQ(plain->GetColorTexture(), texture);
    EXPECT_EQ(texture->GetRendererData(), nullptr);
    plain->GetHalfTexelSize(half);
    EXPECT_EQ(half[0], 0.0f);
    manager.SetDeviceLost(false);
    EXPECT_EQ(plain->GetColorTexture(), texture);
    EXPECT_NE(plain->m_spD3DColor.Get(), nullptr);
    EXPECT_NE(plain->m_spD3DColor.Get(), before);
    EXPECT_NE(texture->GetRendererData(), nullptr);
    EXPECT_NE(plain->GetTarget(), nullptr);

    // A depth buffer that is a texture gets an engine texture of its own,
    // kept through a reset like the colour one.
    CDX9RenderTarget* shadowMap =
        manager.CreateTarget(64, 64, Dev::D3DFMT_A8R8G8B8, Dev::D3DFMT_D24S8, true, true, true, 1);
    ASSERT_NE(shadowMap, nullptr);
    PrTexture* depthTexture = shadowMap->GetDepthTexture();
    ASSERT_NE(depthTexture, nullptr);
    EXPECT_NE(shadowMap->GetTarget()->GetDepthSurface(), nullptr);
    manager.SetDeviceLost(true);
    manager.SetDeviceLost(false);
    EXPECT_EQ(shadowMap->GetDepthTexture(), depthTexture);
    EXPECT_NE(depthTexture->GetRendererData(), nullptr);
    shadowMap->ReleaseTarget();
    delete shadowMap;

    // A colour format that cannot be a render target gives none.
    EXPECT_EQ(manager.CreateTarget(8, 8, Dev::D3DFMT_DXT1, Dev::D3DFMT_UNKNOWN, true, false, false, 1), nullptr);
    EXPECT_EQ(manager.GetTargets().size(), 3u);

    unwrapped->ReleaseTarget();
    delete unwrapped;
    EXPECT_EQ(manager.GetTargets().size(), 2u);
    manager.ReleaseAll();
    EXPECT_TRUE(manager.GetTargets().empty());
    EXPECT_EQ(manager.GetRenderer(), nullptr);
}

TEST(RenderTargetMgr, CopyFromSurfaceTakesTheBackBufferByDefault) {
    PrPointer<PrDX9Renderer> renderer = MakeTargetRenderer();
    ASSERT_TRUE(renderer);
    CDX9RenderTargetMgr manager;
    manager.SetRenderer(renderer);
    const uint32_t format = Dev::D3DFMT_X8R8G8B8;
    CDX9RenderTarget* copy = manager.CreateTarget(640, 480, format, Dev::D3DFMT_UNKNOWN, true, false, false, 1);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(renderer->UseRenderTexture(nullptr));
    renderer->SetBackgroundColor(PrColorA{1.0f, 0.0f, 0.0f, 1.0f});
    renderer->ClearTarget(nullptr, PrDX9Renderer::CLEAR_BACKBUFFER);
    ASSERT_TRUE(copy->CopyFromSurface(nullptr, Dev::D3DTEXF_LINEAR));
    Dev::LockedRect locked;
    ASSERT_EQ(copy->GetTarget()->GetColorSurface()->LockRect(&locked, nullptr, 0), Dev::D3D_OK);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0] & 0x00FFFFFFu, 0x00FF0000u);
    copy->GetTarget()->GetColorSurface()->UnlockRect();
    copy->Invalidate();
    EXPECT_FALSE(copy->CopyFromSurface(nullptr, Dev::D3DTEXF_LINEAR));
    manager.ReleaseAll();
}
