// The real-time heal wait: the announcement, the time-out held by the
// scenario hook, and the apothecary's result against the first one.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using MatchWorld::CMatchWorldFixture;

constexpr int kHookNoEffect = 46;   // ForcingCasualtyNoEffect
constexpr int kHookDead = 47;       // ForcingCasualtyDead
constexpr int kHookHoldHeal = 51;   // DisableTimeWaitHeal

class WaitHealRTTest : public CMatchWorldFixture {
protected:
    void SetUp() override {
        MatchWorld::SWorldOptions options;
        options.bRealTime = true;
        BuildWorld(options);
    }
    // An injured character in its real-time heal wait, the casualty throw
    // settled.
    KR::CStateCharacterWaitHealRT* Wait(KR::CActorCharacter* character) {
        character->ChangeStateIdle();
        character->GetStatus()->SetStatus(KR::STATUS_INJURED);
        auto* wait = new KR::CStateCharacterWaitHealRT();
        if (!character->PushState(wait)) return nullptr;
        if (!RunUntil([&] { return character->GetCurrentState() == wait; }, 50)) return nullptr;
        return wait;
    }
    void CallApothecary(KR::CActorCharacter* character) {
        KR::CStateMsgCharacterHeal heal(1, 0);
        heal.SetCharacter(character);
        EXPECT_TRUE(character->HandleMessage(heal, false));
    }
    bool Logged(int32_t textId) {
        const auto& log = Gui().GetMatchLog();
        return std::any_of(log.begin(), log.end(),
                           [&](const KR::SMatchLogEntry& e) { return e.iKind == 13 && e.iTextId == textId; });
    }
};

TEST_F(WaitHealRTTest, TheWaitIsAnnouncedAndTimesOutAfterTheDurationUnlessTheHookHoldsIt) {
    ForceHooks({{kHookHoldHeal, 1}});
    Place(0, 0, 5, 10);
    KR::CActorCharacter* character = Character(0, 0);
    KR::CStateCharacterWaitHealRT* wait = Wait(character);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->IsAnnounced());
    EXPECT_EQ(wait->GetLimit(), 4000) << "the shipped WaitHealDuration";
    EXPECT_FALSE(wait->GetFirstResult().IsNone());
    RunFrames(80);
    EXPECT_TRUE(character->HoldsState(wait)) << "DisableTimeWaitHeal holds the timer";
    EXPECT_EQ(wait->GetElapsed(), 0);
    ClearHooks();
    RunFrames(30);
    ASSERT_TRUE(character->HoldsState(wait)) << "4 s not reached";
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(wait); }, 20));
    const int32_t status = character->GetStatus()->GetStatus();
    EXPECT_TRUE(status == KR::STATUS_INJURED || status == KR::STATUS_DEAD) << "the casualty applied: " << status;
}

TEST_F(WaitHealRTTest, AnEqualApothecaryResultKeepsTheFirst) {
    ForceHooks({{kHookDead, 1}});
    Place(0, 1, 6, 10);
    KR::CActorCharacter* character = Character(0, 1);
    KR::CStateCharacterWaitHealRT* wait = Wait(character);
    ASSERT_NE(wait, nullptr);
    const uint8_t death = static_cast<uint8_t>(Match().GetCasualtyTypes().size() - 1);
    ASSERT_EQ(wait->GetFirstResult().uEntry, death);
    CallApothecary(character);
    EXPECT_EQ(Team(0).GetApothecaries(), 0);
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(wait); }, 30)) << "ends without waiting for the time";
    EXPECT_TRUE(Logged(368));
    EXPECT_FALSE(Logged(367));
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_DEAD);
}

TEST_F(WaitHealRTTest, AnApothecaryResultWithoutLastingDamageHealsOnThePitch) {
    ForceHooks({{kHookDead, 1}});
    Place(1, 0, 7, 11);
    KR::CActorCharacter* character = Character(1, 0);
    KR::CStateCharacterWaitHealRT* wait = Wait(character);
    ASSERT_NE(wait, nullptr);
    ForceHooks({{kHookNoEffect, 1}});
    CallApothecary(character);
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(wait); }, 30));
    EXPECT_TRUE(Logged(366));
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK) << "the first (dead) result is not applied";
    EXPECT_EQ(character->GetZone(), KR::CActorCharacter::ZONE_RESERVES);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportHealedOnField>(character->GetCurrentState()));
}

} // namespace
