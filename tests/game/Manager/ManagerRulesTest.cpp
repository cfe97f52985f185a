// The rules the managers share (prices, skills, inducements, fame, sponsor
// amounts, step interpolation) and the match manager's accessors.

#include <tuple>
#include <vector>

#include "Sdk/App/StateMachine/StateMsg.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Database.h"
#include "Sdk/Data/DatabaseQuery.h"
#include "Sdk/Utility/Random.h"
#include "game/DB/DBRow.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerContent.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Manager/ManagerMessages.h"
#include "game/Manager/ManagerRace.h"
#include "game/Manager/ManagerRules.h"
#include "game/Manager/ManagerShared.h"
#include "game/Manager/ManagerSponsor.h"
#include "game/Manager/ManagerTeam.h"
#include "gtest/gtest.h"

namespace Test {
namespace {

using namespace KR;

TEST(ManagerRulesTest, PlayerPrices) {
    // MA, ST, AG, AV, skills -> price; the comment gives the steps.
    const std::tuple<int, int, int, int, std::vector<int32_t>, int32_t> cases[] = {
        {6, 3, 3, 8, {}, 50000},                 // 5
        {6, 3, 3, 8, {7, 30}, 105000},           // 5 + 2 + 3 + 1 (Dodge with Block) = 11
        {5, 5, 2, 9, {}, 110000},                // 4 + 1 + 9 - 2 = 12
        {6, 4, 4, 8, {}, 120000},                // 5 + 6 + 2 + 1 = 14
        {7, 7, 4, 10, {18, 20}, 185000},         // 7 + 3 + 18 + 3 - 1 - 3 = 27
        {1, 3, 3, 8, {31, 46, 67}, -10000},      // an unknown MA counts 5; 5 - 6 = -1
        {2, 1, 1, 5, {}, -130000},               // 1 - 4 - 6 - 4 = -13
    };
    for (const auto& [ma, st, ag, av, skills, price] : cases)
        EXPECT_EQ(CManagerRace::ComputePlayerPrice(ma, st, ag, av, skills), price) << ma << st << ag << av;
    EXPECT_EQ(CManagerRace::StepsToPrice(10), 100000);
    EXPECT_EQ(CManagerRace::StepsToPrice(11), 105000);
}

TEST(ManagerRulesTest, SkillRules) {
    // (ST, AG, skill, allowed)
    const std::tuple<int, int, int, bool> allowed[] = {
        {3, 1, 59, true}, {3, 2, 59, false}, {4, 0, 59, false}, {5, 3, 6, false}, {4, 3, 6, true},
        {4, 3, 7, false}, {5, 3, 30, false}, {3, 3, 30, true}, {3, 3, 75, true}, {4, 3, 75, false},
        {5, 5, 1, true},
    };
    for (const auto& [st, ag, skill, expected] : allowed)
        EXPECT_EQ(CManagerRace::IsSkillAllowed(9, st, ag, 9, skill), expected) << st << " " << ag << " " << skill;

    const std::pair<int, int> steps[] = {{10, 3}, {75, 3}, {11, 1}, {64, 1}, {18, -1}, {46, -2},
                                         {51, -3}, {1, 2},  {87, 2}};
    for (const auto& [skill, expected] : steps) EXPECT_EQ(CManagerRace::GetSkillPriceSteps(0, 0, 0, 0, skill), expected);

    // A 60000 type may take a +2 skill (80000); a 120000 type (14 steps) may
    // not take a +3 one (17 steps: 135000).
    EXPECT_TRUE(CManagerRace::CanAddSkill(6, 3, 3, 8, 60000, 1));
    EXPECT_FALSE(CManagerRace::CanAddSkill(6, 3, 3, 8, 120000, 10));
    EXPECT_TRUE(CManagerRace::CanAddSkill(6, 3, 3, 8, 120000, 18));
    EXPECT_FALSE(CManagerRace::CanAddSkill(6, 4, 3, 8, 60000, 7));  // not allowed at ST 4
    EXPECT_FALSE(CManagerRace::CanAddSkill(6, 3, 3, 8, 40000, 51));  // 10000: below the floor
}

TEST(ManagerRulesTest, InducementsAndApothecary) {
    const std::tuple<int, int, bool> cases[] = {
        {6, 17, true},  {7, 17, false}, {10, 13, false}, {10, 16, true}, {1, 16, false}, {6, 4, false},
        {1, 4, true},   {11, 14, true}, {11, 15, false}, {12, 15, true}, {18, 13, false}, {3, 1, true},
    };
    for (const auto& [race, inducement, expected] : cases)
        EXPECT_EQ(CManagerMatch::IsInducementAvailable(race, inducement), expected) << race << " " << inducement;
    for (int race = 1; race <= 23; ++race)
        EXPECT_EQ(CManagerRace::CanHaveApothecary(race), CManagerMatch::IsInducementAvailable(race, 13)) << race;
}

TEST(ManagerRulesTest, FameSponsorAndSteps) {
    const std::tuple<uint32_t, uint32_t, uint8_t> fame[] = {
        {5000, 5000, 0}, {5001, 5000, 1}, {10000, 5000, 2}, {1, 0, 2}, {0, 0, 0}, {4000000000u, 2500000000u, 1}};
    for (const auto& [own, opponent, expected] : fame) EXPECT_EQ(CManagerMatch::ComputeFame(own, opponent), expected);

    CManagerSponsor sponsor;
    sponsor.GetCurrentRecord() = {12000, 5000};
    EXPECT_EQ(sponsor.ComputeAmount(50), 11000);
    EXPECT_EQ(sponsor.ComputeAmount(99), 16000);  // 16880 rounds down
    sponsor.GetCurrentRecord() = {100, 900};
    EXPECT_EQ(sponsor.ComputeAmount(50), 0);

    const std::tuple<int, int, int, int, int> interpolation[] = {
        {10, 20, 1, 1, 10}, {10, 20, 3, 3, 20}, {10, 20, 2, 3, 15}, {20, 10, 2, 4, 16}, {0, 7, 2, 3, 3}};
    for (const auto& [from, to, step, steps, expected] : interpolation)
        EXPECT_EQ(InterpolateStep(from, to, step, steps), expected) << step << "/" << steps;
}

TEST(ManagerRulesTest, SmallSharedHelpers) {
    EXPECT_EQ(AppendSuffix01("Orc"), "Orc_01");
    const std::vector<int> slots = {4, 5};
    EXPECT_EQ(*GetSaveSlotEntry(slots, 1), 5);
    EXPECT_EQ(GetSaveSlotEntry(slots, 2), nullptr);
    EXPECT_EQ(GetSaveSlotEntry(std::vector<int>(), 0), nullptr);

    Sdk::CRandom random(new Sdk::CRandomGenerator(1234), true);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(DrawInRange(random, 3, 3), 3);
        const int32_t value = DrawInRange(random, 6, 1);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
        const int32_t draw = Draw(random);
        EXPECT_GE(draw, 0);
        EXPECT_LT(draw, 2147483647);
    }

