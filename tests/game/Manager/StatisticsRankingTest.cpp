// The statistics and ranking managers on a championship database: records
// created on first read, accumulation after a match, leaders and ranks, the
// standings' results, positions and queries, and the all-or-nothing writes.

#include <string>
#include <vector>

#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/ManagerStatistics.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// The championship tables that statistics and standings touch (empty copies).
class StandingsTablesFilter : public CDatabaseUserTablesFilter {
public:
    void GetTables(TUserTableRuleList& rules, const CDatabase*) const override {
        for (const char* table : {"Team_Listing", "Player_Listing", "Team_Rankings", "Statistics_Players",
                                  "Statistics_Season_Players", "Statistics_Teams", "Statistics_Season_Teams",
                                  "Rule_Listing", "SavedGameInfo"})
            AddTableRule(rules, table, table, "ID=0");
    }
};

class StandingsTest : public ContentManagerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start()) << Dump();
        m_pChampionship = m_set.GetUser(CDatabaseSet::USER_CHAMPIONSHIP);
        const StandingsTablesFilter filter;
        ASSERT_TRUE(m_pChampionship->InitRebuild(Main(), m_dir.File("Championship.db"), &filter, &m_log)) << Dump();
        // A league (rule type 1) in its season 2.
        ASSERT_TRUE(RunScript(*m_pChampionship,
                              "INSERT INTO SavedGameInfo (ID, Championship_idRule_Types_Current, "
                              "Championship_iCurrentSeason) VALUES (1, 1, 2);"));
        m_pStatistics = m_manager->GetManagerStatistics();
        m_pRanking = m_manager->GetManagerRanking();
    }

    // A team's match row: rating, possession and the result column set.
    static CDBRow TeamMatch(int32_t rating, int32_t possession, int resultPosition, int32_t touchdowns = 0) {
        CDBRow row(DBColumnCount_Statistics_Teams);
        row[2].SetInt32(1);            // iMatchPlayed
        row[7].SetInt32(touchdowns);   // Inflicted_iTouchdowns
        row[resultPosition].SetInt32(1);
        row[30].SetInt32(rating);      // iBestMatchRating
        row[31].SetInt32(rating);      // Average_iMatchRating
        row[34].SetInt32(1000);        // iSpectators
        row[36].SetInt32(possession);  // iPossessionBall
        return row;
    }

    std::string Cell(const std::string& sql) { return Scalar(*m_pChampionship, sql); }

    CDatabaseUser* m_pChampionship = nullptr;
    CManagerStatistics* m_pStatistics = nullptr;
    CManagerRanking* m_pRanking = nullptr;
};

// ------------------------------------------------------------- statistics

TEST_F(StandingsTest, RecordsAreCreatedInTheChampionshipOnly) {
    const int team = 7;
    CDBRow row(DBColumnCount_Statistics_Teams);
    ASSERT_TRUE(m_pStatistics->GetTeamStatistics(team, m_pChampionship, &row)) << Dump();
    EXPECT_GT(row.GetIntAt(0), 0);
    EXPECT_EQ(row.GetIntAt(1), team);
    CDBRow again(DBColumnCount_Statistics_Teams);
    ASSERT_TRUE(m_pStatistics->GetTeamStatistics(team, m_pChampionship, &again));
    EXPECT_EQ(again.GetIntAt(0), row.GetIntAt(0));
    EXPECT_EQ(Rows(*m_pChampionship, "Statistics_Teams"), 1);

    // Season 0 is the championship's current season.
    CDBRow season(DBColumnCount_Statistics_Season_Players);
    ASSERT_TRUE(m_pStatistics->GetPlayerSeasonStatistics(team, m_pChampionship, &season, -1, 0));
    EXPECT_EQ(season.GetIntAt(2), 2);

    // Elsewhere nothing is created and the caller's row stays.
    CDBRow other(DBColumnCount_Statistics_Teams);
    other[5].SetInt32(42);
    EXPECT_TRUE(m_pStatistics->GetTeamStatistics(team, Main(), &other));
    EXPECT_EQ(other.GetIntAt(0), 0);
    EXPECT_EQ(other.GetIntAt(5), 42);
    EXPECT_EQ(Rows(*Main(), "Statistics_Teams"), 0);

    EXPECT_FALSE(m_pStatistics->GetTeamStatistics(team, m_pChampionship, nullptr));
    EXPECT_EQ(Count("Trying to use a null pointer as output"), 1);
    CDatabase closed;
    EXPECT_FALSE(m_pStatistics->GetTeamStatistics(team, &closed, &row));
    EXPECT_FALSE(m_pStatistics->ClearStatistics(&closed));
    EXPECT_EQ(Count("Database not loaded"), 2);
}

