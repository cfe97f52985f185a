// The move states: entering them, walking the planned path, the leave-cell
// checks in their order, the tackler's choice and the arrival.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using MatchWorld::CMatchWorldFixture;

class MoveStatesTest : public CMatchWorldFixture {
protected:
    template <class T>
    static bool Is(const KR::CActorCharacter* character) {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
    // The character stands idle on (x, y) with status OK.
    KR::CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        KR::CActorCharacter* character = Character(t, n);
        character->GetStatus()->SetStatus(KR::STATUS_OK);
        character->ChangeStateIdle();
        return character;
    }
};

TEST_F(MoveStatesTest, TheEntryOperationsEnterTheFormOfTheirName) {
    BuildWorld();
    KR::CActorCharacter* character = Stand(0, 0, 7, 10);
    ASSERT_TRUE(character->PushStateMoveTT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveTT>(character));
    ASSERT_TRUE(character->ChangeStateMoveRT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveRT>(character));
    character->ChangeStateIdle();
    ASSERT_TRUE(character->PushStateMoveRT());
    EXPECT_TRUE(Is<KR::CStateCharacterMoveRT>(character));

    character->ChangeStateIdle();
    ASSERT_TRUE(character->PostChangeStateMoveTT());
    ASSERT_TRUE(character->PostPushStateMove());
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(character)) << "queued entries wait for the machine";
}

} // namespace
