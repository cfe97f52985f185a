// The championship's computer rosters, sponsors, careers and contracts on a
// championship save of the built content: firing at the second
// characteristic injury, level-ups, computer signing and end-of-season
// evaluation, a player's career after a match and the contracts of the
// season's end (also within a campaign, and with a failure midway).

#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/MatchPlayerInit.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class ChampionshipCareersTest : public ChampionshipFixture {
protected:
    // One target in each computer sponsor list: minimum popularity 4, a win
    // ratio of 41, no first place in the statistics.
    void AdjustConfig(Sdk::CDataTree& config) override {
        Sdk::CDataTree* objectives = config.FindChild("Sponsor/AI/Objectives");
        ASSERT_NE(objectives, nullptr);
        objectives->FindChild("Popularity/MinRequired")->SetValue(Sdk::CAny(std::string("(4)")));
        objectives->FindChild("NbMatchsToWin/Percentage")->SetValue(Sdk::CAny(std::string("(41)")));
        objectives->FindChild("StatisticsRanking/Nb")->SetValue(Sdk::CAny(std::string("(0)")));
    }
    void Run(const std::string& sql) { ASSERT_TRUE(RunScript(*m_db, sql)) << sql; }
    CDBRow TeamRow(int32_t id) {
        CDBRow row(DBColumnCount_Team_Listing);
        EXPECT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_db, id, &row));
        return row;
    }
    CDBRow PlayerRow(int32_t id) {
        CDBRow row(DBColumnCount_Player_Listing);
        EXPECT_TRUE(CQuery::SelectById(DBTable_Player_Listing(), m_db, id, &row));
        return row;
    }
    std::vector<CDBRow> Players(int32_t team) {
        std::vector<CDBRow> rows;
        Sdk::CDatabaseQuery query(m_db, "SELECT * FROM Player_Listing WHERE idTeam_Listing = " +
                                            std::to_string(team) + " ORDER BY ID");
        CDBRow row(DBColumnCount_Player_Listing);
        while (CQuery::FetchRow(query, &row)) rows.push_back(row);
        return rows;
    }
    // Casualties of the player, oldest first.
    void AddCasualties(int32_t player, const std::vector<int32_t>& types) {
        std::string sql;
        for (const int32_t type : types)
            sql += "INSERT INTO Player_Casualties (idPlayer_Listing, idPlayer_Casualty_Types) VALUES (" +
                   std::to_string(player) + ", " + std::to_string(type) + ");";
        Run(sql);
    }
    std::vector<CDBRow> CasualtyTypes() {
        std::vector<CDBRow> rows;
        EXPECT_TRUE(m_manager->GetManagerCharacter()->GetCasualtyTypes(&rows));
        return rows;
    }
    int32_t Sponsored(int32_t team, const std::string& column) {
        return Count("SELECT " + column + " FROM Team_Sponsors WHERE idTeam_Listing = " + std::to_string(team));
    }
};

// Casualty types 12 and 13 lower a characteristic; 2 lowers none; 99 is unknown.
TEST_F(ChampionshipCareersTest, AComputerRosterOfFifteenFiresAtTheSecondCharacteristicInjury) {
    AddTeams(4);
    std::vector<CDBRow> players = Players(3);
    ASSERT_GE(players.size(), 11u);
    const int32_t fired = players[0].GetInt(DBColumn_ID_0());
    const int32_t kept = players[1].GetInt(DBColumn_ID_0());
    const int32_t unknown = players[2].GetInt(DBColumn_ID_0());
    Run("UPDATE Player_Listing SET strName = '50% Grim' WHERE ID = " + std::to_string(fired));
    AddCasualties(fired, {12, 2, 13});   // newest first: injury, other, injury
    AddCasualties(kept, {2, 2, 12});     // newest first: injury, other, other
    AddCasualties(unknown, {99, 12});
    players = Players(3);

    // Fourteen players: nobody is examined.
    std::vector<CDBRow> fourteen(players.begin(), players.begin() + 1);
    while (fourteen.size() < 14) fourteen.push_back(players.back());
    ASSERT_TRUE(Champ().ProcessAIUpdateRoster(TeamRow(3), CasualtyTypes(), fourteen));
    EXPECT_EQ(PlayerRow(fired).GetInt(DBColumn_idTeam_Listing_4()), 3);

    std::vector<CDBRow> fifteen = players;
    while (fifteen.size() < 15) fifteen.push_back(players.back());
    ASSERT_TRUE(Champ().ProcessAIUpdateRoster(TeamRow(3), CasualtyTypes(), fifteen)) << Dump();
    EXPECT_EQ(PlayerRow(fired).GetInt(DBColumn_idTeam_Listing_4()), 0);
    EXPECT_EQ(PlayerRow(fired).GetInt(DBColumn_idTeam_Listing_Previous_5()), 3);
    EXPECT_EQ(PlayerRow(kept).GetInt(DBColumn_idTeam_Listing_4()), 3);
    EXPECT_EQ(PlayerRow(unknown).GetInt(DBColumn_idTeam_Listing_4()), 3);
    EXPECT_EQ(fifteen.size(), 14u);  // the fired player left the rows
    EXPECT_TRUE(Logged("50 Grim (" + std::to_string(fired) + ") is fired")) << Dump();
}