TEST_F(StandingsTest, TheMatchDatabaseReadsTheSidesCopies) {
    CDatabase* match = m_set.GetUser(CDatabaseSet::USER_MATCH);
    ASSERT_TRUE(match->OpenMemory());
    std::string sql;
    int mvp = 10;
    for (const char* prefix : {"Home_", "Away_", ""}) {
        const std::string table = std::string(prefix) + "Statistics_Players";
        sql += "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, idPlayer_Listing, iMatchPlayed, iMVP);" +
               "INSERT INTO " + table + " VALUES (1, 5, 1, " + std::to_string(mvp) + ");";
        mvp += 10;
    }
    ASSERT_TRUE(RunScript(*match, sql));
    for (const auto& [side, mvp] : {std::pair{0, 10}, std::pair{1, 20}, std::pair{-1, 30}}) {
        CDBRow row(DBColumnCount_Statistics_Players);
        ASSERT_TRUE(m_pStatistics->GetPlayerStatistics(5, match, &row, side)) << Dump();
        EXPECT_EQ(row.GetIntAt(3), mvp) << side;
    }
    // Any other database has no sides.
    CDBRow row(DBColumnCount_Statistics_Players);
    ASSERT_TRUE(m_pStatistics->GetPlayerStatistics(5, m_pChampionship, &row, 0));
    EXPECT_EQ(Rows(*m_pChampionship, "Statistics_Players"), 1);
}

TEST_F(StandingsTest, MatchesAccumulateWithRunningAverages) {
    const int team = 3;
    // Ratings 6 then 9: average 7, best 9; possession -3 then 0: -1 (toward zero).
    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(team, m_pChampionship, TeamMatch(6, -3, 27, 2))) << Dump();
    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(team, m_pChampionship, TeamMatch(9, 0, 29, 1)));
    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(team, m_pChampionship, TeamMatch(9, 0, 28)));
    for (const char* table : {"Statistics_Teams", "Statistics_Season_Teams"}) {
        SCOPED_TRACE(table);
        const std::string where = std::string(" FROM ") + table + " WHERE idTeam_Listing = 3";
        EXPECT_EQ(Cell("SELECT iMatchPlayed" + where), "3");
        EXPECT_EQ(Cell("SELECT Inflicted_iTouchdowns" + where), "3");
        EXPECT_EQ(Cell("SELECT iWins || iDraws || iLoss" + where), "111");
        EXPECT_EQ(Cell("SELECT iBestMatchRating" + where), "9");
        EXPECT_EQ(Cell("SELECT Average_iMatchRating" + where), "7");  // (7*2 + 9)/3
        EXPECT_EQ(Cell("SELECT iPossessionBall" + where), "0");       // ((-1)*2 + 0)/3
        EXPECT_EQ(Cell("SELECT iSpectators" + where), "3000");
    }
    EXPECT_EQ(Cell("SELECT iSeason FROM Statistics_Season_Teams"), "2");

    // Players: every counter summed into both rows.
    CDBRow player(DBColumnCount_Statistics_Players);
    player[2].SetInt32(1);
    player[7].SetInt32(2);   // Inflicted_iTouchdowns
    player[22].SetInt32(1);  // Sustained_iDead
    ASSERT_TRUE(m_pStatistics->AddPlayerMatchStatistics(11, m_pChampionship, player));
    ASSERT_TRUE(m_pStatistics->AddPlayerMatchStatistics(11, m_pChampionship, player));
    EXPECT_EQ(Cell("SELECT iMatchPlayed || Inflicted_iTouchdowns || Sustained_iDead FROM Statistics_Players"), "242");
    EXPECT_EQ(Cell("SELECT iSeason || iMatchPlayed || Inflicted_iTouchdowns || Sustained_iDead FROM "
                   "Statistics_Season_Players"),
              "2242");
}

