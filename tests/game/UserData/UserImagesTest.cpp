// Logo, trophy and picture names and their lookup.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/UserData.h"
#include "game/UserData/UserImages.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataSandbox.h"

namespace {

namespace fs = std::filesystem;

TEST(UserImageNames, LogoAndTrophyNames) {
    const struct {
        const char* path;
        bool pitch;
        const char* name;
    } logos[] = {
        {"D:/x/Human_02.tga", false, "Logo_Human_02_Player"},
        {"D:\\x\\Human_02.tga", true, "Logo_Human_02"},
        {"Logo_Orc_01_Player", false, "Logo_Orc_01_Player"},
        {"logo_orc_01_player.dds", false, "logo_orc_01_player"},
    };
    for (const auto& c : logos) EXPECT_EQ(KR::MakeLogoName(c.path, c.pitch), c.name) << c.path;
    EXPECT_EQ(KR::GetLogoBaseName("Logo_Orc_01_Player"), "Orc_01");
    EXPECT_EQ(KR::GetLogoBaseName("Orc_01"), "Orc_01");
    EXPECT_EQ(KR::MakeTrophyName("a/Cup.png", "_Big"), "Trophy_Cup_Big");
    EXPECT_EQ(KR::GetTrophyBaseName("TROPHY_Cup"), "Cup");

    std::vector<std::string> out;
    KR::FilterLogosByRace(out, {"Dragons", "Orc_09", "Human_01", "Team_7", "orc_09", "Orc_01"}, "orc");
    EXPECT_EQ(out, (std::vector<std::string>{"Dragons", "Orc_09", "Orc_01", "Team_7"}));
}

class UserImagesTest : public ::testing::Test, protected ::Test::CUserDataSandbox {
protected:
    void SetUp() override {
        KR::CUserData::SServices services = Services();
        m_userData.SetServices(services);
        ASSERT_TRUE(m_userData.Init(nullptr));
    }
    void TearDown() override {
        m_userData.Release();
    }
    std::string Touch(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
        return path;
    }

    KR::CUserData m_userData;
};

TEST_F(UserImagesTest, LogosAreFoundInTheCacheThenTheDataThenTheFallback) {
    const std::string cached = Touch(m_userData.GetCharacterLogosFolder() + "/Logo_Orc_09_Player.dds");
    Touch(m_userData.GetCharacterLogosFolder() + "/Logo_Dragons_Player.dds");
    const std::string data = Touch(m_data.File("3d/Textures/Logos/Logo_Orc_01_Player.dds"));
    Touch(m_data.File("3d/Textures/Logos/Logo_Human_01_Player.dds"));
    Touch(m_data.File("3d/Textures/Logos/Logo_Orc_09_Player.dds"));

    EXPECT_EQ(fs::path(m_userData.FindCharacterLogo("Orc_09")), fs::path(cached));
    EXPECT_EQ(fs::path(m_userData.FindCharacterLogo("Logo_Orc_01_Player")), fs::path(data));
    EXPECT_EQ(fs::path(m_userData.FindPitchLogo("Nowhere")).filename(), "Logo_Human_01.dds");
    EXPECT_FALSE(fs::exists(m_userData.FindPitchLogo("Nowhere")));

    std::vector<std::string> logos;
    ASSERT_TRUE(m_userData.ListRaceLogos(logos, "Orc"));
    EXPECT_EQ(logos, (std::vector<std::string>{"Dragons", "Orc_09", "Orc_01"}));
    ASSERT_TRUE(m_userData.ListAllLogos(logos));
    EXPECT_EQ(logos, (std::vector<std::string>{"Dragons", "Orc_09", "Human_01", "Orc_01"}));

    Touch(m_data.File("3d/Textures/Trophy/Trophy_Gold.dds"));
    EXPECT_EQ(fs::path(m_userData.FindTrophyImage("Gold")).filename(), "Trophy_Gold.dds");
    EXPECT_EQ(fs::path(m_userData.FindTrophyImage("Tin")).filename(), "Trophy_01.dds");
    EXPECT_EQ(fs::path(m_userData.GetStadiumTexture(3)).filename(), "Stadium_3.dds");
    EXPECT_EQ(fs::path(m_userData.FindTitleImage("French")).filename(), "KRTitle_English.dds");
}

TEST_F(UserImagesTest, CacheTwinsStayInsideTheCache) {
    const fs::path cache = m_userData.GetCachePath();
    EXPECT_EQ(fs::path(m_userData.GetCacheTwinPath("3d/Skin/Team/a.dds")), cache / "3d/Skin/Team/a.dds");
    const std::string inData = m_data.File("3d/Skin/b.dds");
    EXPECT_EQ(fs::path(m_userData.GetCacheTwinPath(inData)), cache / "3d/Skin/b.dds");
    // Paths that would lead out of the cache have no twin.
    for (const std::string& outside : {std::string("/etc/passwd"), std::string("../../etc/passwd"),
                                       std::string("3d/../../x.dds"), std::string("..\\x.dds"),
                                       m_data.File("3d/../../x.dds"), std::string("..")})
        EXPECT_EQ(m_userData.GetCacheTwinPath(outside), "") << outside;
}

} // namespace
