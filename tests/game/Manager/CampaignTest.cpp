// The campaign manager on a campaign database rebuilt from the built content:
// prestige rewards, a new campaign, the start of a championship, periods and
// cycles, the simulation of the period's other championships, the repair of
// an interrupted save, and one whole period end to end (run twice, equal).

#include <string>
#include <vector>

#include "game/App/GameVariables.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/NameGenerator.h"
#include "tests/game/Manager/ChampionshipDriver.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class CampaignTest : public ChampionshipFixture {
protected:
    void SetUp() override {
        ChampionshipFixture::SetUp();
        if (HasFatalFailure()) return;
        RebuildCampaign("Campaign.db");
    }

    void RebuildCampaign(const std::string& file) {
        m_campaignDb = m_set.GetUser(CDatabaseSet::USER_CAMPAIGN);
        const CDatabaseUserTablesFilterCampaign filter;
        ASSERT_TRUE(m_campaignDb->InitRebuild(Main(), m_dir.File(file), &filter, &m_log)) << Dump();
        ASSERT_TRUE(RunScript(*m_campaignDb, "DELETE FROM SavedGameInfo;"));
        Champ().SetDatabase(m_campaignDb);
    }

    CManagerCampaign& Campaign() { return *m_manager->GetManagerCampaign(); }
    int CampaignCount(const std::string& sql) { return std::atoi(Scalar(*m_campaignDb, sql).c_str()); }
    void Run(const std::string& sql) { ASSERT_TRUE(RunScript(*m_campaignDb, sql)) << sql; }
    CDBRow CampaignRow(int32_t id) {
        CDBRow row(DBColumnCount_Campaign_Listing);
        EXPECT_TRUE(CQuery::SelectById(DBTable_Campaign_Listing(), m_campaignDb, id, &row));
        return row;
    }
    // A prestige row of 0 for each of the teams.
    void AddPrestiges(const std::vector<int32_t>& teams, int32_t prestige = 0) {
        std::string sql;
        for (const int32_t team : teams)
            sql += "INSERT INTO Team_Prestiges (idTeam_Listing, iPrestige) VALUES (" + std::to_string(team) + ", " +
                   std::to_string(prestige) + ");";
        Run(sql);
    }
    int32_t Prestige(int32_t team) {
        return CampaignCount("SELECT iPrestige FROM Team_Prestiges WHERE idTeam_Listing = " + std::to_string(team));
    }
    // A new campaign for a copy of team 1 under the name (logo "Human_07").
    bool Populate(const std::string& name, bool allOptions, CDBRow* team = nullptr) {
        CDBRow row(DBColumnCount_Team_Listing);
        EXPECT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_campaignDb, 1, &row));
        row.SetString(DBColumn_strName_1(), name);
        row.SetString(DBColumn_strLogo_3(), "Human_07");
        const bool done = Campaign().PopulateNewCampaignDatabase(name, true, 2, row, allOptions);
        if (team) *team = row;
        return done;
    }
    std::string CampaignText(const std::string& table) {
        std::string text;
        Sdk::CDatabaseQuery query(m_campaignDb, "SELECT * FROM " + table + " ORDER BY ID");
        while (query.Step()) {
            for (int c = 0; c < query.GetStatement()->GetColumnCount(); ++c) text += query.GetColumnText(c) + "|";
            text += "\n";
        }
        return text;
    }

    CDatabaseUser* m_campaignDb = nullptr;
};