TEST_F(StandingsTest, AFailedWriteLeavesBothRowsAndAllTables) {
    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(3, m_pChampionship, TeamMatch(6, 50, 27)));
    // The season table's row cannot be written any more.
    ASSERT_TRUE(RunScript(*m_pChampionship,
                          "CREATE TRIGGER NoSeason BEFORE UPDATE ON Statistics_Season_Teams BEGIN SELECT "
                          "RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(m_pStatistics->AddTeamMatchStatistics(3, m_pChampionship, TeamMatch(9, 50, 27)));
    EXPECT_EQ(Cell("SELECT iMatchPlayed || '/' || iBestMatchRating FROM Statistics_Teams"), "1/6");

    // Clearing is all or nothing: a missing last table keeps every row.
    ASSERT_TRUE(RunScript(*m_pChampionship, "DROP TABLE Team_Rankings;"));
    EXPECT_FALSE(m_pStatistics->ClearStatistics(m_pChampionship));
    EXPECT_EQ(Rows(*m_pChampionship, "Statistics_Teams"), 1);
    EXPECT_EQ(Rows(*m_pChampionship, "Statistics_Season_Teams"), 1);
}

TEST_F(StandingsTest, LeadersAndRanks) {
    ASSERT_TRUE(RunScript(*m_pChampionship,
                          "INSERT INTO Team_Listing (ID, strName) VALUES (1, 'Ironvale Bears'), (2, 'Oxo');"
                          "INSERT INTO Player_Listing (ID, idTeam_Listing, idTeam_Listing_Previous) VALUES "
                          "(10, 1, 0), (11, 1, 0), (12, 0, 2), (13, 0, 0);"));
    // No match played yet: no leader, the statistics output holds zeros.
    CDBRow team(DBColumnCount_Team_Listing);
    CDBRow statistics(DBColumnCount_Statistics_Teams);
    statistics[3].SetInt32(9);
    ASSERT_TRUE(m_pStatistics->GetTeamStatistics(1, m_pChampionship, &statistics));
    ASSERT_TRUE(m_pStatistics->GetBestTeam(m_pChampionship, "iMVP", " DESC ", &team, &statistics));
    EXPECT_EQ(team.GetIntAt(0), 0);
    EXPECT_EQ(statistics.GetIntAt(0), 0);

    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(1, m_pChampionship, TeamMatch(5, 40, 27, 1)));
    ASSERT_TRUE(m_pStatistics->AddTeamMatchStatistics(2, m_pChampionship, TeamMatch(8, 60, 29, 3)));
    ASSERT_TRUE(m_pStatistics->GetBestTeam(m_pChampionship, "Inflicted_iTouchdowns", " DESC ", &team, &statistics));
    EXPECT_EQ(team.GetIntAt(0), 2);
    EXPECT_EQ(statistics.GetIntAt(7), 3);
    ASSERT_TRUE(m_pStatistics->GetBestTeamOfSeason(m_pChampionship, "iWins", "DESC", 2, &team, nullptr));
    EXPECT_EQ(team.GetIntAt(0), 1);

    uint8_t count = 0;
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 1, "Inflicted_iTouchdowns", true, &count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRankOfSeason(m_pChampionship, 1, "iWins", 2, true, nullptr), 1);
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 99, "iWins", true, &count), 0);
    EXPECT_EQ(count, 2);

    // Players: a former team member counts; a team's tie goes to the lower ID.
    CDBRow match(DBColumnCount_Statistics_Players);
    match[2].SetInt32(1);
    match[3].SetInt32(1);  // iMVP
    for (const int player : {11, 10, 13}) ASSERT_TRUE(m_pStatistics->AddPlayerMatchStatistics(player, m_pChampionship, match));
    match[3].SetInt32(2);
    ASSERT_TRUE(m_pStatistics->AddPlayerMatchStatistics(12, m_pChampionship, match));
    CDBRow player(DBColumnCount_Player_Listing);
    ASSERT_TRUE(m_pStatistics->GetBestPlayer(m_pChampionship, "iMVP", " DESC ", &player)) << Dump();
    EXPECT_EQ(player.GetIntAt(0), 12);
    ASSERT_TRUE(m_pStatistics->GetBestPlayerOfSeason(m_pChampionship, "iMVP", " ASC ", 2, &player)) << Dump();
    EXPECT_NE(player.GetIntAt(0), 13);  // never in a team
    ASSERT_TRUE(m_pStatistics->GetBestTeamPlayerOfSeason(m_pChampionship, 1, "iMVP", " DESC ", 0, &player));
    EXPECT_EQ(player.GetIntAt(0), 10);
}

