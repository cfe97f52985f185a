// The compositing manager: part texture paths, the tinted colour layers with
// their disk cache, and the release of written files and merged shapes.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Gfx/Win32/TextureCompositor.h"
#include "engine3d/main/PrTriShape.h"
#include "game/Gfx/CompositingManager.h"
#include "game/Gfx/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// A 4 x 4 texture of one colour (B, G, R, A).
void WriteFlatTexture(const std::string& path, uint8_t b, uint8_t g, uint8_t r) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Gfx::Win32::CTextureD3D texture;
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {b, g, r, 255});
    texture.SetPixels(4, 4, pixels);
    ASSERT_TRUE(texture.SaveToFile(path));
}

} // namespace

TEST(CompositingPaths, PartPathsAndSetFolders) {
    EXPECT_EQ(KR::SkinPartPath("user", "_0-1.0-0.5-0.0_D.dds", "Orc", 2, 1), "user/Set_02/Set_Orc_02_1_0-1.0-0.5-0.0_D.dds");
    EXPECT_EQ(KR::SkinPartPath("model", "_D.dds", "Orc", 2, 0), "model/Set_02/Set_Orc_02_D.dds");
    EXPECT_EQ(KR::SkinPartPath("user", "_0-1.0-0.5-0.0_D.dds", "Orc", 0, 0), "user/Set_00/Orc_0-1.0-0.5-0.0_D.dds");
    EXPECT_EQ(KR::SkinPartPath("a/./b/../model", "_M.dds", "Orc", 0, 3), "a/model/Set_00/Orc_3_M.dds");
    EXPECT_EQ(KR::SkinSetFolder("user", 3), "user/Set_03");
}

TEST(CompositingTint, OverlayThroughTheMask) {
    Gfx::Win32::CTextureD3D texture, mask;
    // Channels (B, G, R): blue 200 under mask 255 with colour 1.0; green 100
    // under mask 255 with colour 0.5; red 50 under mask 0.
    texture.SetPixels(1, 1, {200, 100, 50, 7});
    mask.SetPixels(1, 1, {255, 255, 0, 0});
    const float colour[3] = {0.3f, 0.5f, 1.0f};  // red, green, blue
    ASSERT_TRUE(texture.Tint(mask, colour));
    EXPECT_EQ(texture.GetPixels()[0], 255);  // 255 - ((55 x 1) >> 7)
    EXPECT_EQ(texture.GetPixels()[1], 99);   // (100 x 127) >> 7
    EXPECT_EQ(texture.GetPixels()[2], 50);   // mask 0: unchanged
    EXPECT_EQ(texture.GetPixels()[3], 7);    // alpha kept
    Gfx::Win32::CTextureD3D other;
    other.SetPixels(2, 1, std::vector<uint8_t>(8, 1));
    EXPECT_FALSE(texture.Tint(other, colour)) << "sizes differ";
}

TEST(CompositingManager, ColourLayersAndTheirCache) {
    ::Test::CLogCapture log;
    ::Test::CTempDir dir;
    const std::string model = dir.File("model/Textures");
    const std::string user = dir.File("user/Textures");
    WriteFlatTexture(model + "/Set_02/Set_Orc_02_D.dds", 200, 100, 50);
    WriteFlatTexture(model + "/Set_02/Set_Orc_02_M.dds", 255, 0, 0);

    KR::CCompositingManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    KR::CRenderer renderer;
    ASSERT_TRUE(manager.Init(&renderer));
    Gfx::Win32::CTextureCompositor* compositor = manager.GetCompositor();
    EXPECT_EQ(manager.GetCompositor(), compositor);

    const uint8_t levels[4] = {2, 2, 2, 2};
    const float colour[3] = {1.0f, 0.5f, 0.0f};
    std::vector<KR::CColourLayer> layers;
    manager.AddColourLayers(&renderer, levels, layers, user, model, "Orc", colour, 1);
    ASSERT_EQ(layers.size(), 4u);
    const std::string cached = user + "/Set_02/Set_Orc_02_1_0-1.0-0.5-0.0_D.dds";
    EXPECT_EQ(layers[0].m_strFile, cached);
    EXPECT_FLOAT_EQ(layers[0].m_afDestination[0], 0.5f);  // the head's region
    EXPECT_FLOAT_EQ(layers[0].m_afDestination[2], 0.625f);
    EXPECT_FLOAT_EQ(layers[3].m_afDestination[0], 0.75f);  // the leg's
    ASSERT_TRUE(std::filesystem::exists(cached));
    Gfx::Win32::CTextureD3D tinted;
    ASSERT_TRUE(tinted.LoadFromFile(cached, 0));
    EXPECT_EQ(tinted.GetWidth(), 4);
    EXPECT_EQ(tinted.GetPixels()[0], 146) << "blue 0.0 under a full mask: 255 - ((55 x 255) >> 7)";
    EXPECT_EQ(tinted.GetPixels()[1], 100) << "green: mask 0";
    EXPECT_EQ(log.Count("Missing "), 0);

    // Up to date: a changed source only counts when it is newer.
    const auto written = std::filesystem::last_write_time(cached);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    layers.clear();
    manager.AddColourLayers(&renderer, levels, layers, user, model, "Orc", colour, 1);
    EXPECT_EQ(std::filesystem::last_write_time(cached), written);

    // Every source and mask missing: four layers, eight lines.
    layers.clear();
    const uint8_t zero[4] = {0, 0, 0, 0};
    manager.AddColourLayers(&renderer, zero, layers, user, model, "Elf", colour, 0);
    EXPECT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[1].m_strFile, user + "/Set_00/Elf_0-1.0-0.5-0.0_D.dds");
    EXPECT_EQ(log.Count("Missing "), 8);
    EXPECT_TRUE(log.Has("Missing " + model + "/Set_00/Elf_D.dds"));
}

TEST(CompositingManager, ReleaseDeletesWrittenFilesAndShapes) {
    ::Test::CTempDir dir;
    KR::CRenderer renderer;
    KR::CCompositingManager manager;
    ASSERT_TRUE(manager.Init(&renderer));
    const std::string file = dir.Write("cache/Merged_D.dds", "x");
    manager.GetWrittenFiles().push_back(file);
    manager.GetWrittenFiles().push_back(dir.File("never/written.dds"));  // missing: skipped
    PrPointer<PrTriShape> shape = new PrTriShape;
    EXPECT_TRUE(manager.AddMergedShape("key", shape));
    EXPECT_FALSE(manager.AddMergedShape("key", shape));
    EXPECT_EQ(shape->GetRefCount(), 2u);
    manager.Release();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(manager.GetWrittenFiles().empty());
    EXPECT_TRUE(manager.GetMergedShapes().empty());
    EXPECT_EQ(shape->GetRefCount(), 1u);
    EXPECT_FALSE(manager.HasCompositor());
    manager.Release();  // twice: nothing left to do
}
