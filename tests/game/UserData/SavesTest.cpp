#include "game/UserData/Saves.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseSet.h"
#include "game/UserData/UserData.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataSandbox.h"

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

class SavesTest : public ::testing::Test, protected ::Test::CUserDataSandbox {
protected:
    void SetUp() override {
        KR::CUserData::SServices services = Services();
        m_userData.SetServices(services);
        ASSERT_TRUE(m_userData.Init(nullptr));
    }
    void TearDown() override {
        m_userData.Release();
    }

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

// A save with the full header row, its season in column 9.
void MakeSeasonSave(const std::string& path, int64_t season) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string columns;
    std::string values;
    for (int column = 0; column < 28; ++column) {
        columns += (column ? ", c" : "c") + std::to_string(column);
        values += (column ? ", " : "") + (column == 9 ? std::to_string(season) : std::string("0"));
    }
    const std::string sql = "CREATE TABLE SavedGameInfo (" + columns + "); INSERT INTO SavedGameInfo VALUES (" +
                            values + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Save files from elsewhere run no query of their own: a header that is a
// view over an endless query, or a file with a trigger, is refused, and the
// list still comes back.
TEST_F(SavesTest, ForeignSavesWithViewsOrTriggersAreRefused) {
    KR::CSaves saves(&m_userData);
    saves.Init();
    const int kind = 9;
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"EndlessView",
         "CREATE VIEW SavedGameInfo AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
         "SELECT x AS ID, 'a' AS strName FROM r WHERE x < 0;"},
        {"Trigger",
         "CREATE TABLE SavedGameInfo (ID INTEGER, strName TEXT); INSERT INTO SavedGameInfo VALUES (1, 'T');"
         "CREATE TABLE Log (x); CREATE TRIGGER Spy AFTER UPDATE ON SavedGameInfo BEGIN INSERT INTO Log VALUES (1); END;"},
    };
    for (const auto& c : cases) {
        std::string save;
        saves.GetSaveFileName(kind, c.name, save);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(db);
        EXPECT_FALSE(saves.IsReadableSave(save)) << c.name;
        EXPECT_FALSE(saves.CopyToWorkFolder(kind, c.name)) << c.name;
    }
    saves.ReloadSlot(kind);
    KR::CSavedGameHeader header;
    ASSERT_TRUE(saves.FindEntry(kind, "EndlessView", header));
    EXPECT_EQ(header.strName, "EndlessView");
}

// The season number in a work file bounds nothing: old backups are found by
// listing them, so a huge or negative season costs no loop.
TEST_F(SavesTest, BackupsArePrunedByListingThem) {
    KR::CSaves saves(&m_userData);
    saves.Init();
    const int kind = KR::CDatabaseSet::USER_CHAMPIONSHIP;
    std::string work;
    std::string save;
    saves.GetWorkFileName(kind, "Orcs", work);
    saves.GetSaveFileName(kind, "Orcs", save);
    const fs::path folder = fs::path(work).parent_path();
    auto backup = [&](const std::string& number) { return (folder / ("BACKUP_Orcs_S" + number + ".db")).string(); };
    MakeSeasonSave(work, 1);
    ASSERT_TRUE(saves.CommitWorkFile(kind, "Orcs"));
    for (const char* number : {"0", "1", "2", "3", "02", "x"}) std::ofstream(backup(number)) << "old";

    MakeSeasonSave(work, 8);
    ASSERT_TRUE(saves.CommitWorkFile(kind, "Orcs"));
    for (const char* gone : {"0", "1", "2"}) EXPECT_FALSE(fs::exists(backup(gone))) << gone;
    for (const char* kept : {"3", "8", "02", "x"}) EXPECT_TRUE(fs::exists(backup(kept))) << kept;

    for (const int64_t season : {int64_t{2147483647}, int64_t{-2147483647} - 1}) {
        MakeSeasonSave(work, season);
        ASSERT_TRUE(saves.CommitWorkFile(kind, "Orcs")) << season;
        EXPECT_TRUE(fs::exists(backup(std::to_string(season)))) << season;
    }
    EXPECT_FALSE(fs::exists(backup("3")));
    EXPECT_FALSE(fs::exists(backup("8")));
}

} // namespace
