// The statement builder: statement texts, quoting of values, reads into rows,
// typed and whole-row updates, and the localised-name statements.

#include <cstring>

#include "game/DB/Query.h"
#include "tests/game/DB/GameDBTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// A text that would end the statement or open a new one if it were spliced in raw.
const std::string kNasty = "O'Neil \"the Axe\"; DROP TABLE Races; --'";

class QueryTest : public GameDBTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Init(&m_log));
        ASSERT_TRUE(m_db.OpenMemory()) << Dump();
        std::string error;
        ASSERT_TRUE(RunScript(m_db, CTempDir::Read(SchemaSqlPath()), &error)) << error;
        ASSERT_TRUE(RunScript(m_db,
                              "INSERT INTO Races VALUES (1, 'RACE_HUMAN', 101, 102, 'Humans', 50000);"
                              "INSERT INTO Races VALUES (2, NULL, 201, 202, 'Orcs', 60000);"
                              "INSERT INTO Coach VALUES (1, X'0102');",
                              &error))
            << error;
        ClearLines();
    }
    void TearDown() override { m_db.Release(); }

    CDatabase m_db;
};

TEST_F(QueryTest, StatementTexts) {
    TDBRow<3> row;
    row[0].SetInt32(7);
    row[1].SetString("it's");
    row[2].SetFloat(0.5f);
    const std::pair<std::string, std::string> cases[] = {
        {CQuery::BuildDeleteAll("Races"), " DELETE  FROM Races"},
        {CQuery::BuildDelete("Player_Skills", DBColumn_idPlayer_Listing_1(), -12),
         " DELETE  FROM Player_Skills WHERE idPlayer_Listing =  -12 "},
        {CQuery::BuildSelectById("Races", 3), " SELECT  *  FROM Races WHERE ID =  3 "},
        {CQuery::BuildSelectColumnById("Races", DBColumn_strName_4(), -1),
         " SELECT strName FROM Races WHERE ID =  -1 "},
        {CQuery::BuildUpdate("Coach", DBColumn_strName_1(), 4, Sdk::CDatabase::QuoteText("O'Neil")),
         " UPDATE Coach SET strName =  'O''Neil'  WHERE ID =  4 "},
        {CQuery::BuildInsert("Player_Skills", row, false), " INSERT  INTO Player_Skills VALUES  (  '7' , 'it''s' , '0.5'  ) "},
        {CQuery::BuildInsert("Player_Skills", row, true), " INSERT  INTO Player_Skills VALUES  ( NULL, 'it''s' , '0.5'  ) "},
        {CQuery::BuildInsert("Player_Skills", CDBRow(), false), " INSERT  INTO Player_Skills VALUES  (  ) "},
        {BuildLocalizeNamesStatement("Player_Listing", "Player_Listing_Names", "English"),
         " UPDATE  Player_Listing  SET  strName  =  (  SELECT English FROM  Player_Listing_Names  WHERE  "
         "Player_Listing_Names.ID  =  Player_Listing.ID  ) "},
        {BuildLocalizeNamesStatement("Team_Listing", "Team_Listing_Names", "French"),
         " UPDATE  Team_Listing  SET  strName  =  (  SELECT French FROM  Team_Listing_Names  WHERE  "
         "Team_Listing_Names.ID  =  Team_Listing.ID  ) "},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);

    TDBRow<10> sponsor;
    for (int i = 0; i < 10; ++i) sponsor[i].SetInt32(i * 10);
    sponsor[0].SetInt32(5);
    CQueryContext context;
    EXPECT_EQ(CQuery::BuildUpdateRow(DBTABLE_Team_Sponsors, sponsor, DBColumn_ID_0(), context),
              " UPDATE  main  .  Team_Sponsors  SET  idSponsor_Names  =  '10'  ,  idTeam_Listing  =  '20'  ,  "
              "iRelationship  =  '30'  ,  iWinRatio  =  '40'  ,  iCurrentWinRatio  =  '50'  ,  "
              "iNbFirstInStatistic  =  '60'  ,  idSponsor_Objectives  =  '70'  ,  iObjective  =  '80'  ,  "
              "bSigned  =  '90'  WHERE ID =  '5' ");
    // A key at the last position: "ID" is assigned, one separator between each two.
    EXPECT_EQ(CQuery::BuildUpdateRow(DBTABLE_Team_Sponsors, sponsor, DBColumn_bSigned_9(), context),
              " UPDATE  main  .  Team_Sponsors  SET  ID  =  '5'  ,  idSponsor_Names  =  '10'  ,  idTeam_Listing  =  '20'  ,  "
              "iRelationship  =  '30'  ,  iWinRatio  =  '40'  ,  iCurrentWinRatio  =  '50'  ,  "
              "iNbFirstInStatistic  =  '60'  ,  idSponsor_Objectives  =  '70'  ,  iObjective  =  '80'  "
              "WHERE bSigned =  '90' ");
    EXPECT_EQ(std::string(context.m_strAssignments).find("bSigned"), std::string::npos);
}

