// A seeded league headless, end to end: a new league of 8 teams in 2
// divisions gets its groups, calendar and standings; a driver books a seeded
// result for every fixture (standings, re-ranking, statistics); the computer
// teams buy between matches within their cash; the season ends (sponsors,
// contracts, new season) and season 2 promotes the 1st of division 2 and
// relegates the 4th of division 1. Run twice, the database comes out the same,
// and the match source is never drawn.

#include <string>
#include <vector>

#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRanking.h"
#include "game/Manager/NameGenerator.h"
#include "game/Manager/ManagerStatistics.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class ChampionshipProcessesEndToEndTest : public ChampionshipFixture {
protected:
    CManagerRanking& Ranking() { return *m_manager->GetManagerRanking(); }
    CManagerStatistics& Statistics() { return *m_manager->GetManagerStatistics(); }

    // The team's first player (the scorer of the driver's touchdowns).
    int32_t FirstPlayer(int32_t team) {
        return Count("SELECT min(ID) FROM Player_Listing WHERE idTeam_Listing = " + std::to_string(team));
    }

    // One side's statistics of a match: played, touchdowns for and against,
    // points, the result and a rating.
    CDBRow TeamMatchRow(int own, int other, int points, int rating) {
        CDBRow row(DBColumnCount_Statistics_Teams);
        row.SetInt(DBColumnAt_Statistics_Teams(2), 1);
        row.SetInt(DBColumnAt_Statistics_Teams(7), own);
        row.SetInt(DBColumnAt_Statistics_Teams(18), other);
        row.SetInt(DBColumnAt_Statistics_Teams(26), points);
        row.SetInt(DBColumnAt_Statistics_Teams(own > other ? 27 : own == other ? 28 : 29), 1);
        row.SetInt(DBColumnAt_Statistics_Teams(30), rating);
        row.SetInt(DBColumnAt_Statistics_Teams(31), rating);
        return row;
    }

    // Books every unplayed fixture of the season with a seeded score.
    void BookSeason(Sdk::CRandomGenerator& driver, int32_t season) {
        std::vector<CDBRow> fixtures;
        Sdk::CDatabaseQuery query(m_db, "SELECT * FROM Calendar WHERE bPlayed = 0 AND Championship_iSeason = " +
                                            std::to_string(season) + " ORDER BY ID");
        CDBRow row(DBColumnCount_Calendar);
        while (CQuery::FetchRow(query, &row)) fixtures.push_back(row);
        query.Close();
        ASSERT_FALSE(fixtures.empty());
        for (const CDBRow& fixture : fixtures) {
            const int32_t home = fixture.GetInt(DBColumn_idTeam_Listing_Home_2());
            const int32_t away = fixture.GetInt(DBColumn_idTeam_Listing_Away_1());
            const int32_t group = fixture.GetInt(DBColumn_Championship_iGroup_5());
            const int homeScore = driver.RangeInt(0, 3), awayScore = driver.RangeInt(0, 3);
            const int homePoints = homeScore > awayScore ? 3 : homeScore == awayScore ? 1 : 0;
            const int awayPoints = awayScore > homeScore ? 3 : homeScore == awayScore ? 1 : 0;
            const auto book = [&](int32_t team, int points) {
                if (points == 3) return Ranking().AddWin(team, m_db, 1, season, 3);
                if (points == 1) return Ranking().AddDraw(team, m_db, 1, season, 1);
                return Ranking().AddLoss(team, m_db, 1, season, 0);
            };
            ASSERT_TRUE(book(home, homePoints) && book(away, awayPoints)) << Dump();
            ASSERT_TRUE(Ranking().UpdateGroupRanking(group)) << Dump();
            ASSERT_TRUE(Statistics().AddTeamMatchStatistics(home, m_db, TeamMatchRow(homeScore, awayScore, homePoints,
                                                                                     5 + homeScore)));
            ASSERT_TRUE(Statistics().AddTeamMatchStatistics(away, m_db, TeamMatchRow(awayScore, homeScore, awayPoints,
                                                                                     5 + awayScore)));
            for (const auto& [team, goals] : {std::pair{home, homeScore}, std::pair{away, awayScore}}) {
                CDBRow player(DBColumnCount_Statistics_Players);
                player.SetInt(DBColumnAt_Statistics_Players(2), 1);
                player.SetInt(DBColumnAt_Statistics_Players(7), goals);
                ASSERT_TRUE(Statistics().AddPlayerMatchStatistics(FirstPlayer(team), m_db, player)) << Dump();
            }
            ASSERT_TRUE(RunScript(*m_db, "UPDATE Calendar SET bPlayed = 1 WHERE ID = " +
                                             fixture.GetValueAsString(DBColumn_ID_0())));
        }
    }

    std::vector<int32_t> Division(int32_t season, int32_t group) {
        std::vector<int32_t> ids;
        EXPECT_TRUE(Ranking().GetGroupTeamIds(m_db, 1, season, group, &ids));
        return ids;
    }

    // The whole league in a fresh database; answers the tables it wrote.
    std::string RunLeague(const std::string& file) {
        RebuildChampionship(file);
        AddTeams(8);
        SetRules("iNbTeams = 8, Championship_iNbGroups = 2, Championship_iNbMatchsPerGroup = 6, bSponsor = 1, "
                 "bBuyExperiencedPlayers = 0");
        EXPECT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 40000 * ID;"));
        m_random.Seed(kSeed);
        // Generated names follow the save's own name seeds.
        EXPECT_TRUE(m_manager->GetNameGenerator()->InitOnDatabase(m_db)) << Dump();
        Sdk::CRandomGenerator driver(99);
        const Sdk::CRandomState match = m_matchGenerator.GetState();

        // Season 1: divisions, a double round robin in each, standings.
        Champ().SetNewChampionship(true);
        if (!Champ().GenerateGroups(1) || !Champ().GenerateRoundRobinCalendar() || !Champ().InsertTeamsRanking()) {
            ADD_FAILURE() << Dump();
            return std::string();
        }
        EXPECT_EQ(Rows(*m_db, "Calendar"), 24);  // 2 divisions x 6 days x 2 matches
        EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings WHERE iSeason = 1 AND idRule_Types = 1"), 8);
        EXPECT_EQ(Count("SELECT count(DISTINCT iGroup) FROM Team_Rankings"), 2);

        // The computer teams buy before the season; never beyond their cash.
        EXPECT_TRUE(Champ().ProcessAITeams()) << Dump();
        EXPECT_EQ(Count("SELECT count(*) FROM Team_Listing WHERE iCash < 0"), 0);
        BookSeason(driver, 1);
        EXPECT_TRUE(Champ().ProcessAITeams()) << Dump();
        EXPECT_EQ(Count("SELECT count(*) FROM Team_Listing WHERE iCash < 0"), 0);

        // Standings: 6 matches each, positions 1 .. 4 in both divisions.
        EXPECT_EQ(Count("SELECT count(*) FROM Team_Rankings WHERE iWins + iDraws + iLosses = 6"), 8);
        EXPECT_EQ(Scalar(*m_db, "SELECT group_concat(iRanking) FROM (SELECT iRanking FROM Team_Rankings ORDER BY "
                                "iGroup, iRanking)"),
                  "1,2,3,4,1,2,3,4");
        const std::vector<int32_t> first = Division(1, 1), second = Division(1, 2);
        EXPECT_EQ(first.size(), 4u);
        EXPECT_EQ(second.size(), 4u);
        EXPECT_EQ(Ranking().GetTeamPosition(first[0], m_db, 1, 1), 1);

        // Leaders and ranks of the statistics.
        CDBRow best(DBColumnCount_Team_Listing), statistics(DBColumnCount_Statistics_Teams);
        EXPECT_TRUE(Statistics().GetBestTeam(m_db, "Inflicted_iTouchdowns", " DESC ", &best, &statistics));
        EXPECT_EQ(statistics.GetInt(DBColumnAt_Statistics_Teams(7)),
                  Count("SELECT max(Inflicted_iTouchdowns) FROM Statistics_Teams"));
        uint8_t count = 0;
        EXPECT_EQ(Statistics().GetTeamStatisticRank(m_db, best.GetInt(DBColumn_ID_0()), "Inflicted_iTouchdowns",
                                                    true, &count),
                  1);
        EXPECT_EQ(count, 8);
        EXPECT_EQ(Count("SELECT sum(iMatchPlayed) FROM Statistics_Teams"), 48);
        CDBRow scorer(DBColumnCount_Player_Listing);
        EXPECT_TRUE(Statistics().GetBestPlayer(m_db, "Inflicted_iTouchdowns", " DESC ", &scorer));
        EXPECT_NE(scorer.GetInt(DBColumn_ID_0()), 0);
        // The order column and direction are checked, never passed through.
        EXPECT_FALSE(Statistics().GetBestTeam(m_db, "iPoints; DROP TABLE Calendar", " DESC ", &best, nullptr));
        EXPECT_FALSE(Statistics().GetBestTeam(m_db, "iPoints", " SIDEWAYS ", &best, nullptr));

        // End of season: sponsors, contracts, then season 2.
        Champ().SetEndOfSeason(true);
        EXPECT_TRUE(Champ().InitEndOfSeason()) << Dump();
        for (int step = 0; step < 3; ++step) EXPECT_TRUE(Champ().StepEndOfSeason()) << step << Dump();
        EXPECT_EQ(Champ().GetCurrentSeason(), 2u);
        EXPECT_FALSE(Champ().IsEndOfSeason());

        // Season 2: the 4th of division 1 and the 1st of division 2 swap.
        if (!Champ().GenerateGroups(1)) {
            ADD_FAILURE() << Dump();
            return std::string();
        }
        std::vector<int32_t> promoted = first, relegated = second;
        std::swap(promoted[3], relegated[0]);
        EXPECT_EQ(Champ().GetGroupTeams().at(1), promoted);
        EXPECT_EQ(Champ().GetGroupTeams().at(2), relegated);
        EXPECT_NE(Dump().find("Demote 1 -> 2, Promote 2 -> 1"), std::string::npos);
        EXPECT_TRUE(Champ().GenerateRoundRobinCalendar());
        EXPECT_TRUE(Champ().InsertTeamsRanking());
        EXPECT_EQ(Count("SELECT iGroup FROM Team_Rankings WHERE iSeason = 2 AND idTeam_Listing = " +
                        std::to_string(second[0])),
                  1);
        EXPECT_EQ(Count("SELECT iGroup FROM Team_Rankings WHERE iSeason = 2 AND idTeam_Listing = " +
                        std::to_string(first[3])),
                  2);
        EXPECT_EQ(Count("SELECT count(*) FROM Calendar WHERE Championship_iSeason = 2"), 24);

        // The match source was never drawn.
        EXPECT_EQ(m_matchGenerator.GetState(), match);
        return TableText("Calendar") + TableText("Team_Rankings") + TableText("Statistics_Teams") +
               TableText("Statistics_Season_Teams") + TableText("Statistics_Players") + TableText("Team_Listing") +
               TableText("Player_Listing");
    }
};

TEST_F(ChampionshipProcessesEndToEndTest, ASeededLeagueRunsTwoSeasonsAndRepeatsExactly) {
    const std::string first = RunLeague("LeagueA.db");
    ASSERT_FALSE(first.empty());
    const std::string second = RunLeague("LeagueB.db");
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace Test
