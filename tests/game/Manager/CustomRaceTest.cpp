// Custom races: the race file made and filled, its player types edited, the
// race copied into a championship database, and the editor's rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sdk/Common/Version.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Manager/ManagerRace.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace {

using namespace KR;
using Test::RunScript;

const int kOrcRace = 4;
const std::string kQuotedName = "O'Brien's \"Bog\" Orcs";

class CustomRaceTest : public Test::ContentManagerTest {
protected:
    CManagerRace& Races() const { return *m_manager->GetManagerRace(); }
    CDatabaseUser* RaceFile() const { return m_set.GetUser(CDatabaseSet::USER_RACE); }
    // A new race file, open as the custom-race database.
    void NewRaceFile(const std::string& file = "Race.db") {
        ASSERT_TRUE(Races().CreateCustomRaceDatabase(m_dir.File(file), "Scratch")) << Dump();
    }
    int CountOf(Sdk::CDatabase& db, const std::string& sql) const { return std::atoi(Scalar(db, sql).c_str()); }
    // Every row of the custom-race tables, as text (to compare before and after a failure).
    static std::string Snapshot(Sdk::CDatabase& db) {
        std::string text;
        for (const char* table : {"Races", "Player_Types", "Player_Type_Skills", "Player_Type_Skill_Categories_Normal",
                                  "Player_Type_Skill_Categories_Double", "Equipment_Listing", "SavedGameInfo"}) {
            text += std::string(table) + ":";
            Sdk::CDatabaseQuery query(&db, std::string("SELECT * FROM ") + table + " ORDER BY ID");
            while (query.Step()) {
                for (int c = 0; c < query.GetStatement()->GetColumnCount(); ++c) text += query.GetColumnText(c) + ",";
                text += ";";
            }
            text += "\n";
        }
        return text;
    }
    bool MainDBAttached(Sdk::CDatabase& db) const {
        return Scalar(db, "SELECT count(*) FROM pragma_database_list WHERE name = 'MainDB'") != "0";
    }
    static std::string Latest() { return GetLatestVersion().ToString(); }
};

// ------------------------------------------------------------------ population

TEST_F(CustomRaceTest, PopulateFromRaceCopiesTheMainRaceWithItsIds) {
    ASSERT_TRUE(Start()) << Dump();
    EXPECT_FALSE(Races().PopulateFromRace(kOrcRace, kQuotedName));  // no race file open
    EXPECT_EQ(Count("Database not loaded"), 1) << Dump();
    EXPECT_TRUE(Logged("Begin Populate from race"));

    NewRaceFile();
    CDatabase& file = *RaceFile();
    EXPECT_EQ(Scalar(file, "SELECT strName FROM SavedGameInfo WHERE ID = 1"), "Scratch");
    ASSERT_TRUE(Races().PopulateFromRace(kOrcRace, kQuotedName)) << Dump();
    EXPECT_FALSE(MainDBAttached(file));
    EXPECT_EQ(Scalar(file, "SELECT ID || strName FROM Races"), "4" + kQuotedName);
    EXPECT_EQ(Rows(file, "SavedGameInfo"), 2);
    EXPECT_EQ(Scalar(file, "SELECT strName || '|' || strVersion FROM SavedGameInfo WHERE ID <> 1"),
              kQuotedName + "|" + Latest());
    // Types (star players included) and equipment with their IDs; skills and
    // categories of the types without star players.
    CDatabase& main = *Main();
    const std::string typesOfRace = "SELECT group_concat(ID) FROM (SELECT ID FROM Player_Types WHERE idRaces = 4 "
                                    "ORDER BY ID)";
    EXPECT_EQ(Scalar(file, typesOfRace), Scalar(main, typesOfRace));
    const std::string items = "SELECT group_concat(ID || ':' || idPlayer_Types) FROM (SELECT * FROM "
                              "Equipment_Listing WHERE idRaces = 4 ORDER BY ID)";
    EXPECT_EQ(Scalar(file, items), Scalar(main, items));
    EXPECT_FALSE(Scalar(file, items).empty());
    for (const char* table : {"Player_Type_Skills", "Player_Type_Skill_Categories_Normal",
                              "Player_Type_Skill_Categories_Double"}) {
        const std::string rows = "SELECT group_concat(ID || ':' || idPlayer_Types || ':' || " +
                                 std::string(table == std::string("Player_Type_Skills") ? "idSkill_Listing"
                                                                                        : "idSkill_Categories") +
                                 ") FROM (SELECT * FROM " + table +
                                 " WHERE idPlayer_Types IN (SELECT ID FROM Player_Types WHERE idRaces = 4 AND "
                                 "DATA_CONSTANT NOT LIKE '%AllStar%') ORDER BY ID)";
        EXPECT_EQ(Scalar(file, rows), Scalar(main, rows)) << table;
        EXPECT_FALSE(Scalar(file, rows).empty()) << table;
        EXPECT_EQ(Scalar(file, std::string("SELECT count(*) FROM ") + table +
                                   " WHERE idPlayer_Types IN (SELECT ID FROM Player_Types WHERE DATA_CONSTANT LIKE "
                                   "'%AllStar%')"),
                  "0");
    }
}

