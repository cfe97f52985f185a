#include "game/UserData/UserData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/Options.h"
#include "game/UserData/Saves.h"
#include "game/UserData/ShellFolders.h"
#include "tests/support/Clock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using KR::CUserData;

// A data folder with a small DB tree and skins, and a user folder found
// through the documents-folder lookup with KRUNBALL_USER_DIR pointing at a
// temporary folder.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_install.Write("Data/DB/Main.db", "shipped main database");
        m_install.Write("Data/DB/Predefined/Orcs.db", "predefined save");
        m_readOnly = m_install.Write("Data/DB/Extra/ReadOnly.db", "read only");
        ::chmod(m_readOnly.c_str(), 0444);
        fs::create_directories(m_install.Path() / "Data/3d/Skin/Team/Orc/Lineman");
        fs::create_directories(m_install.Path() / "Data/3d/Skin/BigGuy/Ogre");

        m_data.SetBasePath(m_install.Str());
        m_data.SetSubFolder("Data");
        m_user.SetBasePath(KR::CShellFolders().GetDocumentsFolder("C:/"));
        m_user.SetSubFolder("KrunballEvergild");

        m_config = Sdk::CDataParser::Load(nullptr, std::string(KRUNBALL_DATA_DIR) + "/KrunballEvergild.xml");
        CUserData::SServices services;
        services.pDataFileSystem = &m_data;
        services.pUserFileSystem = &m_user;
        services.pLog = &m_log;
        services.pGameConfig = m_config.get();
        services.options.pLanguages = &m_languages;
        m_userData.SetServices(services);
    }

    void TearDown() override {
        m_userData.Release();
    }

    fs::path UserRoot() const { return m_documents.Path() / "KrunballEvergild"; }

    static void SetTime(const fs::path& path, time_t seconds) {
        struct utimbuf times{seconds, seconds};
        ::utime(path.c_str(), &times);
    }

    CTestTempDir m_install;
    CTestTempDir m_documents;
    CScopedEnv m_userDir{"KRUNBALL_USER_DIR", m_documents.Str()};
    Sdk::CFileSystem m_data;
    Sdk::CFileSystem m_user;
    Sdk::CLogOutputMemory m_output;
    Sdk::CLog m_log{&m_output};
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::string m_readOnly;
    std::vector<std::string> m_languages{"English", "French"};
    CUserData m_userData;
};

TEST_F(UserDataTest, FirstStartBuildsTheUserFolderTree) {
    ASSERT_TRUE(m_userData.Init(nullptr));
    const fs::path root = UserRoot();
    for (const char* folder :
         {"DB", "DB/Campaigns", "Scripts", "Cache", "Cache/DB", "Cache/DB/Predefined", "Cache/DB/Extra",
          "Cache/3d/Skin/Team/Orc/Lineman", "Cache/3d/Skin/BigGuy/Ogre", "Cache/3d/Textures/Logos/Character",
          "Cache/3d/Textures/Logos/Pitch", "Logos", "Saves/Coaches", "Saves/Championships", "Saves/Rules",
          "Saves/Races", "Saves/Teams", "Saves/Net", "Saves/Campaigns", "Saves/Replays", "Saves/Saves",
          "Saves/Story", "Cache/Saves/Coaches", "Cache/Saves/Replays", "Cache/Saves/Story"}) {
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    }
    // Mirrors hold folders only.
    EXPECT_FALSE(fs::exists(root / "Cache/DB/Main.db"));
    EXPECT_TRUE(fs::is_empty(root / "Cache/DB/Predefined"));
}

TEST_F(UserDataTest, TheNameCheckerTakesTheBadWordsOfTheSavesAndGuardsSaveNames) {
    EXPECT_EQ(m_userData.GetNameChecker(), nullptr);
    m_install.Write("Data/Manager/BadWords", "gobbo\r\nsnot\n");
    ASSERT_TRUE(m_userData.Init(nullptr));
    const KR::CNameChecker* checker = m_userData.GetNameChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_FALSE(checker->CheckTeamName("The GOBBO Gang"));
    EXPECT_TRUE(checker->CheckTeamName("The Goblin Gang"));

    KR::CSaves* saves = m_userData.GetSaves();
    ASSERT_NE(saves, nullptr);
    m_output.Clear();
    const std::pair<std::string, bool> names[] = {
        {"Final", true}, {"Snotlings", false}, {"   ", false}, {"50%", false},
        {std::string(64, 's'), true}, {std::string(65, 's'), false},
    };
    for (const auto& [name, usable] : names) EXPECT_EQ(saves->IsValidSaveName(9, name), usable) << name;
    size_t refusals = 0;
    for (const std::string& line : m_output.GetLines()) refusals += line.find("Name refused") != std::string::npos;
    EXPECT_EQ(refusals, 3u);  // "%" alone is the saves' own rule

    m_userData.Release();
    EXPECT_EQ(m_userData.GetNameChecker(), nullptr);
}