TEST_F(CampaignTest, PrestigeIsRewardedByRankFlooredAtZeroAndStopsAtAMissingTeam) {
    struct Case {
        int32_t max, min, start;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {30, 0, 0, {30, 15, 0}},
        {10, 0, 0, {10, 6, 3, 0}},
        {0, -5, 10, {10, 8, 5}},    // -2.5 truncated toward zero
        {10, -20, 5, {15, 0}},      // the last would end at -15
        {30, 0, 0, {30}},           // a single team gets the maximum
    };
    for (const Case& c : cases) {
        Run("DELETE FROM Team_Prestiges;");
        std::vector<int32_t> teams;
        for (size_t i = 0; i < c.expected.size(); ++i) teams.push_back(static_cast<int32_t>(i + 1));
        AddPrestiges(teams, c.start);
        CDBRow campaign(DBColumnCount_Campaign_Listing);
        campaign.SetInt(DBColumn_Reward_iMaxPrestige_8(), c.max);
        campaign.SetInt(DBColumn_Reward_iMinPrestige_7(), c.min);
        ASSERT_TRUE(Campaign().UpdateTeamsPrestige(campaign, teams)) << Dump();
        for (size_t i = 0; i < teams.size(); ++i)
            EXPECT_EQ(Prestige(teams[i]), c.expected[i]) << c.max << " " << c.min << " rank " << i;
    }
    EXPECT_TRUE(Logged("Team ID 1 -> new prestige: 30"));

    // Team 9 has no prestige row: team 1 keeps its reward, team 2 is not reached.
    Run("DELETE FROM Team_Prestiges;");
    AddPrestiges({1, 2});
    CDBRow campaign(DBColumnCount_Campaign_Listing);
    campaign.SetInt(DBColumn_Reward_iMaxPrestige_8(), 30);
    EXPECT_FALSE(Campaign().UpdateTeamsPrestige(campaign, {1, 9, 2}));
    EXPECT_TRUE(Logged("Query FAILED on TABLE Team_Prestiges"));
    EXPECT_EQ(Prestige(1), 30);
    EXPECT_EQ(Prestige(2), 0);
    EXPECT_TRUE(Campaign().UpdateTeamsPrestige(campaign, {}));
}

TEST_F(CampaignTest, QueriesReadTheCampaignAndRefuseAClosedDatabase) {
    std::vector<CDBRow> rows(1, CDBRow(DBColumnCount_Campaign_Listing));
    ASSERT_TRUE(Campaign().GetCampaigns(&rows));
    EXPECT_EQ(rows.size(), 13u);  // appended to the row already there
    EXPECT_TRUE(Campaign().HasLockedCampaigns());
    Run("UPDATE Campaign_Listing SET bUnlocked = 1;");
    EXPECT_FALSE(Campaign().HasLockedCampaigns());

    AddPrestiges({3, 4, 5});
    Run("UPDATE Team_Prestiges SET iPrestige = idTeam_Listing * 7 % 5;");
    std::vector<CDBRow> ranking;
    ASSERT_TRUE(Campaign().GetTeamPrestigeRanking(&ranking));
    ASSERT_EQ(ranking.size(), 3u);
    // Prestiges 1, 3 and 0: team 4 first, team 5 last.
    EXPECT_EQ(ranking[0].GetInt(DBColumn_idTeam_Listing_1()), 4);
    EXPECT_EQ(ranking[2].GetInt(DBColumn_idTeam_Listing_1()), 5);
    EXPECT_FALSE(Campaign().GetCampaigns(nullptr));
    EXPECT_TRUE(Logged("Trying to use a null pointer as output!"));

    m_campaignDb->Close();
    EXPECT_EQ(Campaign().GetCurrentPeriod(), 0);
    EXPECT_TRUE(Logged("Database not loaded"));
    EXPECT_FALSE(Campaign().HasLockedCampaigns());
    EXPECT_TRUE(Logged("Campaign not loaded"));
    EXPECT_EQ(Campaign().GetPlayerTeamName(), "");
}

