// Knocked down, stunned and standing up, through the character's machine in
// the shared match world.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using MatchWorld::CMatchWorldFixture;

class LyingStatesTest : public CMatchWorldFixture {
protected:
    // The world with the lockstep running, so that the answers execute.
    void Build(const MatchWorld::SWorldOptions& options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }
    // The character lies in the lying state of its status, above Idle.
    KR::CActorCharacter* Lay(int t, int n, int32_t status) {
        Place(t, n, 5 + n, 10 + t);
        KR::CActorCharacter* character = Character(t, n);
        character->ChangeStateIdle();
        character->GetStatus()->SetStatus(status);
        if (status == KR::STATUS_STUNNED) character->PostPushStateTo<KR::CStateCharacterStunnedTT>();
        else character->PostPushStateTo<KR::CStateCharacterKnockedDownTT>();
        RunFrame();
        return character;
    }
    template <class T>
    bool Is(const KR::CActorCharacter* character) const {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
};

TEST_F(LyingStatesTest, AShortMoverRollsToStandUpAndSpendsItsSquaresEitherWay) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {MatchWorld::SCharacterRow{"Slow", 1, 2, 3, 3, 8, {}}};
    Build(options);
    KR::CActorCharacter* character = Lay(0, 0, KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(Is<KR::CStateCharacterKnockedDownTT>(character));
    EXPECT_GT(character->GetFirstTurnToAct(), Match().GetTurnNumber())
        << "a knocked-down character of the active team has acted";
    auto* standing = new KR::CStateCharacterStandingUp();
    const size_t logged = Gui().GetMatchLog().size();
    ASSERT_TRUE(character->PushState(standing));
    EXPECT_EQ(standing->GetCost(), 2) << "the whole allowance";
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(standing); }, 400));
    EXPECT_EQ(character->m_uiSquaresMoved, 2);
    const int32_t status = character->GetStatus()->GetStatus();
    EXPECT_TRUE(status == KR::STATUS_OK || status == KR::STATUS_KNOCKED_DOWN);
    ASSERT_GT(Gui().GetMatchLog().size(), logged) << "the stand-up roll was thrown and logged";
}

TEST_F(LyingStatesTest, StandingUpWithinTheAllowanceCostsThreeSquaresAndNoRoll) {
    Build();
    KR::CActorCharacter* character = Lay(0, 1, KR::STATUS_KNOCKED_DOWN);
    const uint64_t draws = DrawCount();
    ASSERT_TRUE(character->PushStateTo<KR::CStateCharacterStandingUp>());
    auto* standing = Sdk::DynamicCast<KR::CStateCharacterStandingUp>(character->GetCurrentState());
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->IsFailed(), 0);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(character->m_uiSquaresMoved, 3);
    EXPECT_EQ(DrawCount(), draws);
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(standing); }, 100));
}

TEST_F(LyingStatesTest, JumpUpStandsForFreeToMoveAndRollsOnlyToBlock) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {MatchWorld::SCharacterRow{"Jumper", 1, 6, 3, 3, 8, {{41, 0.0f}}},
                       MatchWorld::SCharacterRow{"Blocker", 1, 6, 3, 3, 8, {{41, 0.0f}}}};
    Build(options);
    KR::CActorCharacter* mover = Lay(0, 0, KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(mover->PushStateTo<KR::CStateCharacterStandingUp>());
    auto* standing = Sdk::DynamicCast<KR::CStateCharacterStandingUp>(mover->GetCurrentState());
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->GetCost(), 0);
    EXPECT_EQ(mover->GetStatus()->GetStatus(), KR::STATUS_OK);

    KR::CActorCharacter* blocker = Lay(0, 1, KR::STATUS_KNOCKED_DOWN);
    blocker->SetPendingOrder(Character(1, 0), 2, nullptr);
    auto* jumping = new KR::CStateCharacterStandingUp();
    ASSERT_TRUE(blocker->PushState(jumping));
    ASSERT_TRUE(RunUntil([&] { return jumping->GetJumpUpResult() != -1; }, 200)) << "the jump-up roll was thrown";
    EXPECT_EQ(jumping->GetCost(), 0);
    EXPECT_EQ(blocker->GetStatus()->GetStatus() == KR::STATUS_OK, jumping->GetJumpUpResult() == 0);
}