TEST_F(ChampionshipCareersTest, TwoPendingLevelUpsInsertTwoSkills) {
    CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    std::vector<CDBRow> players = Players(2);
    CDBRow& player = players[0];
    const int32_t id = player.GetInt(DBColumn_ID_0());
    ASSERT_TRUE(characters.AddLevelUpRoll(1, 2, &player));
    ASSERT_TRUE(characters.AddLevelUpRoll(3, 4, &player));
    const int before = Count("SELECT count(*) FROM Player_Skills WHERE idPlayer_Listing = " + std::to_string(id));
    ASSERT_TRUE(Champ().ProcessAIPlayersLevelUp(TeamRow(2), players)) << Dump();
    EXPECT_EQ(Count("SELECT count(*) FROM Player_Skills WHERE idPlayer_Listing = " + std::to_string(id)), before + 2);
    EXPECT_EQ(Scalar(*m_db, "SELECT strLevelUp FROM Player_Listing WHERE ID = " + std::to_string(id)), "0");
    EXPECT_TRUE(Logged("Level up of player " + std::to_string(id)));
}

TEST_F(ChampionshipCareersTest, AComputerTeamSignsOnceWithItsDrawnTargets) {
    AddTeams(3);
    AddRankings(1, 1, 1, {1, 2, 3});
    Run("UPDATE Team_Listing SET iPopularity = 4, iCash = 1000 WHERE ID = 2;"
        "UPDATE Team_Listing SET iPopularity = 5, iCash = 1000 WHERE ID = 3;");
    ASSERT_TRUE(Champ().ProcessAISponsors()) << Dump();
    // Popularity equal to the drawn minimum: objective 6; above it: 3.
    EXPECT_EQ(Sponsored(2, "idSponsor_Objectives"), 6);
    EXPECT_EQ(Sponsored(3, "idSponsor_Objectives"), 3);
    EXPECT_EQ(Sponsored(3, "iObjective"), 2);
    EXPECT_EQ(Sponsored(2, "iWinRatio"), 41);
    EXPECT_EQ(Sponsored(2, "bSigned"), 1);
    EXPECT_GE(Sponsored(2, "idSponsor_Names"), 1);
    EXPECT_LE(Sponsored(2, "idSponsor_Names"), 4);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Sponsors WHERE idTeam_Listing = 1"), 0);  // the user's
    const CManagerSponsor& sponsors = *m_manager->GetManagerSponsor();
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"),
              1000 + sponsors.ComputeObjectiveBudget(50, 41, 0, 6));

    // Signed contracts are skipped without a draw; a name stays.
    const Sdk::CRandomState state = m_random.GetState();
    const int cash = Count("SELECT iCash FROM Team_Listing WHERE ID = 2");
    ASSERT_TRUE(Champ().ProcessAISponsors());
    EXPECT_EQ(m_random.GetState(), state);
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), cash);
    Run("UPDATE Team_Sponsors SET bSigned = 0, idSponsor_Names = 3 WHERE idTeam_Listing = 2;");
    ASSERT_TRUE(Champ().ProcessAISponsor(TeamRow(2)));
    EXPECT_EQ(Sponsored(2, "idSponsor_Names"), 3);
}

