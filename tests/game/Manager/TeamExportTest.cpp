// The team export: a championship team copied into a fresh team save, with
// its rows counted table by table, the save's description row, and failures
// that leave the team save as it was.

#include <string>
#include <vector>

#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// What each exported table should hold for team T of race R, counted on the source.
struct SExportCount {
    const char* m_szTable;
    const char* m_szCondition;  // on the source's rows ("%T" team, "%R" race)
};

const SExportCount kExportCounts[] = {
    {"Team_Listing", "ID = %T"},
    {"Races", "ID = %R"},
    {"Player_Listing", "idTeam_Listing = %T"},
    {"Player_Types", "idRaces = %R OR ID IN (SELECT idPlayer_Types FROM Races_StarPlayers WHERE idRaces = %R)"},
    {"Player_Skills", "idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE idTeam_Listing = %T)"},
    {"Player_Type_Skills", "idPlayer_Types IN (SELECT ID FROM Player_Types WHERE idRaces = %R OR ID IN "
                           "(SELECT idPlayer_Types FROM Races_StarPlayers WHERE idRaces = %R))"},
    {"Player_Type_Skill_Categories_Normal", "idPlayer_Types IN (SELECT ID FROM Player_Types WHERE idRaces = %R OR "
                                            "ID IN (SELECT idPlayer_Types FROM Races_StarPlayers WHERE idRaces = %R))"},
    {"Player_Type_Skill_Categories_Double", "idPlayer_Types IN (SELECT ID FROM Player_Types WHERE idRaces = %R OR "
                                            "ID IN (SELECT idPlayer_Types FROM Races_StarPlayers WHERE idRaces = %R))"},
    {"Player_Casualties", "idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE idTeam_Listing = %T)"},
    {"Equipment_Listing", "idRaces = %R"},
    {"Statistics_Teams", "idTeam_Listing = %T"},
    {"Statistics_Season_Teams", "idTeam_Listing = %T"},
    {"Statistics_Players", "idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE idTeam_Listing = %T)"},
    {"Statistics_Season_Players", "idPlayer_Listing IN (SELECT ID FROM Player_Listing WHERE idTeam_Listing = %T)"},
    {"Team_Rankings", "idTeam_Listing = %T"},
    {"AI_Tactics", "idTeam_Listing = %T"},
    {"AI_Positions", "idAI_Tactics IN (SELECT ID FROM AI_Tactics WHERE idTeam_Listing = %T)"},
};

std::string ExportCondition(std::string text, int32_t team, int32_t race) {
    for (size_t at = text.find("%T"); at != std::string::npos; at = text.find("%T"))
        text.replace(at, 2, std::to_string(team));
    for (size_t at = text.find("%R"); at != std::string::npos; at = text.find("%R"))
        text.replace(at, 2, std::to_string(race));
    return text;
}

// Statistics, rankings, tactics, skills and casualties for the players and
// teams of a championship made from the built content.
const char* const kExportSeedRows = R"(
INSERT INTO Statistics_Players (idPlayer_Listing, iMatchPlayed) SELECT ID, 3 FROM Player_Listing;
INSERT INTO Statistics_Season_Players (idPlayer_Listing, iSeason, iMatchPlayed) SELECT ID, 1, 3 FROM Player_Listing;
INSERT INTO Statistics_Teams (idTeam_Listing, iMatchPlayed) SELECT ID, 3 FROM Team_Listing;
INSERT INTO Statistics_Season_Teams (idTeam_Listing, iSeason, iMatchPlayed) SELECT ID, 1, 3 FROM Team_Listing;
INSERT INTO Team_Rankings (idTeam_Listing, iSeason, iPoints) SELECT ID, 1, 7 FROM Team_Listing;
INSERT INTO AI_Tactics (ID, DATA_CONSTANT, idTeam_Listing) VALUES (501, 'Wall', 1), (502, 'Rush', 1), (503, 'Wall', 2);
INSERT INTO AI_Positions (idAI_Tactics, iList_Cell, iRosterNumber) VALUES
    (501, '(1,2)', 1), (501, '(3,4)', 2), (502, '(5,6)', 1), (503, '(7,8)', 1);