TEST_F(StandingsTest, OrderColumnAndDirectionMustBeTheTables) {
    CDBRow team(DBColumnCount_Team_Listing);
    CDBRow player(DBColumnCount_Player_Listing);
    const int warnings = Warnings();
    EXPECT_FALSE(m_pStatistics->GetBestTeam(m_pChampionship, "iMVP; DROP TABLE Team_Listing", " DESC ", &team, nullptr));
    EXPECT_FALSE(m_pStatistics->GetBestTeam(m_pChampionship, "iMVP", " DESC; DELETE FROM Team_Listing", &team, nullptr));
    EXPECT_FALSE(m_pStatistics->GetBestTeamOfSeason(m_pChampionship, "iStuns", " DESC ", 0, &team, nullptr));
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 1, "(SELECT 1)", true, nullptr), 0);
    EXPECT_FALSE(m_pStatistics->GetBestPlayer(m_pChampionship, "iWins", " ASC ", &player));  // a team column
    EXPECT_EQ(Warnings() - warnings, 5);
    EXPECT_EQ(Count("Unknown column "), 4);
    EXPECT_EQ(StatisticsDirection(" desc"), " DESC ");
    EXPECT_EQ(StatisticsDirection("ASC"), " ASC ");
    EXPECT_EQ(StatisticsDirection("DESCENDING"), "");
}

TEST_F(StandingsTest, RankScanStopsAt255) {
    std::string sql = "BEGIN;";
    for (int i = 1; i <= 300; ++i)
        sql += "INSERT INTO Statistics_Teams (idTeam_Listing, iWins) VALUES (" + std::to_string(i) + ", " +
               std::to_string(i) + ");";
    ASSERT_TRUE(RunScript(*m_pChampionship, sql + "COMMIT;"));
    uint8_t count = 0;
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 1, "iWins", false, &count), 1);
    EXPECT_EQ(count, 255);
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 280, "iWins", false, &count), 255);
    EXPECT_EQ(count, 255);
    EXPECT_EQ(m_pStatistics->GetTeamStatisticRank(m_pChampionship, 280, "iWins", true, nullptr), 21);
}

// ---------------------------------------------------------------- ranking