TEST_F(ChampionshipCareersTest, TheSeasonsEvaluationMovesTheRelationshipByATenth) {
    AddRankings(1, 1, 1, {1, 2});
    struct Case {
        int relationship, target, wins, played, objective, expected;
    };
    // Objective 6 has no effect; 5 (average spectators) is missed without a match.
    const Case cases[] = {
        {50, 41, 5, 12, 6, 54},   // 5 of 12 is 41: +41
        {50, 42, 5, 12, 6, 46},   // -42
        {95, 100, 12, 12, 6, 100},
        {3, 50, 0, 0, 6, 0},      // -50 from no match played
        {50, 0, 0, 0, 5, 0},      // objective 5 missed: -30000, floored at 0
    };
    for (const Case& c : cases) {
        Run("DELETE FROM Team_Sponsors; DELETE FROM Statistics_Season_Teams;"
            "UPDATE Team_Listing SET iCash = 0 WHERE ID = 2;"
            "INSERT INTO Statistics_Season_Teams (idTeam_Listing, iSeason, iMatchPlayed, iWins) VALUES (2, 1, " +
            std::to_string(c.played) + ", " + std::to_string(c.wins) + ");"
            "INSERT INTO Team_Sponsors (idSponsor_Names, idTeam_Listing, iRelationship, iWinRatio, "
            "iCurrentWinRatio, iNbFirstInStatistic, idSponsor_Objectives, iObjective, bSigned) VALUES (1, 2, " +
            std::to_string(c.relationship) + ", " + std::to_string(c.target) + ", 0, 0, " +
            std::to_string(c.objective) + ", 0, 1);");
        ClearLines();
        ASSERT_TRUE(Champ().ComputeSponsor(TeamRow(2))) << Dump();
        const int expected = c.expected;
        EXPECT_EQ(Sponsored(2, "iRelationship"), expected) << c.relationship << " " << c.target;
        EXPECT_EQ(Sponsored(2, "bSigned"), 0);
        EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"),
                  m_manager->GetManagerSponsor()->ComputeObjectiveBudget(expected, static_cast<uint8_t>(c.target), 0,
                                                                         c.objective));
        EXPECT_FALSE(Logged("Check player statistics ranking"));
        EXPECT_TRUE(Logged("Check team statistics ranking"));
    }
}

// One player's career after a match: suspension lifted, two levels gained,
// ageing past the end (retired, leaves), the worn-out helmet replaced.
TEST_F(ChampionshipCareersTest, APlayersCareerAfterAMatch) {
    SetRules("bAgeing = 1");
    CDBRow rules(DBColumnCount_Rule_Listing);
    ASSERT_TRUE(Champ().LoadCurrentRules(&rules));
    const int32_t id = Players(1)[0].GetInt(DBColumn_ID_0());
    Run("UPDATE Player_Listing SET iMatchSuspended = 1, fAgeing = 0.2, Durability_iHelmet = 1, "
        "Durability_iBoot = 0, idEquipment_Listing_Helmet = 0 WHERE ID = " + std::to_string(id));
    CMatchPlayerResult result;
    result.m_player = PlayerRow(id);
    result.m_statistics.SetInt(DBColumn_iMatchPlayed_2(), 1);
    result.m_iExperience = 20;  // level 1 (up to 5) to level 3 (up to 30)
    result.m_fAgeing = 0.5f;
    ASSERT_TRUE(Champ().UpdatePlayerCareer(m_db, rules, result)) << Dump();
    const CDBRow after = PlayerRow(id);
    EXPECT_EQ(after.GetInt(DBColumn_iMatchSuspended_34()), 0);
    EXPECT_EQ(after.GetInt(DBColumn_idPlayer_Levels_17()), 3);
    EXPECT_EQ(after.GetInt(DBColumn_iExperience_18()), 20);
    EXPECT_EQ(CManagerCharacter::GetLevelUpRolls(after).size(), 4u);
    EXPECT_EQ(after.GetFloat(DBColumn_fAgeing_11()), 0.0f);
    EXPECT_EQ(after.GetInt(DBColumn_idTeam_Listing_4()), 0);
    EXPECT_EQ(after.GetInt(DBColumn_idTeam_Listing_Previous_5()), 1);
    EXPECT_EQ(after.GetInt(DBColumn_Durability_iHelmet_23()), 0);
    EXPECT_NE(after.GetInt(DBColumn_idEquipment_Listing_Helmet_19()), 0);
    EXPECT_TRUE(Logged("Player is retiring (too old)"));
    EXPECT_EQ(Count("SELECT iMatchPlayed FROM Statistics_Season_Players WHERE idPlayer_Listing = " +
                    std::to_string(id)),
              1);

    // A player who did not play keeps his ageing and his equipment.
    const int32_t other = Players(1)[0].GetInt(DBColumn_ID_0());
    Run("UPDATE Player_Listing SET Durability_iHelmet = 3, fAgeing = 50 WHERE ID = " + std::to_string(other));
    CMatchPlayerResult idle;
    idle.m_player = PlayerRow(other);
    idle.m_iExperience = 2;
    idle.m_fAgeing = 5.0f;
    ASSERT_TRUE(Champ().UpdatePlayerCareer(m_db, rules, idle));
    EXPECT_EQ(PlayerRow(other).GetFloat(DBColumn_fAgeing_11()), 50.0f);
    EXPECT_EQ(PlayerRow(other).GetInt(DBColumn_Durability_iHelmet_23()), 3);
    EXPECT_EQ(PlayerRow(other).GetInt(DBColumn_iExperience_18()), 2);
}

