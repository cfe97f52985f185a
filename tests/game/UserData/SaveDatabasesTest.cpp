// Saved games on real save databases built from a main database through the
// user-table filters, in a temporary user folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Sdk/Common/Version.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/File/FileSystem.h"
#include "game/DB/DatabaseEnvironment.h"
#include "game/DB/DatabaseSet.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/UserData/Saves.h"
#include "game/UserData/UserData.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserDataSandbox.h"

namespace {

namespace fs = std::filesystem;

using ::Test::ExecSqlFile;

std::string Scalar(Sdk::CDatabase* db, const std::string& sql) {
    Sdk::CDatabaseQuery query(db, sql);
    return query.Step() ? query.GetColumnText(0) : std::string();
}

bool HasColumn(Sdk::CDatabase* db, const std::string& table, const std::string& column) {
    Sdk::CDatabaseQuery query(db, "SELECT count(*) FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'");
    return query.Step() && query.GetColumnText(0) == "1";
}

// The filter each kind saves with.
std::unique_ptr<KR::CDatabaseUserTablesFilter> FilterOf(int kind) {
    switch (kind) {
    case 0: return std::make_unique<KR::CDatabaseUserTablesFilterCoach>();
    case 1: return std::make_unique<KR::CDatabaseUserTablesFilterChampionship>();
    case 2: return std::make_unique<KR::CDatabaseUserTablesFilterRules>();
    case 3: return std::make_unique<KR::CDatabaseUserTablesFilterRace>();
    case 6: return std::make_unique<KR::CDatabaseUserTablesFilterNetTeamCreation>();
    case 7:
    case 10: return std::make_unique<KR::CDatabaseUserTablesFilterCampaign>();
    case 8: return std::make_unique<KR::CDatabaseUserTablesFilterReplay>();
    case 9: return std::make_unique<KR::CDatabaseUserTablesFilterMatch>();
    default: return std::make_unique<KR::CDatabaseUserTablesFilterTeam>();
    }
}

class SaveDatabasesTest : public ::testing::Test, protected ::Test::CUserSavesSandbox {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeMainDatabase("INSERT INTO Calendar (ID) VALUES (0);"
                                   "INSERT INTO Calendar (ID) VALUES (7);"
                                   "INSERT INTO Team_Listing (ID) VALUES (0);"));
        KR::CUserData::SServices services = Services();
        services.getVariable = [this](const std::string& name) { return name == "DBTimestamps" && m_timestamps; };
        ASSERT_TRUE(StartSaves(services));
    }
    void TearDown() override {
        StopSaves();
    }

    // Creates and commits a save of the kind with a header.
    void MakeSave(int kind, const std::string& name, const std::string& version = "2.0.1.8", int season = 0) {
        std::string work;
        ASSERT_TRUE(m_saves->GetWorkFileName(kind, name, work));
        const auto filter = FilterOf(kind);
        ASSERT_TRUE(m_saves->CreateSaveFile(kind, work, filter.get(), true));
        KR::CSavedGameHeader header;
        header.strName = "The " + name;
        header.iSaveDate = 20261216;
        header.strVersion = version;
        header.iCurrentSeason = season;
        header.iCurrentPeriod = season;
        header.iRace = 5;
        ASSERT_TRUE(m_saves->WriteHeader(m_saves->GetDatabase(kind), header));
        ASSERT_TRUE(m_saves->CommitWorkFile(kind));
    }

    bool m_timestamps = false;
};

