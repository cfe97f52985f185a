// The leap over a neighbouring cell and the dive for a loose ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/LeapFixture.h"

namespace LeapTest {
namespace {

class LeapDiveTest : public CLeapFixture {
protected:
    // The leaper at (7, 10) with a planned jump to (7, 12) over an opponent
    // at (7, 11).
    KR::CActorCharacter* PrepareLeap(int toY = 12) {
        BuildLeapWorld();
        KR::CActorCharacter* leaper = Standing(0, 0, 7, 10);
        Standing(1, 0, 7, 11);
        leaper->SetPathCell(0, Cell(7, toY));
        leaper->SetNextPathCell(Cell(7, toY));
        return leaper;
    }
    // The required results of the rolls logged so far, in order.
    std::vector<std::string> RollRequirements() {
        std::vector<std::string> required;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 2) required.push_back(entry.GetArg("REQUIREDRESULT"));
        return required;
    }
    // A pass from (7, 4) by an opponent lands on (7, 12), beside the one
    // player with Diving Catch, standing idle on (7, 13). No re-rolls.
    KR::CActorCharacter* PrepareDive() {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        MatchWorld::SCharacterRow diver;
        diver.strName = "Diver";
        diver.skills = {{KR::SKILL_DIVING_CATCH, 0.0f}};
        options.rows[0] = {diver, MatchWorld::SCharacterRow{}};
        options.rows[1] = {MatchWorld::SCharacterRow{}, MatchWorld::SCharacterRow{}};
        BuildWorld(options);
        EXPECT_TRUE(Net().StartLockstep());
        KR::CActorCharacter* thrower = Standing(1, 0, 7, 4);
        Ball().GiveTo(thrower);
        return Standing(0, 0, 7, 13);
    }
};

TEST_F(LeapDiveTest, TheMoveMarksAJumpOfTwoStepsOnlyForALeaper) {
    KR::CActorCharacter* leaper = PrepareLeap();
    EXPECT_TRUE(leaper->MarkLeapCells());
    EXPECT_EQ(leaper->m_pLeapFromCell, Cell(7, 10));
    EXPECT_EQ(leaper->m_pLeapToCell, Cell(7, 12));

    KR::CActorCharacter* plain = Standing(0, 2, 3, 3);
    plain->SetNextPathCell(Cell(3, 5));
    EXPECT_FALSE(plain->MarkLeapCells()); // no Leap
    leaper->m_pLeapFromCell = leaper->m_pLeapToCell = nullptr;
    leaper->SetNextPathCell(Cell(7, 11));
    EXPECT_FALSE(leaper->MarkLeapCells()); // a plain step
}

TEST_F(LeapDiveTest, ASuccessfulLeapLandsOnTheFarCellOnItsFeet) {
    KR::CActorCharacter* leaper = PrepareLeap();
    ASSERT_TRUE(leaper->MarkLeapCells());
    ASSERT_TRUE(NextFaces({6}));
    ASSERT_TRUE(leaper->PushStateLeap());
    const auto* leap = Sdk::DynamicCast<KR::CStateCharacterLeap>(leaper->GetState(1));
    ASSERT_TRUE(RunUntil([&] { return IsIdle(leaper); }, 200));
    EXPECT_EQ(CountAgilityRolls(), 1u) << LogText();
    EXPECT_EQ(CountArmourRolls(), 0u) << LogText();
    EXPECT_EQ(leaper->GetCell(), Cell(7, 12));
    EXPECT_EQ(Cell(7, 12)->GetOccupant(), leaper);
    EXPECT_EQ(Cell(7, 10)->GetOccupant(), nullptr);
    EXPECT_TRUE(leaper->IsAtCell(Cell(7, 12)));
    EXPECT_EQ(leaper->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(leaper->GetSquaresMoved(), 1);
    EXPECT_EQ(Match().GetTurnoverTeam(), -1);
    (void)leap;
}

TEST_F(LeapDiveTest, AFailedLeapFallsInTheFarCellWithArmourAndTurnover) {
    KR::CActorCharacter* leaper = PrepareLeap();
    ASSERT_TRUE(leaper->MarkLeapCells());
    ASSERT_TRUE(NextFaces({1}));
    ASSERT_TRUE(leaper->PushStateLeap());
    ASSERT_TRUE(RunUntil([&] { return leaper->GetStatus()->GetStatus() != KR::STATUS_OK &&
                                      leaper->IsAtCell(Cell(7, 12)); },
                         300));
    EXPECT_EQ(CountAgilityRolls(), 1u) << LogText();
    EXPECT_EQ(CountArmourRolls(), 1u) << LogText();
    EXPECT_EQ(leaper->GetCell(), Cell(7, 12));
    EXPECT_EQ(Match().GetTurnoverTeam(), 0);
}

// Mended: a leaper already down gets no leap roll but still the armour (and
// injury) rolls of its fall.
TEST_F(LeapDiveTest, ALeaperAlreadyDownRollsArmourButNoLeap) {
    KR::CActorCharacter* leaper = PrepareLeap();
    ASSERT_TRUE(leaper->MarkLeapCells());
    leaper->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(leaper->PushStateLeap());
    RunFrames(60);
    EXPECT_EQ(CountAgilityRolls(), 0u) << LogText();
    EXPECT_EQ(CountArmourRolls(), 1u) << LogText();
}

TEST_F(LeapDiveTest, ALeapWithoutMarkedCellsOrAfterAStopEndsAtOnce) {
    KR::CActorCharacter* leaper = PrepareLeap();
    ASSERT_TRUE(leaper->PushStateLeap());
    EXPECT_TRUE(IsIdle(leaper));
    ASSERT_TRUE(leaper->MarkLeapCells());
    leaper->SetStopped(true);
    ASSERT_TRUE(leaper->PushStateLeap());
    EXPECT_TRUE(IsIdle(leaper));
    EXPECT_EQ(CountAgilityRolls(), 0u) << LogText();
    EXPECT_EQ(leaper->GetCell(), Cell(7, 10));
}

TEST_F(LeapDiveTest, JumpAnimationsFollowTheOutcomeAndTheDistance) {
    using KR::CStateCharacterLeap;
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(true, true, KR::STATUS_OK), "RunDodge");
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(true, false, KR::STATUS_OK), "Jump");
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(false, true, KR::STATUS_KNOCKED_DOWN), "RunFallF_B");
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(false, false, KR::STATUS_KNOCKED_DOWN), "JumpBad_B");
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(false, true, KR::STATUS_STUNNED), "RunFallF_F");
    EXPECT_STREQ(CStateCharacterLeap::ChooseJumpAnimation(false, false, KR::STATUS_STUNNED), "JumpBad_F");
}

