// The schema of the game database: the code's catalogue, its descriptors and
// lookups, and content/db/schema.sql, which must hold the same tables.

#include <set>
#include <utility>

#include "game/DB/Schema.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class SchemaTest : public GameDBTest {};

// Every table of the code exists in a database made from schema.sql, with the
// same columns in the same order and the storage type of its name; the file
// has no other table.
TEST_F(SchemaTest, SchemaSqlMatchesTheCatalogue) {
    Sdk::CDatabase db;
    ASSERT_TRUE(db.Open(":memory:"));
    std::string error;
    ASSERT_TRUE(RunScript(db, CTempDir::Read(SchemaSqlPath()), &error)) << error;

    ASSERT_EQ(GetDBSchema().size(), 59u);
    EXPECT_EQ(Tables(db).size(), 59u);
    for (const SDBTableSchema* table : GetDBSchema()) {
        SCOPED_TRACE(table->m_szName);
        Sdk::CDatabaseQuery info(&db, std::string("PRAGMA table_info(") + table->m_szName + ")");
        int position = 0;
        while (info.Step()) {
            ASSERT_LT(position, table->m_iColumnCount);
            const SDBColumnSchema& column = table->m_pColumns[position];
            EXPECT_EQ(info.GetColumnText(0), std::to_string(position));
            EXPECT_EQ(info.GetColumnText(1), column.m_szName);
            EXPECT_EQ(info.GetColumnText(2), column.m_szType) << column.m_szName;
            EXPECT_EQ(info.GetColumnText(5), position == 0 ? "1" : "0");  // ID is the key
            ++position;
        }
        EXPECT_EQ(position, table->m_iColumnCount);
        // The plain spelling that user-database creation renames.
        EXPECT_EQ(Scalar(db, std::string("SELECT sql FROM sqlite_master WHERE name = '") + table->m_szName + "'")
                      .rfind(std::string("CREATE TABLE ") + table->m_szName + " (", 0),
                  0u);
    }
    db.Close();
}

// Positions run 0 .. count-1 with "ID" first; each column's descriptor
// function gives its name and position; every descriptor is some table's.
TEST_F(SchemaTest, CatalogueAndDescriptorsAgree) {
    std::set<std::pair<std::string, int>> used;
    for (const SDBTableSchema* table : GetDBSchema()) {
        EXPECT_EQ(FindDBTableSchema(table->m_szName), table);
        EXPECT_EQ(&GetDBTableSchema(table->m_eTable), table);
        EXPECT_STREQ(table->m_pColumns[0].m_szName, "ID") << table->m_szName;
        for (int i = 0; i < table->m_iColumnCount; ++i) {
            const SDBColumnSchema& column = table->m_pColumns[i];
            EXPECT_EQ(column.m_iIndex, i) << table->m_szName;
            EXPECT_EQ(column.m_pfnDescriptor(), CDBColumn(column.m_szName, i)) << table->m_szName;
            EXPECT_EQ(table->FindColumn(column.m_szName), i) << table->m_szName << "." << column.m_szName;
            used.insert({column.m_szName, i});
        }
    }
    std::set<std::pair<std::string, int>> declared;
#define KR_DB_COLUMN(Name, Position) declared.insert({#Name, Position});
#include "game/DB/SchemaColumns.inl"
#undef KR_DB_COLUMN
    EXPECT_EQ(declared, used);
}

TEST_F(SchemaTest, TableConstantsAndCounts) {
    EXPECT_EQ(DBTable_Team_Listing(), "Team_Listing");
    EXPECT_EQ(DBTable_SavedGameInfo_Fwd(), "SavedGameInfo");
    EXPECT_EQ(DBTable_Player_Type_Skill_Categories_Double(), "Player_Type_Skill_Categories_Double");
    const std::pair<const char*, int> counts[] = {
        {"Calendar", 75}, {"Rule_Listing", 46}, {"Campaign_Rule_Listing", 46}, {"Player_Listing", 44},
        {"Statistics_Season_Teams", 40}, {"Statistics_Teams", 39}, {"SavedGameInfo", 30},
        {"Statistics_Season_Players", 24}, {"Statistics_Players", 23}, {"Team_Listing", 20},
        {"Equipment_Listing", 17}, {"Player_Types", 13}, {"Campaign_Listing", 12}, {"Team_Rankings", 11},
        {"Inducements", 11}, {"Strings_Localized", 11}, {"Team_Sponsors", 10}, {"Skill_Listing", 10},
        {"Races", 6}, {"AI_Tactics", 6}, {"AI_Positions", 8}, {"Trophy_Listing", 8}, {"Player_Skills", 3},
    };
    for (const auto& [name, count] : counts) {
        ASSERT_NE(FindDBTableSchema(name), nullptr) << name;
        EXPECT_EQ(FindDBTableSchema(name)->m_iColumnCount, count) << name;
    }
    EXPECT_EQ(DBColumnCount_Calendar, 75);
    EXPECT_EQ(FindDBTableSchemaOrSide("Home_Team_Listing"), FindDBTableSchema("Team_Listing"));
    EXPECT_EQ(FindDBTableSchemaOrSide("Away_Races"), FindDBTableSchema("Races"));
    EXPECT_EQ(FindDBTableSchemaOrSide("Home_Nothing"), nullptr);
    EXPECT_EQ(FindDBTableSchema("team_listing"), nullptr);
}

