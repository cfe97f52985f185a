// The turns of a turn-based match on the test world: two computer sides
// that end every turn at once (human sides wait), the order of the turns,
// the turn counter, half time, the warnings of the last turns, turnovers,
// the special turns of the kick-off events, and the wizard window and spell.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchKickoffEvents.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamTurn.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using Turn = std::pair<int32_t, int32_t>; // (active team, turn number)

class TurnFlowTest : public MatchWorld::CMatchWorldFixture {
protected:
    // The world without a flow state; team `receiving` receives the kick-off.
    void BuildTurns(int receiving = 1, int32_t half = 0) {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        BuildWorld(options);
        Net().StartLockstep();
        Match().StartHalf(half);
        Match().SetTurnTimeLimit(90000);
        Team(receiving).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_RECEIVING);
        Team(1 - receiving).SetKickoffRole(KR::CActorTeam::KICKOFF_ROLE_KICKING);
    }
    void MakeHuman(int t) { Team(t).SetPlayerKind(0); }

    KR::CStateMatchSelectTT* Select() { return Sdk::DynamicCast<KR::CStateMatchSelectTT>(Match().GetCurrentState()); }
    bool InState(const Sdk::CClassDesc& desc) { return Match().IsInState(desc); }

    // Runs frames until the predicate holds, recording each selection's
    // (active team, turn number) once.
    template <class Predicate>
    std::vector<Turn> RecordTurns(Predicate done, int maxFrames = 3000) {
        std::vector<Turn> turns;
        const KR::CStateMatchSelectTT* seen = nullptr;
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            World().RunFrame(100);
            const KR::CStateMatchSelectTT* select = Select();
            if (select == nullptr || select == seen) continue;
            seen = select;
            turns.emplace_back(Match().GetActiveTeamIndex(), Match().GetTurnNumber());
        }
        return turns;
    }
    // Runs until a selection state is current.
    bool RunToSelect(int maxFrames = 100) {
        return World().RunUntil([this] { return Select() != nullptr; }, maxFrames);
    }
    void Post(const Sdk::CStateMsg& msg) { Game().HandleMessage(msg, true); }
};

TEST_F(TurnFlowTest, TheTeamReceivingByItsRolePlaysTurnOneFirst) {
    for (int receiving : {1, 0}) {
        BuildTurns(receiving);
        Match().ChangeToActionTT();
        ASSERT_TRUE(RunToSelect());
        EXPECT_EQ(Match().GetActiveTeamIndex(), receiving) << "team " << receiving << " receives";
        EXPECT_EQ(Match().GetTurnNumber(), 1);
        EXPECT_EQ(Match().GetReceivingTeam(), receiving);
        EXPECT_TRUE(Match().IsTurnoverGateOpen()) << "play has begun";
        DestroyWorld();
    }
}

TEST_F(TurnFlowTest, EachTeamPlaysEightTurnsOfTheHalfThenHalfTime) {
    BuildTurns();
    Match().SetTurnsPerHalf(8);
    Match().ChangeToActionTT();
    const auto turns = RecordTurns([this] { return InState(KR::CStateMatchHalfend::GetClassDesc()); });
    ASSERT_TRUE(InState(KR::CStateMatchHalfend::GetClassDesc()));
    // Eight turns each (the counter moves when the kicking team ends), then
    // the selection that finds the half over.
    std::vector<Turn> expected;
    for (int32_t n = 1; n <= 8; ++n) {
        expected.emplace_back(1, n);
        expected.emplace_back(0, n);
    }
    expected.emplace_back(1, 9);
    EXPECT_EQ(turns, expected);
    EXPECT_EQ(Match().GetTurnCounter(), 8);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamWaiting>(Team(1).GetPlayerTeam()->GetCurrentState()));
}

