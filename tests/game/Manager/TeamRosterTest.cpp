// The team manager's roster and money: counts and free shirt numbers, hiring
// and firing, the treasury, the team value (computed in one statement and
// stored, with the running championship's ranking row), buyable items, the
// ranking rows, and the store of a match team's named tactics.

#include <string>
#include <vector>

#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class TeamRosterTest : public ContentManagerTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << Dump(); }
    CManagerTeam& Teams() { return *m_manager->GetManagerTeam(); }
    std::string Int(CDatabase& database, const std::string& sql) { return Scalar(database, sql); }

    // A championship save of the main database (user database 1) in its
    // first season of rule type 1.
    CDatabaseUser* OpenChampionship() {
        CDatabaseUser* championship = m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
        const CDatabaseUserTablesFilterChampionship filter;
        EXPECT_TRUE(championship->InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
        EXPECT_TRUE(RunScript(*championship, "DELETE FROM SavedGameInfo; INSERT INTO SavedGameInfo (ID, "
                                             "Championship_idRule_Types_Current, Championship_iCurrentSeason) "
                                             "VALUES (1, 1, 2);"));
        return championship;
    }

    // Team 900 of the main database with players of these shirt numbers.
    void MakeTeamWithNumbers(const std::vector<int>& numbers) {
        std::string sql = "DELETE FROM Player_Listing WHERE idTeam_Listing = 900;";
        int id = 9000;
        for (int number : numbers)
            sql += "INSERT INTO Player_Listing (ID, idTeam_Listing, iNumber) VALUES (" + std::to_string(id++) + ", 900, " +
                   std::to_string(number) + ");";
        ASSERT_TRUE(RunScript(*Main(), sql));
    }
};

