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

namespace {

// The first byte of a level's top-left pixel on the device (B of A8R8G8B8).
uint8_t TextureFirstBlue(Dev::Texture* texture) {
    Dev::LockedRect locked;
    if (texture->LockRect(0, &locked, nullptr, Dev::D3DLOCK_READONLY) != Dev::D3D_OK) return 0xAA;
    const uint8_t blue = static_cast<const uint8_t*>(locked.pBits)[0];
    texture->UnlockRect(0);
    return blue;
}

uint8_t CubeFirstBlue(Dev::CubeTexture* cube, uint32_t face) {
    Dev::LockedRect locked;
    if (cube->LockRect(face, 0, &locked, nullptr, Dev::D3DLOCK_READONLY) != Dev::D3D_OK) return 0xAA;
    const uint8_t blue = static_cast<const uint8_t*>(locked.pBits)[0];
    cube->UnlockRect(face, 0);
    return blue;
}

} // namespace

TEST(RendererTextures, TexturesThatAreNotStaticUploadChangedRevisions) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrPixelData> pixels = new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 1);
    std::memset(pixels->GetPixels(0), 0, pixels->GetTotalSizeInBytes());
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(pixels);
    ASSERT_TRUE(texture);
    bool created = false, mipmapped = false;
    PrDX9TextureManager* manager = renderer->GetTextureManager();
    auto* device = static_cast<Dev::Texture*>(manager->PrepareTexture(texture, created, mipmapped));
    ASSERT_NE(device, nullptr);
    auto* data = dynamic_cast<PrDX9SourceTextureData*>(texture->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixelRevision(), pixels->GetRevision());

    // Static (the default): changed pixels stay as uploaded.
    pixels->GetPixels(0)[2] = 0x40;  // blue
    pixels->MarkAsChanged();
    manager->PrepareTexture(texture, created, mipmapped);
    EXPECT_EQ(TextureFirstBlue(device), 0x00);

    // Not static: a new revision is uploaded, the same revision is not.
    texture->SetStatic(false);
    EXPECT_EQ(manager->PrepareTexture(texture, created, mipmapped), device);
    EXPECT_FALSE(created);
    EXPECT_EQ(TextureFirstBlue(device), 0x40);
    pixels->GetPixels(0)[2] = 0x80;
    manager->PrepareTexture(texture, created, mipmapped);
    EXPECT_EQ(TextureFirstBlue(device), 0x40);
    pixels->MarkAsChanged();
    manager->PrepareTexture(texture, created, mipmapped);
    EXPECT_EQ(TextureFirstBlue(device), 0x80);
    EXPECT_EQ(data->GetPixelRevision(), pixels->GetRevision());

    // Pixels of another size: the device texture is made anew.
    texture->SetSourcePixelData(new PrPixelData(8, 8, PrImageFormat::PD_RGBA32, 1));
    texture->GetSourcePixelData()->MarkAsChanged();
    manager->PrepareTexture(texture, created, mipmapped);
    EXPECT_EQ(data->GetWidth(), 8u);

    // Error images are never updated.
    PrPointer<PrPixelData> odd = new PrPixelData(100, 64, PrImageFormat::PD_RGBA32, 1);
    PrPointer<PrSourceTexture> broken = PrSourceTexture::CreateFromPixelData(odd);
    ASSERT_TRUE(broken);
    broken->SetStatic(false);
    manager->PrepareTexture(broken, created, mipmapped);
    auto* brokenData = dynamic_cast<PrDX9SourceTextureData*>(broken->GetRendererData());
    ASSERT_NE(brokenData, nullptr);
    odd->MarkAsChanged();
    EXPECT_FALSE(brokenData->Update());
}

TEST(RendererTextures, CubeMapsUploadOnlyChangedFaces) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrSourceCubeMap> cube = new PrSourceCubeMap;
    for (uint32_t f = 0; f < PrSourceCubeMap::FACES; ++f) {
        PrPointer<PrPixelData> face = new PrPixelData(4, 4, PrImageFormat::PD_RGBA32, 1);
        std::memset(face->GetPixels(0), 0, face->GetTotalSizeInBytes());
        cube->SetFacePixelData(f, face);
    }
    cube->SetStatic(false);
    ASSERT_TRUE(renderer->CreateSourceCubeMapRendererData(cube));
    auto* data = dynamic_cast<PrDX9CubeMapData*>(cube->GetRendererData());
    ASSERT_NE(data, nullptr);
    cube->GetFacePixelData(1)->GetPixels(0)[2] = 0x21;
    cube->GetFacePixelData(3)->GetPixels(0)[2] = 0x23;
    cube->GetFacePixelData(3)->MarkAsChanged();
    bool created = false, mipmapped = false;
    renderer->GetTextureManager()->PrepareTexture(cube, created, mipmapped);
    EXPECT_EQ(CubeFirstBlue(data->m_spCubeTexture.Get(), 1), 0x00);  // same revision
    EXPECT_EQ(CubeFirstBlue(data->m_spCubeTexture.Get(), 3), 0x23);
}