// Texts holding quotes, double quotes and semicolons are stored unchanged by
// every statement that writes text, and each statement stays one statement.
TEST_F(QueryTest, QuotedTextsAreStoredUnchanged) {
    ASSERT_TRUE(CQuery::Update("Races", &m_db, DBColumn_strName_4(), 1, kNasty)) << Dump();
    std::string name;
    ASSERT_TRUE(CQuery::SelectStringById("Races", &m_db, DBColumn_strName_4(), 1, &name));
    EXPECT_EQ(name, kNasty);

    TDBRow<2> coach;
    coach[1].SetString(kNasty);
    int32_t id = 0;
    ASSERT_TRUE(CQuery::InsertRow("Coach", &m_db, coach, true, &id)) << Dump();
    EXPECT_EQ(Scalar(m_db, "SELECT strName FROM Coach WHERE ID = " + std::to_string(id)), kNasty);

    TDBRow<6> race;
    ASSERT_TRUE(CQuery::SelectById("Races", &m_db, 2, &race));
    race.SetString(DBColumn_DATA_CONSTANT_1(), kNasty + "'");
    CQueryContext context;
    ASSERT_TRUE(CQuery::UpdateRow<DBTABLE_Races>(&m_db, race, DBColumn_ID_0(), context)) << Dump();
    EXPECT_EQ(Scalar(m_db, "SELECT DATA_CONSTANT FROM Races WHERE ID = 2"), kNasty + "'");

    EXPECT_EQ(Rows(m_db, "Races"), 2);
    EXPECT_EQ(Warnings(), 0) << Dump();
}

// Names that reach a statement must be the schema's.
TEST_F(QueryTest, NamesOutsideTheSchemaAreRefused) {
    struct SCase {
        bool (*run)(CDatabase*);
        const char* report;
    };
    const SCase cases[] = {
        {[](CDatabase* db) { return CQuery::DeleteAll("Races; DELETE FROM Coach", db); }, "Unknown table "},
        {[](CDatabase* db) { return CQuery::Update("Races", db, CDBColumn("strName = 'x', ID", 4), 1, "y"); },
         "Unknown column "},
        {[](CDatabase* db) { return CQuery::Update("Races", db, DBColumn_strName_1(), 1, "y"); }, "Unknown column "},
        {[](CDatabase* db) { return CQuery::Delete("Nothing", db, DBColumn_ID_0(), 1); }, "Unknown table "},
        {[](CDatabase* db) {
             TDBRow<6> row;
             return CQuery::SelectById("sqlite_master", db, 1, &row);
         },
         "Unknown table "},
    };
    for (const SCase& c : cases) {
        ClearLines();
        EXPECT_FALSE(c.run(&m_db));
        EXPECT_EQ(Count(c.report), 1) << Dump();
    }
    EXPECT_EQ(Rows(m_db, "Coach"), 1);
    EXPECT_EQ(Scalar(m_db, "SELECT strName FROM Races WHERE ID = 1"), "Humans");
    // The match database's copies are allowed.
    ASSERT_TRUE(RunScript(m_db, "CREATE TABLE Home_Races AS SELECT * FROM Races"));
    EXPECT_TRUE(CQuery::DeleteAll("Home_Races", &m_db)) << Dump();
}

