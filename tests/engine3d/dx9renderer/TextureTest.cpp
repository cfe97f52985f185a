// Source textures on the device: every level of the converted image, and the
// error image for sides that are not powers of two.

#include <gtest/gtest.h>

#include <cstring>

#include "RendererTestUtil.h"
#include "engine3d/main/PrCubeMap.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"

using namespace RendererTest;

TEST(RendererTextures, ImagesBecomeDeviceTexturesWithEveryLevel) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrPixelData> pixels = new PrPixelData(8, 4, PrImageFormat::PD_RGBA32);
    std::memset(pixels->GetPixels(0), 0, pixels->GetTotalSizeInBytes());
    pixels->GetPixels(0)[0] = 0xFF;  // first pixel red (R, G, B, A in memory)
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(pixels);
    ASSERT_TRUE(texture);
    if (!texture->GetRendererData()) {
        ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
    }
    auto* data = dynamic_cast<PrDX9SourceTextureData*>(texture->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_uiErrorCode, 0u);
    EXPECT_EQ(data->m_spTexture->GetLevelCount(), pixels->GetNumMipmapLevels());
    Dev::LockedRect locked;
    ASSERT_EQ(data->m_spTexture->LockRect(0, &locked, nullptr, Dev::D3DLOCK_READONLY), Dev::D3D_OK);
    const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
    EXPECT_EQ(bytes[2], 0xFF);  // A8R8G8B8 in memory: B, G, R, A
    EXPECT_EQ(bytes[0], 0x00);
    data->m_spTexture->UnlockRect(0);
}

TEST(RendererTextures, SidesThatAreNotPowersOfTwoShowTheErrorImage) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrPixelData> pixels = new PrPixelData(100, 64, PrImageFormat::PD_RGBA32, 1);
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(pixels);
    ASSERT_TRUE(texture);
    texture->SetRendererData(nullptr);
    ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
    auto* data = dynamic_cast<PrDX9SourceTextureData*>(texture->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_uiErrorCode, 0x80000006u);
    EXPECT_NE(data->GetWidth(), 100u);
}

TEST(RendererTextures, CubeMapsNeedSixSquareFacesOfOneSize) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    for (uint32_t f = 0; f < PrSourceCubeMap::FACES; ++f)
        cube->SetFacePixelData(f, new PrPixelData(8, 8, PrImageFormat::PD_RGBA32));
    ASSERT_TRUE(renderer->CreateSourceCubeMapRendererData(cube));
    auto* data = dynamic_cast<PrDX9CubeMapData*>(cube->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWidth(), 8u);
    EXPECT_FALSE(data->GetError());
    EXPECT_EQ(data->m_spCubeTexture->GetLevelCount(), 4u);  // the null device has mip cube maps

    // A third face of another size shows the error image on all six faces.
    PrPointer<PrSourceCubeMap> odd = new PrSourceCubeMap;
    for (uint32_t f = 0; f < PrSourceCubeMap::FACES; ++f)
        odd->SetFacePixelData(f, new PrPixelData(f == 2 ? 4 : 8, f == 2 ? 4 : 8, PrImageFormat::PD_RGBA32));
    ASSERT_TRUE(renderer->CreateSourceCubeMapRendererData(odd));
    data = dynamic_cast<PrDX9CubeMapData*>(odd->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->GetError());
    EXPECT_EQ(data->GetFaceError(2), 0x80000006u);
    EXPECT_EQ(data->GetFaceError(0), 0x80000002u);
    EXPECT_EQ(data->GetFaceError(5), 0x80000002u);
}