TEST_F(CustomRaceTest, PopulateFromARaceWithoutTypesCopiesTheRaceRow) {
    ASSERT_TRUE(Start()) << Dump();
    // Every race of the shipped content has types: the Dwarf's are taken out
    // of this test's copy of the main database.
    const int dwarf = 2;
    ASSERT_TRUE(RunScript(*Main(), "DELETE FROM Equipment_Listing WHERE idRaces = 2; "
                                   "DELETE FROM Races_StarPlayers WHERE idRaces = 2; "
                                   "DELETE FROM Player_Types WHERE idRaces = 2;"));
    NewRaceFile();
    ASSERT_TRUE(Races().PopulateFromRace(dwarf, "Stonebeards")) << Dump();
    CDatabase& file = *RaceFile();
    EXPECT_EQ(Scalar(file, "SELECT ID || strName FROM Races"), "2Stonebeards");
    EXPECT_EQ(Rows(file, "Player_Types"), 0);
    EXPECT_EQ(Rows(file, "Equipment_Listing"), 0);
}

TEST_F(CustomRaceTest, AFailedPopulationLeavesTheRaceFileAsItWas) {
    ASSERT_TRUE(Start()) << Dump();
    NewRaceFile();
    CDatabase& file = *RaceFile();
    ASSERT_TRUE(RunScript(file, "DROP TABLE Player_Type_Skill_Categories_Double;"));
    const std::string before = Snapshot(file);
    const std::string mainBefore = Snapshot(*Main());
    EXPECT_FALSE(Races().PopulateFromRace(kOrcRace, kQuotedName));
    EXPECT_EQ(Count("Query failed"), 1) << Dump();
    EXPECT_EQ(Snapshot(file), before);
    EXPECT_EQ(Snapshot(*Main()), mainBefore);
    EXPECT_FALSE(MainDBAttached(file));
    EXPECT_FALSE(file.IsInTransaction());
}