INSERT INTO Player_Skills (idPlayer_Listing, idSkill_Listing) SELECT ID, 30 FROM Player_Listing;
INSERT INTO Player_Casualties (idPlayer_Listing, idPlayer_Casualty_Types)
    SELECT ID, 1 FROM Player_Listing WHERE ID IN (SELECT min(ID) FROM Player_Listing GROUP BY idTeam_Listing);
)";

class TeamExportTest : public ContentManagerTest {
protected:
    // The championship (user database 1) from the built content through its
    // filter, with the seed rows, and an empty team save (user database 4).
    bool Prepare() {
        if (!Start()) return false;
        m_source = m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
        m_target = m_set.GetUser(CDatabaseSet::USER_TEAM_HOME);
        const CDatabaseUserTablesFilterChampionship championship;
        const CDatabaseUserTablesFilterTeam team;
        return m_source->InitRebuild(Main(), m_dir.File("Championship.db"), &championship, &m_log) &&
               RunScript(*m_source, kExportSeedRows) &&
               m_target->InitRebuild(Main(), m_dir.File("Team.db"), &team, &m_log);
    }
    CDBRow Team(int32_t id) {
        CDBRow row(DBColumnCount_Team_Listing);
        EXPECT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_source, id, &row));
        return row;
    }
    bool Export(int32_t teamId) { return Teams().ExportTeam(Team(teamId), m_source, m_target); }
    const CManagerTeam& Teams() const { return *m_manager->GetManagerTeam(); }
    // Row counts of every exported table (and the description rows).
    std::vector<int> Counts(Sdk::CDatabase& database) {
        std::vector<int> counts;
        for (const SExportCount& entry : kExportCounts) counts.push_back(Rows(database, entry.m_szTable));
        counts.push_back(Rows(database, "SavedGameInfo"));
        return counts;
    }

    CDatabaseUser* m_source = nullptr;
    CDatabaseUser* m_target = nullptr;
};

TEST_F(TeamExportTest, EveryTableReceivesTheTeamsRows) {
    ASSERT_TRUE(Prepare()) << Dump();
    ASSERT_TRUE(RunScript(*m_source, "UPDATE Team_Listing SET strName = 'Ol'' Greymoor''s Wardens', iCash = 12345, "
                                     "iPopularity = 6, idTeam_Listing_Filters = 0 WHERE ID = 1"));
    const CDBRow source = Team(1);
    const int32_t race = source.GetInt(DBColumn_idRaces_2());
    const int infoRows = Rows(*m_target, "SavedGameInfo");
    ASSERT_TRUE(Export(1)) << Dump();

    for (const SExportCount& entry : kExportCounts) {
        SCOPED_TRACE(entry.m_szTable);
        const std::string condition = ExportCondition(entry.m_szCondition, 1, race);
        const int expected =
            std::atoi(Scalar(*m_source, std::string("SELECT count(*) FROM ") + entry.m_szTable + " WHERE " + condition)
                          .c_str());
        EXPECT_GT(expected, 0);  // the seed gives every table rows of team 1
        EXPECT_EQ(Rows(*m_target, entry.m_szTable), expected);
        EXPECT_EQ(Scalar(*m_target, std::string("SELECT count(*) FROM ") + entry.m_szTable + " WHERE NOT (" +
                                        condition + ")"),
                  "0");
    }
    // The race's star players came along (here they belong to the race too).
    EXPECT_EQ(Scalar(*m_target, "SELECT count(*) FROM Player_Types WHERE ID IN (37, 99)"), "2");
    EXPECT_EQ(Count("Insert Player_Listing rows"), 1) << Dump();
    EXPECT_EQ(Count("Insert AI_Positions rows"), 1);
    EXPECT_EQ(Count("Begin Export team"), 1);

    // The team row: the source's values, filter 2.
    CDBRow exported(DBColumnCount_Team_Listing);
    ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_target, 1, &exported));
    for (int position = 0; position < DBColumnCount_Team_Listing; ++position) {
        if (position == DBColumn_idTeam_Listing_Filters_15().GetIndex()) continue;
        EXPECT_EQ(exported.GetValueAsString(position), source.GetValueAsString(position)) << position;
    }
    EXPECT_EQ(exported.GetInt(DBColumn_idTeam_Listing_Filters_15()), 2);

    // The description of the save.
    ASSERT_EQ(Rows(*m_target, "SavedGameInfo"), infoRows + 1);
    Sdk::CDatabaseQuery info(m_target,
                             "SELECT strName, strVersion, Championship_idTeam_Listing, Championship_strTeamName, "
                             "Championship_idTeamLogo, Championship_iTeamCash, Championship_iTeamValue, "
                             "Championship_iTeamPopularity, iSlot FROM SavedGameInfo ORDER BY ID DESC LIMIT 1");
    ASSERT_TRUE(info.Step());
    EXPECT_EQ(info.GetColumnText(0), "Ol' Greymoor's Wardens");
    EXPECT_EQ(info.GetColumnText(1), GetDataVersion().ToString());
    EXPECT_EQ(info.GetColumnText(2), "1");
    EXPECT_EQ(info.GetColumnText(3), "Ol' Greymoor's Wardens");
    EXPECT_EQ(info.GetColumnText(4), source.GetValueAsString(3));
    EXPECT_EQ(info.GetColumnText(5), "12345");
    EXPECT_EQ(info.GetColumnText(6), source.GetValueAsString(7));
    EXPECT_EQ(info.GetColumnText(7), "6");
    EXPECT_EQ(info.GetColumnText(8), "0");
}

