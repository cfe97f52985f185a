// The championship's end of phase and season, default tactics, caches,
// sponsor budgets and the folder listing.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "game/DB/Query.h"
#include "game/DB/Schema.h"
#include "game/Manager/LearnableSkillsCache.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerContent.h"
#include "game/Manager/ManagerSponsor.h"
#include "tests/game/Manager/ChampionshipTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// A championship manager whose sponsor step pays every team 1 gold and fails
// at one team (0: never).
class SponsorPayingChampionship : public CManagerChampionship {
public:
    int32_t m_iFailingTeam = 0;
    int m_iCalls = 0;
    bool ComputeSponsor(const CDBRow& team) override {
        ++m_iCalls;
        const int32_t id = team.GetInt(DBColumn_ID_0());
        if (id == m_iFailingTeam) return false;
        return RunScript(*GetDatabase(), "UPDATE Team_Listing SET iCash = iCash + 1 WHERE ID = " + std::to_string(id));
    }
};

class ChampionshipProcessesTest : public ChampionshipFixture {
protected:
    void SetUp() override {
        ChampionshipFixture::SetUp();
        m_sponsors.SetServices(&m_manager->GetServices());
        m_sponsors.SetManagerSet(m_manager.get());
        m_sponsors.SetDatabase(m_db);
    }
    SponsorPayingChampionship m_sponsors;
};

TEST_F(ChampionshipProcessesTest, TheEndOfAPhaseGoesToItsKindsHandler) {
    Champ().SetEndedPhaseKind(1);
    EXPECT_FALSE(Champ().InitEndOfPhase());  // no phase has ended
    EXPECT_NE(Dump().find("Init end of phase"), std::string::npos);
    EXPECT_EQ(Dump().find("Init end of championship"), std::string::npos);
    Champ().SetEndOfPhase(true);
    const struct {
        int32_t kind;
        bool result;
        const char* handler;
    } cases[] = {{1, true, "Init end of championship"}, {2, true, "Init end of cup"},
                 {4, true, "Init end of playoff"},      {3, false, nullptr}};
    for (const auto& c : cases) {
        Champ().SetEndedPhaseKind(c.kind);
        EXPECT_EQ(Champ().InitEndOfPhase(), c.result) << c.kind;
        if (c.handler) {
            EXPECT_NE(Dump().find(c.handler), std::string::npos);
        }
    }
}

