// The questions asked of a player team: the choice of the choice state's
// class by the controller flags, the computer's answers as lockstep
// commands, and the common life of a choice state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Net/NetTestMatch.h"
#include "tests/support/ScenarioHooks.h"

namespace {

using KR::CActorPlayerTeam;
using KR::CNetCommand;

std::string ClassOf(CActorPlayerTeam::EChoice choice, uint32_t flags) {
    Sdk::StateFactory factory = CActorPlayerTeam::SelectChoiceFactory(choice, flags);
    if (factory == nullptr) return "none";
    std::unique_ptr<Sdk::CState> state(factory());
    return state->GetName();
}

TEST(PlayerTeamChoice, TheControllerFlagsSelectTheVariant) {
    constexpr uint32_t RT = CActorPlayerTeam::FLAG_REAL_TIME, TT = CActorPlayerTeam::FLAG_TURN_BASED;
    constexpr uint32_t H = CActorPlayerTeam::FLAG_HUMAN, AI = CActorPlayerTeam::FLAG_COMPUTER;
    constexpr uint32_t NET = CActorPlayerTeam::FLAG_NETWORK, REPLAY = CActorPlayerTeam::FLAG_REPLAY;
    const struct {
        CActorPlayerTeam::EChoice choice;
        uint32_t flags;
        const char* expected;
    } cases[] = {
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_SINGLE, TT | H, "CStatePlayerTeamChooseReRollSingleHumanTT"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_SINGLE, RT | H, "CStatePlayerTeamChooseReRollSingle"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_SINGLE, TT | AI, "CStatePlayerTeamChooseReRollSingleAITT"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_SINGLE, RT | AI, "CStatePlayerTeamChooseReRollSingle"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_SINGLE, TT | NET, "CStatePlayerTeamChooseReRollSingle"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_BLOCK, TT | NET, "CStatePlayerTeamChooseReRollBlockNetTT"},
        {CActorPlayerTeam::CHOICE_CHOOSE_REROLL_BLOCK, RT | NET, "CStatePlayerTeamChooseReRollBlock"},
        {CActorPlayerTeam::CHOICE_CHOOSE_OPTIONAL_SKILLS, RT | AI, "CStatePlayerTeamChooseOptionalSkillsAI"},
        {CActorPlayerTeam::CHOICE_CHOOSE_OPTIONAL_SKILLS, TT | REPLAY, "CStatePlayerTeamChooseOptionalSkills"},
        {CActorPlayerTeam::CHOICE_LAUNCH_BALL, RT | H, "CStatePlayerTeamLaunchBallHuman"},
        {CActorPlayerTeam::CHOICE_LAUNCH_BALL, RT | NET, "CStatePlayerTeamLaunchBallNet"},
        {CActorPlayerTeam::CHOICE_LAUNCH_BALL, TT | REPLAY, "CStatePlayerTeamLaunchBall"},
        {CActorPlayerTeam::CHOICE_SELECT_MULTI_BLOCK_VICTIM, RT | AI, "CStatePlayerTeamSelectMultiBlockVictimAI"},
        {CActorPlayerTeam::CHOICE_SELECT_MULTI_BLOCK_VICTIM, RT | H, "CStatePlayerTeamSelectMultiBlockVictim"},
        {CActorPlayerTeam::CHOICE_NEED_HEAL, TT | AI, "CStatePlayerTeamNeedHealAITT"},
        {CActorPlayerTeam::CHOICE_USE_IGOR, TT | H, "CStatePlayerTeamUseIgorHumanTT"},
        {CActorPlayerTeam::CHOICE_PUSH_SIDE_STEP_CHARACTER, TT | NET, "CStatePlayerTeamPushSideStepCharacterNetTT"},
        {CActorPlayerTeam::CHOICE_INTERCEPTION, TT | AI, "CStatePlayerTeamInterceptionAITT"},
        {CActorPlayerTeam::CHOICE_PASS_BLOCK, TT | H, "CStatePlayerTeamPassBlockHumanTT"},
        {CActorPlayerTeam::CHOICE_WAITING, RT | AI, "CStatePlayerTeamWaitingAI"},
        {CActorPlayerTeam::CHOICE_ANIMOSITY, AI, "none"},
        {CActorPlayerTeam::CHOICE_ANIMOSITY, 0, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassOf(c.choice, c.flags), c.expected) << c.choice << " " << c.flags;
    // Every choice of a replay side is its base class, in both flows.
    for (int choice = 0; choice < CActorPlayerTeam::CHOICE_COUNT; ++choice) {
        const auto asked = static_cast<CActorPlayerTeam::EChoice>(choice);
        EXPECT_EQ(ClassOf(asked, TT | REPLAY), ClassOf(asked, RT | REPLAY));
        EXPECT_EQ(ClassOf(asked, RT | REPLAY).find("TT"), std::string::npos);
    }
}

class PlayerTeamChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_net.SetGameLog(m_log.Get());
        ASSERT_TRUE(m_net.InitLocal(nullptr));
        m_match.m_apTeams[0]->SetPlayerKind(1);
        m_match.m_apTeams[1]->SetPlayerKind(0);
    }
    void TearDown() override { m_net.Release(); }

    CActorPlayerTeam* Side(int team) const { return m_match.m_apTeams[team]->GetPlayerTeam(); }
    std::vector<CNetCommand> Made() const {
        std::vector<CNetCommand> out;
        for (const CNetCommand* record : *m_net.GetCurrentCommandList()) out.push_back(*record);
        return out;
    }
    void ExecuteMade() {
        for (const CNetCommand& record : Made()) m_net.ExecuteCommand(&record, 0);
    }
    // Runs the side's queued commands (the push, then the pop).
    void Run(int team, int frames = 1) {
        for (int i = 0; i < frames; ++i) Side(team)->Process(10);
    }

    NetTest::CMemoryLog m_log;
    NetTest::CTestMatch m_match{false};
    KR::CNetCommandManager m_net;
};

