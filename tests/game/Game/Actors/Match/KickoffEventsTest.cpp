// The kick-off events: the roll and the event table, the explanations and
// the master chef with both sides' acknowledgements, and the consequences
// (the scene, the replacement under the ball, the free turn).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/App/GameVariables.h"
#include "game/Game/Actors/Match/StateMatchKickoff.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamExplain.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Net/NetManager.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
using KR::CActorTeam;

constexpr int kHookHomeCheeringFans = 8;
constexpr int kHookAwayCheeringFans = 9;
constexpr int kHookDisableEngagementEvent = 68;

// Team 0 (side 1, rows up to 12) kicks, team 1 (side 0) receives; two
// characters each on the field, the kicker on (7, 12).
class KickoffEventsTest : public MatchWorld::CMatchWorldFixture {
protected:
    void SetUp() override {
        MatchWorld::SWorldOptions options;
        options.iCharactersPerTeam = 3;
        options.bActionPhase = false;
        BuildWorld(options);
        Net().StartLockstep();
        Team(0).SetKickoffRole(0);
        Team(1).SetKickoffRole(1);
        PutOnField(0, 0, 7, 12);
        PutOnField(0, 1, 5, 12);
        PutOnField(1, 0, 7, 13);
        PutOnField(1, 1, 9, 16);
        Match().SetKickerCell(Cell(7, 12));
        Match().SetEngagementEventProbability(100);
    }
    void TearDown() override {
        for (const char* name : {"PreMatchEvent", "UsePreMatchEvents"}) KR::CGameVariables::Remove(name);
        CMatchWorldFixture::TearDown();
    }

    void PutOnField(int t, int n, int x, int y) {
        Place(t, n, x, y);
        Team(t).RemoveCharacterFromZone(Character(t, n), 0, false);
    }
    void ForceEvent(int32_t event) { m_variables.Set("PreMatchEvent", Sdk::CAny(event)); }
    // Enters the event state at once (its change to the explanation waits
    // in the queue).
    void EnterEventState() { Match().ChangeState(new KR::CStateMatchEngagementEvent()); }
    // The flow has left the event and its explanation.
    bool PastExplanation() const {
        return !IsIn<KR::CStateMatchEngagementEvent>() && !IsIn<KR::CStateMatchEngagementExplain>();
    }
    template <class T>
    bool IsIn() const {
        return Sdk::IsKindOf<T>(const_cast<KickoffEventsTest*>(this)->Match().GetCurrentState());
    }
    // Lines of the in-game log so far.
    size_t GameLogLines() { return Gui().GetGameLogLines().size(); }

    KR::CGameVariables m_variables;
};

// ---------------------------------------------------------------- the roll

