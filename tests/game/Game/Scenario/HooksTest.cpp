// Scenario hooks: the name table, presets, the two hook actions, the game
// actor's queries and the rules host that answers from them.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Match/MatchRulesHost.h"
#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"
#include "tests/support/ScenarioHooks.h"

namespace {

using namespace KR::Scenario;

using ScenarioTest::Parse;

TEST(ScenarioHooks, NameTable) {
    EXPECT_STREQ(GetHookName(0), "ForcingBlockDice1Value");
    EXPECT_STREQ(GetHookName(49), "ForcingFouledInjured");
    EXPECT_STREQ(GetHookName(89), "OnlyOpponentButon");
    EXPECT_STREQ(GetHookName(91), "AIOnlyFight");
    EXPECT_STREQ(GetHookName(92), "");
    for (int i = 0; i < kHookCount; ++i) EXPECT_EQ(FindHookExact(GetHookName(i)), i);
    EXPECT_EQ(FindHookExact("restrictcellclick"), -1);
    EXPECT_EQ(FindHookAnyCase("restrictcellclick"), 29);
}

TEST(ScenarioHooks, PresetsMatchNamesInAnyCaseAndIgnoreUnknownOnes) {
    std::unique_ptr<Sdk::CDataTree> hooks = Parse(
        "<Hooks><restrictcellclick>1</restrictcellclick><DISABLEAI>7</DISABLEAI><NoSuchHook>1</NoSuchHook>"
        "<ForcingKickoffEvent>5</ForcingKickoffEvent><forcingkickoffevent>9</forcingkickoffevent></Hooks>");
    CBuilder builder;
    builder.ReadHooks(hooks.get());
    CScenario scenario;
    builder.ApplyHooks(scenario);
    EXPECT_EQ(scenario.GetHook(29), 1);
    EXPECT_EQ(scenario.GetHook(63), 7);
    EXPECT_EQ(scenario.GetHook(17), 9) << "a later child for the same hook wins";
    EXPECT_TRUE(builder.GetHookSettings().empty());
}

// Runs a hook action in a scenario until it is done (at most a few frames).
bool RunAction(CScenario& scenario, CTask& action) {
    action.AttachScenario(&scenario);
    action.Start();
    return action.IsDone();
}

TEST(ScenarioHooks, ModifyHookNamesExactlyOrByNumber) {
    struct Case {
        const char* hook;
        int32_t value;
        int expectedHook;
    };
    const Case cases[] = {
        {"RestrictCellClick", 1, 29},
        {"29", 1, 29},
        {"restrictcellclick", 6, 0}, // a wrong case names no hook: the number 0
        {"ForcingFouledInjured", 1, 49},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Sdk::CDataTree> node = Parse(std::string("<MatchModifyHook><Hook>") + c.hook +
                                                     "</Hook><Activated>" + std::to_string(c.value) +
                                                     "</Activated></MatchModifyHook>");
        CActionMatchModifyHook action;
        ASSERT_TRUE(action.ReadParams(node.get())) << c.hook;
        CScenario scenario;
        EXPECT_FALSE(action.IsDone()) << "no scenario attached: never done";
        EXPECT_TRUE(RunAction(scenario, action)) << c.hook;
        EXPECT_EQ(scenario.GetHook(c.expectedHook), c.value) << c.hook;
    }
    ScenarioTest::CWarningCatcher warnings;
    for (const char* outside : {"100", "-3", "92"}) {
        std::unique_ptr<Sdk::CDataTree> node =
            Parse(std::string("<MatchModifyHook><Hook>") + outside + "</Hook></MatchModifyHook>");
        CActionMatchModifyHook action;
        EXPECT_FALSE(action.ReadParams(node.get())) << outside;
    }
    EXPECT_EQ(warnings.m_warnings.size(), 3u);
}

TEST(ScenarioHooks, ModifyAllHooksSetsEveryHookToOneOrZero) {
    CScenario scenario;
    scenario.SetHook(0, 6);
    std::unique_ptr<Sdk::CDataTree> on = Parse("<MatchModifyAllHooks><Activated>1</Activated></MatchModifyAllHooks>");
    CActionMatchModifyAllHooks all;
    ASSERT_TRUE(all.ReadParams(on.get()));
    EXPECT_TRUE(RunAction(scenario, all));
    for (int i = 0; i < kHookCount; ++i) EXPECT_EQ(scenario.GetHook(i), 1) << i;
    CActionMatchModifyAllHooks none;
    ASSERT_TRUE(none.ReadParams(nullptr));
    EXPECT_TRUE(RunAction(scenario, none));
    for (int i = 0; i < kHookCount; ++i) EXPECT_EQ(scenario.GetHook(i), 0) << i;
}

class GameActorHooks : public ::testing::Test {
protected:
    void TearDown() override { KR::SetMatchRulesHost(nullptr); }
    KR::CActorGame m_game;
};

TEST_F(GameActorHooks, WithoutScenariosEveryHookIsOffAndReadsZero) {
    for (int i = -1; i <= kHookCount; ++i) {
        EXPECT_FALSE(m_game.IsScenarioHookActive(i));
        EXPECT_EQ(m_game.GetScenarioHookValue(i), 0);
    }
}

TEST_F(GameActorHooks, AListOnlyHookIsOnButReadsZeroAndAReaderClearsItWhereItWasOn) {
    auto listed = std::make_unique<CScenario>();
    listed->SetHook(HOOK_FORCING_BALL_REBOUND_DIRECTION, 3);
    listed->SetHook(HOOK_RESTRICT_CELL_CLICK, 1);
    CScenario* match = listed.get();
    m_game.AddScenario(std::move(listed));
    ::Test::CScenarioHooks tutorial(m_game, {{HOOK_FORCING_KICKOFF_EVENT, 8}});
    ASSERT_TRUE(tutorial.IsInstalled());

    EXPECT_TRUE(m_game.IsScenarioHookActive(HOOK_FORCING_BALL_REBOUND_DIRECTION));
    EXPECT_EQ(m_game.GetScenarioHookValue(HOOK_FORCING_BALL_REBOUND_DIRECTION), 0);
    EXPECT_EQ(m_game.GetScenarioHookValue(HOOK_FORCING_KICKOFF_EVENT), 8);

    m_game.ClearScenarioHook(HOOK_RESTRICT_CELL_CLICK);
    EXPECT_EQ(match->GetHook(HOOK_RESTRICT_CELL_CLICK), 0) << "the list scenario that answered is cleared";
    EXPECT_FALSE(m_game.IsScenarioHookActive(HOOK_RESTRICT_CELL_CLICK));
}

TEST_F(GameActorHooks, TheHelpersHooksReachTheRulesHostAndGoWithIt) {
    {
        ::Test::CScenarioHooks hooks(m_game, {{HOOK_FORCING_BLOCK_DICE1_VALUE, 6}, {HOOK_FORCING_FOULED_INJURED, 1}});
        KR::IMatchRulesHost& host = KR::GetMatchRulesHost();
        EXPECT_TRUE(host.IsScenarioHookActive(HOOK_FORCING_FOULED_INJURED));
        EXPECT_EQ(host.GetScenarioHookValue(HOOK_FORCING_BLOCK_DICE1_VALUE), 6);
        EXPECT_FALSE(host.IsScenarioHookActive(HOOK_AI_ONLY_FIGHT));
        // The helper's scenario stays for any number of frames.
        for (int frame = 0; frame < 5; ++frame) {
            m_game.Update(16);
            m_game.Process(16);
        }
        EXPECT_EQ(m_game.GetScenario(), hooks.Get());
        host.ClearScenarioHook(HOOK_FORCING_FOULED_INJURED);
        EXPECT_FALSE(host.IsScenarioHookActive(HOOK_FORCING_FOULED_INJURED));
    }
    EXPECT_EQ(m_game.GetScenario(), nullptr);
    EXPECT_FALSE(KR::GetMatchRulesHost().IsScenarioHookActive(HOOK_FORCING_BLOCK_DICE1_VALUE));
    EXPECT_EQ(KR::GetMatchRulesHost().GetScenarioHookValue(HOOK_FORCING_BLOCK_DICE1_VALUE), 0);
}

TEST_F(GameActorHooks, AFileScenarioDrivesTheHostUntilItsSequenceEnds) {
    // ModifyHook switches fouled-injured on, a wait lets two frames pass, then
    // it switches it off again; the scenario ends and is deleted.
    std::unique_ptr<Sdk::CDataTree> root = Parse(R"(<Scenario><Sequence><Actions>
        <MatchModifyHook><Hook>ForcingFouledInjured</Hook><Activated>1</Activated></MatchModifyHook>
        <WaitTime><Delay>32</Delay></WaitTime>
        <MatchModifyHook><Hook>49</Hook><Activated>0</Activated></MatchModifyHook>
    </Actions></Sequence></Scenario>)");
    CBuilder builder;
    int kind = CBuilder::KIND_UNSET;
    std::unique_ptr<CSequenceCondition> condition;
    builder.BeginSequence();
    builder.ParseSequenceBody(root->FindChild("Sequence"), kind, condition);
    std::unique_ptr<CSequence> sequence = builder.CreateSequence(kind);
    sequence->SetSequenceCondition(std::move(condition));
    builder.EndSequence();
    auto scenario = std::make_unique<CScenario>();
    scenario->SetRootTask(std::move(sequence));
    ASSERT_TRUE(m_game.SetScenario(scenario.release()));
    KR::RegisterGameRulesHost(&m_game);

    std::vector<bool> seen;
    for (int frame = 0; frame < 8 && m_game.GetScenario() != nullptr; ++frame) {
        m_game.Update(16);
        m_game.Process(16);
        seen.push_back(KR::GetMatchRulesHost().IsScenarioHookActive(HOOK_FORCING_FOULED_INJURED));
    }
    EXPECT_EQ(m_game.GetScenario(), nullptr) << "the finished scenario goes";
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen.back());
    KR::RegisterGameRulesHost(nullptr);
}

} // namespace