TEST_F(CustomRaceTest, PopulateNewRaceGivesTheTemplateTypesDistinctIds) {
    ASSERT_TRUE(Start()) << Dump();
    CDBRow race(DBColumnCount_Races);
    race[1] = Sdk::CAny("Custom");
    race[2] = Sdk::CAny(int32_t(12));
    race[4] = Sdk::CAny(kQuotedName);
    EXPECT_FALSE(Races().PopulateNewRace(race));  // no race file
    EXPECT_EQ(race.GetIntAt(2), 12);

    NewRaceFile();
    CDatabase& file = *RaceFile();
    // Two template types (0 and 5), a skill of type 5, items of types 0, 5 and one of no type of the file.
    const std::string templates =
        "INSERT INTO Player_Types (ID, DATA_CONSTANT, idStrings_Localized, iPrice) VALUES (0, 'A', 7, 50000), "
        "(5, 'B', 8, 60000);"
        "INSERT INTO Player_Type_Skills (ID, idPlayer_Types, idSkill_Listing) VALUES (1, 5, 30);"
        "INSERT INTO Equipment_Listing (ID, idStrings_Localized, idPlayer_Types) VALUES (1, 9, 0), (2, 9, 5), "
        "(3, 9, 77);";
    ASSERT_TRUE(RunScript(file, templates));
    ASSERT_TRUE(Races().PopulateNewRace(race)) << Dump();
    EXPECT_EQ(race.GetIntAt(2), 0);
    EXPECT_EQ(Scalar(file, "SELECT idStrings_Localized || '|' || strName FROM Races"), "0|" + kQuotedName);
    EXPECT_EQ(Scalar(file, "SELECT group_concat(ID || ':' || DATA_CONSTANT || ':' || idStrings_Localized || ':' || "
                           "iPrice) FROM (SELECT * FROM Player_Types ORDER BY ID)"),
              "1::0:50000,2::0:60000");
    EXPECT_EQ(Scalar(file, "SELECT idPlayer_Types FROM Player_Type_Skills"), "2");
    EXPECT_EQ(Scalar(file, "SELECT group_concat(idPlayer_Types || ':' || idStrings_Localized) FROM (SELECT * FROM "
                           "Equipment_Listing ORDER BY ID)"),
              "1:0,2:0,1:0");
    EXPECT_EQ(Scalar(file, "SELECT strName || '|' || strVersion FROM SavedGameInfo WHERE ID = 1"),
              kQuotedName + "|" + Latest());

    // A failure midway (or no information row) leaves the file as it was.
    int attempt = 0;
    for (const char* breakage : {"DROP TABLE Player_Type_Skill_Categories_Normal;", "DELETE FROM SavedGameInfo;"}) {
        SCOPED_TRACE(breakage);
        NewRaceFile("Broken" + std::to_string(++attempt) + ".db");
        CDatabase& broken = *RaceFile();
        ASSERT_TRUE(RunScript(broken, templates));
        ASSERT_TRUE(RunScript(broken, breakage));
        const std::string before = Snapshot(broken);
        CDBRow again(DBColumnCount_Races);
        again[2] = Sdk::CAny(int32_t(12));
        ClearLines();
        EXPECT_FALSE(Races().PopulateNewRace(again));
        EXPECT_EQ(Count("Query FAILED on TABLE "), 1) << Dump();
        EXPECT_EQ(Snapshot(broken), before);
        EXPECT_EQ(again.GetIntAt(2), 12);
    }
}

// ------------------------------------------------------------------ type editing