TEST_F(CampaignTest, ANewCampaignAddsTheTeamItsPrestigeRowsAndItsSave) {
    const std::string name = "O'Hara's \"Quoted\" Boys; DROP TABLE Team_Listing; --";
    CDBRow team;
    ASSERT_TRUE(Populate(name, true, &team)) << Dump();
    const int32_t id = team.GetInt(DBColumn_ID_0());
    EXPECT_EQ(id, 24);
    EXPECT_EQ(team.GetInt(DBColumn_iCash_9()), static_cast<int32_t>(Champ().GetUserTeamStartingCash()));
    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT strName FROM Team_Listing WHERE ID = 24"), name);

    // Every team of a listed race has a prestige row; the user's starts at 0,
    // the others (values up to 1200) within (0, 10).
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Prestiges"), 24);
    EXPECT_EQ(Prestige(id), 0);
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Prestiges WHERE iPrestige < 0 OR iPrestige > 10"), 0);

    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT Championship_strTeamName FROM SavedGameInfo WHERE ID = 1"), name);
    EXPECT_EQ(CampaignCount("SELECT Championship_idTeam_Listing FROM SavedGameInfo"), id);
    EXPECT_EQ(CampaignCount("SELECT Campaign_iCurrentPeriod FROM SavedGameInfo"), 1);
    EXPECT_EQ(CampaignCount("SELECT Championship_iCurrentSeason + Championship_iCurrentDay FROM SavedGameInfo"), 0);
    EXPECT_EQ(CampaignCount("SELECT Campaign_bRealTime FROM SavedGameInfo"), 1);
    EXPECT_EQ(CampaignCount("SELECT iLogoRace FROM SavedGameInfo"), 1);  // "Human"
    EXPECT_EQ(CampaignCount("SELECT iLogoIndex FROM SavedGameInfo"), 7);
    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT strTeamLogo FROM SavedGameInfo"), "Human_07");
    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT strAvailableRaces FROM SavedGameInfo").size(), 6u);  // 23 races
    EXPECT_EQ(Campaign().GetPlayerTeamName(), name);
    EXPECT_EQ(CampaignCount("SELECT bRealTime + bChallenge + bSponsor + bAgeing + bNegociation + bEquipment + "
                            "bExtendedInducements + bContracts + bTraining + bBuyExperiencedPlayers FROM Rule_Listing "
                            "WHERE ID = 1"),
              10);
}

TEST_F(CampaignTest, AFailedPopulationLeavesTheDatabaseAsItWas) {
    const std::string teams = CampaignText("Team_Listing");
    Run("DROP TABLE Team_Prestiges;");
    CDBRow team;
    EXPECT_FALSE(Populate("Lost", false, &team));
    EXPECT_EQ(CampaignText("Team_Listing"), teams);
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM SavedGameInfo"), 0);
    EXPECT_EQ(team.GetInt(DBColumn_ID_0()), 1);  // the caller's row as it came
}

TEST_F(CampaignTest, AChampionshipStartsWithItsTenRuleColumnsAndPeriodsWrapAfterTheLast) {
    ASSERT_TRUE(Populate("Wanderers", false));
    Run("UPDATE Rule_Listing SET iNbTeams = 0, idRule_Types = 0, Championship_iNbGroups = 0, "
        "Championship_iNbMatchsPerGroup = 0, Cup_iNbGroups = 0, Cup_iNbMatchsPerGroup = 0, "
        "Playoff_iStartingLevel = 0, Playoff_iDoubleElimination = 0, Reward_iWinner = 0, Reward_iLoser = 0, "
        "bChallenge = 0 WHERE ID = 1;");
    CDBRow rule(DBColumnCount_Campaign_Rule_Listing);
    ASSERT_TRUE(Campaign().GetCampaignRule("Campaign_HarvestCup", &rule));
    rule.SetInt(DBColumn_bChallenge_14(), 1);  // not a format column: not copied
    ASSERT_TRUE(Campaign().StartCampaignChampionship(CampaignRow(2), rule)) << Dump();
    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT iNbTeams || ',' || idRule_Types || ',' || Championship_iNbGroups || ',' || "
                                    "Championship_iNbMatchsPerGroup || ',' || Cup_iNbGroups || ',' || "
                                    "Cup_iNbMatchsPerGroup || ',' || Playoff_iStartingLevel || ',' || "
                                    "Playoff_iDoubleElimination || ',' || Reward_iWinner || ',' || Reward_iLoser || "
                                    "',' || bChallenge FROM Rule_Listing WHERE ID = 1"),
              "8,2,0,0,2,3,2,0,150000,60000,0");
    EXPECT_EQ(Scalar(*m_campaignDb, "SELECT Championship_iCurrentDay || Championship_iCurrentSeason || "
                                    "Campaign_idCampaign_Listing FROM SavedGameInfo"),
              "112");
    EXPECT_TRUE(Campaign().IsCampaignChosen());

    // Period 3 becomes 4 quietly; 4 becomes 1 with a new cycle.
    Run("UPDATE SavedGameInfo SET Campaign_iCurrentPeriod = 3; INSERT INTO Calendar (ID) VALUES (1);");
    Campaign().SetEndOfPeriod(true);
    Campaign().SetLastPeriod(true);
    ASSERT_TRUE(Campaign().ProcessToNextPeriod());
    EXPECT_EQ(Campaign().GetCurrentPeriod(), 4);
    EXPECT_FALSE(Logged("Start of new cycle"));
    EXPECT_FALSE(Campaign().IsEndOfPeriod() || Campaign().IsLastPeriod());
    EXPECT_TRUE(Campaign().AreSponsorsAllowed());
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Calendar"), 0);
    ASSERT_TRUE(Campaign().ProcessToNextPeriod());
    EXPECT_EQ(Campaign().GetCurrentPeriod(), 1);
    EXPECT_TRUE(Logged("Start of new cycle"));
    EXPECT_FALSE(Campaign().AreSponsorsAllowed());
}