TEST_F(QueryTest, SelectByIdReadsIntoTheRow) {
    TDBRow<6> row;
    ASSERT_TRUE(CQuery::SelectById(DBTable_Races(), &m_db, 1, &row));
    EXPECT_EQ(row.GetValueAsString(DBColumn_strName_4()), "Humans");
    EXPECT_EQ(row.GetInt(DBColumn_iRerollPrice_5()), 50000);

    // No such row: false, no report, row untouched.
    ClearLines();
    EXPECT_FALSE(CQuery::SelectById(DBTable_Races(), &m_db, 99, &row));
    EXPECT_EQ(Warnings(), 0) << Dump();
    EXPECT_EQ(row.GetValueAsString(4), "Humans");

    // NULL reads as the int 0; a short row is filled up to its size, a long row keeps its tail.
    CDBRow shortRow(3), longRow(8);
    longRow[7].SetString("tail");
    ASSERT_TRUE(CQuery::SelectById(DBTable_Races(), &m_db, 2, &shortRow));
    ASSERT_TRUE(CQuery::SelectById(DBTable_Races(), &m_db, 2, &longRow));
    EXPECT_EQ(shortRow.size(), 3u);
    EXPECT_EQ(shortRow[1].GetTag(), Sdk::CAny::TAG_INT32);
    EXPECT_EQ(shortRow[1].GetInt32(), 0);
    EXPECT_EQ(shortRow[2].GetInt32(), 201);
    EXPECT_EQ(longRow[4].GetAsString(), "Orcs");
    EXPECT_EQ(longRow[7].GetAsString(), "tail");

    // A blob leaves the previous value.
    TDBRow<2> coach;
    coach[1].SetString("before");
    ASSERT_TRUE(CQuery::SelectById("Coach", &m_db, 1, &coach));
    EXPECT_EQ(coach[1].GetAsString(), "before");
}

TEST_F(QueryTest, ReportsOfFailedReads) {
    // A null output is reported first, even for a database that is not loaded.
    CDatabase closed;
    EXPECT_FALSE(CQuery::SelectById("Races", &closed, 1, nullptr));
    EXPECT_EQ(Count("Trying to use a null pointer as output"), 1);
    EXPECT_FALSE(Logged("Database not loaded"));

    TDBRow<6> row;
    EXPECT_FALSE(CQuery::SelectById("Races", &closed, 1, &row));
    EXPECT_FALSE(CQuery::SelectById("Races", nullptr, 1, &row));
    EXPECT_EQ(Count("Database not loaded"), 2);

    ClearLines();
    Sdk::CAny value("text");
    EXPECT_FALSE(CQuery::SelectColumnById("Races", &m_db, DBColumn_strName_4(), 99, &value));
    EXPECT_EQ(Count("SELECT query failed"), 1);
    EXPECT_EQ(value.GetTag(), Sdk::CAny::TAG_INT32);
    EXPECT_EQ(value.GetInt32(), 0);

    int32_t number = 5;
    float real = 2.5f;
    std::string text = "kept";
    EXPECT_FALSE(CQuery::SelectIntById("Races", &m_db, DBColumn_iRerollPrice_5(), 99, &number));
    EXPECT_FALSE(CQuery::SelectFloatById("Races", &m_db, DBColumn_iRerollPrice_5(), 99, &real));
    EXPECT_FALSE(CQuery::SelectStringById("Races", &m_db, DBColumn_strName_4(), 99, &text));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 2.5f);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(CQuery::SelectIntById("Races", &m_db, DBColumn_iRerollPrice_5(), 2, &number));
    EXPECT_TRUE(CQuery::SelectFloatById("Races", &m_db, DBColumn_iRerollPrice_5(), 2, &real));
    EXPECT_EQ(number, 60000);
    EXPECT_EQ(real, 60000.0f);

    // A cursor whose preparation failed.
    Sdk::CDatabaseQuery bad(&m_db, "SELECT * FROM Nowhere");
    EXPECT_FALSE(CQuery::Step(bad));
    EXPECT_FALSE(CQuery::FetchRow(bad, &row));
    // NULL column text is empty.
    Sdk::CDatabaseQuery good(&m_db, "SELECT DATA_CONSTANT FROM Races WHERE ID = 2");
    ASSERT_TRUE(CQuery::Step(good));
    EXPECT_EQ(good.GetStatement()->GetColumnText(0), "");
}

TEST_F(QueryTest, InsertAndDelete) {
    TDBRow<3> skill;
    skill[0].SetInt32(42);  // ignored: the database chooses the ID
    skill[1].SetInt32(7);
    skill[2].SetInt32(3);
    int32_t first = 0, second = 0;
    ASSERT_TRUE(CQuery::InsertRow("Player_Skills", &m_db, skill, true, &first));
    ASSERT_TRUE(CQuery::InsertRow("Player_Skills", &m_db, skill, true, &second));
    EXPECT_TRUE(CQuery::InsertRow("Player_Skills", &m_db, skill, true, nullptr));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(Rows(m_db, "Player_Skills"), 3);
    // With its ID written.
    ASSERT_TRUE(CQuery::InsertRow("Player_Skills", &m_db, skill, false, &first));
    EXPECT_EQ(first, 42);

    ClearLines();
    EXPECT_FALSE(CQuery::InsertRow("Player_Skills", &m_db, CDBRow(), false, nullptr));
    EXPECT_EQ(Count("INSERT query failed"), 1);
    EXPECT_TRUE(Logged("Could not execute DML")) << Dump();

    EXPECT_TRUE(CQuery::Delete("Player_Skills", &m_db, DBColumn_ID_0(), 2));
    EXPECT_EQ(Rows(m_db, "Player_Skills"), 3);
    EXPECT_TRUE(CQuery::DeleteAll("Player_Skills", &m_db));
    EXPECT_TRUE(CQuery::DeleteAll("Player_Skills", &m_db));  // empty table
    EXPECT_EQ(Rows(m_db, "Player_Skills"), 0);
}

