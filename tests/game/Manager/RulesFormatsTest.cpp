// The rule-set manager: its configuration record, the rule rows of the main
// database, rule-set saves in user database 2, and the competition formats
// the configured constraints allow.

#include <string>
#include <utility>
#include <vector>

#include "Sdk/Data/DataTree.h"
#include "game/DB/DBRow.h"
#include "game/DB/DatabaseUser.h"
#include "game/DB/DatabaseUserFilter.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerRules.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace Test {
namespace {

using namespace KR;

// A "Rule" node: the required keys, one "Team" entry per (teams, groups...)
// and the given smallest group size.
std::unique_ptr<Sdk::CDataTree> MakeRuleNode(uint32_t minPerGroup,
                                             const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& teams) {
    auto node = std::make_unique<Sdk::CDataTree>("Rule");
    for (const char* key : {"MaxBalms", "MaxRerolls", "MaxPopularity", "MaxExperienceLevel"})
        node->CreateChild(key, Sdk::CAny(int32_t(3)));
    node->CreateChild("ListMaxTeamValue", Sdk::CAny("(100,200)"));
    Sdk::CDataTree* constraints = node->CreateChild("Constraints");
    constraints->CreateChild("MinNbTeamsPerGroup", Sdk::CAny(int32_t(minPerGroup)));
    constraints->FindOrCreateChildPath("Solo/RangeNbTeams")->SetValue(Sdk::CAny("(4,16)"));
    constraints->FindOrCreateChildPath("GameCenter/RangeNbTeams")->SetValue(Sdk::CAny("(5,9)"));
    for (const auto& [count, groups] : teams) {
        Sdk::CDataTree* team = constraints->CreateChild("Team");
        team->CreateChild("Nb", Sdk::CAny(int32_t(count)));
        for (uint32_t g : groups) {
            Sdk::CDataTree* group = team->CreateChild("Group");
            group->CreateChild("Nb", Sdk::CAny(int32_t(g)));
            group->CreateChild("ElimStart", Sdk::CAny(int32_t(g * 10)));
        }
    }
    return node;
}

TEST(RulesConfigTest, RequiredKeysAndConstraints) {
    CManagerRules rules;
    EXPECT_FALSE(rules.Init(nullptr));
    auto node = MakeRuleNode(2, {{8, {1, 2}}, {16, {4}}});
    // Optional keys may be missing; ListMaxTeamValue may not.
    ASSERT_TRUE(rules.Init(node.get()));
    EXPECT_EQ(rules.GetPomPom(), 0);
    std::vector<int32_t> list{9};
    ASSERT_TRUE(rules.GetListMaxTeamValue(&list));
    EXPECT_EQ(list, (std::vector<int32_t>{100, 200}));
    EXPECT_TRUE(rules.GetConfig()->m_vecWinnerPrizes.empty());
    EXPECT_EQ(rules.GetElimStart(8, 2), 20u);
    EXPECT_EQ(rules.GetElimStart(8, 4), 0u);
    EXPECT_EQ(rules.GetElimStart(12, 1), 0u);
    rules.Release();
    rules.Release();

    auto missing = MakeRuleNode(2, {});
    missing->RemoveChild("ListMaxTeamValue");
    EXPECT_FALSE(rules.Init(missing.get()));
    // A "Team" without "Nb" or a "Group" without "ElimStart" fails.
    auto noNb = MakeRuleNode(2, {{8, {1}}});
    noNb->FindChild("Constraints/Team")->RemoveChild("Nb");
    EXPECT_FALSE(rules.Init(noNb.get()));
    auto noElim = MakeRuleNode(2, {{8, {1}}});
    noElim->FindChild("Constraints/Team/Group")->RemoveChild("ElimStart");
    EXPECT_FALSE(rules.Init(noElim.get()));
    // The later of two groups of the same count wins.
    auto twice = MakeRuleNode(2, {{8, {2}}});
    Sdk::CDataTree* group = twice->FindChild("Constraints/Team")->CreateChild("Group");
    group->CreateChild("Nb", Sdk::CAny(int32_t(2)));
    group->CreateChild("ElimStart", Sdk::CAny(int32_t(7)));
    ASSERT_TRUE(rules.Init(twice.get()));
    EXPECT_EQ(rules.GetElimStart(8, 2), 7u);
}

TEST(RulesFormatsTest, TeamCountsGroupsAndMatches) {
    CManagerRules rules;
    auto node = MakeRuleNode(2, {{16, {4, 2}}, {8, {1}}});
    ASSERT_TRUE(rules.Init(node.get()));
    std::vector<int32_t> counts;
    ASSERT_TRUE(rules.GetTeamCountChoices(&counts, false, 6));
    EXPECT_EQ(counts, (std::vector<int32_t>{6, 8, 10, 12, 14, 16}));
    counts.clear();
    ASSERT_TRUE(rules.GetTeamCountChoices(&counts, true, 0));
    EXPECT_EQ(counts, (std::vector<int32_t>{5, 7, 9}));
    counts.clear();
    ASSERT_TRUE(rules.GetConstrainedTeamCounts(&counts));
    EXPECT_EQ(counts, (std::vector<int32_t>{8, 16}));
    counts.clear();
    ASSERT_TRUE(rules.GetGroupCounts(16, &counts));
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 4}));
    EXPECT_FALSE(rules.GetGroupCounts(16, nullptr));

    std::pair<int32_t, int32_t> matches{-1, -1};
    ASSERT_TRUE(rules.GetMatchesPerGroupChoices(12, 3, &matches));
    EXPECT_EQ(matches, std::make_pair(3, 6));
    ASSERT_TRUE(rules.GetMatchesPerGroupChoices(12, 0, &matches));  // no division by zero
    EXPECT_EQ(matches, std::make_pair(0, 0));
}