TEST_F(CustomRaceTest, PlayerTypesAreInsertedRewrittenAndDeleted) {
    ASSERT_TRUE(Start()) << Dump();
    CDBRow raceRow(DBColumnCount_Races);
    raceRow[0] = Sdk::CAny(int32_t(3));
    CDBRow type(DBColumnCount_Player_Types);
    type[2] = Sdk::CAny(int32_t(7));
    type[5] = Sdk::CAny(int32_t(99));
    type[6] = Sdk::CAny(kQuotedName);
    EXPECT_FALSE(Races().InsertPlayerType(raceRow, type, {}, {}, {}));
    EXPECT_EQ(Count("No race loaded"), 1) << Dump();

    NewRaceFile();
    ASSERT_TRUE(Races().PopulateFromRace(kOrcRace, "Orcs")) << Dump();
    CDatabase& file = *RaceFile();

    // Insert: the row learns its new ID; the type belongs to the race row's race.
    ASSERT_TRUE(Races().InsertPlayerType(raceRow, type, {30, 7}, {1}, {2, 3})) << Dump();
    const int32_t newType = type.GetIntAt(0);
    EXPECT_GT(newType, 26);
    const std::string id = std::to_string(newType);
    EXPECT_EQ(Scalar(file, "SELECT idRaces || ':' || idStrings_Localized || ':' || strName FROM Player_Types WHERE ID "
                           "= " + id),
              "3:0:" + kQuotedName);
    EXPECT_EQ(Scalar(file, "SELECT group_concat(idSkill_Listing) FROM (SELECT * FROM Player_Type_Skills WHERE "
                           "idPlayer_Types = " + id + " ORDER BY ID)"),
              "30,7");
    EXPECT_EQ(CountOf(file, "SELECT count(*) FROM Player_Type_Skill_Categories_Double WHERE idPlayer_Types = " + id),
              2);
    CDBRow bare(DBColumnCount_Player_Types);
    ASSERT_TRUE(Races().InsertPlayerType(raceRow, bare, {}, {}, {}));
    EXPECT_GT(bare.GetIntAt(0), newType);
    EXPECT_EQ(CountOf(file, "SELECT count(*) FROM Player_Type_Skills WHERE idPlayer_Types = " +
                              std::to_string(bare.GetIntAt(0))),
              0);

    // Set: the row is rewritten and the lists replaced as a whole.
    const int lineman = 21;
    CDBRow orc(DBColumnCount_Player_Types);
    ASSERT_TRUE(Races().LoadPlayerTypeById(lineman, &file, &orc));
    orc[11] = Sdk::CAny(int32_t(90000));
    orc[6] = Sdk::CAny(kQuotedName);
    ASSERT_TRUE(Races().SetPlayerType(orc, &file, {30, 7}, {4}, {})) << Dump();
    EXPECT_EQ(Scalar(file, "SELECT iPrice || strName FROM Player_Types WHERE ID = 21"), "90000" + kQuotedName);
    EXPECT_EQ(Scalar(file, "SELECT group_concat(idSkill_Listing) FROM (SELECT * FROM Player_Type_Skills WHERE "
                           "idPlayer_Types = 21 ORDER BY ID)"),
              "30,7");
    EXPECT_EQ(Scalar(file, "SELECT group_concat(idSkill_Categories) FROM Player_Type_Skill_Categories_Normal WHERE "
                           "idPlayer_Types = 21"),
              "4");
    EXPECT_EQ(CountOf(file, "SELECT count(*) FROM Player_Type_Skill_Categories_Double WHERE idPlayer_Types = 21"), 0);
    EXPECT_FALSE(Races().SetPlayerType(orc, nullptr, {}, {}, {}));
    EXPECT_TRUE(Logged("Begin Set player type"));

    // Equipment: an item takes the type's race and loses its localised name.
    CDBRow item(DBColumnCount_Equipment_Listing);
    item[1] = Sdk::CAny(int32_t(5));
    item[2] = Sdk::CAny(kQuotedName);
    item[3] = Sdk::CAny(int32_t(99));
    item[4] = Sdk::CAny(newType);
    item[7] = Sdk::CAny(int32_t(1500));
    ASSERT_TRUE(Races().InsertPlayerTypeEquipment(type, item, &file));
    EXPECT_EQ(Scalar(file, "SELECT idStrings_Localized || ':' || idRaces || ':' || strName FROM Equipment_Listing "
                           "WHERE idPlayer_Types = " + id),
              "0:3:" + kQuotedName);
    CDBRow stored(DBColumnCount_Equipment_Listing);
    Sdk::CDatabaseQuery query(&file, "SELECT * FROM Equipment_Listing WHERE idPlayer_Types = " + id);
    ASSERT_TRUE(CQuery::FetchRow(query, &stored));
    query.Close();
    stored[7] = Sdk::CAny(int32_t(2500));
    ASSERT_TRUE(Races().UpdatePlayerTypeEquipment(stored, &file));
    EXPECT_EQ(Scalar(file, "SELECT iPrice FROM Equipment_Listing WHERE idPlayer_Types = " + id), "2500");

    // Delete: the type and everything of it, nothing of any other type.
    const std::string blitzer = "SELECT (SELECT count(*) FROM Player_Types WHERE ID = 25) || (SELECT count(*) FROM "
                                "Player_Type_Skills WHERE idPlayer_Types = 25) || (SELECT count(*) FROM "
                                "Equipment_Listing WHERE idPlayer_Types = 25)";
    const std::string blitzerBefore = Scalar(file, blitzer);
    ASSERT_TRUE(Races().DeletePlayerType(lineman, &file));
    for (const char* table : {"Player_Type_Skills", "Player_Type_Skill_Categories_Normal",
                              "Player_Type_Skill_Categories_Double", "Equipment_Listing"})
        EXPECT_EQ(CountOf(file, std::string("SELECT count(*) FROM ") + table + " WHERE idPlayer_Types = 21"), 0)
            << table;
    EXPECT_EQ(Rows(file, "Player_Types WHERE ID = 21"), 0);
    EXPECT_EQ(Scalar(file, blitzer), blitzerBefore);
}