TEST_F(TeamExportTest, TeamsWithoutPlayersOrStarsAndStarsAlreadyThere) {
    ASSERT_TRUE(Prepare()) << Dump();
    // A dwarf team without players: its race's stars are dwarfs.
    ASSERT_TRUE(RunScript(*m_source, "INSERT INTO Team_Listing (ID, strName, idRaces, iValue) VALUES (90, 'Empty', 2, 0);"
                                     "INSERT INTO Team_Rankings (idTeam_Listing, iSeason) VALUES (90, 1);"));
    ASSERT_TRUE(Export(90)) << Dump();
    EXPECT_EQ(Rows(*m_target, "Player_Listing"), 0);
    EXPECT_EQ(Rows(*m_target, "Statistics_Players"), 0);
    EXPECT_EQ(Rows(*m_target, "Team_Rankings"), 1);
    EXPECT_EQ(Scalar(*m_target, "SELECT count(*) FROM Player_Types WHERE idRaces <> 2"), "0");

    // Orc stars already in another team save are not copied twice.
    CDatabaseUser other;
    const CDatabaseUserTablesFilterTeam filter;
    ASSERT_TRUE(other.InitRebuild(Main(), m_dir.File("Other.db"), &filter, &m_log));
    ASSERT_TRUE(RunScript(other, "INSERT INTO Player_Types (ID, DATA_CONSTANT, idRaces) VALUES (43, 'Kept', 4);"));
    ASSERT_TRUE(Teams().ExportTeam(Team(2), m_source, &other)) << Dump();
    EXPECT_EQ(Scalar(other, "SELECT DATA_CONSTANT FROM Player_Types WHERE ID = 43"), "Kept");
    EXPECT_EQ(Scalar(other, "SELECT count(*) FROM Player_Types WHERE ID = 53"), "1");

    // A star of another race that the dwarves may hire comes with its skills.
    ASSERT_TRUE(RunScript(*m_source, "INSERT INTO Races_StarPlayers (ID, idRaces, idPlayer_Types) VALUES (90, 2, 37);"));
    CDatabaseUser shared;
    ASSERT_TRUE(shared.InitRebuild(Main(), m_dir.File("Shared.db"), &filter, &m_log));
    ASSERT_TRUE(Teams().ExportTeam(Team(90), m_source, &shared)) << Dump();
    EXPECT_EQ(Scalar(shared, "SELECT group_concat(ID) FROM Player_Types WHERE idRaces <> 2"), "37");
    EXPECT_EQ(Scalar(shared, "SELECT count(*) FROM Player_Type_Skills WHERE idPlayer_Types = 37"),
              Scalar(*m_source, "SELECT count(*) FROM Player_Type_Skills WHERE idPlayer_Types = 37"));
    EXPECT_EQ(Rows(shared, "Equipment_Listing"), Rows(*m_target, "Equipment_Listing"));  // the race's only
}