TEST_F(SaveDatabasesTest, EveryKindIsSavedListedLoadedBackedUpAndDeleted) {
    for (int kind = 0; kind < KR::CSaves::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        MakeSave(kind, "Orcs");
        std::string save;
        std::string work;
        m_saves->GetSaveFileName(kind, "Orcs", save);
        m_saves->GetWorkFileName(kind, "Orcs", work);
        ASSERT_TRUE(fs::exists(save));

        ASSERT_TRUE(m_saves->ReloadSlot(kind));
        KR::CSavedGameHeader header;
        ASSERT_TRUE(m_saves->FindEntry(kind, "ORCS", header));
        EXPECT_EQ(header.strName, "The Orcs");
        EXPECT_EQ(header.iSaveDate, 20261216);
        EXPECT_EQ(header.iRace, 5);
        Sdk::CVersion version;
        ASSERT_TRUE(m_saves->GetEntryVersion(kind, "Orcs", version));
        EXPECT_EQ(version, Sdk::CVersion(2, 0, 1, 8));

        m_saves->GetDatabase(kind)->Close();
        ASSERT_TRUE(m_saves->DeleteWorkFile(kind, "Orcs"));
        ASSERT_TRUE(m_saves->CopyToWorkFolder(kind, "Orcs"));
        ASSERT_TRUE(m_saves->Load(kind, "Orcs", FilterOf(kind).release(), true));
        KR::CDatabaseUser* db = m_saves->GetDatabase(kind);
        ASSERT_TRUE(db->IsLoaded());
        EXPECT_EQ(Scalar(db, "SELECT strName FROM SavedGameInfo"), "The Orcs");
        db->Close();

        EXPECT_TRUE(m_saves->Backup(kind, "Orcs"));
        EXPECT_TRUE(fs::exists(save + ".bak"));
        EXPECT_TRUE(m_saves->Delete(kind, "Orcs"));
        EXPECT_FALSE(fs::exists(save));
        EXPECT_FALSE(m_saves->HasSlot(kind, "Orcs"));
        fs::remove(save + ".bak");
        m_saves->DeleteWorkFile(kind, "Orcs");
    }
}

TEST_F(SaveDatabasesTest, LoadingSetsTheDataVersionAndCreatingTheLatest) {
    MakeSave(9, "Old", "1.0.1.7");
    EXPECT_EQ(KR::GetDataVersion(), KR::GetLatestVersion());
    ASSERT_TRUE(m_saves->Load(9, "Old", new KR::CDatabaseUserTablesFilterMatch, true));
    EXPECT_EQ(KR::GetDataVersion(), Sdk::CVersion(1, 0, 1, 7));
    // A replay made while a championship is open keeps the data version.
    MakeSave(1, "League", "1.0.1.7");
    ASSERT_TRUE(m_saves->Load(1, "League", new KR::CDatabaseUserTablesFilterChampionship, true));
    KR::CDatabaseUserTablesFilterReplay replay;
    ASSERT_TRUE(m_saves->CreateSave(8, "Replay_2026-12-16_10-00-00", &replay));
    EXPECT_EQ(KR::GetDataVersion(), Sdk::CVersion(1, 0, 1, 7));
    EXPECT_FALSE(m_saves->CreateSave(8, "__KR__old", &replay));
    KR::SetDataVersion(KR::GetLatestVersion());
}

TEST_F(SaveDatabasesTest, AnOldSaveIsUpgradedOnce) {
    MakeSave(9, "Old");
    std::string save;
    m_saves->GetSaveFileName(9, "Old", save);
    m_saves->GetDatabase(9)->Close();
    // Written before the calendar was saved and before assistant coaches.
    ASSERT_TRUE(ExecSqlFile(save, "DROP TABLE Calendar;"
                           "CREATE TABLE T AS SELECT ID, strName FROM Home_Team_Listing; DROP TABLE Home_Team_Listing;"
                           "ALTER TABLE T RENAME TO Home_Team_Listing;"
                           "DROP TABLE Away_Team_Listing;"));
    ASSERT_TRUE(m_saves->Load(9, "Old", new KR::CDatabaseUserTablesFilterMatch, true));
    KR::CDatabaseUser* db = m_saves->GetDatabase(9);
    EXPECT_EQ(Scalar(db, "SELECT group_concat(ID) FROM Calendar"), "0");
    EXPECT_TRUE(HasColumn(db, "Home_Team_Listing", "iAssistantCoaches"));
    // The missing away table is created from the main database, with the column.
    EXPECT_TRUE(HasColumn(db, "Away_Team_Listing", "iAssistantCoaches"));
    db->Close();
    // A second load changes nothing.
    ASSERT_TRUE(ExecSqlFile(save, "INSERT INTO Calendar (ID) VALUES (3);"));
    const std::string schema = "SELECT group_concat(sql, ';') FROM sqlite_master";
    ASSERT_TRUE(m_saves->Load(9, "Old", new KR::CDatabaseUserTablesFilterMatch, true));
    const std::string before = Scalar(m_saves->GetDatabase(9), schema);
    m_saves->GetDatabase(9)->Close();
    ASSERT_TRUE(m_saves->Load(9, "Old", new KR::CDatabaseUserTablesFilterMatch, true));
    EXPECT_EQ(Scalar(m_saves->GetDatabase(9), "SELECT group_concat(ID) FROM Calendar"), "0,3");
    EXPECT_EQ(Scalar(m_saves->GetDatabase(9), schema), before);
    m_saves->GetDatabase(9)->Close();
}

