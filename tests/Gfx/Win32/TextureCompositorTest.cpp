// The texture least form and the compositor: mip chains, level-by-level
// rectangles, the layer cache.

#include <gtest/gtest.h>

#include <memory>

#include "Gfx/Win32/TextureCompositor.h"
#include "tests/support/TempDir.h"

namespace {

// A texture of one colour (B, G, R, A), saved as DDS.
std::string WriteCompositorLayer(const ::Test::CTempDir& dir, const std::string& name, int32_t w, int32_t h,
                                 uint8_t value) {
    Gfx::Win32::CTextureD3D texture;
    texture.SetPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, value));
    const std::string path = dir.File(name);
    EXPECT_TRUE(texture.SaveToFile(path));
    return path;
}

} // namespace

TEST(TextureCompositor, ResultSizeAndMipChain) {
    ::Test::CTempDir dir;
    Gfx::Win32::CTextureCompositor compositor(nullptr);
    std::vector<Gfx::Win32::LayerDesc> layers(2);
    layers[0].m_strFile = WriteCompositorLayer(dir, "a.dds", 8, 8, 10);
    layers[1].m_strFile = WriteCompositorLayer(dir, "b.dds", 16, 8, 20);
    std::unique_ptr<Gfx::Win32::CTextureD3D> out;
    ASSERT_TRUE(compositor.Compose(layers, out));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetWidth(), 16);
    EXPECT_EQ(out->GetHeight(), 8);
    EXPECT_EQ(out->GetLevelCount(), 5u);  // 16x8, 8x4, 4x2, 2x1, 1x1
    // The later layer covers the whole result at level 0.
    EXPECT_EQ((*out->GetLevelPixels(0))[0], 20);

    // No layer loads: false.
    std::vector<Gfx::Win32::LayerDesc> missing(1);
    missing[0].m_strFile = dir.File("none.dds");
    EXPECT_FALSE(compositor.Compose(missing, out));
    EXPECT_FALSE(out);
    EXPECT_EQ(compositor.GetLayerTexture(missing[0].m_strFile, 0), nullptr) << "remembered as a failure";
}

TEST(TextureCompositor, RectanglesPerLevel) {
    ::Test::CTempDir dir;
    Gfx::Win32::CTextureCompositor compositor(nullptr);
    std::vector<Gfx::Win32::LayerDesc> layers(2);
    layers[0].m_strFile = WriteCompositorLayer(dir, "base.dds", 16, 16, 1);
    layers[1].m_strFile = WriteCompositorLayer(dir, "part.dds", 16, 16, 200);
    layers[1].m_fRight = 0.5f;
    layers[1].m_fBottom = 0.5f;  // the top-left quarter, onto itself
    std::unique_ptr<Gfx::Win32::CTextureD3D> out;
    ASSERT_TRUE(compositor.Compose(layers, out));
    // Level 0: 8 pixels wide; level 1: 4 pixels (0 + 3 < 4); level 2 (2 pixels) skipped.
    EXPECT_EQ((*out->GetLevelPixels(0))[0], 200);
    EXPECT_EQ((*out->GetLevelPixels(0))[(15 * 16 + 15) * 4], 1);
    EXPECT_EQ((*out->GetLevelPixels(1))[0], 200);
    EXPECT_EQ((*out->GetLevelPixels(2))[0], 1);

    // A destination beyond 1.0 is skipped at every level.
    const float outside[4] = {0.5f, 1.5f, 0.0f, 1.0f};
    layers[1].m_pDestination = outside;
    ASSERT_TRUE(compositor.Compose(layers, out));
    EXPECT_EQ((*out->GetLevelPixels(0))[0], 1);
    EXPECT_EQ((*out->GetLevelPixels(0))[(15 * 16 + 15) * 4], 1);
}

TEST(TextureCompositor, CacheBySkipLevels) {
    ::Test::CTempDir dir;
    Gfx::Win32::CTextureCompositor compositor(nullptr);
    const std::string file = WriteCompositorLayer(dir, "layer.dds", 16, 16, 5);
    Gfx::Win32::CTextureD3D* first = compositor.GetLayerTexture(file, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(compositor.GetLayerTexture(file, 0), first);
    EXPECT_EQ(first->GetWidth(), 16);
    Gfx::Win32::CTextureD3D* skipped = compositor.GetLayerTexture(file, 1);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->GetWidth(), 8) << "reloaded without its top level";
    EXPECT_EQ(compositor.GetCacheSize(), 1u);
    compositor.ClearCache();
    EXPECT_EQ(compositor.GetCacheSize(), 0u);
}
