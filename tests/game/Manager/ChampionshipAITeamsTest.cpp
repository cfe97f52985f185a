// The computer teams between matches: purchases, plans, and the whole
// processing written team by team.

#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerTeam.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

class ChampionshipAITeamsTest : public ChampionshipFixture {
protected:
    // Recruitment minimum 11; at 12 players only the apothecary is weighted.
    void AdjustConfig(Sdk::CDataTree& config) override {
        Sdk::CDataTree* recruitment = config.FindChild("Championship/AI/Recruitment");
        ASSERT_NE(recruitment, nullptr);
        recruitment->FindChild("RangeNbPlayers")->SetValue(Sdk::CAny(std::string("(11,16)")));
        std::unique_ptr<Sdk::CDataTree> weight = Sdk::CDataParser::ParseText(
            "<RosterWeight><NbPlayers>12</NbPlayers><Apothecary>100</Apothecary></RosterWeight>");
        ASSERT_TRUE(weight);
        recruitment->FindChild("NextPurchase")->AddChild(std::move(weight));
    }
    void SetUp() override {
        ChampionshipFixture::SetUp();
        ASSERT_TRUE(m_manager->GetManagerTeam()->LoadBuyableItems(&m_items));
        ASSERT_TRUE(Champ().LoadCurrentRules(&m_rules));
    }
    bool Buy(int32_t team) { return Champ().ProcessAIBuy(team, m_rules, false, m_items, {}); }
    void SetTeam(int32_t team, const std::string& assignments) {
        ASSERT_TRUE(RunScript(*m_db, "UPDATE Team_Listing SET " + assignments + " WHERE ID = " + std::to_string(team)));
    }
    // Keeps the team's first n players.
    void KeepPlayers(int32_t team, int n) {
        const std::string id = std::to_string(team);
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Player_Listing WHERE idTeam_Listing = " + id +
                                         " AND ID NOT IN (SELECT ID FROM Player_Listing WHERE idTeam_Listing = " + id +
                                         " ORDER BY iNumber LIMIT " + std::to_string(n) + ");"));
    }
    int Players(int32_t team) { return Count("SELECT count(*) FROM Player_Listing WHERE idTeam_Listing = " + std::to_string(team)); }
    int Field(int32_t team, const std::string& column) {
        return Count("SELECT " + column + " FROM Team_Listing WHERE ID = " + std::to_string(team));
    }

    std::vector<CDBRow> m_items;
    CDBRow m_rules = CDBRow(DBColumnCount_Rule_Listing);
};

TEST_F(ChampionshipAITeamsTest, APlannedItemWaitsForTheCashAndPlayersComeOnlyAtTheMinimum) {
    AddTeams(4);
    // Short of a re-roll (twice the race's price): nothing is written.
    const int reroll = 2 * m_manager->GetManagerChampionship()->GetRerollPrice(4, true);
    ASSERT_GT(reroll, 0);
    SetTeam(2, "iNextPurchase = 3, iCash = " + std::to_string(reroll - 1));
    KeepPlayers(2, 11);
    const std::string before = TableText("Team_Listing") + TableText("Player_Listing");
    ASSERT_TRUE(Buy(2)) << Dump();
    EXPECT_EQ(TableText("Team_Listing") + TableText("Player_Listing"), before);

    // With the cash: the re-roll is bought, then the 11-player roster buys one player.
    SetTeam(2, "iCash = " + std::to_string(reroll + 500000));
    const int rerolls = Field(2, "iRerolls");
    ASSERT_TRUE(Buy(2)) << Dump();
    EXPECT_EQ(Field(2, "iRerolls"), rerolls + 1);
    EXPECT_EQ(Players(2), 12);
    EXPECT_GE(Field(2, "iCash"), 0);
    EXPECT_LT(Field(2, "iCash"), 500000);

    // 12 players and nothing planned: no player is bought.
    SetTeam(4, "iNextPurchase = 0, iCash = 1000000");
    ASSERT_EQ(Players(4), 12);
    ASSERT_TRUE(Buy(4));
    EXPECT_EQ(Players(4), 12);
    EXPECT_EQ(Field(4, "iCash"), 1000000);
}

TEST_F(ChampionshipAITeamsTest, NextPurchasePlans) {
    AddTeams(3);
    const struct {
        int32_t race;
        int players;
        int32_t plan;
    } cases[] = {
        // At 12 only the apothecary is weighted: races without one plan a rookie.
        {10, 12, 4}, {16, 12, 4}, {17, 12, 4}, {18, 12, 4},
        // 14 players have no weights at all: a rookie.
        {1, 14, 4},
    };
    for (const auto& c : cases) {
        SetTeam(3, "idRaces = " + std::to_string(c.race) + ", iNextPurchase = 0, bApothecary = 0, iCash = 0");
        ASSERT_TRUE(RunScript(*m_db, "DELETE FROM Player_Listing WHERE idTeam_Listing = 3; CREATE TEMP TABLE P AS "
                                     "SELECT * FROM Player_Listing WHERE idTeam_Listing = 1; UPDATE P SET ID = ID + "
                                     "50000, idTeam_Listing = 3; INSERT INTO Player_Listing SELECT * FROM P; DROP TABLE "
                                     "P; CREATE TEMP TABLE P AS SELECT * FROM Player_Listing WHERE idTeam_Listing = 1 "
                                     "LIMIT 2; UPDATE P SET ID = ID + 60000, idTeam_Listing = 3, iNumber = iNumber + "
                                     "20; INSERT INTO Player_Listing SELECT * FROM P; DROP TABLE P;"));
        KeepPlayers(3, c.players);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            m_random.Seed(seed);
            SetTeam(3, "iNextPurchase = 0");
            ASSERT_TRUE(Buy(3)) << Dump();
            EXPECT_EQ(Field(3, "iNextPurchase"), c.plan) << "race " << c.race << ", " << c.players << " players";
        }
    }
    // A race with an apothecary plans one (seeds that do not draw 0).
    SetTeam(3, "idRaces = 1");
    KeepPlayers(3, 12);
    int apothecary = 0;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        m_random.Seed(seed);
        SetTeam(3, "iNextPurchase = 0");
        ASSERT_TRUE(Buy(3));
        apothecary += Field(3, "iNextPurchase") == 2;
    }
    EXPECT_GE(apothecary, 4);
}