TEST_F(TeamExportTest, AFailureLeavesEveryDatabaseAsItWas) {
    ASSERT_TRUE(Prepare()) << Dump();
    const std::vector<int> sourceBefore = Counts(*m_source);
    // Each failure comes at another step: the team row, the race, the copy
    // of the rankings (entry 13, after players and statistics were copied).
    struct SCase {
        const char* m_szBreak;
        const char* m_szRepair;
    };
    const SCase cases[] = {
        {"INSERT INTO Team_Listing (ID, strName) VALUES (1, 'Taken');", "DELETE FROM Team_Listing;"},
        {"INSERT INTO Races (ID) VALUES (1);", "DELETE FROM Races;"},
        {"DROP TABLE Team_Rankings;",
         "CREATE TABLE Team_Rankings (ID INTEGER PRIMARY KEY, idTeam_Listing INTEGER, idRule_Types INTEGER, iSeason "
         "INTEGER, iGroup INTEGER, iPoints INTEGER, iRanking INTEGER, iWins INTEGER, iDraws INTEGER, iLosses "
         "INTEGER, iTeamValue INTEGER);"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_szBreak);
        ASSERT_TRUE(RunScript(*m_target, c.m_szBreak));
        const std::vector<int> targetBefore = c.m_szBreak[0] == 'D' ? std::vector<int>() : Counts(*m_target);
        ClearLines();
        EXPECT_FALSE(Export(1));
        EXPECT_GE(Warnings(), 1) << Dump();
        if (!targetBefore.empty()) {
            EXPECT_EQ(Counts(*m_target), targetBefore);
        } else {
            for (const char* table : {"Team_Listing", "Races", "Player_Listing", "Statistics_Players", "AI_Tactics"})
                EXPECT_EQ(Rows(*m_target, table), 0) << table;
        }
        EXPECT_EQ(Counts(*m_source), sourceBefore);
        ASSERT_TRUE(RunScript(*m_target, c.m_szRepair));
    }
    // Nothing stayed attached or open: the export runs once repaired.
    EXPECT_EQ(Scalar(*m_target, "SELECT count(*) FROM pragma_database_list WHERE name = 'SourceDB'"), "0");
    ASSERT_TRUE(Export(1)) << Dump();
    EXPECT_GT(Rows(*m_target, "Team_Rankings"), 0);
}

TEST_F(TeamExportTest, MissingDatabasesAndBadRows) {
    ASSERT_TRUE(Prepare()) << Dump();
    EXPECT_FALSE(Teams().ExportTeam(Team(1), nullptr, m_target));
    EXPECT_FALSE(Teams().ExportTeam(Team(1), m_source, m_set.GetUser(CDatabaseSet::USER_TEAM_AWAY)));
    EXPECT_EQ(Count("Database not loaded"), 2) << Dump();
    EXPECT_FALSE(Teams().ExportTeam(CDBRow(3), m_source, m_target));
    CDBRow unknownRace = Team(1);
    unknownRace.SetInt(DBColumn_idRaces_2(), 777);
    EXPECT_FALSE(Teams().ExportTeam(unknownRace, m_source, m_target));
    EXPECT_EQ(Count("Query FAILED on TABLE Races with ID 777"), 1) << Dump();
    EXPECT_EQ(Rows(*m_target, "Team_Listing"), 0);
}

} // namespace
} // namespace Test