TEST_F(UserDataTest, PathsOfTheUserFolderAndSaveKinds) {
    ASSERT_TRUE(m_userData.Init(nullptr));
    const std::string root = UserRoot().string();
    EXPECT_EQ(m_userData.GetRootPath(), root);
    EXPECT_EQ(m_userData.GetMainDatabasePath(), root + "/DB/Main.db");
    EXPECT_EQ(m_userData.GetDataMainDatabasePath(), m_install.Str() + "/Data/DB/Main.db");
    EXPECT_EQ(m_userData.GetDatabasePath(), root + "/DB");
    EXPECT_EQ(m_userData.GetCacheDatabasePath(), root + "/Cache/DB");
    EXPECT_EQ(m_userData.GetReplaysPath(), root + "/Saves/Replays");
    EXPECT_EQ(m_userData.GetDataSkinPath(), m_install.Str() + "/Data/3d/Skin");

    EXPECT_EQ(m_userData.GetSaveFolder(0), root + "/Saves/Coaches");
    EXPECT_EQ(m_userData.GetSaveWorkFolder(0), root + "/Cache/Saves/Coaches");
    EXPECT_EQ(m_userData.GetSaveDatabaseFolder(0), root + "/DB");
    EXPECT_EQ(m_userData.GetSaveFolder(4), m_userData.GetSaveFolder(5));
    EXPECT_EQ(m_userData.GetSaveFolder(8), m_userData.GetReplaysPath());
    EXPECT_EQ(m_userData.GetSaveDatabaseFolder(7), root + "/DB/Campaigns");
    EXPECT_EQ(m_userData.GetSaveFolder(10), root + "/Saves/Story");
    EXPECT_EQ(m_userData.GetSaveFolder(11), "");
    EXPECT_EQ(m_userData.GetSaveFolder(-1), "");

    m_userData.Release();
    EXPECT_EQ(m_userData.GetRootPath(), "");
    EXPECT_EQ(m_userData.GetSaveWorkFolder(3), "");
    EXPECT_EQ(m_userData.GetOptions(), nullptr);
}

TEST_F(UserDataTest, TheUsersDatabaseFolderIsRefreshedAtEveryStart) {
    ASSERT_TRUE(m_userData.Init(nullptr));
    const fs::path main = UserRoot() / "DB/Main.db";
    EXPECT_EQ(CTestTempDir::Read(main.string()), "shipped main database");
    EXPECT_EQ(CTestTempDir::Read((UserRoot() / "DB/Predefined/Orcs.db").string()), "predefined save");

    // The read-only shipped file gives a copy the user can write.
    const fs::path copy = UserRoot() / "DB/Extra/ReadOnly.db";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);

    // An edit of the user's copy, even a newer one, is lost at the next start.
    m_documents.Write("KrunballEvergild/DB/Main.db", "edited by the user, and longer than before");
    SetTime(main, time(nullptr) + 3600);
    m_userData.Release();
    ASSERT_TRUE(m_userData.Init(nullptr));
    EXPECT_EQ(CTestTempDir::Read(main.string()), "shipped main database");
}

TEST_F(UserDataTest, MarkerNewerThanTheCacheEmptiesIt) {
    ASSERT_TRUE(m_userData.Init(nullptr));
    const fs::path stale = UserRoot() / "Cache/Stale.txt";
    const fs::path script = UserRoot() / "Scripts/Mine.lua";
    m_documents.Write("KrunballEvergild/Cache/Stale.txt", "x");
    m_documents.Write("KrunballEvergild/Scripts/Mine.lua", "x");
    const time_t now = time(nullptr);
    SetTime(UserRoot() / "Cache", now - 100);
    SetTime(UserRoot() / "Scripts", now - 100);

    // A marker as old as the folder deletes nothing.
    const std::string marker = m_install.Write("Data/RegenUserDataCache", "");
    SetTime(marker, now - 100);
    m_userData.Release();
    ASSERT_TRUE(m_userData.Init(nullptr));
    EXPECT_TRUE(fs::exists(stale));

    SetTime(UserRoot() / "Cache", now - 100);
    SetTime(marker, now);
    m_userData.Release();
    ASSERT_TRUE(m_userData.Init(nullptr));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::is_directory(UserRoot() / "Cache/Saves/Coaches")) << "the cache is rebuilt";
    EXPECT_TRUE(fs::exists(script)) << "only the scripts marker empties the scripts";
}

TEST_F(UserDataTest, OptionsComeFromTheSelectedPreset) {
    ASSERT_TRUE(m_userData.Init(nullptr));
    const KR::COptions* options = m_userData.GetOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetValue("video/RESOLUTION"), options->GetValue("Video/Resolution"));
    EXPECT_EQ(options->GetDesiredLanguage(), "English");
    EXPECT_EQ(options->GetValue("No/Such/Key"), "");
}

TEST(UserData, InitNeedsBothFileSystems) {
    CUserData userData;
    EXPECT_FALSE(userData.Init(nullptr));
    Sdk::CFileSystem data;
    CUserData::SServices services;
    services.pDataFileSystem = &data;
    userData.SetServices(services);
    EXPECT_FALSE(userData.Init(nullptr));
    EXPECT_EQ(userData.GetRootPath(), "");
}

TEST(UserData, ReplayFileNameHoldsTheLocalDateAndTime) {
    std::string name;
    const auto window = ::Test::AroundTheClock([&] { name = CUserData::GetReplayFileName(); });
    EXPECT_TRUE(::Test::StampedWithin(name, "Replay_%Y-%m-%d_%H-%M-%S", window));
}

TEST(ShellFolders, TheOverrideFolderIsTheDocumentsFolder) {
    CTestTempDir dir;
    CScopedEnv userDir("KRUNBALL_USER_DIR", dir.Str() + "/");
    EXPECT_EQ(KR::CShellFolders().GetDocumentsFolder("C:/"), dir.Str());
    userDir.Set(dir.Str() + "/missing");
    EXPECT_NE(KR::CShellFolders().GetDocumentsFolder("C:/"), dir.Str() + "/missing");
}

} // namespace
