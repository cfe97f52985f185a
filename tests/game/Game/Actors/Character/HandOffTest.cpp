// The hand-off: the catch roll with the hand-off modifier, the exchange and
// its timeline, once per turn (a refused hand-off spent too), NoHands.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/Character/PassFixture.h"

namespace {

class HandOffTest : public PassTest::CPassFixture {
protected:
    // Giver (0, 0) at (7, 8) with the ball, receiver (0, 1) next to it at (7, 9).
    void SetUpHandOff(MatchWorld::SWorldOptions options = MatchWorld::SWorldOptions()) {
        BuildPassWorld(options);
        m_pGiver = Standing(0, 0, 7, 8);
        m_pReceiver = Standing(0, 1, 7, 9);
        Standing(0, 2, 1, 1);
        Standing(1, 0, 13, 20);
        Standing(1, 1, 14, 22);
        Standing(1, 2, 0, 22);
        GiveBall(m_pGiver);
        Match().SetActiveTeam(&Team(0));
    }
    // The receiver waits, the giver starts its hand-off towards it.
    void StartHandOff() {
        ASSERT_TRUE(m_pReceiver->PushStateWaitAction());
        m_pGiver->SetActionTarget(m_pReceiver);
        ASSERT_TRUE(m_pGiver->PushStateTo<KR::CStateCharacterHandOff>());
    }
    KR::CStateCharacterHandOff* HandOffOf() const {
        return Sdk::DynamicCast<KR::CStateCharacterHandOff>(m_pGiver->GetCurrentState());
    }
    bool IsHandingOff() const {
        for (size_t k = 0; k < 4; ++k)
            if (Sdk::IsKindOf<KR::CStateCharacterHandOff>(m_pGiver->GetState(k))) return true;
        return false;
    }

    KR::CActorCharacter* m_pGiver = nullptr;
    KR::CActorCharacter* m_pReceiver = nullptr;
};

TEST_F(HandOffTest, CaughtHandOffGivesTheBallAtOnceAndEndsWithTheAnimation) {
    SetUpHandOff();
    ForceHooks({{kHookCatchBall, 1}});
    StartHandOff();
    // The catch roll runs on the giver for the receiver, with the hand-off modifier.
    ASSERT_TRUE(RunUntil([&] { return HandOffOf() != nullptr && HandOffOf()->IsExchanged(); }, 100, 16));
    KR::CStateCharacterHandOff* handOff = HandOffOf();
    EXPECT_EQ(handOff->GetCatchResult(), 0);
    EXPECT_FLOAT_EQ(Ball().GetCatchModifier(),
                    Match().GetTuningRecords().m_actionProbabilities.m_fBallHandOffModifier);
    EXPECT_EQ(Ball().GetCarrier(), m_pReceiver);
    EXPECT_EQ(Ball().GetThrower(), m_pGiver);
    ASSERT_NE(Ball().GetThrowable(), nullptr);
    EXPECT_EQ(Ball().GetThrowable()->GetPendingTarget(), m_pReceiver);
    int32_t key = 0;
    KR::GetAnimationKeyTimes(KR::FindCharacterAnimation("HandOff"), &key, nullptr);
    EXPECT_EQ(key, 167);
    // Both states end once the "HandOff" animation has run.
    const int32_t length = KR::GetAnimationLength(KR::FindCharacterAnimation("HandOff"));
    EXPECT_EQ(handOff->GetRemainingMs(), length);
    int elapsed = 0;
    while (IsHandingOff() && elapsed < 5000) {
        RunFrame(16);
        elapsed += 16;
    }
    EXPECT_FALSE(IsHandingOff());
    EXPECT_GE(elapsed, length);
    EXPECT_LE(elapsed, length + 3 * 16);
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(m_pReceiver->GetCurrentState()));
    EXPECT_TRUE(Match().IsHandOffUsed());
    EXPECT_EQ(m_pGiver->GetActionTarget(), nullptr);
}

TEST_F(HandOffTest, ReceiverWithoutHandsFailsWithoutARoll) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {Row("Giver"), Row("NoHands", KR::SKILL_NO_HANDS), Row("Other")};
    SetUpHandOff(options);
    StartHandOff();
    KR::CStateCharacterHandOff* handOff = HandOffOf();
    ASSERT_NE(handOff, nullptr);
    EXPECT_TRUE(handOff->IsExchanged());
    EXPECT_EQ(handOff->GetCatchResult(), 1);
    EXPECT_EQ(handOff->GetCatchRoll().m_fValue, -1.0f);
    // No roll was logged (the ball's bounce may draw its direction).
    EXPECT_EQ(CountLog(49), 0u);
    EXPECT_EQ(CountFloating(901), 1u);
    EXPECT_NE(Ball().GetCarrier(), m_pReceiver);
}

TEST_F(HandOffTest, OnlyOneHandOffPerTurnAndARefusedOneIsSpentToo) {
    SetUpHandOff();
    // A receiver lying down: refused at once, the hand-off is spent anyway.
    m_pReceiver->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    StartHandOff();
    RunFrames(2, 16);
    EXPECT_FALSE(IsHandingOff());
    EXPECT_EQ(Ball().GetCarrier(), m_pGiver);
    EXPECT_TRUE(Match().IsHandOffUsed());
    // Standing again: the second hand-off of the turn is refused by pops.
    m_pReceiver->GetStatus()->SetStatus(KR::STATUS_OK);
    ForceHooks({{kHookCatchBall, 1}});
    StartHandOff();
    RunFrames(3, 16);
    EXPECT_FALSE(IsHandingOff());
    EXPECT_EQ(Ball().GetCarrier(), m_pGiver);
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(m_pReceiver->GetCurrentState()));
}

} // namespace