    // A touchdown: +1 and the match counts as played.
    CDBRow record(DBColumnCount_Statistics_Players);
    record.SetInt(DBColumn_Inflicted_iTouchdowns_7(), 2);
    AddInflictedTouchdown(record);
    EXPECT_EQ(record.GetInt(DBColumn_Inflicted_iTouchdowns_7()), 3);
    EXPECT_EQ(record.GetInt(DBColumn_iMatchPlayed_2()), 1);
    CDBRow shortRow(3);
    AddInflictedTouchdown(shortRow);  // outside the row: only the played mark
    EXPECT_EQ(shortRow.GetInt(DBColumn_iMatchPlayed_2()), 1);
}

TEST(ManagerRulesTest, MessageBoxUpdates) {
    const CStateMsgGuiMsgBoxUpdate formatted("Team %d of %d", 3, 8);
    EXPECT_EQ(formatted.m_strText, "Team 3 of 8");
    EXPECT_FLOAT_EQ(formatted.m_fProgress, -1.0f);
    const CStateMsgGuiMsgBoxUpdate calendar(0.25f, "Generating calendar");
    EXPECT_EQ(calendar.m_strText, "Generating calendar");
    EXPECT_FLOAT_EQ(calendar.m_fProgress, 0.25f);
    const CStateMsgGuiMsgBoxUpdate ready(0.5f, std::string("100% done"));
    EXPECT_EQ(ready.m_strText, "100% done");
    EXPECT_FALSE(ready.m_bFlag);
    EXPECT_TRUE(ready.IsKindOf(Sdk::CStateMsg::GetClassDesc()));
    EXPECT_EQ(CStateMsgGuiGCMatchGainsRerolled(5).GetType().GetName(), "CStateMsgGuiGCMatchGainsRerolled");
    EXPECT_EQ(CStateMsgManagerDeadPlayer::GetClassDesc().GetBase(0), &Sdk::CStateMsg::GetClassDesc());
}

TEST(ManagerRulesTest, RaceEntriesAndRuleOptions) {
    CManagerTeam team;
    team.SetRaceEntries("Orc", CManagerTeam::TRaceEntryList(3));
    team.SetRaceEntries("Elf", {});
    team.SetRaceIndex("Orc", 7);
    team.SetRaceIndex("Elf", 2);
    const CManagerTeam::TRaceEntryList* list = nullptr;
    int index = -5;
    EXPECT_TRUE(team.FindRaceEntries("Orc", &list, &index));
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(team.FindRaceEntries("Elf", nullptr, &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(team.FindRaceEntries("Dwarf", &list, &index));
    EXPECT_EQ(list, nullptr);
    team.SetRaceIndex("Orc", -3);
    EXPECT_TRUE(team.FindRaceEntries("Orc", nullptr, &index));
    EXPECT_EQ(index, 0);

    CManagerRules rules;
    EXPECT_EQ(rules.GetBalms(), 0);
    Sdk::CDataTree node("Rule");
    node.CreateChild("MaxBalms", Sdk::CAny(int32_t(3)));
    node.CreateChild("MaxRerolls", Sdk::CAny(int32_t(8)));
    node.CreateChild("MaxPomPom", Sdk::CAny(int32_t(12)));
    node.CreateChild("MaxExperienceLevel", Sdk::CAny(int32_t(7)));
    node.CreateChild("MaxPopularity", Sdk::CAny(int32_t(0)));
    node.CreateChild("ListMaxTeamValue", Sdk::CAny("(1000000)"));
    node.CreateChild("Constraints");
    ASSERT_TRUE(rules.Init(&node));
    EXPECT_EQ(rules.GetBalms(), 3);
    EXPECT_EQ(rules.GetRerolls(), 8);
    EXPECT_EQ(rules.GetPopularity(), 0);
    EXPECT_EQ(rules.GetPomPom(), 12);
    EXPECT_EQ(rules.GetExperience(), 7);
    rules.SetRuleFlag(1);
    EXPECT_EQ(rules.GetRuleFlag(), 1);
    rules.Release();
    EXPECT_EQ(rules.GetRuleFlag(), 0);
}

TEST(ManagerRulesTest, ContentList) {
    CManagerContent content;
    ASSERT_TRUE(content.Init("data", nullptr));
    ASSERT_TRUE(content.Init("data", nullptr));
    std::vector<CContentEntry> entries;
    content.GetContentList(entries);
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries[0].m_strKey, "Chaos");
    EXPECT_EQ(entries[22].m_strKey, "Underworld");
    EXPECT_EQ(std::stoi(entries[22].m_strIdentifier), 22);
    EXPECT_FALSE(entries[22].m_bBase);
    EXPECT_TRUE(entries[19].m_bBase);
    EXPECT_EQ(content.GetScanResults()[20], (std::pair<std::string, std::string>("ChaosDwarf", "extra")));
    content.Release();
    content.GetContentList(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(content.GetRootFolder(), "");
}

// ---------------------------------------------------------------- match manager

class CGameLinkSpy : public CManagerGameLink {
public:
    bool HasMatchActor() const override { return m_bMatchActor; }
    void SetConcedingSide(int side) override { m_iConceding = side; }
    void SetLeavingMatch() override { m_bLeaving = true; }
    void SendToGameActor(Sdk::CStateMsg& message) override {
        if (auto* gains = Sdk::DynamicCast<CStateMsgGuiGCMatchGainsRerolled>(&message)) m_gains.push_back(gains->m_iGains);
    }

    bool m_bMatchActor = true;
    int m_iConceding = -99;
    bool m_bLeaving = false;
    std::vector<int32_t> m_gains;
};

class ManagerMatchTest : public ::testing::Test {
protected:
    ManagerMatchTest() : m_random(new Sdk::CRandomGenerator(99), true) {
        m_services.m_pGame = &m_game;
        m_services.m_pRandom = &m_random;
        m_match.SetServices(&m_services);
    }
    void SetKinds(int home, int away) {
        m_match.SetControllerKind(0, home);
        m_match.SetControllerKind(1, away);
    }

    CGameLinkSpy m_game;
    Sdk::CRandom m_random;
    CManagerServices m_services;
    CManagerMatch m_match;
};

TEST_F(ManagerMatchTest, WithoutAMatch) {
    EXPECT_FALSE(m_match.IsMatchLoaded());
    EXPECT_EQ(m_match.GetTeam(0), nullptr);
    EXPECT_EQ(m_match.GetTeamData(1), nullptr);
    EXPECT_EQ(m_match.GetTeamDatabase(0), nullptr);
    EXPECT_EQ(m_match.GetTeamInducements(1), nullptr);
    EXPECT_EQ(m_match.GetControllerKind(0), -1);
    m_match.SetControllerKind(0, 0);  // nothing to set
    EXPECT_EQ(m_match.GetTeamPettyCashTotal(0), 0u);
    m_match.AddTeamPettyCashUsed(0, 10);
    EXPECT_EQ(m_match.GetTeamPettyCashUsed(0), 0u);
    EXPECT_FALSE(m_match.HasControllerKinds(-1, -1));
    EXPECT_EQ(m_match.GetLocalSide(), -1);
    EXPECT_EQ(m_match.GetLocalTeam(), nullptr);
    EXPECT_EQ(m_match.GetLocalTeamData(), nullptr);
    EXPECT_EQ(m_match.GetWinnerSide(), -1);
    EXPECT_FALSE(m_match.SetTeamFame(0, 1, 0));
    EXPECT_FALSE(m_match.UpdateTraining(500));
    m_match.ForceLocalSideLoss();
    m_match.RerollWinnerGains();
    EXPECT_EQ(m_game.m_iConceding, -99);
    EXPECT_TRUE(m_game.m_gains.empty());
    EXPECT_NE(m_match.GetTeamListingIdRef(1), nullptr);
    EXPECT_EQ(m_match.GetTacticSlot(2), nullptr);
}

TEST_F(ManagerMatchTest, TeamsAndSides) {
    m_match.CreateTeams();
    EXPECT_TRUE(m_match.IsMatchLoaded());
    EXPECT_FALSE(m_match.HasTeamsAndResults());
    EXPECT_EQ(m_match.GetControllerKind(1), -1);  // a fresh entry
    EXPECT_EQ(m_match.GetTeam(2), nullptr);
    EXPECT_EQ(m_match.GetTeam(-1), nullptr);

    // (home kind, away kind, preferred side) -> local side, local team.
    const std::tuple<int, int, int, int> cases[] = {
        {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, -1, -1}, {0, 2, -1, 0}, {3, 0, 0, 1}, {1, 2, 0, -1}};
    for (const auto& [home, away, preferred, local] : cases) {
        SetKinds(home, away);
        m_match.SetPreferredSide(preferred);
        EXPECT_EQ(m_match.GetLocalSide(), local) << home << away << preferred;
        CMatchTeam* expectedTeam = local >= 0 ? m_match.GetTeam(local) : (home == 0 && away == 0 ? m_match.GetTeam(1) : nullptr);
        EXPECT_EQ(m_match.GetLocalTeam(), expectedTeam) << home << away << preferred;
        EXPECT_EQ(m_match.AreBothSidesLocal(), home == 0 && away == 0);
    }
    SetKinds(0, 2);
    EXPECT_TRUE(m_match.HasControllerKinds(0, 2));
    EXPECT_FALSE(m_match.HasControllerKinds(2, 0));

    m_match.GetTeam(1)->m_uiPettyCashTotal = 300;
    m_match.GetTeam(1)->m_uiPettyCashBonus = 100;
    m_match.AddTeamPettyCashUsed(1, 150);
    m_match.AddTeamPettyCashUsed(1, 20);
    EXPECT_EQ(m_match.GetTeamPettyCashTotal(1) - m_match.GetTeamPettyCashUsed(1), 130u);
    EXPECT_EQ(m_match.GetTeamPettyCashBonus(1), 100u);
    m_match.SetTactic(0, 7);
    EXPECT_EQ(*m_match.GetTacticSlot(0), 7);
    (*m_match.GetTeamAIPositions(0))[7].push_back(CDBRow(8));
    EXPECT_EQ(m_match.GetTeam(0)->m_mapAIPositions[7].size(), 1u);
    EXPECT_EQ(m_match.GetTeamAITactics(1), &m_match.GetTeam(1)->m_aiTactics);

    // The reset closes only a database the match opened itself.
    m_match.CreateTeamDatabases();
    CDatabase handed;
    ASSERT_TRUE(handed.OpenMemory());
    CMatchTeamSlot& own = *m_match.GetTeamSlot(0);
    own.m_pOwnedDatabase = std::make_unique<CDatabase>();
    ASSERT_TRUE(own.m_pOwnedDatabase->OpenMemory());
    own.m_pDatabase = own.m_pOwnedDatabase.get();
    m_match.GetTeamSlot(1)->m_pDatabase = &handed;
    EXPECT_EQ(m_match.GetTeamDatabase(1), &handed);
    m_match.GetTeamInducements(0)->push_back({1, {}});
    m_match.ResetTeams();
    EXPECT_FALSE(m_match.IsMatchLoaded());
    EXPECT_TRUE(handed.IsLoaded()) << "a save slot's database stays open";
    EXPECT_EQ(m_match.GetTacticSlot(0)[0], 0);
}

TEST_F(ManagerMatchTest, ResultsWinnerAndLocalData) {
    m_match.CreateResults();
    CMatchTeamResult& home = *m_match.GetTeamData(0);
    CMatchTeamResult& away = *m_match.GetTeamData(1);
    home.m_ePlayerType = 0;
    away.m_ePlayerType = 0;
    home.m_uiScore = 2;
    away.m_uiScore = 2;
    EXPECT_EQ(m_match.GetWinnerSide(), -1);
    away.m_uiScore = 3;
    EXPECT_EQ(m_match.GetWinnerSide(), 1);

    // Controller fields: both zero picks by the preferred side.
    m_match.SetPreferredSide(-1);
    EXPECT_EQ(m_match.GetLocalTeamData(), &away);
    m_match.SetPreferredSide(0);
    EXPECT_EQ(m_match.GetLocalTeamData(), &home);
    home.m_ePlayerType = 2;
    EXPECT_EQ(m_match.GetLocalTeamData(), &away);
    away.m_ePlayerType = 1;
    EXPECT_EQ(m_match.GetLocalTeamData(), nullptr);

    EXPECT_TRUE(m_match.SetTeamFame(0, 10000, 5000));
    EXPECT_EQ(home.m_uiFanAdvantage, 2);
}

TEST_F(ManagerMatchTest, GainsReroll) {
    m_match.CreateResults();
    CMatchTeamResult& away = *m_match.GetTeamData(1);
    away.m_uiFanAdvantage = 1;
    away.m_uiWinningsDie = 4;
    away.m_iMoneyEarned = 12345 + (1 + 4) * 10000;
    // Equal scores: nothing.
    m_match.RerollWinnerGains();
    EXPECT_TRUE(m_game.m_gains.empty());

    away.m_uiScore = 1;
    for (int i = 0; i < 10; ++i) {
        m_match.RerollWinnerGains();
        ASSERT_EQ(m_game.m_gains.size(), static_cast<size_t>(i + 1));
        EXPECT_GE(away.m_uiWinningsDie, 1);
        EXPECT_LE(away.m_uiWinningsDie, 6);
        EXPECT_EQ(away.m_iMoneyEarned, 12345 + (1 + away.m_uiWinningsDie) * 10000);
        EXPECT_EQ(m_game.m_gains.back(), away.m_iMoneyEarned);
    }
    // The draws come from the game's random source.
    Sdk::CRandom same(new Sdk::CRandomGenerator(99), true);
    for (int i = 0; i < 9; ++i) same.NextInt();
    EXPECT_EQ(away.m_uiWinningsDie, same.NextInt() % 6 + 1);
}

TEST_F(ManagerMatchTest, ConcedingTheMatch) {
    m_match.CreateTeams();
    SetKinds(0, 2);
    EXPECT_EQ(m_match.OnConsoleLoose(), 1);
    EXPECT_EQ(m_game.m_iConceding, 0);
    EXPECT_TRUE(m_game.m_bLeaving);

    // Both local without a preferred side, or no match actor: nothing.
    m_game = CGameLinkSpy();
    SetKinds(0, 0);
    m_match.SetPreferredSide(-1);
    m_match.ForceLocalSideLoss();
    EXPECT_EQ(m_game.m_iConceding, -99);
    m_match.SetPreferredSide(1);
    m_game.m_bMatchActor = false;
    m_match.ForceLocalSideLoss();
    EXPECT_FALSE(m_game.m_bLeaving);
    m_game.m_bMatchActor = true;
    m_match.ForceLocalSideLoss();
    EXPECT_EQ(m_game.m_iConceding, 1);
}

TEST_F(ManagerMatchTest, CharacteristicModifiers) {
    Sdk::CDatabase db;
    ASSERT_TRUE(db.Open(":memory:"));
    // Columns 10 .. 17 hold the pairs; pair 3 names no characteristic, pair 4 one beyond the record.
    Sdk::CDatabaseQuery query(&db,
                              "SELECT 0,0,0,0,0,0,0,0,0,0, 2, 1.5, 1, -0.5, 0, 9.0, 300, 4.0");
    ASSERT_TRUE(query.Step());
    std::vector<float> characteristics = {50.0f, 30.0f, 50.0f, 72.0f};
    CManagerMatch::ApplyCharacteristicModifiers(*query.GetStatement(), characteristics);
    // 300 reads as its low byte 44: beyond the record, skipped.
    EXPECT_EQ(characteristics, (std::vector<float>{49.5f, 31.5f, 50.0f, 72.0f}));
    query.Close();
    db.Close();
}

} // namespace
} // namespace Test