TEST_F(CampaignTest, TwoSimulatedChampionshipsOfEightAmongTwentyUseSixteenTeams) {
    ASSERT_TRUE(Populate("Wanderers", false));
    std::vector<int32_t> twenty;
    for (int32_t id = 4; id <= 23; ++id) twenty.push_back(id);
    Run("DELETE FROM Team_Prestiges;");
    AddPrestiges(twenty);
    // Period 1 offers two unplayed championships of 8 teams; every
    // participant gains at least 1.
    Run("UPDATE Campaign_Listing SET bPlayed = 1 WHERE ID = 3; "
        "UPDATE Campaign_Listing SET Reward_iMinPrestige = 1, Reward_iMaxPrestige = 10 WHERE iPeriod = 1;");
    ASSERT_TRUE(Campaign().SimulateChampionships()) << Dump();
    EXPECT_FALSE(Campaign().IsSimulatingChampionships());
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Prestiges WHERE iPrestige > 0"), 16);
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Prestiges WHERE iPrestige = 10"), 2);
    EXPECT_EQ(CampaignCount("SELECT count(*) FROM Campaign_Listing WHERE iPeriod = 1 AND bPlayed = 1"), 3);
    std::vector<CDBRow> left;
    ASSERT_TRUE(Campaign().GetChampionshipsToSimulate(&left));
    EXPECT_TRUE(left.empty());

    // Nothing left to simulate: the flag goes up and down, true.
    ASSERT_TRUE(Campaign().SimulateChampionships());
    EXPECT_FALSE(Campaign().IsSimulatingChampionships());

    // No candidate at all: refused, the flag cleared, nothing marked played.
    Run("UPDATE Campaign_Listing SET bPlayed = 0 WHERE ID = 1; DELETE FROM Team_Prestiges;");
    EXPECT_FALSE(Campaign().SimulateChampionships());
    EXPECT_FALSE(Campaign().IsSimulatingChampionships());
    EXPECT_EQ(CampaignCount("SELECT bPlayed FROM Campaign_Listing WHERE ID = 1"), 0);
}