TEST_F(QueryTest, TypedColumnUpdates) {
    ASSERT_TRUE(RunScript(m_db, "INSERT INTO Player_Listing (ID) VALUES (3); INSERT INTO Team_Rankings (ID) VALUES (4);"
                                "INSERT INTO Team_Listing (ID) VALUES (5);"));
    const float tenth = 0.1f;
    ASSERT_TRUE(CQuery::Update("Player_Listing", &m_db, DBColumnAt_Player_Listing(14), 3, tenth)) << Dump();
    Sdk::CDatabaseQuery read(&m_db, "SELECT Characteristics_fStrength FROM Player_Listing WHERE ID = 3");
    ASSERT_TRUE(read.Step());
    double stored = 0;
    ASSERT_TRUE(read.GetStatement()->ReadDouble(0, stored));
    EXPECT_EQ(stored, static_cast<double>(tenth));
    EXPECT_NE(stored, 0.1);
    read.Close();

    const uint8_t ranking = 200;
    ASSERT_TRUE(CQuery::Update("Team_Rankings", &m_db, DBColumn_iRanking_6(), 4, ranking));
    EXPECT_EQ(Scalar(m_db, "SELECT iRanking FROM Team_Rankings WHERE ID = 4"), "200");
    ASSERT_TRUE(CQuery::Update("Team_Listing", &m_db, DBColumn_iCash_9(), 5, int32_t(-1500)));
    EXPECT_EQ(Scalar(m_db, "SELECT iCash FROM Team_Listing WHERE ID = 5"), "-1500");
    ASSERT_TRUE(CQuery::Update("Team_Listing", &m_db, DBColumn_idTeam_Listing_Filters_15(), 5, CRowId(2)));
    EXPECT_EQ(Scalar(m_db, "SELECT idTeam_Listing_Filters FROM Team_Listing WHERE ID = 5"), "2");
    EXPECT_EQ(ToText(uint8_t(200)), "200");
    EXPECT_EQ(ToText(true), "1");
    EXPECT_EQ(ToText(int32_t(-7)), "-7");
    EXPECT_EQ(ToText(static_cast<const char*>("abc")), "abc");

    ClearLines();
    CDatabase closed;
    EXPECT_FALSE(CQuery::Update("Team_Listing", &closed, DBColumn_iCash_9(), 5, int32_t(1)));
    EXPECT_EQ(Count("Database not loaded"), 1);
}

TEST_F(QueryTest, WholeRowUpdates) {
    ASSERT_TRUE(RunScript(m_db, "INSERT INTO Team_Sponsors (ID, bSigned) VALUES (5, 0);"));
    TDBRow<10> sponsor;
    for (int i = 1; i < 10; ++i) sponsor[i].SetInt32(i);
    sponsor[0].SetInt32(5);
    ASSERT_TRUE(CQuery::UpdateTableRow<DBTABLE_Team_Sponsors>("ignored", &m_db, sponsor, DBColumn_ID_0())) << Dump();
    EXPECT_EQ(Scalar(m_db, "SELECT iObjective || ',' || bSigned FROM Team_Sponsors WHERE ID = 5"), "8,9");

    // A key matching no row succeeds and changes nothing.
    sponsor[0].SetInt32(6);
    EXPECT_TRUE(CQuery::UpdateTableRow<DBTABLE_Team_Sponsors>("", &m_db, sponsor, DBColumn_ID_0()));
    EXPECT_EQ(Rows(m_db, "Team_Sponsors"), 1);

    ClearLines();
    CDatabase closed;
    CQueryContext context;
    EXPECT_FALSE(CQuery::UpdateRow<DBTABLE_Team_Sponsors>(&closed, sponsor, DBColumn_ID_0(), context));
    EXPECT_EQ(Count("Database not loaded"), 1);
    EXPECT_TRUE(context.m_strAssignments.empty());
    // A row shorter than the table runs nothing.
    EXPECT_FALSE(CQuery::UpdateRow<DBTABLE_Team_Sponsors>(&m_db, CDBRow(3), DBColumn_ID_0(), context));
    EXPECT_EQ(Count("UPDATE query failed"), 1);
}