TEST_F(CustomRaceTest, AFailedTypeEditLeavesTheRaceFileAsItWas) {
    ASSERT_TRUE(Start()) << Dump();
    NewRaceFile();
    ASSERT_TRUE(Races().PopulateFromRace(kOrcRace, "Orcs")) << Dump();
    CDatabase& file = *RaceFile();
    ASSERT_TRUE(RunScript(file, "DROP TABLE Player_Type_Skill_Categories_Double;"));
    const std::string before = Snapshot(file);

    CDBRow orc(DBColumnCount_Player_Types);
    ASSERT_TRUE(Races().LoadPlayerTypeById(25, &file, &orc));
    orc[11] = Sdk::CAny(int32_t(1));
    EXPECT_FALSE(Races().SetPlayerType(orc, &file, {30}, {1}, {2}));
    EXPECT_EQ(Snapshot(file), before);

    CDBRow raceRow(DBColumnCount_Races);
    CDBRow type(DBColumnCount_Player_Types);
    EXPECT_FALSE(Races().InsertPlayerType(raceRow, type, {30}, {1}, {2}));
    EXPECT_EQ(type.GetIntAt(0), 0);
    EXPECT_EQ(Snapshot(file), before);

    ASSERT_TRUE(RunScript(file, "DROP TABLE Equipment_Listing;"));
    const std::string withoutItems = Snapshot(file);
    EXPECT_FALSE(Races().DeletePlayerType(25, &file));
    EXPECT_EQ(Snapshot(file), withoutItems);
    EXPECT_FALSE(file.IsInTransaction());
}

// ------------------------------------------------------------------ copies

