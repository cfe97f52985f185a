// The start-up pass over the user's logos and skin cache: logos become
// DXT3 textures of 64 and 128 texels, up-to-date ones are skipped, the
// regeneration marker forces them, orphans go only while a source remains,
// dot folders are never entered, and stray files of skin folders go.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine3d/main/PrDevImageConverter.h"
#include "engine3d/main/PrPixelData.h"
#include "game/Gfx/RendererUserData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullEngine.h"

namespace {

namespace fs = std::filesystem;

// An uncompressed 24-bit TGA of w x h.
void WriteTga(const fs::path& path, uint16_t w, uint16_t h) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 24, 0};
    out.write(reinterpret_cast<const char*>(header), 18);
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i) out.put(char(i & 0xFF)).put(char(0x80)).put(char(0x20));
}

void Touch(const fs::path& path, const std::string& text = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UserDataPass : public ::testing::Test {
protected:
    void SetUp() override {
        ::Test::StartNullEngine();
        if (!dynamic_cast<PrDevImageConverter*>(PrImageConverter::GetCurrent()))
            PrImageConverter::SetCurrent(new PrDevImageConverter);
        m_kRoot = fs::temp_directory_path() / ("krunball-userdata-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        fs::create_directories(m_kRoot / "Logos");
    }
    void TearDown() override { fs::remove_all(m_kRoot); }

    KR::CUserDataProcessor::SSettings Settings() {
        KR::CUserDataProcessor::SSettings settings;
        settings.strLogosFolder = (m_kRoot / "Logos").string();
        settings.strCacheFolder = (m_kRoot / "Cache").string();
        settings.strCharacterFolder = CharacterFolder().string();
        settings.strPitchFolder = PitchFolder().string();
        settings.characterTarget = [this](const std::string& source) {
            return (CharacterFolder() / (fs::path(source).stem().string() + "_C.dds")).string();
        };
        settings.pitchTarget = [this](const std::string& source) {
            return (PitchFolder() / (fs::path(source).stem().string() + "_P.dds")).string();
        };
        settings.strRegenMarker = (m_kRoot / "RegenLogos").string();
        settings.strConversionLog = (m_kRoot / "Logos.log").string();
        settings.pLog = m_kLog.Log();
        return settings;
    }
    fs::path CharacterFolder() const { return m_kRoot / "Cache/3d/Textures/Logos/Character"; }
    fs::path PitchFolder() const { return m_kRoot / "Cache/3d/Textures/Logos/Pitch"; }
    void Run() { KR::CUserDataProcessor(Settings()).ProcessLogos(); }

    ::Test::CLogCapture m_kLog;
    fs::path m_kRoot;
};

} // namespace

TEST_F(UserDataPass, LogosBecomeDxt3TexturesAndAreSkippedWhenUpToDate) {
    WriteTga(m_kRoot / "Logos/Dragons.tga", 256, 128);
    Run();
    EXPECT_TRUE(m_kLog.Has("Dragons.tga(Create)")) << m_kLog.All();
    const std::string log = ReadAll(m_kRoot / "Logos.log");
    EXPECT_NE(log.find("-dxt3 -rel_scale 0.250000 0.250000"), std::string::npos) << log;
    EXPECT_NE(log.find("-rel_scale 0.500000 0.500000"), std::string::npos) << log;

    // The character logo: 64 x 32, DXT3, with its mip maps.
    PrDevImageConverter converter;
    uint32_t width = 0, height = 0, levels = 0;
    PrImageFormat format;
    ASSERT_TRUE(converter.ReadImageInfo((CharacterFolder() / "Dragons_C.dds").string(), width, height, format, levels));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);
    EXPECT_EQ(levels, 7u);
    EXPECT_EQ(format, PrImageFormat::PD_DXT3);
    ASSERT_TRUE(converter.ReadImageInfo((PitchFolder() / "Dragons_P.dds").string(), width, height, format, levels));
    EXPECT_EQ(width, 128u);
    EXPECT_TRUE(converter.ReadImageFile((PitchFolder() / "Dragons_P.dds").string(), nullptr));

    m_kLog.Clear();
    Run();
    EXPECT_TRUE(m_kLog.Has("Dragons.tga(Skip)")) << m_kLog.All();

    // A newer regeneration marker makes every logo again.
    Touch(m_kRoot / "RegenLogos");
    fs::last_write_time(m_kRoot / "RegenLogos", fs::file_time_type::clock::now() + std::chrono::hours(1));
    m_kLog.Clear();
    Run();
    EXPECT_TRUE(m_kLog.Has("Dragons.tga(Create)")) << m_kLog.All();
}

TEST_F(UserDataPass, UnreadableNamesAndImagesAreDataNotCommands) {
    // A name a command processor would have run; a file that is no image.
    WriteTga(m_kRoot / "Logos/a\" & touch pwned & \"b%PATH%.tga", 64, 64);
    Touch(m_kRoot / "Logos/Broken.tga", "not an image");
    Run();
    EXPECT_TRUE(fs::exists(CharacterFolder() / "a\" & touch pwned & \"b%PATH%_C.dds"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(m_kLog.Has("Broken.tga(Create)"));
    EXPECT_FALSE(fs::exists(CharacterFolder() / "Broken_C.dds"));
    EXPECT_FALSE(fs::exists(PitchFolder() / "Broken_P.dds"));
}

TEST_F(UserDataPass, OrphansGoOnlyWhileASourceRemainsAndDotFoldersAreSkipped) {
    Touch(CharacterFolder() / "Gone_C.dds");
    Touch(PitchFolder() / "Gone_P.dds");
    Run();  // no source: nothing is cleaned
    EXPECT_TRUE(fs::exists(CharacterFolder() / "Gone_C.dds"));

    WriteTga(m_kRoot / "Logos/Team/Wolves.tga", 32, 32);
    WriteTga(m_kRoot / "Logos/.hidden/Secret.tga", 32, 32);
    Run();
    EXPECT_FALSE(fs::exists(CharacterFolder() / "Gone_C.dds"));
    EXPECT_FALSE(fs::exists(PitchFolder() / "Gone_P.dds"));
    EXPECT_TRUE(fs::exists(CharacterFolder() / "Wolves_C.dds"));
    EXPECT_FALSE(m_kLog.Has("Secret.tga"));
    EXPECT_FALSE(fs::exists(CharacterFolder() / "Secret_C.dds"));
}

TEST_F(UserDataPass, StrayFilesOfSkinFoldersGo) {
    const fs::path skin = m_kRoot / "Cache/3d/Skin/Team/Orc/Lineman";
    Touch(skin / "Set_00/Lineman_01_D.dds");
    Touch(skin / "Set_01/Set_Orc_01_D.dds");
    Touch(skin / "Stray.dds");
    Touch(m_kRoot / "Cache/3d/Skin/Readme.txt");
    Touch(m_kRoot / "Cache/.private/Skin/Set_00/x.dds");
    Touch(m_kRoot / "Cache/.private/Skin/Stray.dds");
    KR::CUserDataProcessor(Settings()).ProcessSkins();
    EXPECT_TRUE(m_kLog.Has("Processing skins"));
    EXPECT_FALSE(fs::exists(skin / "Stray.dds"));
    EXPECT_TRUE(fs::exists(skin / "Set_00/Lineman_01_D.dds"));
    EXPECT_TRUE(fs::exists(skin / "Set_01/Set_Orc_01_D.dds"));
    EXPECT_TRUE(fs::exists(m_kRoot / "Cache/3d/Skin/Readme.txt"));
    EXPECT_TRUE(fs::exists(m_kRoot / "Cache/.private/Skin/Stray.dds"));
}