TEST_F(TurnFlowTest, TheLastTurnsAreAnnouncedOnceInTheSecondHalf) {
    struct Case {
        bool prolongation;
        uint8_t homeScore, awayScore;
        const char* shown;
        const char* notShown;
    };
    const Case cases[] = {
        {false, 0, 0, "MessageBoxAutoHide(102330, 4000 ms)", "MessageBoxAutoHide(102419"},
        {true, 1, 1, "MessageBoxAutoHide(102419, 4000 ms)", "MessageBoxAutoHide(102330"},
        {true, 2, 1, nullptr, "MessageBoxAutoHide(1023"},
    };
    for (const Case& c : cases) {
        BuildTurns(1, 1);
        Match().SetProlongationAllowed(c.prolongation);
        Team(0).SetScore(c.homeScore);
        Team(1).SetScore(c.awayScore);
        Match().ChangeToActionTT();
        int32_t counterAtWarning = -2;
        World().RunUntil(
            [&] {
                if (counterAtWarning == -2 && Log().Has("MessageBoxAutoHide(")) counterAtWarning = Match().GetTurnCounter();
                return InState(KR::CStateMatchEnd::GetClassDesc());
            },
            3000);
        EXPECT_TRUE(InState(KR::CStateMatchEnd::GetClassDesc())) << "the second half ends the match";
        if (c.shown != nullptr) {
            EXPECT_EQ(Log().Count(c.shown), 1) << c.shown;
            // Three turns left for each team: turn numbers 6 to 8 of 8.
            EXPECT_EQ(counterAtWarning, 5) << c.shown;
        }
        EXPECT_EQ(Log().Count(c.notShown), 0) << c.notShown;
        DestroyWorld();
        Log().Clear();
    }
}

TEST_F(TurnFlowTest, ATurnoverIsShownFourSecondsThenTheTurnEnds) {
    BuildTurns();
    MakeHuman(1);
    Match().ChangeToActionTT();
    ASSERT_TRUE(RunToSelect());
    ASSERT_EQ(Match().GetActiveTeamIndex(), 1);
    Match().SetTurnTimeLeft(1234);
    Match().SetTurnoverReason(0);
    Post(KR::CStateMsgMatchTurnOver());
    ASSERT_TRUE(InState(KR::CStateMatchTurnoverTT::GetClassDesc())) << "pushed at once";
    EXPECT_EQ(Log().Count("MessageBoxEvent(829, 2000 ms)"), 1);
    const auto* turnover = Sdk::DynamicCast<KR::CStateMatchTurnoverTT>(Match().GetCurrentState());
    World().RunFrame(1900);
    EXPECT_FALSE(turnover->IsAnnounced());
    // Long frames: the elapsed time is compared, not the frames counted.
    World().RunFrame(1900);
    EXPECT_TRUE(turnover->IsAnnounced());
    World().RunFrame(1900);
    World().RunFrame(100);
    ASSERT_FALSE(InState(KR::CStateMatchTurnoverTT::GetClassDesc()));
    EXPECT_EQ(Match().GetTurnoverReason(), -1);
    EXPECT_EQ(Match().GetTurnTimeLeft(), 90000);
    EXPECT_EQ(Match().GetActiveTeamIndex(), 0) << "the turn ended after the turnover";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamWaiting>(Team(1).GetPlayerTeam()->GetCurrentState()));
}

TEST_F(TurnFlowTest, ATurnoverRecordedDuringAnActionStartsAtTheNextSelection) {
    BuildTurns();
    MakeHuman(1);
    Match().ChangeToActionTT();
    ASSERT_TRUE(RunToSelect());
    Post(KR::CStateMsgMatchTTGameplayValidSelect());
    World().RunFrame(100);
    ASSERT_TRUE(InState(KR::CStateMatchActionTT::GetClassDesc())) << "a valid selection pops the selection";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamAction>(Team(1).GetPlayerTeam()->GetCurrentState()));
    Match().SetTurnoverReason(2);
    World().RunUntil([this] { return !InState(KR::CStateMatchActionTT::GetClassDesc()); }, 20);
    EXPECT_TRUE(InState(KR::CStateMatchTurnoverTT::GetClassDesc()));
}

TEST_F(TurnFlowTest, EndOfTurnRequestsForAnotherTeamOrRepeatedAreIgnored) {
    BuildTurns();
    MakeHuman(0);
    MakeHuman(1);
    Match().ChangeToActionTT();
    ASSERT_TRUE(RunToSelect());
    ASSERT_EQ(Match().GetActiveTeamIndex(), 1);
    Post(KR::CStateMsgMatchTTGameplayEndTurn(0, -1));
    EXPECT_EQ(Match().GetActiveTeamIndex(), 1) << "not the playing team";
    Post(KR::CStateMsgMatchTTGameplayEndTurn(7, -1));
    EXPECT_TRUE(Log().Has("End of turn for team 7"));
    Post(KR::CStateMsgMatchTTGameplayEndTurn(1, -1));
    EXPECT_EQ(Match().GetActiveTeamIndex(), 0);
    // The same selection state has ended its turn: the next request waits
    // for the next selection.
    Post(KR::CStateMsgMatchTTGameplayEndTurn(0, -1));
    EXPECT_EQ(Match().GetActiveTeamIndex(), 0);
    EXPECT_EQ(Match().GetTurnCounter(), 0);
    World().RunFrames(2);
    ASSERT_NE(Select(), nullptr);
    Post(KR::CStateMsgMatchTTGameplayEndTurn(0, -1));
    EXPECT_EQ(Match().GetActiveTeamIndex(), 1);
    EXPECT_EQ(Match().GetTurnCounter(), 1) << "the kicking team ended: the pair is over";
}