TEST_F(CustomRaceTest, InsertCustomRaceRenumbersEveryRowAndRepointsTheTeam) {
    ASSERT_TRUE(Start()) << Dump();
    // The race file: a new race with two types, each with two skills, one
    // normal and one double category and three items.
    NewRaceFile();
    CDatabase& file = *RaceFile();
    CDBRow race(DBColumnCount_Races);
    race[1] = Sdk::CAny("Custom");
    race[4] = Sdk::CAny(kQuotedName);
    race[5] = Sdk::CAny(int32_t(70000));
    ASSERT_TRUE(Races().PopulateNewRace(race)) << Dump();
    for (int t = 0; t < 2; ++t) {
        CDBRow type(DBColumnCount_Player_Types);
        type[11] = Sdk::CAny(int32_t(60000 + t));
        ASSERT_TRUE(Races().InsertPlayerType(race, type, {30, 7 + t}, {1}, {2})) << Dump();
        for (int i = 0; i < 3; ++i) {
            CDBRow item(DBColumnCount_Equipment_Listing);
            item[4] = Sdk::CAny(type.GetIntAt(0));
            item[7] = Sdk::CAny(int32_t(100 * (t + 1) + i));
            ASSERT_TRUE(Races().InsertPlayerTypeEquipment(type, item, &file));
        }
    }

    CDatabaseUser& championship = *m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
    const CDatabaseUserTablesFilterChampionship filter;
    ASSERT_TRUE(championship.InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
    const int racesBefore = Rows(championship, "Races");
    CDBRow team(DBColumnCount_Team_Listing);
    team[2] = Sdk::CAny(int32_t(1));
    ASSERT_TRUE(Races().InsertCustomRace(&championship, &file, &team)) << Dump();
    const int32_t newRace = team.GetIntAt(2);
    EXPECT_EQ(Rows(championship, "Races"), racesBefore + 1);
    EXPECT_GT(newRace, 23);
    const std::string raceId = std::to_string(newRace);
    EXPECT_EQ(Scalar(championship, "SELECT strName || iRerollPrice FROM Races WHERE ID = " + raceId),
              kQuotedName + "70000");
    const std::string newTypes = "(SELECT ID FROM Player_Types WHERE idRaces = " + raceId + ")";
    EXPECT_EQ(Scalar(championship, "SELECT group_concat(iPrice) FROM (SELECT * FROM Player_Types WHERE idRaces = " +
                                       raceId + " ORDER BY ID)"),
              "60000,60001");
    const std::string ofNewTypes = " WHERE idPlayer_Types IN " + newTypes;
    EXPECT_EQ(CountOf(championship, "SELECT count(*) FROM Player_Type_Skills" + ofNewTypes), 4);
    EXPECT_EQ(CountOf(championship, "SELECT count(*) FROM Player_Type_Skill_Categories_Normal" + ofNewTypes), 2);
    EXPECT_EQ(CountOf(championship, "SELECT count(*) FROM Player_Type_Skill_Categories_Double" + ofNewTypes), 2);
    // Each item follows its own type: prices 1xx to the first type, 2xx to the second.
    EXPECT_EQ(Scalar(championship, "SELECT group_concat(x) FROM (SELECT p.iPrice || ':' || (e.iPrice / 100) AS x FROM "
                                   "Equipment_Listing e JOIN Player_Types p ON p.ID = e.idPlayer_Types WHERE "
                                   "e.idRaces = " + raceId + " ORDER BY e.ID)"),
              "60000:1,60000:1,60000:1,60001:2,60001:2,60001:2");
    EXPECT_EQ(CountOf(championship, "SELECT count(*) FROM Player_Type_Skills WHERE idPlayer_Types IN " + newTypes +
                                      " AND idSkill_Listing = 8"),
              1);

    // The race manager finds the new race in the championship.
    std::vector<CDBRow> types;
    ASSERT_TRUE(Races().LoadPlayerTypesOfRace(newRace, &championship, &types, true));
    EXPECT_EQ(types.size(), 2u);
    EXPECT_EQ(Races().GetRerollPrice(newRace, &championship), 70000);

    // Again, with no team row: a second, independent copy.
    ASSERT_TRUE(Races().InsertCustomRace(&championship, &file, nullptr));
    EXPECT_EQ(Rows(championship, "Races"), racesBefore + 2);

    // A failure midway leaves the championship and the team row as they were.
    ASSERT_TRUE(RunScript(championship, "DROP TABLE Player_Type_Skill_Categories_Double;"));
    const std::string before = Snapshot(championship);
    CDBRow other(DBColumnCount_Team_Listing);
    other[2] = Sdk::CAny(int32_t(1));
    EXPECT_FALSE(Races().InsertCustomRace(&championship, &file, &other));
    EXPECT_EQ(Snapshot(championship), before);
    EXPECT_EQ(other.GetIntAt(2), 1);

    // Closed databases.
    ClearLines();
    CDatabase closed;
    EXPECT_FALSE(Races().InsertCustomRace(&closed, &closed, &other));
    EXPECT_EQ(Count("Destination DB not loaded"), 1);
    EXPECT_FALSE(Races().InsertCustomRace(&championship, nullptr, &other));
    EXPECT_EQ(Count("Source DB not loaded"), 1);
}

TEST_F(CustomRaceTest, InsertCustomRaceOfARaceWithoutTypesCopiesTheRaceRow) {
    ASSERT_TRUE(Start()) << Dump();
    NewRaceFile();
    CDBRow race(DBColumnCount_Races);
    race[4] = Sdk::CAny(std::string("Lonely"));
    ASSERT_TRUE(Races().PopulateNewRace(race));
    CDatabaseUser& championship = *m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
    const CDatabaseUserTablesFilterChampionship filter;
    ASSERT_TRUE(championship.InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
    const int types = Rows(championship, "Player_Types");
    CDBRow team(DBColumnCount_Team_Listing);
    ASSERT_TRUE(Races().InsertCustomRace(&championship, RaceFile(), &team));
    EXPECT_EQ(Scalar(championship, "SELECT strName FROM Races WHERE ID = " + std::to_string(team.GetIntAt(2))),
              "Lonely");
    EXPECT_EQ(Rows(championship, "Player_Types"), types);
}

TEST_F(CustomRaceTest, CopyPlayerTypeFromMainKeepsItsIdsAndDetaches) {
    ASSERT_TRUE(Start()) << Dump();
    NewRaceFile();
    CDatabase& file = *RaceFile();
    const int star = 43;
    ASSERT_TRUE(Races().CopyPlayerTypeFromMain(star, Main(), &file)) << Dump();
    EXPECT_FALSE(MainDBAttached(file));
    EXPECT_EQ(Rows(file, "Player_Types WHERE ID = 43"), 1);
    const std::string skills = "SELECT group_concat(ID || ':' || idSkill_Listing) FROM (SELECT * FROM "
                               "Player_Type_Skills WHERE idPlayer_Types = 43 ORDER BY ID)";
    EXPECT_EQ(Scalar(file, skills), Scalar(*Main(), skills));
    EXPECT_EQ(Rows(file, "Equipment_Listing"), 0);

    const int unknown = 9999;
    EXPECT_TRUE(Races().CopyPlayerTypeFromMain(unknown, Main(), &file));
    EXPECT_EQ(Rows(file, "Player_Types"), 1);

    // A failed second statement takes the type back too.
    // (The missing table is not looked for in the attached main database.)
    ASSERT_TRUE(RunScript(file, "DROP TABLE Player_Type_Skills;"));
    const std::string mainBefore = Snapshot(*Main());
    const int lineman = 21;
    EXPECT_FALSE(Races().CopyPlayerTypeFromMain(lineman, Main(), &file));
    EXPECT_EQ(Rows(file, "Player_Types"), 1);
    EXPECT_EQ(Snapshot(*Main()), mainBefore);
    EXPECT_FALSE(MainDBAttached(file));
    CDatabase closed;
    EXPECT_FALSE(Races().CopyPlayerTypeFromMain(lineman, Main(), &closed));
}

// ------------------------------------------------------------------ editor rules

// A player type of those shown characteristics (stored values) and price.
CDBRow CustomRaceEditorType(int ma, int st, int ag, int av, int32_t price = 0) {
    CDBRow type(DBColumnCount_Player_Types);
    type.SetFloat(DBColumn_Characteristics_fMovementAllowance_7(), StarsToRating(ma));
    type.SetFloat(DBColumn_Characteristics_fStrength_8(), TenScaleToValue(st));
    type.SetFloat(DBColumn_Characteristics_fAgility_9(), FacesToPercent(ag));
    type.SetFloat(DBColumn_Characteristics_fArmourValue_10(), ThresholdStepToPercent(av));
    type.SetInt(DBColumn_iPrice_11(), price);
    return type;
}

TEST(CustomRaceEditorRules, RaisesAndLowersKeepTheLimitsTheSkillsAndThePrice) {
    struct Case {
        const char* what;
        bool raise;
        int kind, ma, st, ag, av;
        std::vector<int32_t> skills;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"movement from 9", true, 1, 9, 3, 3, 8, {}, false},
        {"movement from 8 with strength 6", true, 1, 8, 6, 1, 5, {}, false},
        {"armour of that type", true, 4, 8, 6, 1, 5, {}, true},
        {"strength to 4 with agility 4", true, 2, 6, 3, 4, 8, {}, false},
        {"agility to 4 with strength 3", true, 3, 6, 3, 3, 8, {}, true},
        {"strength to 4 with skill 7", true, 2, 6, 3, 3, 8, {7}, false},
        {"movement at strength 4 with skill 7", true, 1, 6, 4, 2, 8, {7}, false},
        {"strength to 4 with skill 75", true, 2, 6, 3, 2, 8, {75}, false},
        {"agility to 3 with skill 59 at strength 2", true, 3, 6, 2, 2, 8, {59}, false},
        {"strength to 5 with skill 6", true, 2, 6, 4, 2, 8, {6}, false},
        {"strength to 4 with skill 6", true, 2, 6, 3, 2, 8, {6}, true},
        {"movement to 130000", true, 1, 8, 4, 3, 9, {}, true},
        {"armour to 140000", true, 4, 9, 4, 3, 9, {}, false},
        {"armour from 5", false, 4, 6, 3, 3, 5, {}, false},
        {"strength from 1", false, 2, 6, 1, 3, 8, {}, false},
        {"agility from 1", false, 3, 6, 3, 1, 8, {}, false},
        {"movement from 2", false, 1, 2, 3, 3, 8, {}, false},
        {"agility to 30000", false, 3, 6, 3, 3, 8, {}, true},
        {"agility to 10000", false, 3, 6, 3, 2, 8, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDBRow type = CustomRaceEditorType(c.ma, c.st, c.ag, c.av, 12345);
        const CDBRow before = type;
        if (c.raise) {
            EXPECT_EQ(CManagerRace::CanRaiseCharacteristic(c.kind, type, c.skills), c.allowed);
            EXPECT_EQ(CManagerRace::RaiseCharacteristic(c.kind, &type, c.skills), c.allowed);
        } else {
            EXPECT_EQ(CManagerRace::CanLowerCharacteristic(c.kind, type, c.skills), c.allowed);
            EXPECT_EQ(CManagerRace::LowerCharacteristic(c.kind, &type, c.skills), c.allowed);
        }
        if (!c.allowed) {
            for (size_t i = 7; i <= 11; ++i) EXPECT_EQ(type[i].GetAsString(), before[i].GetAsString()) << i;
        } else {
            EXPECT_TRUE(CManagerRace::IsPriceInRange(type));
        }
    }
}

TEST(CustomRaceEditorRules, AppliedChangesWriteTheStoredValueAndThePrice) {
    CDBRow type = CustomRaceEditorType(6, 3, 3, 8);
    ASSERT_TRUE(CManagerRace::UpdatePlayerTypePrice(&type, {}));
    EXPECT_EQ(type.GetIntAt(11), 50000);
    ASSERT_TRUE(CManagerRace::UpdatePlayerTypePrice(&type, {7, 30}));
    EXPECT_EQ(type.GetIntAt(11), 105000);
    CDBRow ogre = CustomRaceEditorType(5, 5, 2, 9);
    ASSERT_TRUE(CManagerRace::UpdatePlayerTypePrice(&ogre, {}));
    EXPECT_EQ(ogre.GetIntAt(11), 110000);

    ASSERT_TRUE(CManagerRace::RaiseCharacteristic(CManagerRace::CHARACTERISTIC_MOVEMENT, &type, {}));
    EXPECT_FLOAT_EQ(type.GetFloatAt(7), StarsToRating(7));
    EXPECT_EQ(type.GetIntAt(11), 70000);
    ASSERT_TRUE(CManagerRace::LowerCharacteristic(CManagerRace::CHARACTERISTIC_ARMOUR, &type, {}));
    EXPECT_FLOAT_EQ(type.GetFloatAt(10), ThresholdStepToPercent(7));
    EXPECT_EQ(type.GetIntAt(11), 50000);
    // Kind 0 changes no characteristic but rewrites the price.
    type.SetInt(DBColumn_iPrice_11(), 1);
    ASSERT_TRUE(CManagerRace::RaiseCharacteristic(0, &type, {}));
    EXPECT_EQ(type.GetIntAt(11), 50000);

    ::Test::CLogCapture capture;
    Sdk::COutput output;
    output.SetLog(capture.Log());
    EXPECT_FALSE(CManagerRace::RaiseCharacteristic(1, nullptr, {}));
    EXPECT_FALSE(CManagerRace::LowerCharacteristic(1, nullptr, {}));
    EXPECT_FALSE(CManagerRace::UpdatePlayerTypePrice(nullptr, {}));
    EXPECT_EQ(capture.Count("Null row pointer"), 3);
}

TEST(CustomRaceEditorRules, SkillsAndPriceRange) {
    for (const auto& [price, inRange] : std::vector<std::pair<int32_t, bool>>{
             {30000, true}, {130000, true}, {29999, false}, {130001, false}}) {
        EXPECT_EQ(CManagerRace::IsPriceInRange(CustomRaceEditorType(6, 3, 3, 8, price)), inRange) << price;
    }
    EXPECT_EQ(CManagerRace::PriceToSteps(105000), 11);
    EXPECT_EQ(CManagerRace::PriceToSteps(104999), 10);
    const int worthTwo = 1, block = 30, dodge = 7;
    EXPECT_TRUE(CManagerRace::CanAddSkill(CustomRaceEditorType(6, 3, 3, 8, 120000), worthTwo));
    EXPECT_FALSE(CManagerRace::CanAddSkill(CustomRaceEditorType(6, 3, 3, 8, 125000), worthTwo));
    EXPECT_FALSE(CManagerRace::CanAddSkill(CustomRaceEditorType(6, 4, 3, 8, 60000), dodge));  // not at strength 4
    EXPECT_TRUE(CManagerRace::CanAddSkill(CustomRaceEditorType(6, 3, 3, 8, 60000), block));
    EXPECT_TRUE(CManagerRace::CanRemoveSkill(CustomRaceEditorType(6, 3, 3, 8, 50000), worthTwo));
    EXPECT_FALSE(CManagerRace::CanRemoveSkill(CustomRaceEditorType(6, 3, 3, 8, 40000), worthTwo));
    // Removing is never refused by the permission table.
    EXPECT_TRUE(CManagerRace::CanRemoveSkill(CustomRaceEditorType(6, 4, 3, 8, 70000), dodge));
}

} // namespace