// A going-for-it square on the jump: the landing cell lies beyond the
// leaper's movement, so the going-for-it roll (forced good) comes after the
// leap roll and before the jump, and the leaper then lands on its feet.
TEST_F(LeapDiveTest, AGoingForItSquareDuringTheJumpIsRolledBeforeTheLanding) {
    KR::CActorCharacter* leaper = PrepareLeap();
    ASSERT_TRUE(leaper->MarkLeapCells());
    for (uint8_t squares = 1; leaper->GetRemainingMoves() > 0 && squares < 30; ++squares)
        leaper->SetSquaresMoved(squares);
    ASSERT_EQ(leaper->GetRemainingMoves(), 0);
    leaper->GetGoingForItObject()->ComputeSquares();
    ForceHooks({{KR::Scenario::HOOK_FORCING_GO_FOR_IT, 1}});
    ASSERT_TRUE(NextFaces({6}));
    ASSERT_TRUE(leaper->PushStateLeap());
    ASSERT_TRUE(RunUntil([&] { return IsIdle(leaper); }, 300)) << Where(leaper);
    EXPECT_EQ(RollRequirements(), (std::vector<std::string>{"4", "2"})) << LogText();
    EXPECT_EQ(leaper->GetCell(), Cell(7, 12));
    EXPECT_TRUE(leaper->IsAtCell(Cell(7, 12)));
    EXPECT_EQ(leaper->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(Match().GetTurnoverTeam(), -1);
}

// The diving catch: the ball landing beside the diver pushes his dive, whose
// one catch roll decides. Caught (ForcingCatchBall, hook 36): he carries the
// ball. Missed (a 1): the ball bounces on and nobody holds it.
TEST_F(LeapDiveTest, ADiverBesideTheLandingCellTakesTheBallOnHisCatchRoll) {
    for (bool caught : {true, false}) {
        SCOPED_TRACE(caught ? "caught" : "missed");
        KR::CActorCharacter* diver = PrepareDive();
        // The bounce goes away from the diver (direction 7, one row back).
        if (caught) ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION, 7}, {36, 1}});
        else ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION, 7}});
        if (!caught) ASSERT_TRUE(NextFaces({1}));
        ASSERT_TRUE(Ball().LaunchToCell(Cell(7, 12), 3.0f));
        ASSERT_TRUE(RunUntil([&] { return !Ball().IsLaunched(); }, 200));
        EXPECT_TRUE(diver->IsBallHandlingSpent());
        ASSERT_TRUE(RunUntil([&] { return IsIdle(diver) && (Ball().IsIdle() || Ball().IsCarried()); }, 300))
            << Where(diver);
        RunFrames(10);
        EXPECT_EQ(CountAgilityRolls(), 1u) << "one catch roll\n" << LogText();
        if (caught) {
            EXPECT_EQ(Ball().GetCarrier(), diver);
            EXPECT_TRUE(Ball().IsCarried());
        } else {
            EXPECT_EQ(Ball().GetCarrier(), nullptr);
            EXPECT_EQ(Results(KR::CActorBall::kTextBounce), std::vector<std::string>{"7"});
            // The ball went to the diver's cell and bounced on from there.
            EXPECT_EQ(Ball().GetCell(), Cell(7, 12));
        }
        DestroyWorld();
    }
}

TEST_F(LeapDiveTest, TentaclesGoToTheStrongestNeighbourAndOfEqualsToTheFirstFound) {
    BuildLeapWorld(false, 0.0f, true);
    KR::CActorCharacter* leaper = Standing(0, 0, 7, 10);
    KR::CActorCharacter* a = Standing(1, 0, 6, 11);
    KR::CActorCharacter* b = Standing(1, 1, 8, 11);
    KR::CActorCharacter* firstFound = nullptr;
    for (const KR::CCell* next : Cell(7, 10)->GetNeighbours()) {
        if (next->GetOccupant() == a || next->GetOccupant() == b) {
            firstFound = static_cast<KR::CActorCharacter*>(next->GetOccupant());
            break;
        }
    }
    EXPECT_EQ(KR::CStateCharacterLeap::FindTentaclesUser(leaper), firstFound);
    KR::CActorCharacter* other = firstFound == a ? b : a;
    other->GetCharacteristics().m_fBaseST += 10.0f;
    EXPECT_EQ(KR::CStateCharacterLeap::FindTentaclesUser(leaper), other);
    other->GetStatus()->m_bBusy = true;
    EXPECT_EQ(KR::CStateCharacterLeap::FindTentaclesUser(leaper), firstFound);
}

} // namespace
} // namespace LeapTest