TEST_F(SchemaTest, LookupsByPosition) {
    const CDBColumn id = DBColumn_ID_0();
    struct SCase {
        CDBColumn (*lookup)(int);
        int position;
        CDBColumn expected;
    };
    const SCase cases[] = {
        {&DBColumnAt_Team_Listing, 0, id},
        {&DBColumnAt_Team_Listing, 20, id},
        {&DBColumnAt_Team_Listing, 1000, id},
        {&DBColumnAt_Team_Listing, -1, id},
        {&DBColumnAt_Team_Listing, 19, CDBColumn("iAssistantCoaches", 19)},
        {&DBColumnAt_Player_Listing, 43, CDBColumn("strLevelUp", 43)},
        {&DBColumnAt_Player_Listing, 44, id},
        {&DBColumnAt_Player_Listing, 13, CDBColumn("Characteristics_fMovementAllowance", 13)},
        {&DBColumnAt_Player_Types, 7, CDBColumn("Characteristics_fMovementAllowance", 7)},
        {&DBColumnAt_Rule_Listing, 45, CDBColumn("bRacialScrolls", 45)},
        {&DBColumnAt_Calendar, 10, CDBColumn("Away_iScore", 10)},
        {&DBColumnAt_Calendar, 40, CDBColumn("Away_iMetersPassing", 40)},
        {&DBColumnAt_Calendar, 41, CDBColumn("Home_iScore", 41)},
        {&DBColumnAt_Calendar, 71, CDBColumn("Home_iMetersPassing", 71)},
        {&DBColumnAt_Calendar, 75, id},
        {&DBColumnAt_Team_Rankings, 9, CDBColumn("iLosses", 9)},
        {&DBColumnAt_Statistics_Teams, 29, CDBColumn("iLoss", 29)},
        {&DBColumnAt_Statistics_Season_Teams, 30, CDBColumn("iLoss", 30)},
        {&DBColumnAt_Statistics_Players, 11, CDBColumn("Inflicted_iStuns", 11)},
        {&DBColumnAt_Statistics_Season_Players, 23, CDBColumn("Sustained_iDead", 23)},
        {&DBColumnAt_SavedGameInfo, 29, CDBColumn("Story_strContext", 29)},
        {&DBColumnAt_Equipment_Listing, 16, CDBColumn("bCustom", 16)},
        {&DBColumnAt_Team_Sponsors, 9, CDBColumn("bSigned", 9)},
        {&DBColumnAt_Strings, 3, CDBColumn("English", 3)},
        {&DBColumnAt_Strings, 11, id},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.lookup(c.position), c.expected) << c.expected.m_strName << " at " << c.position;
    }
    // The same name at different positions is a different descriptor.
    EXPECT_EQ(DBColumn_strName_1(), CDBColumn("strName", 1));
    EXPECT_EQ(DBColumn_strName_4(), CDBColumn("strName", 4));
    EXPECT_EQ(DBColumn_idStrings_Localized(), CDBColumn("idStrings_Localized", 2));
    EXPECT_EQ(DBColumn_idStrings_Formatted_Info(), CDBColumn("idStrings_Formatted_Info", 4));
}

// Season tables sit one position after their career tables from "iMatchPlayed" on;
// player statistics have no sustained passes, catches, touchdowns or metres.
TEST_F(SchemaTest, StatisticsLayouts) {
    const std::pair<const char*, const char*> pairs[] = {{"Statistics_Players", "Statistics_Season_Players"},
                                                          {"Statistics_Teams", "Statistics_Season_Teams"}};
    for (const auto& [career, season] : pairs) {
        const SDBTableSchema* c = FindDBTableSchema(career);
        const SDBTableSchema* s = FindDBTableSchema(season);
        ASSERT_EQ(s->m_iColumnCount, c->m_iColumnCount + 1);
        EXPECT_STREQ(s->m_pColumns[2].m_szName, "iSeason");
        for (int i = 2; i < c->m_iColumnCount; ++i) EXPECT_STREQ(c->m_pColumns[i].m_szName, s->m_pColumns[i + 1].m_szName);
    }
    const SDBTableSchema* players = FindDBTableSchema("Statistics_Players");
    for (const char* name : {"Sustained_iPasses", "Sustained_iCatches", "Sustained_iTouchdowns", "Sustained_iMetersRunning"})
        EXPECT_EQ(players->FindColumn(name), -1) << name;
    EXPECT_EQ(FindDBTableSchema("Statistics_Teams")->FindColumn("Inflicted_iStuns"), -1);
}

TEST_F(SchemaTest, LanguagesAndPlainNames) {
    EXPECT_EQ(GetDBLanguageColumns(), (std::vector<std::string>{"French", "English", "Italian", "German", "Russian",
                                                                "Spanish", "Czech", "Hungarian", "Polish"}));
    EXPECT_TRUE(IsDBLanguageColumn("English"));
    EXPECT_FALSE(IsDBLanguageColumn("english"));
    EXPECT_FALSE(IsDBLanguageColumn("Label"));
    for (const char* good : {"Team_Listing", "_x", "Home_Races", "a1"}) EXPECT_TRUE(IsPlainSqlIdentifier(good)) << good;
    for (const char* bad : {"", "1a", "Races;", "Races ", "a.b", "x'y", "[Races]", "Ra\"ces"})
        EXPECT_FALSE(IsPlainSqlIdentifier(bad)) << bad;
}

} // namespace
} // namespace Test
