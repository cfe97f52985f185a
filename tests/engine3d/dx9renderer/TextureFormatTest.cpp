// Texture formats on the null device: the format choice by image kind and
// preferences, skipped top levels, compressed level copies, rendered
// textures' target formats and depth surfaces, rendered cube maps.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RendererTestUtil.h"
#include "engine3d/dx9renderer/PrDX9Descriptions.h"
#include "engine3d/dx9renderer/PrRenderedTexture.h"
#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrImageConverter.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"

using namespace RendererTest;

namespace {

PrTexture::FormatPrefs Prefs(uint32_t layout, uint32_t alpha, uint32_t mipmaps = PrTexture::MIP_DEFAULT) {
    PrTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = alpha;
    prefs.m_eMipMapped = mipmaps;
    return prefs;
}

// A plain-texture table of the null device holding only the given indices.
void FillPlain(PrDX9TextureFormatTable& table, uint32_t keep = 0x3FFF) {
    table.Fill(GetDirect3D(), 0, Dev::D3DDEVTYPE_HAL, Dev::D3DFMT_X8R8G8B8, 0, Dev::D3DRTYPE_TEXTURE);
    table.KeepOnly(keep);
}

uint32_t IndexOf(const PrDX9TextureFormatEntry* entry) { return entry ? entry->m_uiIndex : PR_DX9_NO_TEXTURE_FORMAT; }

} // namespace

TEST(RendererTextureFormats, ChoiceFollowsKindAndPreferences) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    PrPointer<PrImageConverter> converter = new PrDevImageConverter;
    const PrImageFormat rgba = PrImageFormat::PD_RGBA32;
    // 32-bit RGBA, 16-bit layout, one-bit alpha: 3, else 4, else 5.
    struct Case {
        uint32_t keep, expected;
    };
    for (const Case& c : {Case{0x3FFF, 3}, Case{0x3FFF & ~(1u << 3), 4}, Case{1u << 5 | 1u << 2, 5}}) {
        PrDX9TextureFormatTable table;
        FillPlain(table, c.keep);
        EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(rgba, Prefs(PrTexture::HIGH_COLOR_16, 1), table, converter)),
                  c.expected);
    }
    PrDX9TextureFormatTable table;
    FillPlain(table);
    // A DXT5 image with the 32-bit layout is decompressed into A8R8G8B8;
    // with the compressed layout it stays DXT5.
    EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(PrImageFormat::PD_DXT5, Prefs(PrTexture::TRUE_COLOR_32, 3), table,
                                               converter)),
              5u);
    EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(PrImageFormat::PD_DXT5, Prefs(PrTexture::COMPRESSED, 3), table,
                                               converter)),
              10u);
    // RGB: the 16-bit layout prefers R5G6B5, no preference X8R8G8B8; the
    // core's layout 4 (32-bit RGBA) prefers A8R8G8B8.
    EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(PrImageFormat::PD_RGB24, Prefs(PrTexture::HIGH_COLOR_16, 0), table,
                                               converter)),
              1u);
    EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(PrImageFormat::PD_RGB24, Prefs(PrTexture::PIX_DEFAULT, 3), table,
                                               converter)),
              2u);
    EXPECT_EQ(IndexOf(PrDX9ChooseTextureFormat(PrImageFormat::PD_RGB24, Prefs(PrTexture::TRUE_COLOR_RGBA32, 3), table,
                                               converter)),
              5u);
    // Bump images need the bump formats, which the null device does not
    // offer; the plain converter accepts equal formats only.
    EXPECT_EQ(PrDX9ChooseTextureFormat(PrImageFormat::PD_BUMP16, Prefs(PrTexture::PIX_DEFAULT, 3), table, converter),
              nullptr);
    PrPointer<PrImageConverter> plain = new PrImageConverter;
    EXPECT_EQ(PrDX9ChooseTextureFormat(rgba, Prefs(PrTexture::PIX_DEFAULT, 3), table, plain), nullptr);

    // The closest pixel format to preferences.
    const PrImageFormat* closest = renderer->FindClosestPixelFormat(Prefs(PrTexture::HIGH_COLOR_16, 0));
    ASSERT_NE(closest, nullptr);
    EXPECT_EQ(PrDX9GetD3DFormat(*closest), Dev::D3DFMT_R5G6B5);
    closest = renderer->FindClosestPixelFormat(Prefs(PrTexture::TRUE_COLOR_32, 2));
    ASSERT_NE(closest, nullptr);
    EXPECT_EQ(PrDX9GetD3DFormat(*closest), Dev::D3DFMT_A8R8G8B8);
    closest = renderer->FindClosestPixelFormat(Prefs(PrTexture::COMPRESSED, 2));
    ASSERT_NE(closest, nullptr);
    EXPECT_EQ(PrDX9GetD3DFormat(*closest), Dev::D3DFMT_DXT3);
    EXPECT_EQ(renderer->FindClosestPixelFormat(Prefs(PrTexture::TRUE_COLOR_32, 3)), nullptr);
    // Device formats of engine formats and back.
    EXPECT_EQ(PrDX9GetD3DFormat(PrImageFormat::PD_RGB565), Dev::D3DFMT_R5G6B5);
    EXPECT_EQ(PrDX9GetD3DFormat(PrImageFormat::PD_PAL8), Dev::D3DFMT_P8);
    EXPECT_EQ(PrDX9GetD3DFormat(PrDX9RenderTarget::FormatFromD3D(Dev::D3DFMT_A2R10G10B10)), Dev::D3DFMT_A2R10G10B10);
    // The default entries: R5G6B5 first, with a white 4 x 4 image.
    const PrDX9TextureFormatTable& plainTable = renderer->GetTextureFormats(PrDX9TextureFormatTable::PLAIN);
    ASSERT_NE(plainTable.GetDefault(), nullptr);
    EXPECT_EQ(plainTable.GetDefault()->m_uiIndex, 1u);
    ASSERT_TRUE(plainTable.GetDefaultImage());
    EXPECT_EQ(plainTable.GetDefaultImage()->GetPixels(0)[0], 0xFF);
}

