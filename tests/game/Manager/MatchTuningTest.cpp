// The match manager's and the simulator's tuning, the championship and
// campaign settings, and the keys they require in the built configuration.

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/Manager.h"
#include "game/Manager/ManagerCampaign.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/MatchManagerTuning.h"
#include "game/Manager/MatchSimulator.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// The child of a path below the node, created when missing.
Sdk::CDataTree* MakePath(Sdk::CDataTree& node, const std::string& path) {
    return node.FindChildPath(path, 0, true);
}

// Removes the element at the end of the path; false when it is not there.
bool RemovePath(Sdk::CDataTree& node, const std::string& path) {
    const size_t slash = path.rfind('/');
    Sdk::CDataTree* parent = slash == std::string::npos ? &node : node.FindChild(path.substr(0, slash));
    return parent && parent->RemoveChild(slash == std::string::npos ? path : path.substr(slash + 1));
}

// ------------------------------------------------------------------ the built configuration

// Every key that the match manager (tuning, computer inducements), the
// simulator, the championship and the campaign require is in the
// configuration the build writes into the Data folder, and the tables that
// their readers walk are well formed.
TEST(BuiltConfigurationTest, HoldsEveryRequiredManagerKey) {
    const auto config = LoadShippedManagerConfig(KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
    const Sdk::CDataTree* match = config->FindChild("Match");
    ASSERT_NE(match, nullptr);
    for (const char* key : GetRequiredMatchKeys()) EXPECT_TRUE(match->HasChild(key)) << key;
    for (const char* key : CMatchSimulator::GetTuningKeys()) EXPECT_TRUE(match->HasChild(key)) << key;
    const char* inducementKeys[] = {
        "StopWhenCashLessThan", "Wizard/Weight", "Supporter/WeightIfWizardBought", "Hooligan/NbOpponentCashThreshold",
        "Hooligan/WeightIfLess", "Hooligan/WeightIfMore", "BriberyOfReferee/Weight", "BriberyOfPlayer/Weight",
        "Bodyguard/Weight", "BoostPlayer/NbPlayersThreshold", "BoostPlayer/WeightIfLess", "BoostPlayer/WeightIfMore",
        "DopePlayer/NbPlayersThreshold", "DopePlayer/WeightIfLess", "DopePlayer/WeightIfMore", "DopeTest/Weight",
        "Luck/NbRerollsThreshold", "Luck/WeightIfLess", "Luck/WeightIfMore", "BadLuck/NbRerollsThreshold",
        "BadLuck/WeightIfLess", "BadLuck/WeightIfMore"};
    for (const char* key : inducementKeys)
        EXPECT_TRUE(match->HasChild(std::string("Inducements/AI/") + key)) << key;
    EXPECT_TRUE(HasRequiredMatchKeys(match));
    EXPECT_TRUE(CMatchSimulator::HasAllTuningKeys(match));

    // The readers' tables: rating bonuses, spiralling expenses (a step that
    // is not 0 and at least one bracket), simulator steps.
    CMatchDebriefingTuning debriefing;
    CForcesAndWeaknessesTuning forces;
    CInducementsTuning inducements;
    CTrainingTuning training;
    ASSERT_TRUE(ReadMatchManagerTuning(*match, debriefing, forces, inducements, training));
    EXPECT_FALSE(debriefing.m_vecSpirallingExpenses.empty());
    EXPECT_NE(debriefing.m_uSpirallingMaxStep, 0u);
    EXPECT_NE(forces.m_uPassRunDivisor, 0u);
    EXPECT_GT(training.m_fDefaultDuration, 0.0f);
    EXPECT_NE(match->GetChildUInt("Simulator/Statistics/MetersPassing/AverageAgilityDividor", 0), 0u);
    EXPECT_NE(match->GetChildUInt("Simulator/Statistics/MetersRunning/AverageAgilityDividor", 0), 0u);

    const Sdk::CDataTree* championship = config->FindChild("Championship");
    ASSERT_NE(championship, nullptr);
    CRecruitmentSettings recruitment;
    EXPECT_TRUE(CManagerChampionship::ReadRecruitmentSettings(*championship, recruitment));
    EXPECT_FALSE(recruitment.m_vecRosterWeights.empty());

    const Sdk::CDataTree* campaign = config->FindChild("Campaign");
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(campaign->HasChild("NbPeriods"));
    EXPECT_TRUE(campaign->HasChild("NewCampaign"));
}

// ------------------------------------------------------------------ match manager tuning

TEST(MatchTuningTest, ReadsRangesTablesAndDefaults) {
    auto config = LoadShippedManagerConfig();
    Sdk::CDataTree& match = *config->FindChild("Match");
    MakePath(match, "MatchDebriefing/Rating/Range")->SetValue(Sdk::CAny("(20,5)"));
    MakePath(match, "ForcesAndWeaknesses/SlowFast/Clamp")->SetValue(Sdk::CAny("(0.5,-2.25)"));
    Sdk::CDataTree* tt = match.FindChild("MatchDebriefing/Rating/Dead/TT");
    tt->Clear();
    for (int i = 1; i <= 3; ++i) {
        Sdk::CDataTree* entry = tt->CreateChild("GreaterThan");
        entry->CreateChild("Nb", Sdk::CAny(int32_t(i)));
        entry->CreateChild("Add", Sdk::CAny(int32_t(-10 * i)));
    }
    ASSERT_TRUE(RemovePath(match, "MatchDebriefing/Rating/Touchdowns/Max"));
    Sdk::CDataTree* spiralling = match.FindChild("MatchDebriefing/SpirallingExpenses");
    while (spiralling->RemoveChild("Value")) {
    }
    MakePath(match, "MatchDebriefing/Points/Win")->SetValue(Sdk::CAny("4"));  // text is converted

    CManagerMatch manager;
    ASSERT_TRUE(manager.InitTuning(&match));
    const CMatchDebriefingTuning& debriefing = *manager.GetDebriefingSettings();
    EXPECT_EQ(debriefing.m_iRatingMin, 20);  // no order is enforced
    EXPECT_EQ(debriefing.m_iRatingMax, 5);
    ASSERT_EQ(debriefing.m_vecDeadTT.size(), 3u);
    EXPECT_EQ(debriefing.m_vecDeadTT[2].m_iNb, 3);
    EXPECT_EQ(debriefing.m_vecDeadTT[2].m_iAdd, -30);
    EXPECT_EQ(debriefing.m_vecDeadRT.size(), 2u);
    EXPECT_EQ(debriefing.m_iTouchdownMax, 0);
    EXPECT_FLOAT_EQ(debriefing.m_fTouchdownMultiplier, 5.0f);
    EXPECT_TRUE(debriefing.m_vecSpirallingExpenses.empty());
    EXPECT_EQ(debriefing.m_uSpirallingMaxStep, 150000u);
    EXPECT_EQ(debriefing.m_uPointsWin, 4);
    EXPECT_EQ(debriefing.m_iLoserPopularityNb, -1);
    EXPECT_FLOAT_EQ(manager.GetForcesAndWeaknessesSettings()->m_SlowFastClamp.first, 0.5f);
    EXPECT_FLOAT_EQ(manager.GetForcesAndWeaknessesSettings()->m_SlowFastClamp.second, -2.25f);
    EXPECT_EQ(manager.GetInducementSettings()->m_uAIPettyCashToAdd, 50000u);
    EXPECT_FLOAT_EQ(manager.GetTrainingState()->m_fCurrentDuration, 3.0f);
    manager.ReleaseTuning();
    EXPECT_EQ(manager.GetTrainingState(), nullptr);
}

TEST(MatchTuningTest, MissingRequiredKeysAndMalformedTablesFailInit) {
    const std::vector<std::string> removed = {
        "MatchDebriefing/Points/Win", "ForcesAndWeaknesses/SlowFast/Dividor",
        "Inducements/Cash/TeamValueDifferenceMultiplier", "MatchDebriefing/SpirallingExpenses",
        "MatchDebriefing/Rating/Dead/TT/GreaterThan/Add"};
    for (const std::string& path : removed) {
        auto config = LoadShippedManagerConfig();
        ASSERT_TRUE(RemovePath(*config->FindChild("Match"), path)) << path;
        CManagerMatch manager;
        EXPECT_FALSE(manager.Init(config->FindChild("Match"))) << path;
    }
    CManagerMatch manager;
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_EQ(GetRequiredMatchKeys().size(), 41u);
}

// ------------------------------------------------------------------ simulator tuning

// A simulator with a character manager whose casualty cache holds rows.
class SimulatorTuningTest : public ContentManagerTest {};

TEST_F(SimulatorTuningTest, ReadsStepsRangesAndCasualtyTypes) {
    ASSERT_TRUE(Start()) << Dump();
    Sdk::CDataTree& match = *m_config->FindChild("Match");
    Sdk::CDataTree* ko = match.FindChild("Simulator/Statistics/KO");
    Sdk::CDataTree* twin = ko->CreateChild("Step");
    twin->CreateChild("Max", Sdk::CAny(int32_t(80)));
    twin->CreateChild("Nb", Sdk::CAny(int32_t(7)));  // replaces the earlier Max 80
    ko->CreateChild("Step")->CreateChild("Max", Sdk::CAny(int32_t(30)));  // no Nb: count 0
    ko->CreateChild("Step")->CreateChild("Nb", Sdk::CAny(int32_t(4)));    // no Max: bound 0
    // A table of 300 steps is read whole (the step index is not 8-bit).
    Sdk::CDataTree* dead = match.FindChild("Simulator/Statistics/Dead");
    for (int i = 0; i < 300; ++i) {
        Sdk::CDataTree* step = dead->CreateChild("Step");
        step->CreateChild("Max", Sdk::CAny(int32_t(1000 + i)));
        step->CreateChild("Nb", Sdk::CAny(int32_t(i % 5)));
    }
    match.FindChild("Simulator/RangeNbTouchdownsLoser")->SetValue(Sdk::CAny("( 3,1)"));
    match.FindChild("Simulator/WorstTeamValuePercentage")->SetValue(Sdk::CAny("20"));

    CMatchSimulator& simulator = *m_manager->GetMatchSimulator();
    ASSERT_TRUE(simulator.Init(&match));
    const CMatchSimulatorTuning& tuning = *simulator.GetTuning();
    EXPECT_EQ(tuning.m_mapKOSteps.at(80), 7);
    EXPECT_EQ(tuning.m_mapKOSteps.at(30), 0);
    EXPECT_EQ(tuning.m_mapKOSteps.at(0), 4);
    EXPECT_EQ(tuning.m_mapKOSteps.size(), 5u);
    EXPECT_EQ(tuning.m_mapDeadSteps.size(), 302u);
    EXPECT_EQ(tuning.m_mapDeadSteps.at(1299).m_uNb, 4);
    EXPECT_EQ(tuning.m_mapCasualtySteps.at(90).m_uCoolViolentRatioMultiplier, 1);
    EXPECT_EQ(tuning.m_RangeNbTouchdownsLoser.first, 3);
    EXPECT_EQ(tuning.m_RangeNbTouchdownsLoser.second, 1);
    EXPECT_EQ(tuning.m_uWorstTeamValuePercentage, 20);
    EXPECT_FLOAT_EQ(tuning.m_InterceptionMultiplier.second, 1.5f);

    CManagerCharacter::TRowList casualties;
    ASSERT_TRUE(m_manager->GetManagerCharacter()->GetCasualtyTypes(&casualties));
    ASSERT_FALSE(casualties.empty());
    EXPECT_EQ(simulator.GetCasualtyTypes().size(), casualties.size());

    // Without a character manager there are no casualty types: Init fails
    // after reading the tuning.
    CMatchSimulator alone;
    EXPECT_FALSE(alone.Init(&match));
    EXPECT_NE(alone.GetTuning(), nullptr);
    alone.Release();
    EXPECT_EQ(alone.GetTuning(), nullptr);
}

TEST(SimulatorKeysTest, EveryPathIsRequired) {
    EXPECT_EQ(CMatchSimulator::GetTuningKeys().size(), 27u);
    EXPECT_FALSE(CMatchSimulator::HasAllTuningKeys(nullptr));
    auto config = LoadShippedManagerConfig();
    Sdk::CDataTree& match = *config->FindChild("Match");
    EXPECT_TRUE(CMatchSimulator::HasAllTuningKeys(&match));
    Sdk::CDataTree* casualties = match.FindChild("Simulator/Statistics/Casualties");
    while (casualties->RemoveChild("Step")) {
    }
    EXPECT_FALSE(CMatchSimulator::HasAllTuningKeys(&match));
    CMatchSimulator simulator;
    EXPECT_FALSE(simulator.Init(&match));
    EXPECT_EQ(simulator.GetTuning(), nullptr);
}

// ------------------------------------------------------------------ championship and campaign

using ManagerSettingsTest = ContentManagerTest;

// The real managers start on the authored content; the championship keeps
// its settings and the campaign its rules and prestige ranges.
TEST_F(ManagerSettingsTest, ChampionshipAndCampaignReadTheirSettings) {
    ASSERT_TRUE(Start()) << Dump();
    for (int i = 0; i < CManager::MANAGER_COUNT; ++i)
        EXPECT_NE(m_manager->GetManager(static_cast<CManager::EManager>(i)), nullptr) << i;
    const CManagerChampionship& championship = *m_manager->GetManagerChampionship();
    EXPECT_EQ(championship.GetUserTeamStartingCash(), 1000000u);
    EXPECT_EQ(championship.GetTeamSeasonCash(), 100000u);
    EXPECT_EQ(championship.GetTeamValueThreshold(), 100u);
    const CRecruitmentSettings& recruitment = *championship.GetRecruitmentSettings();
    EXPECT_EQ(recruitment.m_RangeNbPlayers, std::make_pair(12, 16));
    EXPECT_FLOAT_EQ(recruitment.m_fExperiencedMinAgeingPercentage, 40.0f);
    EXPECT_EQ(recruitment.m_uRookieMinNbPlayers, 11);
    ASSERT_EQ(recruitment.m_vecRosterWeights.size(), 3u);
    EXPECT_EQ(recruitment.m_vecRosterWeights[1].m_uNbPlayers, 13);
    EXPECT_EQ(recruitment.m_vecRosterWeights[1].m_uApothecary, 10u);
    ASSERT_NE(championship.PeekTeamStaffTable(), nullptr);
    EXPECT_TRUE(championship.PeekTeamStaffTable()->m_bStale);
    EXPECT_EQ(championship.PeekTeamStaffTable()->m_mapMaximum.at(13), 0);

    const CManagerCampaign& campaign = *m_manager->GetManagerCampaign();
    EXPECT_EQ(campaign.GetNbPeriods(), 4);
    EXPECT_EQ(campaign.GetContractDurationMultiplier(), 1);
    ASSERT_EQ(campaign.GetPrestigeRanges().size(), 3u);
    EXPECT_EQ(campaign.GetPrestigeRanges()[1].iValueMin, 1201);
    EXPECT_EQ(campaign.GetPrestigeRanges()[1].iPrestigeMax, 25);
    EXPECT_EQ(campaign.GetNbCampaignRules(), 3u);
    CDBRow rule(DBColumnCount_Campaign_Rule_Listing);
    ASSERT_TRUE(campaign.GetCampaignRule("Campaign_HarvestCup", &rule));
    EXPECT_EQ(rule.GetInt(DBColumn_idRule_Types_7()), 2);
    EXPECT_FALSE(campaign.GetCampaignRule("campaign_harvestcup", &rule));  // exact names
    EXPECT_FALSE(campaign.GetCampaignRule("Campaign_HarvestCup", nullptr));

    m_manager->Release();
    EXPECT_EQ(m_manager->GetManagerChampionship(), nullptr);
}

// Without the roster weights only the rules and championship managers exist;
// a malformed weight, a campaign without "NewCampaign" or a main database
// without campaign rules stop the start-up at that manager.
TEST_F(ManagerSettingsTest, RequiredSettingsStopTheStartUp) {
    ASSERT_TRUE(m_set.Init(m_environment)) << Dump();
    struct SCase {
        const char* m_szPath;
        CManager::EManager m_eFailing;
    };
    const SCase cases[] = {
        {"Championship/AI/Recruitment/NextPurchase", CManager::MANAGER_CHAMPIONSHIP},
        {"Championship/AI/Recruitment/NextPurchase/RosterWeight/NbPlayers", CManager::MANAGER_CHAMPIONSHIP},
        {"Campaign/NewCampaign", CManager::MANAGER_CAMPAIGN},
        {"Match/Simulator/Statistics/Dead/Step", CManager::MANAGER_MATCH_SIMULATOR},
        {"Match/Training", CManager::MANAGER_COUNT},  // optional
    };
    for (const SCase& test : cases) {
        m_config = LoadShippedManagerConfig();
        if (test.m_eFailing == CManager::MANAGER_MATCH_SIMULATOR) {
            Sdk::CDataTree* dead = m_config->FindChild("Match/Simulator/Statistics/Dead");
            while (dead->RemoveChild("Step")) {
            }
        } else {
            ASSERT_TRUE(RemovePath(*m_config, test.m_szPath)) << test.m_szPath;
        }
        CManager manager(m_services);
        EXPECT_EQ(manager.Init(m_config.get()), test.m_eFailing == CManager::MANAGER_COUNT) << test.m_szPath;
        for (int i = 0; i < CManager::MANAGER_COUNT; ++i) {
            const auto kind = static_cast<CManager::EManager>(i);
            bool made = true;
            for (int k = 0; k < CManager::MANAGER_COUNT; ++k) {
                if (CManager::GetCreationOrder()[k] == kind) break;
                if (CManager::GetCreationOrder()[k] == test.m_eFailing) made = false;
            }
            EXPECT_EQ(manager.GetManager(kind) != nullptr, made) << test.m_szPath << " " << i;
        }
    }
    // Without the campaign rules table the campaign fails.
    RunScript(*m_set.GetMain(), "DROP TABLE Campaign_Rule_Listing;");
    m_config = LoadShippedManagerConfig();
    CManager manager(m_services);
    EXPECT_FALSE(manager.Init(m_config.get()));
    EXPECT_NE(manager.GetManagerCampaign(), nullptr);
    EXPECT_EQ(manager.GetManagerCharacter(), nullptr);
    EXPECT_EQ(Count("Query FAILED on TABLE Campaign_Rule_Listing"), 1) << Dump();
}

} // namespace
} // namespace Test
