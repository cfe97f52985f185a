// Conditions and actions over a small match: two teams of three players,
// the match actor with its pitch grid and its ball, held by the game actor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/AI/ActorAITeam.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/MatchRulesMessages.h"
#include "game/Game/Scenario/ActionMatch.h"
#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Game/Scenario/Sequence.h"
#include "tests/game/Game/Scenario/ScenarioMatchFixture.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"

namespace {

using namespace KR;
using namespace KR::Scenario;
using ScenarioTest::CWarningCatcher;

class MatchTasks : public ScenarioTest::CMatchFixture {};

template <class Msg>
std::function<std::unique_ptr<Sdk::CStateMsg>()> Make() {
    return [] { return std::make_unique<Msg>(); };
}

TEST_F(MatchTasks, EventConditionsLatchOnTheirMessageKindOnly) {
    struct Case {
        const char* element;
        std::function<std::unique_ptr<Sdk::CStateMsg>()> make;
    };
    const Case cases[] = {
        {"CharacterBlitzLaunched", Make<CStateMsgCharacterBlitzLaunched>()},
        {"CharacterRoleChanged", Make<CStateMsgCharacterRoleChanged>()},
        {"CharacterRoleTypeChanged", Make<CStateMsgCharacterRoleTypeChanged>()},
        {"CharacterAggressivityChanged", Make<CStateMsgCharacterAggressivityChanged>()},
        {"CharacterGoingForIt", Make<CStateMsgCharacterGoingForIt>()},
        {"MatchMarkOpponent", Make<CStateMsgCharacterMarkCharacter>()},
        {"MatchSpellCast", Make<CStateMsgSpellCast>()},
        {"MatchReroll", Make<CStateMsgMatchReroll>()},
        {"MatchAskApothecary", Make<CStateMsgMatchAskApothecary>()},
        {"MatchAskApothecaryResult", Make<CStateMsgMatchAskApothecaryResult>()},
        {"MatchTurnover", Make<CStateMsgMatchTurnOver>()},
        {"CameraAngleChanged", Make<CStateMsgGuiToggleCamera>()},
    };
    CStateMsgMatchEnd unrelated;
    for (const Case& c : cases) {
        std::unique_ptr<CTask> condition = Build("Condition", std::string("<") + c.element + "/>");
        ASSERT_NE(condition, nullptr) << c.element;
        condition->Start();
        condition->OnMessage(unrelated);
        EXPECT_FALSE(condition->IsDone()) << c.element;
        condition->OnMessage(*c.make());
        EXPECT_TRUE(condition->IsDone()) << c.element;
    }
    std::unique_ptr<CTask> camera = Build("Condition", "<CameraAngleChanged/>");
    camera->OnMessage(CStateMsgGuiToggleCamera());
    camera->Start();
    EXPECT_FALSE(camera->IsDone()) << "the camera condition forgets in Start";
}

TEST_F(MatchTasks, CharacterFilterFollowsTheLastMessageOfItsKind) {
    std::unique_ptr<CTask> moved = Build("Condition", "<CharacterMoved><Team>1</Team><Character>255</Character></CharacterMoved>");
    CStateMsgMovedCharacter byAway;
    byAway.SetCharacter(&m_characters[1][2]);
    moved->OnMessage(byAway);
    EXPECT_TRUE(moved->IsDone());
    CStateMsgMovedCharacter byHome;
    byHome.SetCharacter(&m_characters[0][0]);
    moved->OnMessage(byHome);
    EXPECT_FALSE(moved->IsDone()) << "a later move of another team un-meets it";

    std::unique_ptr<CTask> apothecary =
        Build("Condition", "<CharacterApothecary><Team>0</Team><Character>9</Character></CharacterApothecary>");
    CStateMsgCharacterHeal heal(0);
    heal.SetCharacter(&m_characters[0][2]);
    apothecary->OnMessage(heal);
    EXPECT_FALSE(apothecary->IsDone()) << "heal messages whose first value is not 1 are ignored";
    CStateMsgCharacterHeal healed(1);
    healed.SetCharacter(&m_characters[0][2]);
    apothecary->OnMessage(healed);
    EXPECT_TRUE(apothecary->IsDone()) << "character 9 is corrected to the team's last character";
}

TEST_F(MatchTasks, CharacterStateWaitsForItsStatusOfItsCharacter) {
    std::unique_ptr<CTask> state = Build(
        "Condition", "<CharacterState><Team>1</Team><Character>1</Character><State>knockedout</State></CharacterState>");
    ASSERT_NE(state, nullptr);
    CStateMsgCharacterStatusChange other(m_characters[1][0].GetStatus(), 1);
    state->OnMessage(other);
    EXPECT_FALSE(state->IsDone());
    CStateMsgCharacterStatusChange stunned(m_characters[1][1].GetStatus(), 3);
    state->OnMessage(stunned);
    EXPECT_FALSE(state->IsDone());
    CStateMsgCharacterStatusChange knockedOut(m_characters[1][1].GetStatus(), 1);
    state->OnMessage(knockedOut);
    EXPECT_TRUE(state->IsDone());
}

TEST_F(MatchTasks, BallCaughtByAnyoneAndStartForgets) {
    std::unique_ptr<CTask> caught = Build("Condition", "<BallCaught/>");
    CStateMsgBallCaught catchMsg;
    catchMsg.SetCharacter(&m_characters[1][1]);
    caught->OnMessage(catchMsg);
    EXPECT_TRUE(caught->IsDone());
    caught->Start();
    EXPECT_FALSE(caught->IsDone());
    std::unique_ptr<CTask> missed = Build("Condition", "<BallNotCaught><Team>0</Team></BallNotCaught>");
    CStateMsgMatchMissPass miss;
    miss.SetCharacter(&m_characters[1][1]);
    missed->OnMessage(miss);
    EXPECT_FALSE(missed->IsDone());
}

TEST_F(MatchTasks, PolledConditions) {
    Place(0, 1, 4, 7);
    std::unique_ptr<CTask> byPos = Build("Condition", "<CharacterPosition><Team>0</Team><Character>1</Character>"
                                                      "<X>2</X><Y>2</Y><Pos>(4,7)</Pos></CharacterPosition>");
    std::unique_ptr<CTask> byXY =
        Build("Condition", "<CharacterPosition><Team>0</Team><Character>255</Character><X>4</X><Y>7</Y></CharacterPosition>");
    EXPECT_TRUE(byPos->IsDone());
    EXPECT_TRUE(byXY->IsDone());

    std::unique_ptr<CTask> onCell = Build("Condition", "<CharacterOnCell><Team>0</Team><Character>1</Character><X>4</X><Y>7</Y></CharacterOnCell>");
    onCell->Update(16);
    EXPECT_TRUE(onCell->IsDone());
    m_characters[0][1].SetCell(m_match.GetCell(5, 7));
    onCell->Update(16);
    EXPECT_TRUE(onCell->IsDone()) << "stays met after the character leaves";

    std::unique_ptr<CTask> onField = Build("Condition", "<MatchNbCharactersOnField><Team>1</Team><Nb>2</Nb></MatchNbCharactersOnField>");
    EXPECT_FALSE(onField->IsDone());
    m_characters[1][0].SetZone(3);
    EXPECT_TRUE(onField->IsDone());

    std::unique_ptr<CTask> touchdown = Build("Condition", "<MatchTouchDown><Team>1</Team></MatchTouchDown>");
    m_ball.SetCarrier(&m_characters[0][0]);
    m_ball.SetTouchdownScored(true);
    EXPECT_FALSE(touchdown->IsDone()) << "team 0 carries the ball";
    m_ball.SetCarrier(&m_characters[1][0]);
    EXPECT_TRUE(touchdown->IsDone());

    std::unique_ptr<CTask> tackleZones = Build("Condition", "<TackleZonesShown/>");
    EXPECT_FALSE(tackleZones->IsDone()) << "wants the zones shown when the key is absent";
    tackleZones->OnMessage(CStateMsgGuiToggleTackleZones(1));
    EXPECT_TRUE(tackleZones->IsDone());

    std::unique_ptr<CTask> select = Build("Condition", "<MatchEnterSelect/>");
    EXPECT_FALSE(select->IsDone());
    m_game.SetMatchActor(nullptr);
    EXPECT_FALSE(select->IsDone()) << "false outside a match";
    EXPECT_FALSE(byPos->IsDone());
}

TEST_F(MatchTasks, TeamIndexesAreCheckedWhenBuiltAndActionCharactersWarn) {
    CWarningCatcher warnings;
    EXPECT_EQ(Build("Condition", "<CharacterMoved><Team>2</Team></CharacterMoved>"), nullptr);
    EXPECT_EQ(Build("Action", "<TeamAddBriberyOfReferee><Team>7</Team></TeamAddBriberyOfReferee>"), nullptr);
    EXPECT_NE(Build("Action", "<MatchRestrictCellClick><Team>0</Team><Character>200</Character></MatchRestrictCellClick>"),
              nullptr);
    EXPECT_TRUE(warnings.Contains("Condition : Team 2 is not a match team (-1, 0 or 1) !"));
    EXPECT_TRUE(warnings.Contains("ActionTeamAddBriberyOfReferee : Team 7 is not a match team (-1, 0 or 1) !"));
    EXPECT_TRUE(warnings.Contains("ActionMatchRestrictCellClick : Character 200 is read as 0 !"));
}

TEST_F(MatchTasks, HookWritingActionsWriteTheirScenarioAndRestore) {
    m_scenario.SetHook(HOOK_FORCING_BLOCK_DICE1_VALUE, 5);
    std::unique_ptr<CTask> dice = Build("Action", "<MatchForceNextBlockDiceResult><D1>2</D1><D2>3</D2></MatchForceNextBlockDiceResult>");
    dice->Start();
    EXPECT_EQ(m_scenario.GetHook(0), 2);
    EXPECT_EQ(m_scenario.GetHook(1), 3);
    EXPECT_FALSE(dice->IsDone());
    dice->OnMessage(CStateMsgMatchDiceBlock());
    EXPECT_TRUE(dice->IsDone());
    dice->Stop();
    EXPECT_EQ(m_scenario.GetHook(0), 5) << "the previous values are back";
    EXPECT_EQ(m_scenario.GetHook(1), 0);

    Place(0, 2, 9, 3);
    std::unique_ptr<CTask> restrict =
        Build("Action", "<MatchRestrictCellClick><Team>0</Team><Character>5</Character></MatchRestrictCellClick>");
    restrict->Start();
    EXPECT_EQ(m_scenario.GetHook(HOOK_RESTRICT_CELL_CLICK), 1);
    EXPECT_EQ(m_scenario.GetHook(HOOK_RESTRICT_CELL_CLICK_X), 9) << "character 5 is the team's last character";
    EXPECT_EQ(m_scenario.GetHook(HOOK_RESTRICT_CELL_CLICK_Y), 3);
    EXPECT_FALSE(restrict->IsDone());
    m_scenario.SetHook(HOOK_RESTRICT_CELL_CLICK, 0);
    EXPECT_TRUE(restrict->IsDone());

    std::unique_ptr<CTask> kickoff = Build("Action", "<MatchForceKickoffEvent><Event>9</Event></MatchForceKickoffEvent>");
    std::unique_ptr<CTask> rebound = Build("Action", "<BallReboundDirection><Direction>3</Direction></BallReboundDirection>");
    kickoff->Start();
    rebound->Start();
    EXPECT_EQ(m_scenario.GetHook(HOOK_FORCING_KICKOFF_EVENT), 9);
    EXPECT_EQ(m_scenario.GetHook(HOOK_FORCING_BALL_REBOUND_DIRECTION), 3);
}

TEST_F(MatchTasks, TeamAndBallActions) {
    m_teams[1].SetBriberies(254);
    std::unique_ptr<CTask> bribe = Build("Action", "<TeamAddBriberyOfReferee><Team>1</Team><Number>2</Number></TeamAddBriberyOfReferee>");
    bribe->Start();
    EXPECT_TRUE(bribe->IsDone());
    EXPECT_EQ(m_teams[1].GetBriberies(), 255) << "bribes stop at 255";

    m_teams[0].SetReRolls(3);
    std::unique_ptr<CTask> rerolls = Build("Action", "<MatchSetNbReRolls><Team>0</Team><Nb>0</Nb></MatchSetNbReRolls>");
    EXPECT_FALSE(rerolls->IsDone());
    rerolls->Start();
    EXPECT_TRUE(rerolls->IsDone());

    // Hide twice, show once: the node shows, the ball still counts as hidden.
    std::unique_ptr<CTask> show = Build("Action", "<BallVisible><Visible>1</Visible></BallVisible>");
    show->Start();
    EXPECT_EQ(m_ball.GetHoldCount(CActionBallVisible::kScenarioHideSource), 0) << "an unmatched show stops at 0";
    for (int i = 0; i < 2; ++i) Build("Action", "<BallVisible><Visible>0</Visible></BallVisible>")->Start();
    show->Start();
    EXPECT_TRUE(m_ball.IsVisible());
    EXPECT_FALSE(show->IsDone());
    show->Start();
    EXPECT_TRUE(show->IsDone());

    Place(1, 0, 12, 5);
    m_ball.SetCarrier(&m_characters[1][0]);
    std::unique_ptr<CTask> teleport =
        Build("Action", "<BallTeleport><X>3</X><Pos>(12,5)</Pos><DestCellMustBeEmpty>1</DestCellMustBeEmpty></BallTeleport>");
    teleport->Start();
    EXPECT_TRUE(teleport->IsDone());
    EXPECT_EQ(m_ball.GetCarrier(), nullptr);
    ASSERT_NE(m_ball.GetCell(), nullptr);
    EXPECT_EQ(m_ball.GetCell(), m_match.GetCell(12, 5)->GetFirstFreeNeighbour());
}

TEST_F(MatchTasks, TeleportPutsAnIdleOrOffPitchCharacterOnTheCellOrItsFirstFreeNeighbour) {
    Place(1, 0, 6, 6);
    CCell* const freeNeighbour = m_match.GetCell(6, 6)->GetFirstFreeNeighbour();
    CActorCharacter& mover = m_characters[0][1];
    mover.PushState(new CStateCharacterWaitAction());
    std::unique_ptr<CTask> teleport =
        Build("Action", "<CharacterTeleport><Team>0</Team><Character>1</Character><Pos>(6,6)</Pos></CharacterTeleport>");
    teleport->Start();
    EXPECT_FALSE(teleport->IsDone()) << "a busy character is teleported once it is idle";
    mover.ChangeState(new CStateCharacterIsOutOfField());
    mover.SetZone(2);
    teleport->Update(16);
    EXPECT_TRUE(teleport->IsDone());
    EXPECT_EQ(mover.GetCell(), freeNeighbour);
    EXPECT_EQ(mover.GetCell()->GetOccupant(), &mover);
    EXPECT_EQ(mover.GetZone(), 0);
    EXPECT_TRUE(Sdk::IsKindOf<CStateCharacterIdle>(mover.GetCurrentState())) << "brought back on the pitch";

    std::unique_ptr<CTask> nobody = Build("Action", "<CharacterTeleport><Team>-1</Team></CharacterTeleport>");
    nobody->Start();
    EXPECT_TRUE(nobody->IsDone()) << "no character: done at once";
}

TEST_F(MatchTasks, KnockedDownAnnouncesTheStatusAndQueuesTheKnockedDownState) {
    CActorCharacter& victim = m_characters[1][2];
    victim.PushState(new CStateCharacterIdle());
    // The scenario in the game actor's slot watches the status change.
    auto watcher = std::make_unique<CScenario>();
    std::unique_ptr<CTask> state =
        Build("Condition", "<CharacterState><Team>1</Team><Character>2</Character><State>KnockedDown</State></CharacterState>");
    auto sequence = std::make_unique<CSequenceLinear>();
    sequence->SetSequenceCondition(std::make_unique<CSequenceConditionAllDone>());
    sequence->AddItem(std::make_unique<CConditionalAction>(std::move(state), std::make_unique<CActionDone>()));
    CSequence* root = sequence.get();
    watcher->SetRootTask(std::move(sequence));
    ASSERT_TRUE(m_game.SetScenario(watcher.release()));
    m_game.Update(16);

    std::unique_ptr<CTask> knock = Build("Action", "<CharacterKnockedDown><Team>1</Team><Character>2</Character></CharacterKnockedDown>");
    knock->Start();
    EXPECT_TRUE(knock->IsDone());
    EXPECT_TRUE(root->GetItems()[0]->GetCondition()->IsDone()) << "the status message reached the scenario";
    victim.Process(16);
    EXPECT_TRUE(Sdk::IsKindOf<CStateCharacterKnockedDownTT>(victim.GetCurrentState()));
    m_game.SetScenario(nullptr);
}

TEST_F(MatchTasks, MoveAndActionOnTargetGoToTheCharacter) {
    std::unique_ptr<CTask> move = Build("Action", "<CharacterMove><Team>0</Team><Character>2</Character><X>8</X><Y>4</Y></CharacterMove>");
    move->Start();
    EXPECT_EQ(m_characters[0][2].GetTargetCell(), m_match.GetCell(8, 4));
    std::unique_ptr<CTask> act = Build("Action", "<CharacterActionOnTarget><Team>0</Team><Character>2</Character>"
                                                 "<TargetTeam>1</TargetTeam><TargetCharacter>1</TargetCharacter></CharacterActionOnTarget>");
    act->Start();
    // Turn-based: the order waits as the one that ends the planned path.
    EXPECT_EQ(m_characters[0][2].GetPendingTarget(), &m_characters[1][1]);
}

TEST_F(MatchTasks, HasAIWhileTheComputerGivesTheCharacterARole) {
    std::unique_ptr<CTask> hasAI = Build("Condition", "<CharacterHasAI><Team>1</Team><Character>2</Character></CharacterHasAI>");
    EXPECT_FALSE(hasAI->IsDone()) << "no computer controller";
    CActorPlayerTeam player;
    CActorAITeamRT computer;
    player.SetAITeam(&computer);
    m_teams[1].SetPlayerTeam(&player);
    SAICharacterRecord record;
    record.pCharacter = &m_characters[1][2];
    computer.GetRecords().push_back(record);
    EXPECT_FALSE(hasAI->IsDone()) << "a record without a role";
    computer.GetRecords()[0].iRole = 3;
    EXPECT_TRUE(hasAI->IsDone());
    m_teams[1].SetPlayerTeam(nullptr);
}

TEST(ScenarioClassIdentity, TestedClassesCarryTheirNamesAndBases) {
    struct Case {
        const Sdk::CClassDesc& desc;
        const char* name;
        const Sdk::CClassDesc* base; // a kind of it (the named base of the class table)
    };
    const Case cases[] = {
        {CScenario::GetClassDesc(), "CScenario", &CTask::GetClassDesc()},
        {CTask::GetClassDesc(), "CTask", nullptr},
        {CStateMsgMatchEnd::GetClassDesc(), "CStateMsgMatchEnd", &CStateMsgMatch::GetClassDesc()},
        {CStateMsgMatchPrematureEndOfMatch::GetClassDesc(), "CStateMsgMatchPrematureEndOfMatch",
         &CStateMsgMatch::GetClassDesc()},
        {CStateMsgMatchMissPass::GetClassDesc(), "CStateMsgMatchMissPass", &CStateMsgMatch::GetClassDesc()},
        {CStateMsgMatchDiceBlock::GetClassDesc(), "CStateMsgMatchDiceBlock", &CStateMsgMatch::GetClassDesc()},
        {CStateMsgMatchTurnOver::GetClassDesc(), "CStateMsgMatchTurnOver", &CStateMsgMatch::GetClassDesc()},
        {CStateMsgCharacterDodge::GetClassDesc(), "CStateMsgCharacterDodge", &CStateMsgCharacter::GetClassDesc()},
        {CStateMsgMovedCharacter::GetClassDesc(), "CStateMsgMovedCharacter", &CStateMsgCharacter::GetClassDesc()},
        {CStateMsgCharacterStatusChange::GetClassDesc(), "CStateMsgCharacterStatusChange",
         &CStateMsgCharacter::GetClassDesc()},
        {CStateMsgBallCaught::GetClassDesc(), "CStateMsgBallCaught", &Sdk::CStateMsg::GetClassDesc()},
        {CStateMatchEngagementKickoffBegin::GetClassDesc(), "CStateMatchEngagementKickoffBegin",
         &CStateMatch::GetClassDesc()},
        {CStateMatchPlacement::GetClassDesc(), "CStateMatchPlacement", &CStateMatch::GetClassDesc()},
        {CStateCharacterKnockedDownTT::GetClassDesc(), "CStateCharacterKnockedDownTT",
         &CStateCharacterKnockedDown::GetClassDesc()},
        {CStateCameraMatchAuto::GetClassDesc(), "CStateCameraMatchAuto", &Sdk::CStateMachine::GetClassDesc()},
        {CStateCameraMatchDefault::GetClassDesc(), "CStateCameraMatchDefault", &CStateCamera::GetClassDesc()},
        {CStatePlayerTeamSelectHumanTT::GetClassDesc(), "CStatePlayerTeamSelectHumanTT",
         &CStatePlayerTeamSelect::GetClassDesc()},
        {Win32::CStateGuiMatchPlay::GetClassDesc(), "CStateGuiMatchPlay", &CStateGuiMatchPlayBase::GetClassDesc()},
        {CStateGameMatchPlay::GetClassDesc(), "CStateGameMatchPlay", &CStateGame::GetClassDesc()},
        {CStateGameMatchUnload::GetClassDesc(), "CStateGameMatchUnload", &Sdk::CStateMachine::GetClassDesc()},
        {Win32::CStateGameMatchLoad::GetClassDesc(), "CStateGameMatchLoad", &CStateGame::GetClassDesc()},
        {CStateMatchEnd::GetClassDesc(), "CStateMatchEnd", &CStateMatch::GetClassDesc()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.desc.GetName(), c.name);
        if (c.base == nullptr) EXPECT_EQ(c.desc.GetBase(0), nullptr) << c.name;
        else EXPECT_TRUE(c.desc.IsKindOf(*c.base)) << c.name << " is a " << c.base->GetName();
    }
    XBox::CStateGameMatchLoad gamepadLoad;
    EXPECT_FALSE(Sdk::IsKindOf<Win32::CStateGameMatchLoad>(&gamepadLoad)) << "one name, two classes";
    CStateMsgMovedCharacter moved;
    EXPECT_FALSE(Sdk::IsKindOf<CStateMsgCharacterDodge>(&moved)) << "siblings are not related";
    EXPECT_TRUE(Sdk::IsKindOf<CStateMsgCharacter>(&moved));
    EXPECT_EQ(Sdk::DynamicCast<CStateMsgCharacterDodge>(static_cast<const Sdk::CStateMsg*>(nullptr)), nullptr);
}

} // namespace