TEST_F(TeamRosterTest, CountsAndFreeShirtNumbers) {
    struct SCase {
        std::vector<int> numbers;
        int free;
    };
    const SCase cases[] = {
        {{1, 2, 3, 5}, 4}, {{}, 1}, {{1, 1, 2}, 3}, {{0, 1}, 2}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{257, 1}, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        MakeTeamWithNumbers(c.numbers);
        unsigned char number = 0;
        ASSERT_TRUE(Teams().GetFreePlayerNumber(900, Main(), &number));
        EXPECT_EQ(number, c.free);
        EXPECT_EQ(Teams().CountTeamPlayers(900, Main()), c.numbers.size());
    }
    // Counts are not cut to 8 bits.
    ASSERT_TRUE(RunScript(*Main(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                   "INSERT INTO Player_Listing (ID, idTeam_Listing, idPlayer_Types, iNumber) "
                                   "SELECT 10000 + i, 901, 1 + i % 2, i FROM n;"));
    EXPECT_EQ(Teams().CountTeamPlayers(901, Main()), 300u);
    EXPECT_EQ(Teams().CountTeamPlayersOfType(901, Main(), 1), 150u);
    // Numbers 1 .. 300 wear every shirt of 1 .. 255 (256 .. 300 read as 0 .. 44).
    unsigned char number = 7;
    EXPECT_FALSE(Teams().GetFreePlayerNumber(901, Main(), &number));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(Count("No free shirt number"), 1) << Dump();

    // Failures: 0, false, the output unchanged.
    EXPECT_EQ(Teams().CountTeamPlayers(1, nullptr), 0u);
    EXPECT_EQ(Teams().CountTeamPlayersOfType(1, nullptr, 1), 0u);
    EXPECT_EQ(Count("No championship loaded"), 1);
    number = 9;
    EXPECT_FALSE(Teams().GetFreePlayerNumber(1, Main(), nullptr));
    EXPECT_FALSE(Teams().GetFreePlayerNumber(1, nullptr, &number));
    EXPECT_EQ(number, 9);

    // The race name: the team's race must exist.
    std::string name = "kept";
    EXPECT_TRUE(Teams().GetTeamRaceName(1, Main(), &name));
    EXPECT_FALSE(Teams().GetTeamRaceName(42, Main(), &name));
    EXPECT_EQ(Count("Query FAILED on TABLE Races"), 1) << Dump();
    EXPECT_FALSE(Teams().GetTeamRaceName(1, nullptr, &name));
    EXPECT_EQ(Count("Invalid NULL database"), 1);
}

TEST_F(TeamRosterTest, HireFireAndTreasury) {
    CDatabaseUser* championship = OpenChampionship();
    ASSERT_TRUE(RunScript(*championship, "CREATE TEMP TABLE Hire AS SELECT * FROM Player_Listing WHERE ID = 1;"
                                         "UPDATE Hire SET ID = 500, idTeam_Listing = 0, idTeam_Listing_Previous = 2, "
                                         "bGenerated = 1, Contract_iDuration = 3, Contract_iSeasonRemaining = 0;"
                                         "INSERT INTO Player_Listing SELECT * FROM Hire; DROP TABLE Hire;"));
    EXPECT_FALSE(Teams().AddPlayerToTeam(1, championship, 0, 500));  // no shirt 0
    EXPECT_EQ(Int(*championship, "SELECT idTeam_Listing FROM Player_Listing WHERE ID = 500"), "0");
    ASSERT_TRUE(Teams().AddPlayerToTeam(1, championship, 13, 500)) << Dump();
    EXPECT_EQ(Int(*championship, "SELECT idTeam_Listing || ',' || idTeam_Listing_Previous || ',' || iNumber || ',' || "
                                 "bGenerated || ',' || Contract_iSeasonRemaining FROM Player_Listing WHERE ID = 500"),
              "1,0,13,0,3");
    EXPECT_FALSE(Teams().AddPlayerToTeam(1, championship, 14, 4242));  // no such player

    // Player 2 plays for team 1; the team given becomes the previous team as given.
    ASSERT_TRUE(Teams().FirePlayer(9, championship, 2));
    EXPECT_EQ(Int(*championship, "SELECT idTeam_Listing || ',' || idTeam_Listing_Previous FROM Player_Listing "
                                 "WHERE ID = 2"),
              "0,9");
    EXPECT_FALSE(Teams().RemovePlayerFromTeam(1, championship, 4242));
    // (the hire above was refused by the character manager with the same text)
    EXPECT_EQ(Count("Query FAILED on TABLE Player_Listing with ID 4242"), 2) << Dump();

    ASSERT_TRUE(Teams().SetTeamCash(1, championship, 123456));
    EXPECT_EQ(Teams().GetTeamCash(1, championship), 123456u);
    EXPECT_FALSE(Teams().SetTeamCash(1, nullptr, 5));

    // The first temporary team database keeps its treasury.
    CDatabaseUser* home = m_set.GetUser(CDatabaseSet::USER_TEAM_HOME);
    const CDatabaseUserTablesFilterTeam teamFilter;
    ASSERT_TRUE(home->InitRebuild(Main(), m_dir.File("TmpTeam1.db"), &teamFilter, &m_log)) << Dump();
    ASSERT_TRUE(RunScript(*home, "INSERT INTO Team_Listing (ID, strName, iCash) VALUES (1, 'Home', 777);"));
    EXPECT_TRUE(Teams().SetTeamCash(1, home, 5));
    EXPECT_EQ(Teams().GetTeamCash(1, home), 777u);
    EXPECT_FALSE(Teams().SetTeamCash(42, home, 5));  // not there to read
}

TEST_F(TeamRosterTest, TeamValueInOneStatement) {
    // Team 900 of a race (40) whose re-roll price the database holds.
    ASSERT_TRUE(RunScript(*Main(), "INSERT INTO Races (ID, DATA_CONSTANT, strName, iRerollPrice) VALUES (40, 'Custom', "
                                   "'Custom', 60); INSERT INTO Team_Listing (ID, strName, idRaces) VALUES (900, "
                                   "'Value''s Team', 40);"));
    Sdk::CDataTree node(*m_config->FindChild("Team"));
    struct SPlayer {
        int value;
        int suspended;
        int dead;
    };
    struct SCase {
        const char* name;
        std::vector<SPlayer> players;
        int apothecary, popularity, cheerleaders, assistants, rerolls;
        int priceApothecary, pricePopularity, priceCheerleaders, priceAssistants;
        int divisor;
        int expected;
    };
    const SCase cases[] = {
        {"worked example", {{50, 0, 0}, {70, 0, 0}}, 1, 2, 1, 0, 2, 50, 10, 10, 0, 10, 140},
        {"items truncate", {}, 0, 199, 0, 0, 0, 0, 1, 0, 0, 100, 1},
        {"unfit players", {{50, 0, 0}, {70, 1, 0}, {30, 0, 1}}, 0, 0, 0, 1, 0, 0, 0, 0, 1000, 10, 150},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sql = "DELETE FROM Player_Listing WHERE idTeam_Listing = 900;";
        int id = 9000;
        for (const SPlayer& p : c.players)
            sql += "INSERT INTO Player_Listing (ID, idTeam_Listing, iValue, iMatchSuspended, bDead) VALUES (" +
                   std::to_string(id++) + ", 900, " + std::to_string(p.value) + ", " + std::to_string(p.suspended) +
                   ", " + std::to_string(p.dead) + ");";
        sql += "UPDATE Team_Listing SET bApothecary = " + std::to_string(c.apothecary) +
               ", iPopularity = " + std::to_string(c.popularity) + ", iCheerleaders = " + std::to_string(c.cheerleaders) +
               ", iAssistantCoaches = " + std::to_string(c.assistants) + ", iRerolls = " + std::to_string(c.rerolls) +
               ", iValue = 5 WHERE ID = 900;";
        sql += "UPDATE Team_BuyableItems SET iPrice = CASE ID WHEN 11 THEN " + std::to_string(c.priceApothecary) +
               " WHEN 2 THEN " + std::to_string(c.pricePopularity) + " WHEN 3 THEN " +
               std::to_string(c.priceCheerleaders) + " WHEN 13 THEN " + std::to_string(c.priceAssistants) +
               " ELSE iPrice END;";
        ASSERT_TRUE(RunScript(*Main(), sql));
        node.FindChild("TeamValueDividor")->SetValue(Sdk::CAny(std::to_string(c.divisor)));
        ASSERT_TRUE(Teams().Init(&node)) << Dump();

        CDBRow team(DBColumnCount_Team_Listing);
        ASSERT_TRUE(Teams().LoadTeamById(900, Main(), &team));
        EXPECT_EQ(Teams().ComputeTeamValue(team, Main()), c.expected);
        ASSERT_TRUE(Teams().UpdateTeamValue(900, Main())) << Dump();
        EXPECT_EQ(Teams().GetTeamValue(900, Main()), uint32_t(c.expected));
    }
    // The kinds one by one (worked example prices, divisor 10).
    CDBRow row(DBColumnCount_Team_Listing);
    row.SetInt(DBColumn_ID_0(), 900);
    row.SetInt(DBColumn_idRaces_2(), 40);
    row.SetInt(DBColumn_iRerolls_13(), 2);
    row.SetInt(DBColumn_iAssistantCoaches_19(), 3);
    EXPECT_EQ(Teams().GetItemValue(row, Main(), CManagerTeam::ITEM_REROLLS), 12);
    EXPECT_EQ(Teams().GetItemValue(row, Main(), CManagerTeam::ITEM_ASSISTANT_COACHES), 300);
    EXPECT_EQ(Teams().GetItemValue(row, Main(), CManagerTeam::ITEM_BALMS), 0);

    // A team that is not in the database is worth nothing, with a warning.
    row.SetInt(DBColumn_ID_0(), 4242);
    EXPECT_EQ(Teams().ComputeTeamValue(row, Main()), 0);
    EXPECT_EQ(Count("Query FAILED on TABLE Team_Listing with ID 4242"), 1) << Dump();

    // A value that cannot be computed keeps the stored one.
    ASSERT_TRUE(RunScript(*Main(), "UPDATE Team_Listing SET iValue = 77 WHERE ID = 900; DROP TABLE Player_Listing;"));
    EXPECT_FALSE(Teams().UpdateTeamValue(900, Main()));
    EXPECT_EQ(Teams().GetTeamValue(900, Main()), 77u);
}

TEST_F(TeamRosterTest, BuyableItems) {
    struct SCase {
        int item;
        const char* column;
        bool written;
    };
    const SCase cases[] = {
        {1, "iBalms", true},        {2, "iPopularity", true}, {3, "iCheerleaders", true}, {11, "bApothecary", true},
        {12, "iRerolls", true},     {13, "iAssistantCoaches", false}, {4, "iCash", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string before = Int(*Main(), std::string("SELECT ") + c.column + " FROM Team_Listing WHERE ID = 1");
        EXPECT_EQ(Teams().SetTeamItemCount(1, Main(), c.item, 6), c.written);
        EXPECT_EQ(Int(*Main(), std::string("SELECT ") + c.column + " FROM Team_Listing WHERE ID = 1"),
                  c.written ? "6" : before);
    }
    EXPECT_FALSE(Teams().SetTeamItemCount(1, nullptr, 1, 1));
    EXPECT_EQ(Count("No database loaded"), 1);

    CManagerTeam::TRowList items;
    ASSERT_TRUE(Teams().LoadBuyableItems(&items));
    ASSERT_TRUE(Teams().LoadBuyableItems(&items));
    const int stored = Rows(*Main(), "Team_BuyableItems");
    ASSERT_EQ(items.size(), size_t(2 * stored));
    EXPECT_EQ(items[0].size(), size_t(DBColumnCount_Team_BuyableItems));
    EXPECT_EQ(items[0].GetIntAt(0), items[size_t(stored)].GetIntAt(0));
    EXPECT_FALSE(Teams().LoadBuyableItems(nullptr));
}

TEST_F(TeamRosterTest, RankingRowsFollowTheTeamValue) {
    const CManagerRanking& rankings = *m_manager->GetManagerRanking();
    // Without a championship nothing but the team row changes.
    ASSERT_TRUE(Teams().UpdateTeamValue(1, Main())) << Dump();
    EXPECT_EQ(Rows(*Main(), "Team_Rankings"), 0);

    CDatabaseUser* championship = OpenChampionship();
    ASSERT_TRUE(m_manager->GetManagerChampionship()->IsLoaded());
    EXPECT_EQ(m_manager->GetManagerChampionship()->GetCurrentRuleType(), 1);
    EXPECT_EQ(m_manager->GetManagerChampionship()->GetCurrentSeason(), 2u);
    ASSERT_TRUE(RunScript(*championship, "UPDATE Team_Listing SET iValue = 0 WHERE ID = 1;"));
    ASSERT_TRUE(Teams().UpdateTeamValue(1, championship)) << Dump();
    const std::string value = Int(*championship, "SELECT iValue FROM Team_Listing WHERE ID = 1");
    EXPECT_NE(value, "0");
    EXPECT_EQ(Int(*championship, "SELECT count(*) || ',' || iTeamValue FROM Team_Rankings WHERE idTeam_Listing = 1 "
                                 "AND idRule_Types = 1 AND iSeason = 2"),
              "1," + value);
    ASSERT_TRUE(Teams().UpdateTeamValue(1, championship));  // the same row again
    EXPECT_EQ(Rows(*championship, "Team_Rankings"), 1);

    // Season 0 reads the latest season; elsewhere nothing is inserted.
    ASSERT_TRUE(RunScript(*championship, "INSERT INTO Team_Rankings (ID, idTeam_Listing, idRule_Types, iSeason, "
                                         "iPoints) VALUES (50, 1, 1, 5, 9);"));
    CDBRow latest(DBColumnCount_Team_Rankings);
    ASSERT_TRUE(rankings.GetTeamRanking(1, championship, 1, 0, &latest));
    EXPECT_EQ(latest.GetIntAt(0), 50);
    latest.SetInt(DBColumn_iPoints_5(), 12);
    ASSERT_TRUE(rankings.SaveTeamRanking(latest, championship));
    EXPECT_EQ(Int(*championship, "SELECT iPoints FROM Team_Rankings WHERE ID = 50"), "12");
    CDBRow none(DBColumnCount_Team_Rankings);
    ASSERT_TRUE(rankings.GetTeamRanking(2, Main(), 1, 3, &none));
    EXPECT_EQ(none.GetIntAt(0), 0);
    EXPECT_EQ(Rows(*Main(), "Team_Rankings"), 0);
    EXPECT_FALSE(rankings.GetTeamRanking(2, Main(), 1, 3, nullptr));
    EXPECT_FALSE(rankings.SaveTeamRanking(latest, nullptr));

    // A ranking row that cannot be written fails the update, and the team
    // keeps its stored value: both change together or not at all.
    ASSERT_TRUE(RunScript(*championship, "UPDATE Team_Listing SET iValue = 3 WHERE ID = 1; CREATE TRIGGER NoUpdate "
                                         "BEFORE UPDATE ON Team_Rankings BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    EXPECT_FALSE(Teams().UpdateTeamValue(2, championship));  // a row inserted, then not written
    EXPECT_EQ(Int(*championship, "SELECT count(*) FROM Team_Rankings WHERE idTeam_Listing = 2"), "0");
    EXPECT_FALSE(Teams().UpdateTeamValue(1, championship));
    EXPECT_EQ(Int(*championship, "SELECT iValue FROM Team_Listing WHERE ID = 1"), "3");
    EXPECT_FALSE(championship->IsInTransaction());
}

// ------------------------------------------------------------------ tactics

class TeamTacticsTest : public TeamRosterTest {
protected:
    static CDBRow Tactic(int32_t id, const std::string& name) {
        CDBRow row(DBColumnCount_AI_Tactics);
        row.SetInt(DBColumn_ID_0(), id);
        row.SetInt(DBColumn_idTeam_Listing_2(), 1);
        row.SetString(DBColumn_strName_5(), name);
        return row;
    }
    static CDBRow Position(int32_t tactic, int32_t number) {
        CDBRow row(DBColumnCount_AI_Positions);
        row.SetInt(DBColumn_idAI_Tactics_1(), tactic);
        row[4].SetInt32(number);
        return row;
    }
    // The championship's tactics: two named (1, 2) with a position each, one unnamed (3) with two.
    CDatabaseUser* Championship() {
        CDatabaseUser* championship = OpenChampionship();
        EXPECT_TRUE(RunScript(*championship, "DELETE FROM AI_Tactics; DELETE FROM AI_Positions;"
                                             "INSERT INTO AI_Tactics (ID, idTeam_Listing, strName) VALUES (1, 1, 'Old'),"
                                             " (2, 1, 'Older'), (3, 1, '');"
                                             "INSERT INTO AI_Positions (ID, idAI_Tactics, iRosterNumber) VALUES "
                                             "(1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 3, 2);"));
        return championship;
    }
    std::string Snapshot(CDatabase& database) {
        return Int(database, "SELECT group_concat(ID || ':' || ifnull(strName, 'NULL'), ';') FROM AI_Tactics") + "|" +
               Int(database, "SELECT group_concat(ID || ':' || idAI_Tactics, ';') FROM AI_Positions");
    }
};

TEST_F(TeamTacticsTest, NamedTacticsAreReplacedUnderFreshIds) {
    CDatabaseUser* championship = Championship();
    CMatchTeam team;
    team.m_aiTactics = {Tactic(7, "Blitz 'n' Run"), Tactic(8, ""), Tactic(9, "Cage"), Tactic(10, "Lonely")};
    team.m_mapAIPositions[8] = {Position(8, 1)};                                  // unnamed: never stored
    team.m_mapAIPositions[9] = {Position(9, 1), Position(9, 2), Position(9, 3)};  // 10 has no list
    ASSERT_TRUE(Teams().SaveTeamTactics(team, championship)) << Dump();

    // The unnamed tactic and its positions stay; the named ones are the match team's.
    EXPECT_EQ(Int(*championship, "SELECT count(*) FROM AI_Tactics WHERE strName = ''"), "1");
    EXPECT_EQ(Int(*championship, "SELECT count(*) FROM AI_Positions WHERE idAI_Tactics = 3"), "2");
    EXPECT_EQ(Int(*championship, "SELECT group_concat(strName, '|') FROM (SELECT strName FROM AI_Tactics WHERE "
                                 "strName != '' ORDER BY ID)"),
              "Blitz 'n' Run|Cage|Lonely");
    const std::string cage = Int(*championship, "SELECT ID FROM AI_Tactics WHERE strName = 'Cage'");
    EXPECT_GT(std::stoi(cage), 3);
    EXPECT_EQ(Int(*championship, "SELECT count(*) FROM AI_Positions WHERE idAI_Tactics = " + cage), "3");
    EXPECT_EQ(Rows(*championship, "AI_Positions"), 5);
    // The match team's positions now point at the stored tactic; its tactics keep their IDs.
    EXPECT_EQ(team.m_mapAIPositions[9][2].GetIntAt(1), std::stoi(cage));
    EXPECT_EQ(team.m_mapAIPositions[8][0].GetIntAt(1), 8);
    EXPECT_EQ(team.m_aiTactics[2].GetIntAt(0), 9);

    // No named tactic: every named tactic goes.
    CMatchTeam empty;
    ASSERT_TRUE(Teams().SaveTeamTactics(empty, championship));
    EXPECT_EQ(Rows(*championship, "AI_Tactics"), 1);
    EXPECT_EQ(Rows(*championship, "AI_Positions"), 2);
    EXPECT_FALSE(Teams().SaveTeamTactics(empty, nullptr));
}

TEST_F(TeamTacticsTest, AFailureMidwayLeavesTheTacticsAsTheyWere) {
    CDatabaseUser* championship = Championship();
    const std::string before = Snapshot(*championship);
    CMatchTeam team;
    team.m_aiTactics = {Tactic(9, "Cage")};
    team.m_mapAIPositions[9] = {Position(9, 1), Position(9, 2)};
    // The second position insert fails, after the deletions and the tactic insert.
    ASSERT_TRUE(RunScript(*championship, "CREATE TRIGGER FailSecond BEFORE INSERT ON AI_Positions WHEN "
                                         "(SELECT count(*) FROM AI_Positions) >= 3 BEGIN SELECT RAISE(ABORT, 'full'); "
                                         "END;"));
    EXPECT_FALSE(Teams().SaveTeamTactics(team, championship));
    EXPECT_EQ(Count("Query FAILED on TABLE AI_Positions"), 1) << Dump();
    EXPECT_EQ(Snapshot(*championship), before);
    EXPECT_EQ(team.m_mapAIPositions[9][0].GetIntAt(1), 9);  // untouched in memory
    EXPECT_FALSE(championship->IsInTransaction());

    // A missing table fails the first step, with nothing changed.
    ASSERT_TRUE(RunScript(*championship, "DROP TRIGGER FailSecond; ALTER TABLE AI_Tactics RENAME TO Gone;"));
    EXPECT_FALSE(Teams().SaveTeamTactics(team, championship));
    ASSERT_TRUE(RunScript(*championship, "ALTER TABLE Gone RENAME TO AI_Tactics;"));
    EXPECT_EQ(Snapshot(*championship), before);
}

} // namespace
} // namespace Test
