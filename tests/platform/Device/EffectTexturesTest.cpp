#include "platform/Device/Effect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Device/NullDevice.h"

namespace {

struct EffectTextures : ::testing::Test {
    Dev::Ref<Dev::Factory> factory;
    Dev::Ref<Dev::Device> device;
    std::filesystem::path dir;

    void SetUp() override {
        factory = Dev::Ref<Dev::Factory>::Adopt(Dev::CreateFactory("null"));
        Dev::PresentParameters params;
        params.BackBufferFormat = Dev::D3DFMT_X8R8G8B8;
        params.Windowed = true;
        ASSERT_EQ(factory->CreateDevice(0, Dev::D3DDEVTYPE_HAL, nullptr, Dev::D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                        &params, device.Put()),
                  Dev::D3D_OK);
        dir = std::filesystem::temp_directory_path() /
              ("krunball-effecttextures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const char* name, const Dev::ImageInfo& info, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(Dev::WriteDdsFile(path, info, bytes.data(), bytes.size()));
        return path;
    }
};

std::vector<uint8_t> Ramp(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

TEST_F(EffectTextures, PlainCubeAndVolumeFilesLoadWithTheirLevels) {
    Dev::ImageInfo plain;
    plain.Width = 4;
    plain.Height = 2;
    plain.MipLevels = 3;  // 4x2, 2x1, 1x1
    plain.Format = Dev::D3DFMT_A8R8G8B8;
    const std::string plainPath = Write("plain.dds", plain, Ramp((8 + 2 + 1) * 4));
    Dev::ImageInfo info;
    ASSERT_EQ(Dev::GetImageInfoFromFile(plainPath, &info), Dev::D3D_OK);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_EQ(info.MipLevels, 3u);
    EXPECT_EQ(info.ResourceType, Dev::D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.Format, Dev::D3DFMT_A8R8G8B8);
    Dev::Ref<Dev::Texture> texture;
    ASSERT_EQ(Dev::CreateTextureFromFile(device.Get(), plainPath, 0, Dev::D3DPOOL_MANAGED, texture.Put()),
              Dev::D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    Dev::LockedRect locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, Dev::D3DLOCK_READONLY), Dev::D3D_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], Ramp(64)[32]);
    texture->UnlockRect(1);

    Dev::ImageInfo cube;
    cube.Width = cube.Height = 2;
    cube.Format = Dev::D3DFMT_L8;
    cube.ResourceType = Dev::D3DRTYPE_CUBETEXTURE;
    const std::string cubePath = Write("cube.dds", cube, Ramp(6 * 4));
    Dev::Ref<Dev::CubeTexture> cubeTexture;
    ASSERT_EQ(Dev::CreateCubeTextureFromFile(device.Get(), cubePath, 0, Dev::D3DPOOL_MANAGED, cubeTexture.Put()),
              Dev::D3D_OK);
    ASSERT_EQ(cubeTexture->LockRect(5, 0, &locked, nullptr, 0), Dev::D3D_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], Ramp(24)[20]);
    cubeTexture->UnlockRect(5, 0);
    EXPECT_EQ(Dev::CreateTextureFromFile(device.Get(), cubePath, 0, Dev::D3DPOOL_MANAGED, texture.Put()),
              Dev::D3DERR_WRONGTEXTUREFORMAT);

    Dev::ImageInfo volume;
    volume.Width = 2;
    volume.Height = 2;
    volume.Depth = 3;
    volume.Format = Dev::D3DFMT_A8R8G8B8;
    volume.ResourceType = Dev::D3DRTYPE_VOLUMETEXTURE;
    const std::string volumePath = Write("volume.dds", volume, Ramp(2 * 2 * 3 * 4));
    ASSERT_EQ(Dev::GetImageInfoFromFile(volumePath, &info), Dev::D3D_OK);
    EXPECT_EQ(info.ResourceType, Dev::D3DRTYPE_VOLUMETEXTURE);
    EXPECT_EQ(info.Depth, 3u);
    Dev::Ref<Dev::BaseTexture> volumeTexture;
    ASSERT_EQ(Dev::CreateVolumeTextureFromFile(device.Get(), volumePath, 1, Dev::D3DPOOL_MANAGED,
                                               volumeTexture.Put()),
              Dev::D3D_OK);
    ASSERT_EQ(volumeTexture->GetType(), Dev::D3DRTYPE_VOLUMETEXTURE);
    auto* v = static_cast<Dev::VolumeTexture*>(volumeTexture.Get());
    Dev::VolumeDesc vd;
    ASSERT_EQ(v->GetLevelDesc(0, &vd), Dev::D3D_OK);
    EXPECT_EQ(vd.Depth, 3u);
    Dev::LockedBox box;
    ASSERT_EQ(v->LockBox(0, &box, 0), Dev::D3D_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(box.pBits)[2 * box.SlicePitch], Ramp(48)[32]);
    v->UnlockBox(0);
}

TEST_F(EffectTextures, CutBrokenAndMissingFilesAreRefused) {
    Dev::ImageInfo dxt;
    dxt.Width = dxt.Height = 8;
    dxt.Format = Dev::D3DFMT_DXT1;
    const std::string path = Write("dxt.dds", dxt, Ramp(4 * 8));  // 4 blocks of 8 bytes
    Dev::Ref<Dev::Texture> texture;
    ASSERT_EQ(Dev::CreateTextureFromFile(device.Get(), path, 0, Dev::D3DPOOL_MANAGED, texture.Put()), Dev::D3D_OK);
    std::filesystem::resize_file(path, 128 + 31);
    EXPECT_EQ(Dev::CreateTextureFromFile(device.Get(), path, 0, Dev::D3DPOOL_MANAGED, texture.Put()),
              Dev::D3DERR_INVALIDCALL);
    EXPECT_FALSE(texture);
    std::ofstream((dir / "junk.dds").string()) << "not a dds file at all, nothing like one";
    Dev::ImageInfo info;
    EXPECT_EQ(Dev::GetImageInfoFromFile((dir / "junk.dds").string(), &info), Dev::D3DERR_INVALIDCALL);
    EXPECT_EQ(Dev::GetImageInfoFromFile((dir / "none.dds").string(), &info), Dev::D3DERR_NOTFOUND);
}

} // namespace
