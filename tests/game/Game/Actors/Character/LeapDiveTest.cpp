// The leap over a neighbouring cell and the dive for a loose ball.
#include <gtest/gtest.h>

#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/RulesVersion.h"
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