TEST_F(QueryTest, RowsCopyTheirValues) {
    TDBRow<4> a;
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3].GetTag(), Sdk::CAny::TAG_INT32);
    a[1].SetString("name");
    a[2].SetFloat(1.5f);
    a.SetBool(CDBColumn("x", 3), true);

    TDBRow<4> b(a);
    a[1].SetString("changed");
    EXPECT_EQ(b[1].GetAsString(), "name");
    EXPECT_EQ(b.GetFloat(CDBColumn("f", 2)), 1.5f);
    EXPECT_TRUE(b.GetBool(CDBColumn("b", 3)));

    // Assignment copies the first N values and never resizes.
    CDBRow wide(6);
    wide[5].SetString("stays");
    TDBRow<4> c;
    c = b;
    EXPECT_EQ(c[1].GetAsString(), "name");
    wide.CopyFirstValues(c, 4);
    EXPECT_EQ(wide.size(), 6u);
    EXPECT_EQ(wide[1].GetAsString(), "name");
    EXPECT_EQ(wide[5].GetAsString(), "stays");
    CDBRowTeamRankings ranking;
    EXPECT_EQ(ranking.size(), 11u);
    CDBRowNegotiationFeedbacks feedback(wide);
    EXPECT_EQ(feedback.size(), 3u);
    EXPECT_EQ(feedback[1].GetAsString(), "name");

    // A descriptor outside the row is reported and changes nothing.
    ClearLines();
    c.SetInt(DBColumn_iLevel_3(), 9);
    c.SetString(CDBColumn("far", 10), "x");
    EXPECT_EQ(c.GetInt(CDBColumn("far", 10)), 0);
    EXPECT_EQ(c.GetValueAsString(12), "");
    c.GetValue(CDBColumn("far", 10)).SetString("scratch");
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(c.GetInt(DBColumn_iLevel_3()), 9);
    EXPECT_EQ(Count("Column outside the row"), 4) << Dump();
}

TEST_F(QueryTest, LocalizedNames) {
    ASSERT_TRUE(RunScript(m_db,
                          "INSERT INTO Player_Listing (ID, strName) VALUES (1, 'x'), (2, 'y');"
                          "INSERT INTO Player_Listing_Names (ID, English, French) VALUES (1, 'Bob', 'Robert'),"
                          " (2, 'O''Hara', 'O''Hara fr');"
                          "INSERT INTO Team_Listing (ID, strName) VALUES (1, 'team');"
                          "INSERT INTO Team_Listing_Names (ID, English, French) VALUES (1, 'Reds', 'Rouges');"));
    ASSERT_TRUE(LocalizePlayerNames(&m_db, "French")) << Dump();
    EXPECT_EQ(Scalar(m_db, "SELECT group_concat(strName, '|') FROM Player_Listing"), "Robert|O'Hara fr");
    ASSERT_TRUE(LocalizePlayerNames(&m_db, "English"));
    EXPECT_EQ(Scalar(m_db, "SELECT group_concat(strName, '|') FROM Player_Listing"), "Bob|O'Hara");
    ASSERT_TRUE(LocalizeTeamNames(&m_db, "French"));
    EXPECT_EQ(Scalar(m_db, "SELECT strName FROM Team_Listing"), "Rouges");

    // Only language columns become part of the statement.
    for (const char* bad : {"Klingon", "English FROM Coach; --", "Label", ""})
        EXPECT_FALSE(LocalizePlayerNames(&m_db, bad)) << bad;
    EXPECT_EQ(Scalar(m_db, "SELECT group_concat(strName, '|') FROM Player_Listing"), "Bob|O'Hara");

    CDatabase closed;
    EXPECT_FALSE(LocalizePlayerNames(&closed, "English"));
    EXPECT_FALSE(LocalizeTeamNames(nullptr, "English"));
    // Without the team name table the team names stay and the result is true.
    ASSERT_TRUE(RunScript(m_db, "DROP TABLE Team_Listing_Names"));
    EXPECT_TRUE(LocalizeTeamNames(&m_db, "English"));
    EXPECT_EQ(Scalar(m_db, "SELECT strName FROM Team_Listing"), "Rouges");
}

} // namespace
} // namespace Test