TEST_F(SaveDatabasesTest, CorruptAndForeignSavesAreRefusedUntouched) {
    MakeSave(9, "Match");
    std::string save;
    m_saves->GetSaveFileName(9, "Match", save);
    m_saves->GetDatabase(9)->Close();
    const std::string good = ::Test::CTempDir::Read(save);

    std::string foreign;
    m_saves->GetSaveFileName(9, "Foreign", foreign);
    ASSERT_TRUE(ExecSqlFile(foreign, "CREATE TABLE Notes (x TEXT); INSERT INTO Notes VALUES ('mine');"));

    const struct {
        std::string name;
        std::string content;
    } cases[] = {
        {"Match", good.substr(0, good.size() / 2)},
        {"Match", good.substr(0, 100)},
        {"Match", std::string("SQLite format 3\0garbage", 23)},
        {"Foreign", ::Test::CTempDir::Read(foreign)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.size());
        std::string path;
        m_saves->GetSaveFileName(9, c.name, path);
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content; }
        EXPECT_FALSE(m_saves->Load(9, c.name, new KR::CDatabaseUserTablesFilterMatch, true));
        EXPECT_FALSE(m_saves->GetDatabase(9)->IsLoaded());
        EXPECT_FALSE(m_saves->CopyToWorkFolder(9, c.name));
        EXPECT_TRUE(::Test::CTempDir::Read(path) == c.content);
    }
    EXPECT_FALSE(m_saves->Load(9, "Missing", new KR::CDatabaseUserTablesFilterMatch, true));
}

TEST_F(SaveDatabasesTest, AFailedWriteLeavesThePreviousSaveLoadable) {
    MakeSave(9, "Match");
    std::string save;
    std::string work;
    m_saves->GetSaveFileName(9, "Match", save);
    m_saves->GetWorkFileName(9, "Match", work);
    m_saves->GetDatabase(9)->Close();
    const std::string good = ::Test::CTempDir::Read(save);

    // The work copy is broken: nothing is written.
    { std::ofstream(work, std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2); }
    EXPECT_FALSE(m_saves->CommitWorkFile(9, "Match"));
    EXPECT_TRUE(::Test::CTempDir::Read(save) == good);

    // The copy cannot be written: the save stays.
    fs::remove(work);
    ASSERT_TRUE(m_saves->CopyToWorkFolder(9, "Match"));
    fs::create_directories(save + "__KR__/blocker");
    EXPECT_FALSE(m_saves->CommitWorkFile(9, "Match"));
    fs::remove_all(save + "__KR__");
    EXPECT_TRUE(::Test::CTempDir::Read(save) == good);

    // A rebuild that fails (no such table in the main database) keeps the save.
    KR::CDatabaseUserTablesFilterMatch match;
    struct CBroken : KR::CDatabaseUserTablesFilter {
        void GetTables(KR::TUserTableRuleList& rules, const KR::CDatabase*) const override {
            AddTableRule(rules, "SavedGameInfo", "SavedGameInfo");
            AddTableRule(rules, "NoSuchTable", "NoSuchTable");
        }
    } broken;
    EXPECT_FALSE(m_saves->CreateSave(9, "Match", &broken));
    EXPECT_TRUE(::Test::CTempDir::Read(save) == good);
    ASSERT_TRUE(m_saves->Load(9, "Match", new KR::CDatabaseUserTablesFilterMatch, true));
    EXPECT_EQ(Scalar(m_saves->GetDatabase(9), "SELECT strName FROM SavedGameInfo"), "The Match");
}