TEST(RendererTextureFormats, SkippedTopLevelsAndCompressedRows) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    // Skip level 2: 256 x 256 with 9 levels becomes 64 x 64 with 7 levels,
    // filled from source levels 2-8.
    PrPointer<PrPixelData> pixels = new PrPixelData(256, 256, PrImageFormat::PD_BGRA32);
    ASSERT_EQ(pixels->GetNumMipmapLevels(), 9u);
    for (uint32_t level = 0; level < 9; ++level)
        std::memset(pixels->GetPixels(level), static_cast<int>(level + 1), pixels->GetWidth(level) * pixels->GetHeight(level) * 4);
    ASSERT_TRUE(PrDX9Renderer::SetMipmapSkipLevel(2));
    PrPointer<PrSourceTexture> texture = PrSourceTexture::CreateFromPixelData(pixels, Prefs(PrTexture::TRUE_COLOR_32, 2));
    texture->SetRendererData(nullptr);
    ASSERT_TRUE(renderer->CreateSourceTextureRendererData(texture));
    PrDX9Renderer::SetMipmapSkipLevel(0);
    auto* data = dynamic_cast<PrDX9SourceTextureData*>(texture->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWidth(), 64u);
    EXPECT_EQ(data->GetHeight(), 64u);
    EXPECT_EQ(data->m_spTexture->GetLevelCount(), 7u);
    EXPECT_EQ(data->GetFormatIndex(), 5u);
    Dev::LockedRect locked;
    ASSERT_EQ(data->m_spTexture->LockRect(0, &locked, nullptr, Dev::D3DLOCK_READONLY), Dev::D3D_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], 3);
    data->m_spTexture->UnlockRect(0);

    // A DXT1 level of 8 x 8 with 16 bytes per block row is copied as 8 rows
    // of 4 bytes, in one copy of 32 bytes.
    PrPointer<PrPixelData> dxt = new PrPixelData(8, 8, PrImageFormat::PD_DXT1, 1);
    ASSERT_EQ(dxt->GetTotalSizeInBytes(), 32u);
    for (uint32_t i = 0; i < 32; ++i) dxt->GetPixels(0)[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> surface(64, 0xEE);
    Dev::LockedRect rect;
    rect.pBits = surface.data();
    rect.Pitch = 16;
    PrDX9CopyLevel(*dxt, 0, rect, 8, Dev::D3DFMT_DXT1);
    EXPECT_EQ(std::memcmp(surface.data(), dxt->GetPixels(0), 32), 0);
    EXPECT_EQ(surface[32], 0xEE);
}