TEST_F(ChampionshipCareersTest, ContractsRunDownPlayersLeaveAndSalariesArePaidFromTheCash) {
    SetRules("bContracts = 1");
    AddRankings(1, 1, 1, {1, 2});
    const std::vector<CDBRow> players = Players(2);
    const int32_t leaving = players[0].GetInt(DBColumn_ID_0());
    const int32_t staying = players[1].GetInt(DBColumn_ID_0());
    Run("UPDATE Player_Listing SET Contract_iSeasonRemaining = 0 WHERE idTeam_Listing = 2;"
        "UPDATE Player_Listing SET Contract_iSeasonRemaining = 1 WHERE ID = " + std::to_string(leaving) + ";" +
        "UPDATE Player_Listing SET Contract_iSeasonRemaining = 2, iSalary = 30000 WHERE ID = " +
        std::to_string(staying) + "; UPDATE Team_Listing SET iCash = 10000 WHERE ID = 2;");
    ASSERT_TRUE(Champ().ProcessContracts()) << Dump();
    EXPECT_EQ(PlayerRow(leaving).GetInt(DBColumn_idTeam_Listing_4()), 0);
    EXPECT_EQ(PlayerRow(leaving).GetInt(DBColumn_idTeam_Listing_Previous_5()), 2);
    EXPECT_GT(PlayerRow(leaving).GetInt(DBColumn_Contract_iSeasonRemaining_29()), 0);
    EXPECT_EQ(PlayerRow(staying).GetInt(DBColumn_Contract_iSeasonRemaining_29()), 1);
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 0);  // 10000 - 30000, floored
    EXPECT_TRUE(Logged("Decreasing team cash by 30000"));

    // A team whose cash cannot be written keeps its contracts as they were.
    Run("UPDATE Team_Listing SET iCash = 50000 WHERE ID = 2; UPDATE Player_Listing SET Contract_iSeasonRemaining = 2 "
        "WHERE ID = " + std::to_string(staying) + ";"
        "CREATE TRIGGER NoCash BEFORE UPDATE OF iCash ON Team_Listing BEGIN SELECT RAISE(ABORT, 'no'); END;");
    ASSERT_TRUE(Champ().ProcessContracts());
    EXPECT_EQ(PlayerRow(staying).GetInt(DBColumn_Contract_iSeasonRemaining_29()), 2);
    EXPECT_TRUE(Logged("Update of the contracts of team 02 failed"));
    Run("DROP TRIGGER NoCash;");

    // In a campaign the contracts run down every season; salaries only in the last period.
    const KR::CDatabaseUserTablesFilterCampaign filter;
    ASSERT_TRUE(m_set.GetUser(CDatabaseSet::USER_CAMPAIGN)->InitRebuild(Main(), m_dir.File("Campaign.db"), &filter,
                                                                         &m_log));
    Run("UPDATE Player_Listing SET Contract_iSeasonRemaining = 3 WHERE ID = " + std::to_string(staying));
    ASSERT_TRUE(Champ().ProcessContracts());
    EXPECT_EQ(PlayerRow(staying).GetInt(DBColumn_Contract_iSeasonRemaining_29()), 2);
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 50000);
    m_manager->GetManagerCampaign()->SetLastPeriod(true);
    ASSERT_TRUE(Champ().ProcessContracts());
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 20000);
}

// A sponsor list left empty by the configuration cannot be drawn from.
class ChampionshipEmptySponsorListTest : public ChampionshipFixture {
protected:
    void AdjustConfig(Sdk::CDataTree& config) override {
        Sdk::CDataTree* list = config.FindChild("Sponsor/AI/Objectives/NbMatchsToWin/Percentage");
        ASSERT_NE(list, nullptr);
        list->SetValue(Sdk::CAny(std::string("()")));
    }
};

TEST_F(ChampionshipEmptySponsorListTest, SigningIsRefusedWithAWarningAndNothingIsPaid) {
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET iCash = 1000 WHERE ID = 2;"));
    CDBRow team(DBColumnCount_Team_Listing);
    ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Listing(), m_db, 2, &team));
    EXPECT_FALSE(Champ().ProcessAISponsor(team));
    EXPECT_TRUE(Logged("Empty sponsor list \"AI/Objectives/NbMatchsToWin/Percentage\"")) << Dump();
    EXPECT_EQ(Count("SELECT iCash FROM Team_Listing WHERE ID = 2"), 1000);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Sponsors WHERE bSigned = 1"), 0);
}

} // namespace
} // namespace Test