TEST_F(CampaignTest, ACampaignPeriodRunsToItsEndAndRepeatsExactly) {
    const auto runPeriod = [&](std::string* out) {
        m_random.Seed(kSeed);
        CDBRow team;
        ASSERT_TRUE(Populate("Wanderers", false, &team)) << Dump();
        const int32_t user = team.GetInt(DBColumn_ID_0());
        CDBRow rule(DBColumnCount_Campaign_Rule_Listing);
        ASSERT_TRUE(Campaign().GetCampaignRule("Campaign_VillageLeague", &rule));
        ASSERT_TRUE(Campaign().StartCampaignChampionship(CampaignRow(1), rule));
        // The league of the period: the user's team and seven others, in
        // their final order (the user's third).
        const std::vector<int32_t> league = {5, 6, user, 7, 8, 9, 10, 11};
        std::string sql;
        for (size_t i = 0; i < league.size(); ++i)
            sql += "INSERT INTO Team_Rankings (idTeam_Listing, idRule_Types, iSeason, iGroup, iPoints, iRanking, "
                   "iWins, iDraws, iLosses, iTeamValue) VALUES (" +
                   std::to_string(league[i]) + ", 1, 1, 1, " + std::to_string(30 - 3 * i) + ", " +
                   std::to_string(i + 1) + ", " + std::to_string(10 - i) + ", 0, " + std::to_string(i) + ", 0);";
        sql += "UPDATE Player_Listing SET iMatchSuspended = 1 WHERE ID % 3 = 0;"
               // A team drawn in a simulated championship gains 100.
               "UPDATE Campaign_Listing SET Reward_iMinPrestige = 100, Reward_iMaxPrestige = 100 WHERE ID IN (2, 3);";
        Run(sql);
        Run("UPDATE Team_Prestiges SET iPrestige = 0 WHERE idTeam_Listing = " + std::to_string(user));

        ASSERT_TRUE(Campaign().ProcessEndOfPeriod()) << Dump();
        // Third of eight with rewards (0, 20): 20 x (1 - 2/7) = 14.28 -> 14.
        EXPECT_EQ(Prestige(user), 14);
        EXPECT_EQ(Campaign().GetUserTeamPrestige(), 14);
        EXPECT_EQ(CampaignCount("SELECT bPlayed FROM Campaign_Listing WHERE ID = 1"), 1);
        // Prestige 14 unlocks the championships that ask for 10 at most.
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Campaign_Listing WHERE bUnlocked = 1"), 4);
        EXPECT_FALSE(Campaign().IsCampaignChosen());
        EXPECT_EQ(CampaignCount("SELECT Championship_iCurrentSeason FROM SavedGameInfo"), 0);
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Player_Listing WHERE iMatchSuspended <> 0"), 0);
        EXPECT_EQ(Campaign().GetPlayedTeams().size(), 8u);

        ASSERT_TRUE(Campaign().SimulateChampionships()) << Dump();
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Campaign_Listing WHERE iPeriod = 1 AND bPlayed = 1"), 3);
        // Sixteen other teams played; the league's teams played nothing else.
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Prestiges WHERE iPrestige >= 100"), 16);
        for (const int32_t id : league) EXPECT_LT(Prestige(id), 100) << id;
        ASSERT_TRUE(Campaign().ProcessToNextPeriod());
        EXPECT_EQ(Campaign().GetCurrentPeriod(), 2);
        EXPECT_TRUE(Campaign().GetPlayedTeams().empty());
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Team_Rankings"), 0);
        *out = CampaignText("Team_Prestiges") + CampaignText("Campaign_Listing") + CampaignText("SavedGameInfo");
    };
    std::string first, second;
    runPeriod(&first);
    ASSERT_FALSE(HasFatalFailure());
    RebuildCampaign("Campaign2.db");
    runPeriod(&second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_matchGenerator.GetState().m_uDrawCount, 0u);
}