TEST_F(PlayerTeamChoiceTest, FlagsJoinTheMatchFlowAndTheControllerKind) {
    EXPECT_EQ(Side(0)->GetControllerFlags(), CActorPlayerTeam::FLAG_TURN_BASED | CActorPlayerTeam::FLAG_COMPUTER);
    EXPECT_EQ(Side(1)->GetControllerFlags(), CActorPlayerTeam::FLAG_TURN_BASED | CActorPlayerTeam::FLAG_HUMAN);
    m_match.m_apTeams[1]->SetPlayerKind(3);
    EXPECT_EQ(Side(1)->GetControllerFlags(), CActorPlayerTeam::FLAG_TURN_BASED | CActorPlayerTeam::FLAG_REPLAY);
    EXPECT_EQ(Side(1)->GetTeam(), m_match.m_apTeams[1]);
}

TEST_F(PlayerTeamChoiceTest, TheComputerKeepsTheBlockThroughItsCommand) {
    KR::CActorCharacter* blocker = m_match.Character(0, 1);
    auto* asking = new KR::CStateCharacterChangeBlockToMove();
    ASSERT_TRUE(blocker->PushState(asking));
    ASSERT_TRUE(Side(0)->AskChangeBlockToMove());
    EXPECT_EQ(Side(0)->GetCurrentState(), nullptr) << "the push is queued";
    Run(0);
    auto* choice = Sdk::DynamicCast<KR::CStatePlayerTeamChoice>(Side(0)->GetCurrentState());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetName(), "CStatePlayerTeamChangeBlockToMoveAITT");
    EXPECT_EQ(choice->GetSubject(), blocker) << "found by its asking state";
    EXPECT_TRUE(choice->IsAnswered());
    EXPECT_TRUE(Side(0)->IsDecisionPending());
    const std::vector<CNetCommand> made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].GetType(), KR::NetCmdChangeBlockToMove);
    EXPECT_EQ(made[0].GetByte(4), 0);
    EXPECT_EQ(made[0].GetByte(5), 1);
    EXPECT_EQ(made[0].GetByte(6), 0) << "keep the block";
    Run(0);
    EXPECT_EQ(Side(0)->GetCurrentState(), nullptr) << "the choice popped itself";
    EXPECT_FALSE(Side(0)->IsDecisionPending());
    ExecuteMade();
    EXPECT_EQ(asking->GetAnswer(), 0) << "the answer reached the asking state, which ended";
    EXPECT_EQ(blocker->GetCurrentState(), nullptr);
}

TEST_F(PlayerTeamChoiceTest, AChoiceWithoutSubjectPopsAndSendsNothing) {
    ASSERT_TRUE(Side(0)->AskUsePilingOn());
    Run(0, 3);
    EXPECT_EQ(Side(0)->GetCurrentState(), nullptr);
    EXPECT_TRUE(Made().empty());
    EXPECT_FALSE(Side(0)->IsDecisionPending());
}

TEST_F(PlayerTeamChoiceTest, ComputerAnswersOfTheTurnBasedFlow) {
    KR::CActorCharacter* character = m_match.Character(0, 0);
    struct SCase {
        const char* name;
        std::function<bool()> ask;
        int32_t type;
        uint8_t byte6;
    };
    const SCase cases[] = {
        {"hail mary never", [&] { return Side(0)->AskUseHailMary(false, character); }, KR::NetCmdHailMary, 0},
        {"Igor always", [&] { return Side(0)->AskUseIgor(character); }, KR::NetCmdUseIgor, 0},
        {"optional skills done", [&] { return Side(0)->AskChooseOptionalSkills(false, character); },
         KR::NetCmdOptionalSkillsDone, 0},
        {"no animosity receiver", [&] { return Side(0)->AskAnimosity(false, character); }, KR::NetCmdAnimosityTarget,
         CNetCommand::kNone},
        {"no piling on", [&] { return Side(0)->AskUsePilingOn(false, character); }, KR::NetCmdPilingOn, 0},
    };
    for (const SCase& c : cases) {
        const size_t before = Made().size();
        ASSERT_TRUE(c.ask()) << c.name;
        Run(0, 2);
        const std::vector<CNetCommand> made = Made();
        ASSERT_EQ(made.size(), before + 1) << c.name;
        EXPECT_EQ(made.back().GetType(), c.type) << c.name;
        if (c.type != KR::NetCmdUseIgor) {
            EXPECT_EQ(made.back().GetByte(6), c.byte6) << c.name;
        }
        EXPECT_EQ(Side(0)->GetCurrentState(), nullptr) << c.name;
    }
    // Command 87 carries the character as a 32-bit team index and a number,
    // then the use flag: always 1.
    EXPECT_EQ(Made()[1].GetByte(9), 1);
}