TEST_F(TurnFlowTest, ABombLyingOrCarriedLetsTheSelectionComeBack) {
    BuildTurns();
    Ball().ChangeState(new KR::CStateBallIdle());
    Match().SetBomb(&Ball());
    Match().SetBombInPlay(true);
    Match().ChangeToActionTT();
    EXPECT_TRUE(RunToSelect(10));
}

TEST_F(TurnFlowTest, ACarrierAtRestBeyondTheGoalLineScores) {
    BuildTurns();
    ASSERT_TRUE(World().StandIdle(1, 0, 7, 0)); // side 0: the goal line at y = -24
    KR::CActorCharacter* runner = Character(1, 0);
    Ball().GiveTo(runner);
    float x = 0.0f, y = 0.0f;
    runner->GetPosition2D(x, y);
    runner->SetPosition2D(x, -24.5f);
    Match().ChangeToActionTT();
    EXPECT_TRUE(Ball().IsLive()) << "a drive makes the ball live";
    World().RunFrames(2);
    EXPECT_TRUE(InState(KR::CStateMatchTouchdown::GetClassDesc()));
}

TEST_F(TurnFlowTest, ASpecialTurnLeavesTheCounterAndGoesBackToTheKickOff) {
    struct Case {
        int32_t event;
        int32_t firstActive; // the team playing the special turn
    };
    for (const Case& c : {Case{9, 1}, Case{10, 0}}) {
        BuildTurns(1);
        Match().SetKickOffEvent(c.event);
        // The free turn pushes the special turn's action state itself, and
        // goes on to the end of the kick-off once it pops.
        Match().ChangeState(new KR::CStateMatchEngagementFreeturn());
        ASSERT_TRUE(RunToSelect()) << c.event;
        EXPECT_EQ(Match().GetActiveTeamIndex(), c.firstActive) << c.event;
        World().RunUntil([this] { return InState(KR::CStateMatchEngagementKickoffEnd::GetClassDesc()); }, 50);
        EXPECT_TRUE(InState(KR::CStateMatchEngagementKickoffEnd::GetClassDesc())) << c.event;
        EXPECT_EQ(Match().GetKickOffEvent(), -1) << c.event;
        EXPECT_EQ(Match().GetTurnCounter(), -1) << c.event;
        EXPECT_EQ(Match().GetActiveTeamIndex(), 1) << "the receiving team plays next after event " << c.event;
        DestroyWorld();
    }
}

TEST_F(TurnFlowTest, TheWizardWindowHandsOverAtOnceWhenNoWizardMayBeCalled) {
    BuildTurns();
    MakeHuman(0);
    MakeHuman(1);
    Match().SetActiveTeamIndex(1);
    Match().ChangeState(new KR::CStateMatchOpponentTurnWizardTT());
    EXPECT_NE(Select(), nullptr);
    EXPECT_TRUE(Select()->IsEnteredFromWizard());
}

TEST_F(TurnFlowTest, TheSpellStateFreezesTurnoversUntilTheSpellIsDone) {
    BuildTurns();
    MakeHuman(0);
    MakeHuman(1);
    Match().SetActiveTeamIndex(1);
    Match().SetTurnoverGateOpen(true);
    Match().ChangeState(new KR::CStateMatchSelectTT());
    auto* spell = new KR::CStateMatchWizardUseSpellTT();
    ASSERT_TRUE(Match().PushState(spell));
    EXPECT_FALSE(Match().IsTurnoverGateOpen());
    EXPECT_FALSE(spell->IsInOpponentWindow());
    EXPECT_FALSE(Match().IsTurnoverSuppressed());
    for (int t = 0; t < 2; ++t)
        EXPECT_TRUE(Sdk::IsKindOf<KR::CStatePlayerTeamWaiting>(Team(t).GetPlayerTeam()->GetCurrentState()));
    World().RunFrames(3);
    EXPECT_TRUE(InState(KR::CStateMatchWizardUseSpellTT::GetClassDesc())) << "the spell is not over";
    spell->SpellDone();
    EXPECT_TRUE(Match().IsTurnoverGateOpen());
    EXPECT_NE(Select(), nullptr) << "everything settled: left at once";
    for (int t = 0; t < 2; ++t) EXPECT_EQ(Team(t).GetPlayerTeam()->GetCurrentState(), nullptr);
}

} // namespace