TEST(RulesFormatsTest, FormatChoicesOfEachRuleType) {
    struct SCase {
        int32_t ruleType, teams;
        uint32_t minPerGroup;
        int32_t adjusted;
        std::vector<int32_t> divisions, pools, levels;
    };
    const SCase cases[] = {
        {1, 16, 4, 16, {1, 2, 4}, {}, {}},
        {2, 12, 3, 12, {}, {1, 2}, {1, 2, 4}},
        {3, 11, 4, 12, {1, 2, 3}, {1, 2}, {1, 2, 4}},
        {4, 20, 2, 16, {}, {}, {8}},
        {4, 2, 2, 2, {}, {}, {1}},
        // No smallest group size (0) or no team: the loops still end.
        {1, 8, 0, 8, {1, 2, 4}, {}, {}},
        {3, 0, 0, 0, {}, {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ruleType) + " / " + std::to_string(c.teams));
        CManagerRules rules;
        auto node = MakeRuleNode(c.minPerGroup, {});
        ASSERT_TRUE(rules.Init(node.get()));
        int32_t adjusted = -1;
        std::vector<int32_t> divisions{99}, pools{99}, levels{99};
        rules.GetFormatChoices(c.ruleType, c.teams, &adjusted, &divisions, &pools, &levels);
        EXPECT_EQ(adjusted, c.adjusted);
        EXPECT_EQ(divisions, c.divisions);
        EXPECT_EQ(pools, c.pools);
        EXPECT_EQ(levels, c.levels);
    }
    CManagerRules rules;
    auto node = MakeRuleNode(2, {});
    ASSERT_TRUE(rules.Init(node.get()));
    std::vector<int32_t> levels{99};
    rules.GetPlayoffLevels(2, 16, 4, &levels);
    EXPECT_EQ(levels, (std::vector<int32_t>{2, 4, 8}));
    rules.GetPlayoffLevels(4, 16, 0, &levels);
    EXPECT_EQ(levels, (std::vector<int32_t>{8}));
    int32_t adjusted = 5;
    rules.GetFormatChoices(1, 8, &adjusted, nullptr, &levels, &levels);
    EXPECT_EQ(adjusted, 5);  // a null output: nothing at all
}