TEST_F(ChampionshipAITeamsTest, EveryComputerTeamBuysWithinItsCashAndAFailingTeamKeepsNothing) {
    AddTeams(4);
    AddRankings(1, 1, 1, {1, 2, 3, 4});
    SetSaved("Championship_iCurrentDay = 2");
    for (int32_t team = 1; team <= 4; ++team) KeepPlayers(team, 11);
    SetTeam(2, "iCash = 1000000");
    SetTeam(3, "iCash = 1000000");
    SetTeam(4, "iCash = 10");  // cannot afford anyone
    // Team 3 cannot be saved: its purchase and its new player go.
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER FailTeam3 BEFORE UPDATE ON Team_Listing WHEN NEW.ID = 3 BEGIN SELECT "
                                 "RAISE(ABORT, 'no'); END;"));
    const int allPlayers = Rows(*m_db, "Player_Listing");
    EXPECT_FALSE(Champ().ProcessAITeams());
    EXPECT_EQ(Players(2), 12);
    EXPECT_EQ(Players(3), 11);
    EXPECT_EQ(Rows(*m_db, "Player_Listing"), allPlayers + 1);
    EXPECT_EQ(Field(3, "iCash"), 1000000);

    // The retry buys for team 3 (team 2 is above the minimum now); nobody overspends.
    ASSERT_TRUE(RunScript(*m_db, "DROP TRIGGER FailTeam3;"));
    ASSERT_TRUE(Champ().ProcessAITeams()) << Dump();
    EXPECT_EQ(Players(1), 11);  // the user's team is not managed
    EXPECT_EQ(Players(2), 12);
    EXPECT_EQ(Players(3), 12);
    EXPECT_EQ(Players(4), 11);
    EXPECT_EQ(Count("SELECT count(*) FROM Team_Listing WHERE iCash < 0"), 0);
    EXPECT_EQ(Field(4, "iCash"), 10);
    EXPECT_NE(Dump().find("Process AI buy of team 03"), std::string::npos);
}

TEST_F(ChampionshipAITeamsTest, TheMarketGetsItsExperiencedPlayersInOneBatch) {
    AddTeams(2);
    AddRankings(1, 1, 1, {1, 2});
    SetRules("bBuyExperiencedPlayers = 1");
    ASSERT_TRUE(Champ().PrepareExperiencedPlayers()) << Dump();
    ASSERT_TRUE(Champ().IsBuyingExperiencedPlayers());
    // One generated player per type of the two races (no all-star types).
    const int types = Count("SELECT count(*) FROM Player_Types WHERE idRaces IN (1, 4) AND DATA_CONSTANT NOT LIKE "
                            "'%AllStar%'");
    ASSERT_EQ(static_cast<int>(Champ().GetGenerationPlayerTypes().size()), types);

    // The batch fails at its second statistics row: no generated player stays.
    const int players = Rows(*m_db, "Player_Listing");
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER FailStatistics BEFORE INSERT ON Statistics_Players WHEN (SELECT "
                                 "count(*) FROM Statistics_Players) >= 1 BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    for (int step = 0; step < types; ++step) ASSERT_TRUE(Champ().GenerateExperiencedPlayersStep()) << Dump();
    EXPECT_FALSE(Champ().GenerateExperiencedPlayersStep());
    EXPECT_EQ(Rows(*m_db, "Player_Listing"), players);
    EXPECT_EQ(Rows(*m_db, "Statistics_Players"), 0);

    // The retry inserts each generated player once, then the generation ends.
    ASSERT_TRUE(RunScript(*m_db, "DROP TRIGGER FailStatistics;"));
    ASSERT_TRUE(Champ().GenerateExperiencedPlayersStep()) << Dump();
    EXPECT_EQ(Rows(*m_db, "Player_Listing"), players + types);
    EXPECT_EQ(Rows(*m_db, "Statistics_Players"), types);
    EXPECT_EQ(Count("SELECT count(*) FROM Player_Listing WHERE bGenerated = 1 AND idTeam_Listing = 0"), types);
    EXPECT_TRUE(Champ().IsBuyingExperiencedPlayers());
    ASSERT_TRUE(Champ().GenerateExperiencedPlayersStep());
    EXPECT_FALSE(Champ().IsBuyingExperiencedPlayers());
    // Stocked: the next preparation finds nothing to generate.
    ASSERT_TRUE(Champ().PrepareExperiencedPlayers());
    EXPECT_TRUE(Champ().GetGenerationPlayerTypes().empty());
}

} // namespace
} // namespace Test