TEST_F(ChampionshipProcessesTest, TheSeasonEndsWithSponsorsThenContractsThenANewSeason) {
    AddTeams(8);
    AddRankings(1, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    SetRules("bSponsor = 1");
    SetSaved("Championship_iCurrentSeason = 1, Championship_iCurrentDay = 7");
    EXPECT_TRUE(m_sponsors.StepEndOfSeason());  // nothing running
    EXPECT_EQ(m_sponsors.m_iCalls, 0);

    // A failing sixth team: the step fails, no team is paid, the step stays due.
    m_sponsors.SetEndOfSeason(true);
    EXPECT_TRUE(m_sponsors.InitEndOfSeason()) << Dump();
    m_sponsors.m_iFailingTeam = 6;
    const std::string before = TableText("Team_Listing");
    EXPECT_FALSE(m_sponsors.StepEndOfSeason());
    EXPECT_EQ(TableText("Team_Listing"), before);
    EXPECT_TRUE(m_sponsors.AreSponsorsPending());

    // The retry pays all eight once, then contracts, then the new season.
    m_sponsors.m_iFailingTeam = 0;
    ASSERT_TRUE(m_sponsors.StepEndOfSeason());
    EXPECT_EQ(Count("SELECT sum(iCash) FROM Team_Listing"), 8);
    EXPECT_FALSE(m_sponsors.AreSponsorsPending());
    EXPECT_TRUE(m_sponsors.AreContractsPending());
    ASSERT_TRUE(m_sponsors.StepEndOfSeason());
    EXPECT_FALSE(m_sponsors.AreContractsPending());
    EXPECT_TRUE(m_sponsors.IsEndOfSeason());
    ASSERT_TRUE(m_sponsors.StepEndOfSeason());
    EXPECT_FALSE(m_sponsors.IsEndOfSeason());
    EXPECT_EQ(Scalar(*m_db, "SELECT Championship_iCurrentSeason || ',' || Championship_iCurrentDay FROM SavedGameInfo"),
              "2,1");

    // Sponsors off: the step moves on without processing a team.
    SetRules("bSponsor = 0");
    m_sponsors.SetEndOfSeason(true);
    EXPECT_TRUE(m_sponsors.InitEndOfSeason()) << Dump();
    const int calls = m_sponsors.m_iCalls;
    ASSERT_TRUE(m_sponsors.StepEndOfSeason());
    EXPECT_EQ(m_sponsors.m_iCalls, calls);
    EXPECT_TRUE(m_sponsors.AreContractsPending());
}

TEST_F(ChampionshipProcessesTest, ANewTeamGetsTheDefaultTacticsOnceEachCallOrNothing) {
    const int tactics = Rows(*Main(), "AI_Tactics");
    const int positions = Rows(*Main(), "AI_Positions");
    ASSERT_GT(tactics, 0);
    ASSERT_TRUE(RunScript(*m_db, "DELETE FROM AI_Tactics; DELETE FROM AI_Positions;"));
    // A failing position insert leaves the target as it was.
    ASSERT_TRUE(RunScript(*m_db, "CREATE TRIGGER FailPosition BEFORE INSERT ON AI_Positions WHEN (SELECT count(*) "
                                 "FROM AI_Positions) >= 2 BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    if (positions > 2) {
        EXPECT_FALSE(Champ().PopulateNewTactics(m_db, 7));
        EXPECT_EQ(Rows(*m_db, "AI_Tactics"), 0);
        EXPECT_EQ(Rows(*m_db, "AI_Positions"), 0);
    }
    ASSERT_TRUE(RunScript(*m_db, "DROP TRIGGER FailPosition;"));
    ASSERT_TRUE(Champ().PopulateNewTactics(m_db, 7)) << Dump();
    EXPECT_EQ(Count("SELECT count(*) FROM AI_Tactics WHERE idTeam_Listing = 7"), tactics);
    // Every copied position belongs to a copied tactic.
    EXPECT_EQ(Count("SELECT count(*) FROM AI_Positions WHERE idAI_Tactics IN (SELECT ID FROM AI_Tactics)"),
              Rows(*m_db, "AI_Positions"));
    const int copied = Rows(*m_db, "AI_Positions");
    // A second call adds a second set.
    ASSERT_TRUE(Champ().PopulateNewTactics(m_db, 7));
    EXPECT_EQ(Rows(*m_db, "AI_Tactics"), 2 * tactics);
    EXPECT_EQ(Rows(*m_db, "AI_Positions"), 2 * copied);
    EXPECT_FALSE(Champ().PopulateNewTactics(nullptr, 7));
}

TEST_F(ChampionshipProcessesTest, CachesKeepEveryTypeAndSkipRowsOutsideTheFlags) {
    // The catalogue's tables live in the main database.
    CDatabase* main = Main();
    ASSERT_TRUE(RunScript(*main, "INSERT INTO Player_Type_Skills (idPlayer_Types, idSkill_Listing) VALUES (1, 90); "
                                 "INSERT INTO Player_Type_Skill_Categories_Normal (idPlayer_Types, idSkill_Categories) "
                                 "VALUES (1, 8), (1, 7); DELETE FROM Player_Type_Skills WHERE idPlayer_Types = 133; "
                                 "INSERT INTO Equipment_Listing (ID, idPlayer_Types, idEquipment_Types, "
                                 "idEquipment_Visuals) VALUES (9040, 5, 2, 3), (9041, 5, 2, 3), (9042, 5, 9, 1);"));
    ASSERT_TRUE(Champ().CreateCaches(main)) << Dump();
    const CLearnableSkillsCache& skills = *Champ().GetSkillsCache();
    EXPECT_EQ(skills.GetDatabase(), main);
    EXPECT_TRUE(skills.HasType(133));  // no starting skills, still an entry
    for (int32_t s = 0; s < 87; ++s) EXPECT_FALSE(skills.StartsWith(133, s));
    EXPECT_FALSE(skills.HasType(135));
    EXPECT_TRUE(skills.IsNormalCategory(1, 7));
    EXPECT_FALSE(skills.IsNormalCategory(1, 8));
    EXPECT_NE(Dump().find("index 90 of player type 1 is out of range"), std::string::npos);
    EXPECT_NE(Dump().find("index 8 of player type 1 is out of range"), std::string::npos);

    const CEquipmentUpgradeCache& equipment = *Champ().GetEquipmentCache();
    for (int32_t level = 3; level <= 7; ++level) EXPECT_EQ(equipment.GetItem(5, level, 2), 9041) << level;
    EXPECT_NE(equipment.GetItem(5, 2, 2), 9041);
    EXPECT_EQ(equipment.GetItem(999, 1, 1), 0);

    // Without the double categories no cache is built.
    ASSERT_TRUE(RunScript(*main, "DROP TABLE Player_Type_Skill_Categories_Double;"));
    EXPECT_FALSE(Champ().CreateCaches(main));
    EXPECT_NE(Dump().find("Invalid Learnable-Skills cache"), std::string::npos);
    EXPECT_FALSE(Champ().GetSkillsCache()->HasType(1));
    EXPECT_EQ(Champ().GetSkillsCache()->GetDatabase(), nullptr);
    EXPECT_FALSE(Champ().CreateCaches(nullptr));
}

TEST_F(ChampionshipProcessesTest, SponsorBudgetsOfTheRelationshipAndTheObjective) {
    std::unique_ptr<Sdk::CDataTree> config = Sdk::CDataParser::ParseText(
        "<Sponsor><DefaultRelationship>50</DefaultRelationship><RangeRelationship>(0,100)</RangeRelationship>"
        "<Objectives><StatisticRanking><ValuePerRanking>40</ValuePerRanking></StatisticRanking></Objectives>"
        "<Budget><RelationshipMultiplier>100000</RelationshipMultiplier><AddCash>20000</AddCash></Budget>"
        "<AI><Objectives><NbMatchsToWin><Percentage>(25)</Percentage></NbMatchsToWin><Popularity><MinRequired>(2)"
        "</MinRequired></Popularity><StatisticsRanking><Nb>(1)</Nb></StatisticsRanking></Objectives></AI></Sponsor>");
    ASSERT_TRUE(config);
    CManagerSponsor sponsor;
    sponsor.SetServices(&m_manager->GetServices());
    ASSERT_TRUE(sponsor.Init(config.get()));
    EXPECT_EQ(sponsor.ComputeBudget(50), 70000);
    ASSERT_TRUE(RunScript(*Main(), "INSERT INTO Sponsor_Objectives (ID, iObjective, iObjectiveValue) VALUES (990, 3, "
                                   "200);"));
    EXPECT_EQ(sponsor.ComputeObjectiveBudget(50, 30, 2, 990), 63000);
    EXPECT_EQ(sponsor.ComputeObjectiveBudget(50, 30, 2, 12345), 0);
    EXPECT_NE(Dump().find("Query FAILED on TABLE Sponsor_Objectives with ID 12345"), std::string::npos);

    // The objective goes into the contract and is written back.
    ASSERT_TRUE(RunScript(*m_db, "INSERT INTO Team_Sponsors (ID, idTeam_Listing, iRelationship) VALUES (77, 1, 50);"));
    CDBRow contract(DBColumnCount_Team_Sponsors), objective(DBColumnCount_Sponsor_Objectives);
    ASSERT_TRUE(CQuery::SelectById(DBTable_Team_Sponsors(), m_db, 77, &contract));
    ASSERT_TRUE(CQuery::SelectById(DBTable_Sponsor_Objectives(), Main(), 990, &objective));
    ASSERT_TRUE(sponsor.AssignObjective(contract, m_db, objective));
    EXPECT_EQ(Scalar(*m_db, "SELECT idSponsor_Objectives || ',' || iObjective FROM Team_Sponsors WHERE ID = 77"),
              "990,3");
    EXPECT_FALSE(sponsor.AssignObjective(contract, nullptr, objective));
}

TEST_F(ChampionshipProcessesTest, NegotiationConditionsOfATeam) {
    AddTeams(4);
    SetSaved("Championship_iCurrentSeason = 2");
    // Team 3: six players of 20 experience, six of 5; ranked 5th last season.
    ASSERT_TRUE(RunScript(*m_db, "UPDATE Player_Listing SET iExperience = 5 WHERE idTeam_Listing = 3; UPDATE "
                                 "Player_Listing SET iExperience = 20 WHERE ID IN (SELECT ID FROM Player_Listing WHERE "
                                 "idTeam_Listing = 3 LIMIT 6); DELETE FROM Player_Listing WHERE idTeam_Listing = 4;"));
    AddRankings(1, 1, 1, {1, 2, 9, 8, 3});
    AddRankings(1, 1, 2, {2});
    const CManagerCharacter& characters = *m_manager->GetManagerCharacter();
    const struct {
        int32_t team, tries, condition, demand, experience, result;
    } cases[] = {
        {3, 0, 2, 0, 10, 2},     // no tries left
        {3, 1, 1, 3, 10, 1},     // 5th does not meet "3rd"
        {3, 1, 1, 5, 10, 0},     // 5th meets "5th"
        {4, 1, 1, 3, 10, 1},     // no standing last season
        {3, 1, 2, 150, 10, 0},   // 150 experience together
        {3, 1, 2, 151, 10, 1},
        {3, 1, 3, 0, 10, 1},     // exactly half more experienced: neither "more" ...
        {3, 1, 4, 0, 10, 1},     // ... nor "less"
        {3, 1, 3, 0, 4, 0},      // all more experienced
        {3, 1, 4, 0, 25, 0},     // nobody more experienced
        {4, 1, 3, 0, 10, 1},     // an empty team: nobody more experienced
        {4, 1, 4, 0, 10, 0},
        {3, 1, 7, 0, 10, 0},     // an unknown condition
    };
    for (const auto& c : cases) {
        CDBRow player(DBColumnCount_Player_Listing), team(DBColumnCount_Team_Listing);
        player.SetInt(DBColumn_Negotiation_iRemainingTries_31(), c.tries);
        player.SetInt(DBColumn_idNegotiation_Condition_Types_30(), c.condition);
        player.SetInt(DBColumn_Negotiation_iConditionDemand_32(), c.demand);
        player.SetInt(DBColumn_iExperience_18(), c.experience);
        team.SetInt(DBColumn_ID_0(), c.team);
        EXPECT_EQ(characters.CheckNegotiationCondition(player, m_db, team), c.result)
            << "team " << c.team << ", condition " << c.condition << ", demand " << c.demand;
    }
}

TEST(ContentFolderListingTest, ListsFoldersBeforeTheirContentsAndOnlyWhatIsAsked) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "krunball_listfolder_test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Level" / "Inner");
    std::filesystem::create_directories(root / "Empty");
    std::ofstream(root / "top.txt") << "x";
    std::ofstream(root / "Level" / "a.txt") << "x";
    std::ofstream(root / "Level" / "Inner" / "b.txt") << "x";

    std::vector<std::string> folders{"kept"}, files;
    EXPECT_TRUE(ListFolder((root / "Empty").string(), &folders, &files, true));
    EXPECT_EQ(folders, std::vector<std::string>{"kept"});
    EXPECT_TRUE(files.empty());

    folders.clear();
    EXPECT_TRUE(ListFolder(root.string(), &folders, nullptr, false));
    EXPECT_EQ(folders.size(), 2u);  // Empty, Level

    // Recursive with only a file list: the files of the sub-folders, no folder.
    EXPECT_TRUE(ListFolder(root.string(), nullptr, &files, true));
    ASSERT_EQ(files.size(), 3u);
    for (const std::string& file : files) EXPECT_EQ(file.substr(file.size() - 4), ".txt");

    // Depth first: a folder's path comes before its contents.
    folders.clear();
    files.clear();
    EXPECT_TRUE(ListFolder(root.string(), &folders, &files, true));
    const auto level = std::find(folders.begin(), folders.end(), (root / "Level").string());
    const auto inner = std::find(folders.begin(), folders.end(), (root / "Level" / "Inner").string());
    ASSERT_NE(level, folders.end());
    ASSERT_NE(inner, folders.end());
    EXPECT_LT(level, inner);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Test
