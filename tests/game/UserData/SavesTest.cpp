#include "game/UserData/Saves.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/UserData/UserData.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void MakeSave(const std::string& path, const std::string& name) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TABLE SavedGameInfo (ID INTEGER, strName TEXT, strSaveDate TEXT, strVersion TEXT);"
                            "INSERT INTO SavedGameInfo VALUES (1, '" + name + "', '20261216', '2.0.1.8');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class SavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KRUNBALL_USER_DIR", m_user.Str().c_str(), 1);
        m_dataFs.SetBasePath(m_data.Str());
        m_dataFs.SetSubFolder("");
        m_userFs.SetBasePath(m_user.Str());
        m_userFs.SetSubFolder("KrunballEvergild");
        m_config = Sdk::CDataParser::ParseText(
            "<Game><Config><Options><Video><Fullscreen>1</Fullscreen></Video></Options></Config></Game>");
        KR::CUserData::SServices services;
        services.pDataFileSystem = &m_dataFs;
        services.pUserFileSystem = &m_userFs;
        services.pGameConfig = m_config.get();
        services.options.pLanguages = &m_languages;
        services.options.videoModes = [] {
            return std::vector<KR::SAdapterModes>{{{{1024, 768, 32, 60, 0}}, {}}};
        };
        m_userData.SetServices(services);
        ASSERT_TRUE(m_userData.Init(nullptr));
    }
    void TearDown() override {
        m_userData.Release();
        unsetenv("KRUNBALL_USER_DIR");
    }

    ::Test::CTempDir m_data;
    ::Test::CTempDir m_user;
    Sdk::CFileSystem m_dataFs;
    Sdk::CFileSystem m_userFs;
    std::unique_ptr<Sdk::CDataTree> m_config;
    std::vector<std::string> m_languages{"English"};
    KR::CUserData m_userData;
};

TEST_F(SavesTest, EveryKindIsSavedListedLoadedBackedUpAndDeleted) {
    KR::CSaves saves(&m_userData);
    ASSERT_TRUE(saves.Init());
    for (int kind = 0; kind < KR::CSaves::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        std::string work;
        std::string save;
        ASSERT_TRUE(saves.GetWorkFileName(kind, "Orcs", work));
        ASSERT_TRUE(saves.GetSaveFileName(kind, "Orcs", save));
        MakeSave(work, "Orcs");
        ASSERT_TRUE(saves.CommitWorkFile(kind, "Orcs"));
        ASSERT_TRUE(saves.ReloadSlot(kind));
        EXPECT_TRUE(saves.HasSlot(kind, "ORCS"));
        fs::remove(work);
        EXPECT_TRUE(saves.CopyToWorkFolder(kind, "Orcs"));
        EXPECT_TRUE(saves.WorkFileExists(kind, "Orcs"));
        EXPECT_TRUE(saves.Backup(kind, "Orcs"));
        EXPECT_TRUE(fs::exists(save + ".bak"));
        EXPECT_TRUE(saves.Delete(kind, "Orcs"));
        EXPECT_FALSE(fs::exists(save));
        EXPECT_FALSE(saves.HasSlot(kind, "Orcs"));
        fs::remove(save + ".bak");
        fs::remove(work);
    }
}

TEST_F(SavesTest, BadNamesTruncatedSavesAndFailedWrites) {
    KR::CSaves saves(&m_userData);
    saves.Init();
    for (const char* name : {"", "../Orcs", "a/b", "a\\b", ".."}) EXPECT_FALSE(saves.IsValidSaveName(9, name)) << name;

    std::string work;
    std::string save;
    saves.GetWorkFileName(9, "Match", work);
    saves.GetSaveFileName(9, "Match", save);
    MakeSave(work, "Match");
    ASSERT_TRUE(saves.CommitWorkFile(9, "Match"));
    const std::string good = ::Test::CTempDir::Read(save);

    // A broken work file never replaces the previous save.
    { std::ofstream(work, std::ios::trunc) << "SQLite format 3"; }
    EXPECT_FALSE(saves.CommitWorkFile(9, "Match"));
    EXPECT_TRUE(::Test::CTempDir::Read(save) == good);
    EXPECT_FALSE(fs::exists(save + "__KR__"));

    // A truncated save is refused and left as it is.
    const std::string cut = good.substr(0, 100);
    { std::ofstream(save, std::ios::binary | std::ios::trunc) << cut; }
    EXPECT_FALSE(saves.CopyToWorkFolder(9, "Match"));
    EXPECT_TRUE(::Test::CTempDir::Read(save) == cut);
    // It is still listed, under its file name only.
    saves.ReloadSlot(9);
    KR::CSavedGameHeader header;
    ASSERT_TRUE(saves.FindEntry(9, "Match", header));
    EXPECT_EQ(header.strName, "Match");
    EXPECT_TRUE(header.strVersion.empty());
    EXPECT_TRUE(::Test::CTempDir::Read(save) == cut);
}

} // namespace