TEST_F(SaveDatabasesTest, ChampionshipCommitsKeepSixSeasonsOfBackups) {
    for (int season : {3, 4, 9}) MakeSave(1, "League", "2.0.1.8", season);
    std::string work;
    m_saves->GetWorkFileName(1, "League", work);
    const fs::path folder = fs::path(work).parent_path();
    auto backup = [&](int s) { return fs::exists(folder / ("BACKUP_League_S" + std::to_string(s) + ".db")); };
    // Season 4 backed up the save of season 3 as "S4"; season 9 removed 0-3.
    EXPECT_TRUE(backup(4));
    EXPECT_TRUE(backup(9));
    EXPECT_FALSE(backup(3));
    for (int s = 0; s <= 3; ++s) {
        std::ofstream(folder / ("BACKUP_League_S" + std::to_string(s) + ".db")) << "x";
    }
    MakeSave(1, "League", "2.0.1.8", 9);
    for (int s = 0; s <= 3; ++s) EXPECT_FALSE(backup(s)) << s;
    EXPECT_TRUE(backup(4));
}

TEST_F(SaveDatabasesTest, ReplayListsKeepTheNewest64) {
    std::string folder = m_userData.GetSaveFolder(8);
    for (int i = 0; i < 66; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Replay_20%02d-03-27_21-05-09.db", 10 + i);
        std::ofstream(fs::path(folder) / name) << "x";
    }
    for (const char* name : {"Other.db", "Another.db", ".hidden.db", "__KR__x.db", "x.txt", ".db"})
        std::ofstream(fs::path(folder) / name) << "x";
    ASSERT_TRUE(m_saves->ReloadSlot(8));
    const auto& list = m_saves->GetEntries(8);
    EXPECT_EQ(list.size(), 64u);
    EXPECT_TRUE(m_saves->HasSlot(8, "Replay_2075-03-27_21-05-09"));
    EXPECT_TRUE(m_saves->HasSlot(8, "Replay_2012-03-27_21-05-09"));
    EXPECT_FALSE(m_saves->HasSlot(8, "Replay_2011-03-27_21-05-09"));
    EXPECT_FALSE(m_saves->HasSlot(8, "Other"));
    KR::TSavedGameHeaderList versioned;
    EXPECT_TRUE(m_saves->FillSlotEntries(8, &versioned));
    EXPECT_TRUE(versioned.empty());
}

} // namespace

namespace {

TEST_F(SaveDatabasesTest, MatchHeadersAndStoryInfoAreReadFromListedSaves) {
    MakeSave(9, "Final");
    MakeSave(10, "Tale");
    std::string story;
    m_saves->GetSaveFileName(10, "Tale", story);
    m_saves->GetDatabase(10)->Close();
    ASSERT_TRUE(ExecSqlFile(story, "UPDATE SavedGameInfo SET Story_strName = 'Dawn', Story_strContext = 'ctx';"));
    std::string match;
    m_saves->GetSaveFileName(9, "Final", match);
    m_saves->GetDatabase(9)->Close();
    ASSERT_TRUE(ExecSqlFile(match, "INSERT OR REPLACE INTO Home_Team_Listing (ID, strName) VALUES (0, 'Reds');"
                            "INSERT OR REPLACE INTO Home_Races (ID) VALUES (3); INSERT OR REPLACE INTO Away_Races (ID) VALUES (4);"
                            "INSERT OR REPLACE INTO Away_Team_Listing (ID, strName) VALUES (0, 'Blues');"));
    ASSERT_TRUE(m_saves->ReloadSlot(9));
    ASSERT_TRUE(m_saves->ReloadSlot(10));

    KR::CMatchSaveHeader header;
    EXPECT_FALSE(m_userData.ReadMatchSaveHeader(9, "Final", nullptr));
    ASSERT_TRUE(m_userData.ReadMatchSaveHeader(9, "Final", &header));
    EXPECT_EQ(header.homeTeam.GetValueAsString(1), "Reds");
    EXPECT_EQ(header.awayTeam.GetValueAsString(1), "Blues");
    EXPECT_EQ(header.awayRace.GetValueAsString(0), "4");
    EXPECT_FALSE(m_saves->GetDatabase(9)->IsLoaded());
    EXPECT_FALSE(m_userData.ReadMatchSaveHeader(1, "Final", &header));
    EXPECT_FALSE(m_userData.ReadMatchSaveHeader(9, "Unknown", &header));

    std::string name;
    std::string context;
    ASSERT_TRUE(m_userData.ReadStorySaveInfo("Tale", name, context));
    EXPECT_EQ(name, "Dawn");
    EXPECT_EQ(context, "ctx");
    EXPECT_FALSE(m_userData.ReadStorySaveInfo("Other", name, context));
}

} // namespace