// ------------------------------------------------------- rule rows and saves

TEST_F(ContentManagerTest, RuleRowsAndRuleSetSaves) {
    ASSERT_TRUE(Start()) << Dump();
    const CManagerRules& rules = *m_manager->GetManagerRules();
    std::vector<CDBRow> types;
    ASSERT_TRUE(rules.LoadRuleTypes(&types));
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[2].GetValueAsString(1), "Rule_GrandChelem");
    ASSERT_TRUE(RunScript(*Main(), "INSERT INTO Rule_Listing (ID, idRule_Types) VALUES (50, 4), (51, 1), (52, 2);"));
    std::vector<CDBRow> sets;
    ASSERT_TRUE(rules.LoadRules(&sets));
    ASSERT_GE(sets.size(), 4u);
    for (size_t i = 1; i < sets.size(); ++i) EXPECT_LE(sets[i - 1].GetIntAt(7), sets[i].GetIntAt(7));

    CDBRow row = sets.back();
    ASSERT_TRUE(rules.InitRuleRow(&row));
    EXPECT_EQ(row.GetIntAt(0), 0);
    EXPECT_EQ(row.GetIntAt(7), 0);
    EXPECT_EQ(row.GetIntAt(29), rules.GetBalms());
    EXPECT_EQ(row.GetIntAt(28), rules.GetPomPom());
    EXPECT_TRUE(row.GetBool(DBColumn_bEquipment_34()));
    EXPECT_FALSE(rules.InitRuleRow(nullptr));

    // No save open: "No rule loaded".
    row.SetString(DBColumn_strName_4(), "Friday's league");
    row.SetInt(DBColumn_iNbTeams_6(), 8);
    EXPECT_FALSE(rules.SaveNewRules(row));
    EXPECT_EQ(Count("No rule loaded"), 1);

    CDatabaseUser* save = m_set.GetUser(CDatabaseSet::USER_RULES);
    const CDatabaseUserTablesFilterRules filter;
    ASSERT_TRUE(save->InitRebuild(Main(), m_dir.File("Rules.db"), &filter, &m_log)) << Dump();
    const int infos = Rows(*save, "SavedGameInfo");
    row.SetInt(DBColumn_ID_0(), 51);
    ASSERT_TRUE(rules.SaveNewRules(row)) << Dump();
    EXPECT_EQ(Scalar(*save, "SELECT strName || '/' || iNbTeams || '/' || idStringsLocalized FROM Rule_Listing "
                            "WHERE ID = 1"),
              "Friday's league/8/0");
    EXPECT_EQ(Rows(*save, "Rule_Listing"), 1);
    EXPECT_EQ(Rows(*save, "SavedGameInfo"), infos + 1);
    EXPECT_EQ(Scalar(*save, "SELECT strName FROM SavedGameInfo ORDER BY ID DESC LIMIT 1"), "Friday's league");

    // The information row cannot be written: the rule set stays as it was.
    ASSERT_TRUE(RunScript(*save, "DROP TABLE SavedGameInfo;"));
    row.SetInt(DBColumn_iNbTeams_6(), 16);
    EXPECT_FALSE(rules.SaveNewRules(row));
    EXPECT_EQ(Scalar(*save, "SELECT iNbTeams FROM Rule_Listing WHERE ID = 1"), "8");
    // Saving into an existing save needs no information row.
    ASSERT_TRUE(rules.SaveRules(row, save));
    EXPECT_EQ(Scalar(*save, "SELECT iNbTeams FROM Rule_Listing WHERE ID = 1"), "16");
}

} // namespace
} // namespace Test