TEST_F(StandingsTest, ResultsAndPositionsOfAGroup) {
    // Four teams of group 1; team 4 has the higher value among equals.
    for (int team = 1; team <= 4; ++team) {
        CDBRowTeamRankings row;
        ASSERT_TRUE(m_pRanking->GetTeamRanking(team, m_pChampionship, 1, 2, &row)) << Dump();
        row.SetInt(DBColumn_iGroup_4(), 1);
        row.SetInt(DBColumn_iTeamValue_10(), team * 1000);
        ASSERT_TRUE(m_pRanking->SaveTeamRanking(row, m_pChampionship));
    }
    ASSERT_TRUE(m_pRanking->AddWin(1, m_pChampionship, 1, 2, 3));
    ASSERT_TRUE(m_pRanking->AddLoss(2, m_pChampionship, 1, 2, 0));
    ASSERT_TRUE(m_pRanking->AddDraw(3, m_pChampionship, 1, 2, 1));
    ASSERT_TRUE(m_pRanking->AddDraw(4, m_pChampionship, 1, 2, 1));
    ASSERT_TRUE(m_pRanking->AddWin(9, m_pChampionship, 1, 2, 3));  // no row: nothing created
    EXPECT_EQ(Rows(*m_pChampionship, "Team_Rankings"), 4);
    EXPECT_FALSE(m_pRanking->AddMatchResult(1, m_pChampionship, 1, 2, 3, DBColumn_iPoints_5()));
    EXPECT_EQ(Count("Unknown column iPoints"), 1);
    ASSERT_TRUE(m_pRanking->UpdateGroupRanking(1)) << Dump();
    std::vector<int32_t> order;
    ASSERT_TRUE(m_pRanking->GetGroupTeamIds(m_pChampionship, 1, 2, 0, &order));
    EXPECT_TRUE(order.empty());  // the teams have no "Team_Listing" rows
    std::vector<CDBRow> rows;
    ASSERT_TRUE(m_pRanking->GetGroupRankings(m_pChampionship, 1, 2, 1, &rows));
    ASSERT_EQ(rows.size(), 4u);
    std::vector<int32_t> teams;
    for (const CDBRow& row : rows) teams.push_back(row.GetIntAt(1));
    EXPECT_EQ(teams, (std::vector<int32_t>{1, 4, 3, 2}));
    EXPECT_EQ(m_pRanking->GetTeamPosition(2, m_pChampionship, 1, 2), 4);
    EXPECT_EQ(m_pRanking->GetTeamGroup(2, m_pChampionship, 1, 2), 1);
    EXPECT_EQ(Cell("SELECT iPoints || iWins || iDraws || iLosses FROM Team_Rankings WHERE idTeam_Listing = 2"), "0001");

    // A failed position write leaves every position of the group as it was.
    ASSERT_TRUE(m_pRanking->AddWin(2, m_pChampionship, 1, 2, 3));
    ASSERT_TRUE(m_pRanking->AddWin(2, m_pChampionship, 1, 2, 3));
    ASSERT_TRUE(RunScript(*m_pChampionship,
                          "CREATE TRIGGER NoThird BEFORE UPDATE OF iRanking ON Team_Rankings WHEN NEW.iRanking = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(m_pRanking->UpdateGroupRanking(1));
    EXPECT_EQ(Cell("SELECT group_concat(iRanking, '') FROM (SELECT iRanking FROM Team_Rankings ORDER BY "
                   "idTeam_Listing)"),
              "1432");
    EXPECT_EQ(Count("Query FAILED on TABLE Team_Rankings with ID "), 1);
}

TEST_F(StandingsTest, QueriesOverSeasonsAndRuleTypes) {
    ASSERT_TRUE(RunScript(*m_pChampionship,
                          "INSERT INTO Team_Listing (ID, strName) VALUES (1, 'A'), (2, 'B'), (3, 'C');"
                          "INSERT INTO Team_Rankings (idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints, "
                          "iRanking, iWins, iDraws, iLosses) VALUES "
                          "(1, 1, 2, 1, 9, 1, 3, 0, 0), (2, 1, 2, 2, 6, 1, 2, 0, 1), (3, 1, 2, 1, 3, 2, 1, 0, 2),"
                          "(3, 4, 2, 0, 3, 1, 1, 0, 0), (1, 1, 1, 1, 0, 1, 0, 0, 0);"));
    std::vector<int32_t> ids;
    ASSERT_TRUE(m_pRanking->GetGroupTeamIds(m_pChampionship, 1, 2, 0, &ids));
    ASSERT_TRUE(m_pRanking->GetGroupTeamIds(m_pChampionship, 1, 2, 1, &ids));  // appended
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 1, 3}));
    std::vector<int32_t> ranked;
    ASSERT_TRUE(m_pRanking->GetRankedTeams(m_pChampionship, 2, &ranked));
    EXPECT_EQ(ranked, (std::vector<int32_t>{3, 1, 2}));  // the play-off's team first, each once
    std::vector<CDBRow> season;
    ASSERT_TRUE(m_pRanking->GetSeasonRankings(m_pChampionship, 2, &season));
    EXPECT_EQ(season.size(), 4u);

    CDBRowTeamRankings row;
    ASSERT_TRUE(m_pRanking->FindTeamRankingOfRuleType(3, m_pChampionship, 3, 2, &row));
    EXPECT_EQ(row.GetIntAt(2), 4);
    EXPECT_FALSE(m_pRanking->FindTeamRankingOfRuleType(3, m_pChampionship, 1, 0, &row));
    CDBRowTeamRankings last;
    ASSERT_TRUE(m_pRanking->GetLastTeamRanking(1, m_pChampionship, &last));
    EXPECT_EQ(last.GetIntAt(3), 1);
    CDBRowTeamRankings none;
    ASSERT_TRUE(m_pRanking->GetLastTeamRanking(8, m_pChampionship, &none));
    EXPECT_EQ(none.GetIntAt(0), 0);
    // The latest season of a rule type.
    CDBRowTeamRankings latest;
    ASSERT_TRUE(m_pRanking->GetTeamRanking(1, m_pChampionship, 1, 0, &latest));
    EXPECT_EQ(latest.GetIntAt(3), 2);
}

} // namespace
} // namespace Test