TEST_F(KickoffEventsTest, PreMatchEventTable) {
    struct SCase {
        int32_t value;
        int32_t event;     // stored event
        int32_t team;      // event team (-2: any)
        size_t characters; // event characters
    };
    const SCase cases[] = {
        {1, -1, -1, 0}, {2, 2, -1, 0},  {3, 3, -1, 0},  {4, 4, 1, 0},  {5, 5, 1, 0},   {6, 6, -2, 0},
        {7, 7, -1, 0},  {8, 8, -2, 0},  {9, 9, 1, 0},   {10, 10, 0, 0}, {11, 11, -2, 0}, {12, 12, 1, 3},
        {13, -1, -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE("PreMatchEvent " + std::to_string(c.value));
        Team(0).SetBriberies(0);
        Team(1).SetBriberies(0);
        ForceEvent(c.value);
        const size_t lines = GameLogLines();
        const int32_t counter = Match().GetTurnCounter();
        EnterEventState();
        EXPECT_EQ(Match().GetKickOffEvent(), c.event);
        if (c.team != -2) EXPECT_EQ(Match().GetKickOffEventTeam(), c.team);
        if (c.value != 11) EXPECT_EQ(Match().GetEventCharacters().size(), c.characters);
        EXPECT_EQ(GameLogLines(), lines + 1) << "one log line whenever the chance test passed";
        EXPECT_EQ(KR::CStateMatchEngagementEvent::GetEventRow(c.event) != nullptr, c.event != -1);
        EXPECT_EQ(Ball().GetHoldCount(3), c.event != -1 ? 1 : 0);
        if (c.event == 2) {
            EXPECT_EQ(Team(0).GetBriberies(), 1);
            EXPECT_EQ(Team(1).GetBriberies(), 1);
        }
        if (c.event == 3) EXPECT_EQ(Match().GetTurnCounter(), counter + 2) << "no turn played: forward by two";
        if (c.event == 11) EXPECT_GE(Match().GetEventCharacters().size(), 1u);
        while (Ball().GetHoldCount(3) > 0) Ball().AddHold(false, 3);
        Match().SetTurnCounter(-1);
        Match().ClearCommands();
    }
}

TEST_F(KickoffEventsTest, WithoutEventsNothingIsDrawnAndNothingLogged) {
    m_variables.Set("UsePreMatchEvents", Sdk::CAny(false));
    const uint64_t draws = DrawCount();
    const size_t lines = GameLogLines();
    EnterEventState();
    EXPECT_EQ(DrawCount(), draws);
    EXPECT_EQ(Match().GetKickOffEvent(), -1);
    EXPECT_EQ(GameLogLines(), lines);
    RunFrame();
    EXPECT_TRUE(IsIn<KR::CStateMatchEngagementExplain>() || IsIn<KR::CStateMatchEngagementKickoffEnd>());

    KR::CGameVariables::Remove("UsePreMatchEvents");
    ForceHooks({{kHookDisableEngagementEvent, 1}});
    const uint64_t before = DrawCount();
    EnterEventState();
    EXPECT_EQ(DrawCount(), before);
}

TEST_F(KickoffEventsTest, RiotMovesTheCounterBackFromTheLastTurnOfAnyHalf) {
    ForceEvent(3);
    for (const uint8_t perHalf : {uint8_t{8}, uint8_t{6}}) {
        Match().SetTurnsPerHalf(perHalf);
        Match().SetTurnCounter(perHalf - 1);
        const uint64_t draws = DrawCount();
        EnterEventState();
        Match().ClearCommands();
        EXPECT_EQ(Match().GetTurnCounter(), perHalf - 2) << "turns per half " << int(perHalf);
        EXPECT_EQ(DrawCount(), draws + 3) << "chance and two dice, no riot die";
        bool oneTurn = false;
        for (const auto& [name, value] : Match().GetExplanationArgs()) oneTurn |= name == "NB_TURN" && value == "1";
        EXPECT_TRUE(oneTurn);
    }
}

TEST_F(KickoffEventsTest, CheeringFansTieGivesBothARerollAndForcingHooksAreCleared) {
    ForceEvent(6);
    ForceHooks({{kHookHomeCheeringFans, 1}});
    const int32_t rerolls[2] = {Team(0).GetReRolls(), Team(1).GetReRolls()};
    EnterEventState();
    EXPECT_EQ(Match().GetKickOffEvent(), 6);
    EXPECT_FALSE(Game().IsScenarioHookActive(kHookHomeCheeringFans));
    EXPECT_FALSE(Game().IsScenarioHookActive(kHookAwayCheeringFans));
    const auto& args = Match().GetExplanationArgs();
    auto arg = [&args](const std::string& name) {
        for (const auto& [key, value] : args)
            if (key == name) return value;
        return std::string();
    };
    EXPECT_EQ(arg("DICE1"), "3");
    EXPECT_EQ(arg("DICE2"), "1");
    const int total0 = std::stoi(arg("RESULT1"));
    const int total1 = std::stoi(arg("RESULT2"));
    if (total0 == total1) {
        EXPECT_EQ(Match().GetKickOffEventTeam(), -1);
        EXPECT_EQ(Team(0).GetReRolls(), rerolls[0] + 1);
        EXPECT_EQ(Team(1).GetReRolls(), rerolls[1] + 1);
    } else {
        const int winner = total0 > total1 ? 0 : 1;
        EXPECT_EQ(Match().GetKickOffEventTeam(), winner);
        EXPECT_EQ(Team(winner).GetReRolls(), rerolls[winner] + 1);
        EXPECT_EQ(Team(1 - winner).GetReRolls(), rerolls[1 - winner]);
    }
}

TEST_F(KickoffEventsTest, OnlyTheMachinePlayingTheFirstTeamMakesTheWeatherCommand) {
    Net().SetGameLog(Log().Log());
    Net().SetNetDebugLevel(KR::NET_DEBUG_CMDS);
    ForceEvent(7);
    for (const int32_t controller : {1, 2, 3, 0}) {
        Team(0).SetControllerKind(controller);
        Log().Clear();
        EnterEventState();
        Match().ClearCommands();
        RunFrames(5);
        const bool local = controller == 0 || controller == 1;
        EXPECT_EQ(Log().Count("Cmd.Recv(0088)"), local ? 1 : 0) << "controller " << controller;
    }
}

TEST_F(KickoffEventsTest, QuickSnapLeavesEveryReceiverOneSquare) {
    ForceEvent(9);
    EnterEventState();
    for (CActorCharacter* character : {Character(1, 0), Character(1, 1)})
        EXPECT_EQ(character->GetRemainingMovesWithGoingForIt(), 1) << character->GetName();
    EXPECT_GT(Character(1, 2)->GetRemainingMovesWithGoingForIt(), 1) << "off the field: untouched";
    EXPECT_GT(Character(0, 1)->GetRemainingMovesWithGoingForIt(), 1) << "the kicking side: untouched";
}

TEST_F(KickoffEventsTest, TheRockNeverHitsTheKicker) {
    CActorCharacter* kicker = Character(0, 0);
    for (int i = 0; i < 40; ++i) EXPECT_NE(KR::CStateMatchEngagementEvent::PickRockTarget(&Team(0)), kicker);
    // Alone on the field, the kicker is the last drawn: the only answer.
    Team(0).RemoveCharacterFromZone(Character(0, 1), 2, false);
    EXPECT_EQ(KR::CStateMatchEngagementEvent::PickRockTarget(&Team(0)), kicker);
}

// ------------------------------------------------------ explanations

TEST_F(KickoffEventsTest, ComputerSidesAcknowledgeAndTheExplanationMovesOnOnce) {
    ForceEvent(2);
    EnterEventState();
    ASSERT_TRUE(RunUntil([this] { return IsIn<KR::CStateMatchEngagementExplain>(); }, 5));
    auto* explain = Sdk::DynamicCast<KR::CStateMatchEngagementExplain>(Match().GetCurrentState());
    ASSERT_NE(explain, nullptr);
    // Both computer acknowledgements come as commands 14, one lockstep
    // turn later.
    EXPECT_FALSE(explain->IsAcknowledged(0));
    ASSERT_TRUE(RunUntil([this] { return PastExplanation(); }, 20));
}

TEST_F(KickoffEventsTest, BadAndRepeatedAcknowledgementsChangeNothing) {
    Match().SetKickOffEvent(2);
    auto* explain = new KR::CStateMatchEngagementExplain();
    Match().ChangeState(explain);
    Match().ClearCommands();
    EXPECT_TRUE(explain->OnMessage(KR::CStateMsgValidateExplainMsg(7)));
    EXPECT_TRUE(explain->OnMessage(KR::CStateMsgValidateExplainMsg(0)));
    EXPECT_TRUE(explain->OnMessage(KR::CStateMsgValidateExplainMsg(0)));
    EXPECT_FALSE(explain->IsDone());
    EXPECT_TRUE(explain->OnMessage(KR::CStateMsgValidateExplainMsg(1)));
    EXPECT_TRUE(explain->IsDone());
    EXPECT_EQ(Match().GetCommandCount(), 1u);
    explain->OnMessage(KR::CStateMsgValidateExplainMsg(1));
    EXPECT_EQ(Match().GetCommandCount(), 1u) << "Continue acts once";
}

TEST_F(KickoffEventsTest, ALocalHumanWithoutABoxIsAcknowledgedAtOnce) {
    Team(0).SetControllerKind(0);
    ForceEvent(7);
    EnterEventState();
    EXPECT_TRUE(RunUntil([this] { return PastExplanation(); }, 30))
        << "the kick-off must not wait for a box that cannot be shown";
}

TEST_F(KickoffEventsTest, MasterChefStealsRerollsOnlyWhenThereAreSome) {
    m_variables.Set("UsePreMatchEvents", Sdk::CAny(false));
    Team(0).SetMasterChef(true);
    Team(1).SetRerolls(0);
    const int32_t before = Team(0).GetReRolls();
    const size_t lines = GameLogLines();
    Match().ChangeState(new KR::CStateMatchEngagementMasterChefExplain());
    EXPECT_EQ(Ball().GetHoldCount(3), 1);
    EXPECT_GE(Team(0).GetReRolls(), before);
    EXPECT_LE(Team(0).GetReRolls(), before + 3);
    EXPECT_EQ(Team(1).GetReRolls(), 0);
    EXPECT_EQ(GameLogLines(), lines + 1) << "the chef's roll is logged";
    ASSERT_TRUE(RunUntil([this] { return !IsIn<KR::CStateMatchEngagementMasterChefExplain>(); }, 20));
    EXPECT_EQ(Ball().GetHoldCount(3), 0) << "the exit lowers the hold";
}

// ------------------------------------------------------ consequences

TEST_F(KickoffEventsTest, FreeTurnIsPushedAndItsEndGoesOn) {
    Match().SetKickOffEvent(10);
    Match().SetKickOffEventTeam(0);
    Match().ChangeState(new KR::CStateMatchEngagementFreeturn());
    RunFrame();
    ASSERT_TRUE(IsIn<KR::CStateMatchActionTT>());
    EXPECT_EQ(Match().GetActiveTeam(), &Team(0));
    Match().PopState();
    RunFrame();
    EXPECT_TRUE(IsIn<KR::CStateMatchEngagementKickoffEnd>());
}

TEST_F(KickoffEventsTest, SceneHoldsTheTimersOnceAndReleasesThemOnExit) {
    Match().SetKickOffEvent(11);
    auto* scene = new KR::CStateMatchEngagementScene();
    Match().ChangeState(scene);
    for (int i = 0; i < 2; ++i) scene->Step(100);
    EXPECT_TRUE(scene->AreTimersHeld());
    EXPECT_EQ(Log().Count("playing timers held"), 1);
    ASSERT_TRUE(RunUntil([this] { return !IsIn<KR::CStateMatchEngagementScene>(); }, 20));
    EXPECT_EQ(Log().Count("playing timers released"), 1);
}

TEST_F(KickoffEventsTest, TheRockAlwaysHurtsItsTargetAndOnlyItsTarget) {
    Match().SetKickOffEvent(11);
    Match().GetEventCharacters() = {Character(1, 1)};
    const uint64_t draws = DrawCount();
    Match().ChangeState(new KR::CStateMatchEngagementScene());
    EXPECT_EQ(DrawCount(), draws + 2) << "two six-sided injury dice";
    const int32_t status = Character(1, 1)->GetStatus()->GetStatus();
    EXPECT_NE(status, KR::STATUS_OK);
    EXPECT_EQ(Character(1, 0)->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(Match().GetCommandCount(), 0u) << "the scene waits for the hurt character to settle";
}

TEST_F(KickoffEventsTest, HighKickPutsTheNearestFreeReceiverUnderTheBall) {
    Match().SetKickOffEvent(5);
    Match().SetKickOffEventTeam(1);
    const KR::SPitchPoint landing = Cell(9, 20)->GetCentre();
    Match().SetKickoffLandingPoint(landing.x, landing.y);
    EXPECT_EQ(KR::CStatePlayerTeamReplaceUnderBall::ChooseCharacter(&Team(1), Cell(9, 20)), Character(1, 1));
    Match().ChangeState(new KR::CStateMatchEngagementReplaceUnderBall());
    ASSERT_TRUE(RunUntil([this] { return IsIn<KR::CStateMatchEngagementFreeturn>(); }, 20));
    EXPECT_EQ(Character(1, 1)->GetCell(), Cell(9, 20)) << "the receiver on (9, 16) is nearest and free";
}

TEST_F(KickoffEventsTest, HighKickIntoTheKickingHalfOrOnAPlayerIsSkipped) {
    Match().SetKickOffEvent(5);
    Match().SetKickOffEventTeam(1);
    for (const auto& [x, y] : {std::pair{7, 10}, std::pair{9, 16}}) {
        const KR::SPitchPoint landing = Cell(x, y)->GetCentre();
        Match().SetKickoffLandingPoint(landing.x, landing.y);
        Match().ChangeState(new KR::CStateMatchEngagementReplaceUnderBall());
        RunFrame();
        EXPECT_TRUE(IsIn<KR::CStateMatchEngagementFreeturn>()) << x << "," << y;
        EXPECT_EQ(Character(1, 1)->GetCell(), Cell(9, 16));
    }
}

} // namespace