TEST(RendererTextureFormats, RenderedTexturesTakeTargetFormatsAndDepth) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    auto formatOf = [](PrTexture* texture) {
        auto* data = texture ? dynamic_cast<PrDX9RenderedTextureData*>(texture->GetRendererData()) : nullptr;
        return data ? data->GetFormat().m_uiD3DFormat : 0u;
    };
    PrPointer<PrRenderedTexture> smooth = PrRenderedTexture::Create(64, 64, Prefs(PrTexture::TRUE_COLOR_32, 2));
    EXPECT_EQ(formatOf(smooth), Dev::D3DFMT_A8R8G8B8);
    PrPointer<PrRenderedTexture> plain = PrRenderedTexture::Create(64, 64, Prefs(PrTexture::PIX_DEFAULT, 0));
    EXPECT_EQ(formatOf(plain), Dev::D3DFMT_X8R8G8B8);
    PrPointer<PrRenderedTexture> high = PrRenderedTexture::Create(64, 64, Prefs(PrTexture::HIGH_COLOR_16, 2));
    EXPECT_EQ(formatOf(high), Dev::D3DFMT_R5G6B5);
    // Without R5G6B5 a 16-bit texture takes X1R5G5B5, whatever its alpha;
    // without A8R8G8B8 a smooth-alpha one takes A4R4G4B4, else A1R5G5B5.
    renderer->GetTextureFormats(PrDX9TextureFormatTable::RENDER_TARGET).KeepOnly(0x3FFF & ~(1u << 1 | 1u << 5));
    PrPointer<PrRenderedTexture> fallback = PrRenderedTexture::Create(64, 64, Prefs(PrTexture::HIGH_COLOR_16, 2));
    EXPECT_EQ(formatOf(fallback), Dev::D3DFMT_X1R5G5B5);
    PrPointer<PrRenderedTexture> four = PrRenderedTexture::Create(64, 64, Prefs(PrTexture::TRUE_COLOR_32, 2));
    // (the null device draws into A4R4G4B4 only when its profile offers it)
    const bool has4444 = renderer->GetTextureFormats(PrDX9TextureFormatTable::RENDER_TARGET).Get(4) != nullptr;
    EXPECT_EQ(formatOf(four), has4444 ? Dev::D3DFMT_A4R4G4B4 : Dev::D3DFMT_A1R5G5B5);

    // The bound depth surface's format is used (the back buffer's D24S8 here,
    // not the D16 that suits a 16-bit colour format best).
    auto* data = dynamic_cast<PrDX9RenderedTextureData*>(fallback->GetRendererData());
    ASSERT_TRUE(data && data->m_pkTarget && data->m_pkTarget->GetDepthSurface());
    Dev::SurfaceDesc desc;
    ASSERT_EQ(data->m_pkTarget->GetDepthSurface()->GetDesc(&desc), Dev::D3D_OK);
    Dev::Ref<Dev::Surface> bound;
    ASSERT_EQ(renderer->GetD3DDevice()->GetDepthStencilSurface(bound.Put()), Dev::D3D_OK);
    Dev::SurfaceDesc boundDesc;
    bound->GetDesc(&boundDesc);
    EXPECT_EQ(desc.Format, boundDesc.Format);

    // The texture manager hands out the rendered texture's device texture.
    bool created = true, mipmapped = true;
    EXPECT_EQ(renderer->GetTextureManager()->PrepareTexture(smooth, created, mipmapped),
              dynamic_cast<PrDX9TextureData*>(smooth->GetRendererData())->GetD3DTexture());
    EXPECT_FALSE(created);
    EXPECT_FALSE(mipmapped);
    EXPECT_EQ(renderer->GetTextureManager()->GetFormatIndex(smooth), 5u);
}