TEST_F(PlayerTeamChoiceTest, HumanAndNetworkSidesWaitForTheirCommand) {
    KR::CActorCharacter* character = m_match.Character(1, 0);
    ASSERT_TRUE(Side(1)->AskChangeBlockToMove(false, character));
    Run(1, 3);
    ASSERT_NE(Side(1)->GetCurrentState(), nullptr);
    EXPECT_EQ(Side(1)->GetCurrentState()->GetName(), "CStatePlayerTeamChangeBlockToMoveHumanTT");
    EXPECT_TRUE(Side(1)->IsDecisionPending());
    EXPECT_TRUE(Made().empty()) << "no decision time without a match clock: the box waits";
    m_match.m_apTeams[1]->SetPlayerKind(2);
    ASSERT_TRUE(Side(1)->PushWaiting());
    Run(1);
    EXPECT_EQ(Side(1)->GetCurrentState()->GetName(), "CStatePlayerTeamWaiting");
}

TEST_F(PlayerTeamChoiceTest, TheComputerKeepsTheApothecaryResultOfLowerKind) {
    KR::CStatePlayerTeamChooseApothecaryResultAITT choice;
    const uint8_t first[2] = {3, 255}, second[2] = {1, 255};
    choice.SetResults(first, second);
    EXPECT_EQ(choice.GetResult(1)[0], 1);
    KR::CActorCharacter* character = m_match.Character(0, 2);
    auto* state = new KR::CStatePlayerTeamChooseApothecaryResultAITT();
    state->SetSubject(character);
    ASSERT_TRUE(Side(0)->PushState(state));
    // No heal wait: both results are none, the first is kept.
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_EQ(Made()[0].GetType(), KR::NetCmdApothecaryChoice);
    EXPECT_EQ(Made()[0].GetByte(6), 255);
}

TEST_F(PlayerTeamChoiceTest, RoleTwelveIsAnnouncedWhenTheCommandExecutes) {
    KR::CActorCharacter* character = m_match.Character(1, 2);
    ASSERT_TRUE(m_net.MakeAIRole(character, 12, 1));
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgCharacterRoleChanged"), 0u) << "not on the making machine alone";
    ExecuteMade();
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgCharacterRoleChanged"), 1u);
    ASSERT_TRUE(m_net.MakeAIRole(character, 11, 1));
    ExecuteMade();
    EXPECT_EQ(m_match.m_pWatcher->Count("CStateMsgCharacterRoleChanged"), 2u) << "the role-12 record again only";
}

// Hook 24 "DisableOptionalSkills": a human is not asked which optional skills
// take part; the question closes at once with the answer of nothing chosen
// (command 92). Without the hook the human's question stays open.
TEST_F(PlayerTeamChoiceTest, DisableOptionalSkillsClosesAHumansQuestionAtOnce) {
    KR::CActorCharacter* subject = m_match.Character(1, 0);
    for (const bool hooked : {false, true}) {
        std::unique_ptr<::Test::CScenarioHooks> hooks;
        if (hooked) hooks = std::make_unique<::Test::CScenarioHooks>(*m_match.m_pGame, std::initializer_list<std::pair<int, int32_t>>{{24, 1}});
        ASSERT_TRUE(Side(1)->AskChooseOptionalSkills(false, subject));
        Run(1);
        auto* choice = Sdk::DynamicCast<KR::CStatePlayerTeamChoice>(Side(1)->GetCurrentState());
        ASSERT_NE(choice, nullptr) << hooked;
        EXPECT_EQ(choice->GetName(), "CStatePlayerTeamChooseOptionalSkillsHumanTT");
        EXPECT_EQ(choice->IsAnswered(), hooked);
        const std::vector<CNetCommand> made = Made();
        ASSERT_EQ(made.size(), hooked ? 1u : 0u);
        if (hooked) {
            EXPECT_EQ(made[0].GetType(), KR::NetCmdOptionalSkillsDone);
            Run(1);
            EXPECT_EQ(Side(1)->GetCurrentState(), nullptr) << "the question closed itself";
        } else {
            Side(1)->PopStateIfCurrent(choice);
        }
    }
}

} // namespace