TEST_F(CampaignTest, ASaveLeftPastItsSeasonIsTakenToTheNextPeriod) {
    CDBRow team;
    ASSERT_TRUE(Populate("Wanderers", false, &team));
    CDBRow rule(DBColumnCount_Campaign_Rule_Listing);
    ASSERT_TRUE(Campaign().GetCampaignRule("Campaign_VillageLeague", &rule));
    ASSERT_TRUE(Campaign().StartCampaignChampionship(CampaignRow(1), rule));
    int32_t chosen = 1;
    ASSERT_TRUE(Campaign().CheckAndFixIntegrity(&chosen));
    EXPECT_EQ(chosen, 1);  // season 1: nothing to do
    Run("UPDATE SavedGameInfo SET Championship_iCurrentSeason = 2;");
    AddRankings(1, 1, 1, {team.GetInt(DBColumn_ID_0()), 5, 6});
    ASSERT_TRUE(Campaign().CheckAndFixIntegrity(&chosen)) << Dump();
    EXPECT_TRUE(Logged("Invalid season number: Didn't end properly?"));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(Campaign().GetCurrentPeriod(), 2);
    EXPECT_EQ(CampaignCount("SELECT Championship_iCurrentSeason FROM SavedGameInfo"), 0);
}

// A campaign championship played headless through the championship's
// processing ("SimulateUserMatch"), to its end of period, then the period's
// end, simulation and next period; run twice, the saves come out equal.
class CampaignSeasonTest : public CampaignTest {
protected:
    void AdjustConfig(Sdk::CDataTree& /*config*/) override { m_services.m_pGame = &m_link; }
    ~CampaignSeasonTest() override { CGameVariables::Remove("SimulateUserMatch"); }

    std::string PlayPeriod(const std::string& file) {
        RebuildCampaign(file);
        m_random.Seed(kSeed);
        EXPECT_TRUE(m_manager->GetNameGenerator()->InitOnDatabase(m_campaignDb)) << Dump();
        m_capture.Output().SetMaxLines(1000000);
        EXPECT_TRUE(Populate("Wanderers", false)) << Dump();
        CDBRow rule(DBColumnCount_Campaign_Rule_Listing);
        EXPECT_TRUE(Campaign().GetCampaignRule("Campaign_VillageLeague", &rule));
        EXPECT_TRUE(Campaign().StartCampaignChampionship(CampaignRow(1), rule)) << Dump();
        ChampionshipDriver driver(*m_manager);
        EXPECT_TRUE(driver.StartChampionship()) << driver.GetFailure() << Dump();
        int days = 0;
        for (; days < 60 && !Campaign().IsEndOfPeriod(); ++days)
            if (!driver.ProcessDay()) {
                ADD_FAILURE() << driver.GetFailure() << Dump();
                return std::string();
            }
        EXPECT_TRUE(Campaign().IsEndOfPeriod());
        // A double round robin of 8 teams: 14 match days, every match played.
        EXPECT_GE(days, 14);
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Calendar WHERE bPlayed = 1"), 56);
        EXPECT_TRUE(Campaign().ProcessEndOfPeriod()) << Dump();
        EXPECT_EQ(Campaign().GetPlayedTeams().size(), 8u);
        EXPECT_TRUE(Campaign().SimulateChampionships()) << Dump();
        EXPECT_TRUE(Campaign().ProcessToNextPeriod());
        EXPECT_EQ(Campaign().GetCurrentPeriod(), 2);
        EXPECT_EQ(CampaignCount("SELECT count(*) FROM Campaign_Listing WHERE iPeriod = 1 AND bPlayed = 1"), 3);
        // The save date is the clock's: two runs a minute apart differ there.
        Run("UPDATE SavedGameInfo SET strSaveDate = NULL;");
        return CampaignText("Team_Prestiges") + CampaignText("Campaign_Listing") + CampaignText("SavedGameInfo") +
               CampaignText("Trophy_Listing") + CampaignText("Team_Listing");
    }

    CGameVariables m_variables;
    DriverGameLink m_link;
};

TEST_F(CampaignSeasonTest, ACampaignChampionshipPlaysToItsEndOfPeriodAndRepeatsExactly) {
    m_variables.Set("SimulateUserMatch", Sdk::CAny(int32_t(1)));
    const Sdk::CRandomState match = m_matchGenerator.GetState();
    const std::string first = PlayPeriod("CampaignA.db");
    ASSERT_FALSE(first.empty());
    const std::string second = PlayPeriod("CampaignB.db");
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_matchGenerator.GetState(), match);
}

} // namespace
} // namespace Test