TEST_F(LyingStatesTest, AStunnedCharacterRollsOverWhenItsTeamsTurnStarts) {
    Build();
    Match().SetActiveTeam(&Team(1));
    KR::CActorCharacter* character = Lay(0, 0, KR::STATUS_STUNNED);
    ASSERT_TRUE(Is<KR::CStateCharacterStunnedTT>(character));
    // Its own team's end of turn is ignored.
    KR::CStateMsgMatchTTGameplayEndTurn ownEnd(0, 0);
    Game().HandleMessage(ownEnd, true);
    RunFrames(2);
    EXPECT_TRUE(Is<KR::CStateCharacterStunnedTT>(character));
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_STUNNED);
    // Its team's turn starts.
    Match().SetActiveTeam(&Team(0));
    KR::CStateMsgMatchStart start;
    Game().HandleMessage(start, true);
    RunFrames(3);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
    EXPECT_TRUE(Is<KR::CStateCharacterKnockedDownTT>(character));
    EXPECT_GT(character->GetFirstTurnToAct(), Match().GetTurnNumber()) << "it may not act in that turn";
}

TEST_F(LyingStatesTest, TheOtherTeamsEndOfTurnRollsAStunnedCharacterOver) {
    Build();
    KR::CActorCharacter* character = Lay(0, 2, KR::STATUS_STUNNED);
    KR::CStateMsgMatchTTGameplayEndTurn otherEnd(1, 0);
    Game().HandleMessage(otherEnd, true);
    RunFrames(3);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
}

TEST_F(LyingStatesTest, ALyingStateWithAnotherStatusPopsAtOnce) {
    Build();
    Place(0, 0, 5, 5);
    KR::CActorCharacter* character = Character(0, 0);
    character->ChangeStateIdle();
    character->GetStatus()->SetStatus(KR::STATUS_OK);
    ASSERT_TRUE(character->PushStateTo<KR::CStateCharacterStunnedTT>());
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(character));
    ASSERT_TRUE(character->PushStateTo<KR::CStateCharacterKnockedDownTT>());
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(character));
}

TEST_F(LyingStatesTest, RealTimeGetsUpAfterTheKnockDownTimeUnlessTheHookStopsIt) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    Build(options);
    ForceHooks({{52, 1}});
    Place(0, 0, 5, 5);
    KR::CActorCharacter* character = Character(0, 0);
    character->ChangeStateIdle();
    character->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(character->PushStateTo<KR::CStateCharacterKnockedDownRT>());
    RunFrames(60);
    EXPECT_TRUE(Is<KR::CStateCharacterKnockedDownRT>(character)) << "DisableTimeKnockDown";
    ClearHooks();
    ASSERT_TRUE(RunUntil([&] { return character->GetStatus()->GetStatus() == KR::STATUS_OK; }, 60));
    EXPECT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIdle>(character); }, 100));
}

TEST_F(LyingStatesTest, RealTimeStunnedRollsOverAfterTheStunnedTime) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    Build(options);
    Place(0, 1, 6, 5);
    KR::CActorCharacter* character = Character(0, 1);
    character->ChangeStateIdle();
    character->GetStatus()->SetStatus(KR::STATUS_STUNNED);
    ASSERT_TRUE(character->PushStateTo<KR::CStateCharacterStunnedRT>());
    RunFrames(45);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_STUNNED) << "5 s not reached";
    ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterKnockedDownRT>(character); }, 20));
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
}

} // namespace