TEST(RendererTextureFormats, RenderedCubeMapsShareOneDepthSurface) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::NullDevice* device = NullDeviceOf(renderer);
    device->EnableCallLog(true);
    PrPointer<PrRenderedCubeMap> cube = PrRenderedCubeMap::Create(256);
    ASSERT_TRUE(cube);
    size_t cubes = 0, depths = 0;
    for (const std::string& line : device->GetCallLog()) {
        cubes += line.rfind("CreateCubeTexture(256, 1, 0x1", 0) == 0;
        depths += line.rfind("CreateDepthStencilSurface", 0) == 0;
    }
    EXPECT_EQ(cubes, 1u);
    EXPECT_EQ(depths, 1u);
    auto* data = dynamic_cast<PrDX9RenderedCubeMapData*>(cube->GetRendererData());
    ASSERT_NE(data, nullptr);
    for (uint32_t face = 0; face < 6; ++face) {
        ASSERT_NE(data->GetFaceTarget(face), nullptr);
        EXPECT_EQ(data->GetFaceTarget(face)->GetDepthSurface(), data->GetFaceTarget(0)->GetDepthSurface());
        EXPECT_EQ(data->GetFaceTarget(face)->GetWidth(), 256u);
    }
    // Drawing goes into the current face.
    cube->SetCurrentFace(4);
    ASSERT_TRUE(renderer->UseRenderTexture(cube));
    EXPECT_EQ(renderer->GetCurrentRenderTarget(), data->GetFaceTarget(4));

    // A reset rebuilds the cube map's data.
    device->ScriptCooperativeLevel({Dev::D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(renderer->LostDeviceRestore());
    auto* rebuilt = dynamic_cast<PrDX9RenderedCubeMapData*>(cube->GetRendererData());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt->GetFaceTarget(5), nullptr);
    EXPECT_EQ(renderer->GetCurrentRenderTarget(), renderer->GetImplicitRenderTarget());
    cube = nullptr;  // the renderer forgets it
    EXPECT_TRUE(renderer->UseRenderTexture(nullptr));
}

TEST(RendererTextureFormats, DeviceTexturesMadeElsewhereAreWrapped) {
    PrPointer<PrDX9Renderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer);
    Dev::Texture* raw = nullptr;
    ASSERT_EQ(renderer->GetD3DDevice()->CreateTexture(32, 16, 1, 0, Dev::D3DFMT_A8R8G8B8, Dev::D3DPOOL_MANAGED, &raw),
              Dev::D3D_OK);
    PrPointer<PrTexture> texture = renderer->CreateTextureFromD3D(raw);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 32u);
    EXPECT_EQ(texture->GetHeight(), 16u);
    EXPECT_EQ(renderer->GetTextureManager()->GetFormatIndex(texture), 5u);
    bool created = true, mipmapped = true;
    EXPECT_EQ(renderer->GetTextureManager()->PrepareTexture(texture, created, mipmapped), raw);
    EXPECT_EQ(renderer->CreateTextureFromD3D(nullptr), nullptr);
    // Only wrapper textures take a device texture.
    PrPointer<PrSourceTexture> source = PrSourceTexture::CreateFromPixelData(new PrPixelData(4, 4, PrImageFormat::PD_RGBA32));
    EXPECT_FALSE(renderer->AttachD3DTexture(source, raw));
}
