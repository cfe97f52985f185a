// Render targets on the null device: shared depth surfaces, blit images
// copied into the target, and a camera's viewport applied to the renderer.

#include <gtest/gtest.h>

#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/main/PrBltSource.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrPixelData.h"

using namespace RendererTest;

TEST(RendererTargets, SharedDepthNeedsAMatchingLargeEnoughSurface) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(1024, 768);
    ASSERT_TRUE(renderer);
    Dev::Device* device = renderer->GetD3DDevice();
    Dev::Surface* depth = renderer->GetImplicitRenderTarget()->GetDepthSurface();
    ASSERT_NE(depth, nullptr);
    const PrDX9DeviceDesc::DisplayFormatInfo* info =
        renderer->GetDeviceDesc()->GetFormatInfo(renderer->GetDisplayFormat());
    ASSERT_NE(info, nullptr);

    Dev::Ref<Dev::Texture> small, large;
    ASSERT_EQ(device->CreateTexture(256, 256, 1, Dev::D3DUSAGE_RENDERTARGET, Dev::D3DFMT_X8R8G8B8,
                                    Dev::D3DPOOL_DEFAULT, small.Put()),
              Dev::D3D_OK);
    ASSERT_EQ(device->CreateTexture(2048, 256, 1, Dev::D3DUSAGE_RENDERTARGET, Dev::D3DFMT_X8R8G8B8,
                                    Dev::D3DPOOL_DEFAULT, large.Put()),
              Dev::D3D_OK);
    std::unique_ptr<PrDX9TextureRenderTarget> shared(
        PrDX9TextureRenderTarget::CreateSharedDepth(small.Get(), depth, info, true));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetDepthSurface(), depth);
    EXPECT_EQ(shared->GetWidth(), 256u);
    // Wider than the depth surface: the target goes without one.
    std::unique_ptr<PrDX9TextureRenderTarget> wide(
        PrDX9TextureRenderTarget::CreateSharedDepth(large.Get(), depth, info, true));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetDepthSurface(), nullptr);
    // Without a description nothing is shared either.
    std::unique_ptr<PrDX9TextureRenderTarget> unknown(
        PrDX9TextureRenderTarget::CreateSharedDepth(small.Get(), depth, nullptr, true));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->GetDepthSurface(), nullptr);
    shared->ReleaseSurfaces();
    wide->ReleaseSurfaces();
    unknown->ReleaseSurfaces();
}

TEST(RendererTargets, BlitImagesAreCopiedIntoTheTarget) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(64, 32);
    ASSERT_TRUE(renderer);
    // An 8 x 4 image: bytes R, G, B, A; the left half red, the right half blue.
    PrPointer<PrPixelData> pixels = new PrPixelData(8, 4, PrImageFormat::PD_RGBA32, 1);
    uint8_t* p = pixels->GetPixels(0);
    for (uint32_t i = 0; i < 32; ++i) {
        const bool left = (i % 8) < 4;
        p[i * 4 + 0] = left ? 0xFF : 0;
        p[i * 4 + 1] = 0;
        p[i * 4 + 2] = left ? 0 : 0xFF;
        p[i * 4 + 3] = 0xFF;
    }
    PrPointer<PrBltSource> image = new PrBltSource;
    image->SetPixelData(pixels);
    ASSERT_NE(renderer->PrepareImage(image), nullptr);
    ASSERT_TRUE(image->GetRendererData());
    EXPECT_EQ(image->GetWidth(), 8u);

    // The right half (columns 4-7) at (60, 30): shrunk to the 4 x 2 that fit.
    const int32_t rect[4] = {4, 7, 0, 3};
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    ASSERT_TRUE(renderer->CopyImageToTarget(image, rect, 60, 30));
    const int32_t corner[4] = {60, 63, 30, 31};
    PrPointer<PrPixelData> read = renderer->ReadBackPixels(corner);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetWidth(0), 4u);
    EXPECT_EQ(read->GetPixels(0)[0], 0xFF);  // blue (B, G, R, X in memory)
    EXPECT_EQ(read->GetPixels(0)[2], 0x00);
    // The whole image at the origin; nothing at all outside the target.
    EXPECT_TRUE(renderer->CopyImageToTarget(image, nullptr, 0, 0));
    EXPECT_FALSE(renderer->CopyImageToTarget(image, nullptr, 64, 0));
    EXPECT_FALSE(renderer->CopyImageToTarget(nullptr, nullptr, 0, 0));
    // An image without pixels has no surface.
    PrPointer<PrBltSource> empty = new PrBltSource;
    EXPECT_EQ(renderer->PrepareImage(empty), nullptr);
}

TEST(RendererTargets, CameraViewportReachesTheRenderer) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer(1024, 768);
    ASSERT_TRUE(renderer);
    PrPointer<PrCamera> camera = new PrCamera;
    camera->SetViewPort(PrViewport{0.25f, 0.75f, 0.75f, 0.25f});
    camera->ApplyViewportToRenderer(true);
    const Dev::Viewport& v = NullDeviceOf(renderer)->GetCurrentViewport();
    EXPECT_EQ(v.X, 256u);
    EXPECT_EQ(v.Y, 192u);
    EXPECT_EQ(v.Width, 512u);
    EXPECT_EQ(v.Height, 384u);
}
