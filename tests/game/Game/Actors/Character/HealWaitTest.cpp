// The heal waits, regeneration and the Igor, with computer sides answering
// through the lockstep commands in the shared match world.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using MatchWorld::CMatchWorldFixture;

class HealWaitTest : public CMatchWorldFixture {
protected:
    // The world with the lockstep running, so that the answers execute.
    void Build(const MatchWorld::SWorldOptions& options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }
    KR::CActorCharacter* Hurt(int t, int n, int32_t status) {
        Place(t, n, 5 + n, 10 + t);
        KR::CActorCharacter* character = Character(t, n);
        character->ChangeStateIdle();
        character->GetStatus()->SetStatus(status);
        return character;
    }
    static MatchWorld::SWorldOptions WithSkill(int32_t skill, float value) {
        MatchWorld::SWorldOptions options;
        options.rows[0] = {MatchWorld::SCharacterRow{"Healer", 1, 6, 3, 3, 8, {{skill, value}}},
                           MatchWorld::SCharacterRow{"Other", 1, 6, 3, 3, 8, {}}};
        return options;
    }
};

TEST_F(HealWaitTest, TheComputerCallsItsApothecaryThroughCommand29) {
    Build();
    KR::CActorCharacter* character = Hurt(0, 0, KR::STATUS_INJURED);
    auto* wait = new KR::CStateCharacterWaitHealTT();
    const uint64_t draws = DrawCount();
    ASSERT_TRUE(character->PushState(wait));
    EXPECT_GT(DrawCount(), draws) << "the casualty roll first";
    EXPECT_EQ(Match().GetFirstHealCandidate(), character) << "queued for healing";
    int heals = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            heals += Sdk::IsKindOf<KR::CStatePlayerTeamNeedHealAITT>(Team(0).GetPlayerTeam()->GetCurrentState()) ? 1 : 0;
            return !character->HoldsState(wait);
        },
        600));
    EXPECT_GE(heals, 1) << "the computer side was asked";
    EXPECT_EQ(Team(0).GetApothecaries(), 0) << "the apothecary was used";
    EXPECT_EQ(Match().GetFirstHealCandidate(), nullptr) << "left the heal queue";
    const int32_t status = character->GetStatus()->GetStatus();
    EXPECT_TRUE(status == KR::STATUS_OK || status == KR::STATUS_INJURED || status == KR::STATUS_DEAD) << status;
}

TEST_F(HealWaitTest, WithoutApothecaryNorBalmTheWaitEndsWithTheCasualty) {
    MatchWorld::SWorldOptions options;
    options.uApothecaries = 0;
    Build(options);
    ForceHooks({{47, 1}}); // ForcingCasualtyDead
    KR::CActorCharacter* character = Hurt(0, 1, KR::STATUS_INJURED);
    auto* wait = new KR::CStateCharacterWaitHealTT();
    ASSERT_TRUE(character->PushState(wait));
    ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(wait); }, 200));
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_DEAD);
}

TEST_F(HealWaitTest, DisableApothecaryEndsTheWaitAtOnce) {
    Build();
    ForceHooks({{26, 1}});
    KR::CActorCharacter* character = Hurt(1, 0, KR::STATUS_INJURED);
    const uint64_t draws = DrawCount();
    ASSERT_TRUE(character->PushState(new KR::CStateCharacterWaitHealTT()));
    RunFrames(2);
    // Back in Idle, the status sends the character off through its teleport.
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportLyingOnField>(character->GetCurrentState()));
    EXPECT_EQ(DrawCount(), draws) << "no casualty roll";
}

TEST_F(HealWaitTest, RegenerationSendsTheCharacterToTheReserves) {
    Build(WithSkill(19, 1.0f));
    KR::CActorCharacter* character = Hurt(0, 0, KR::STATUS_INJURED);
    KR::SCasualtyResult result;
    result.uEntry = 3;
    KR::ApplyCasualtyWithRegeneration(*character, result);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(character->GetZone(), KR::CActorTeam::ZONE_RESERVES);
}

TEST_F(HealWaitTest, AFailedRegenerationLeavesTheCasualtyAndTheLastRowKills) {
    Build(WithSkill(19, 7.0f));
    KR::CActorCharacter* character = Hurt(0, 0, KR::STATUS_INJURED);
    KR::SCasualtyResult result;
    result.uEntry = 3;
    KR::ApplyCasualtyWithRegeneration(*character, result);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_INJURED);
    // A decaying character is dead when either die gives the last row.
    KR::CActorCharacter* other = Hurt(0, 1, KR::STATUS_INJURED);
    result.uSubEntry = static_cast<uint8_t>(Match().GetCasualtyTypes().size() - 1);
    KR::ApplyCasualtyWithRegeneration(*other, result);
    EXPECT_EQ(other->GetStatus()->GetStatus(), KR::STATUS_DEAD);
}

TEST_F(HealWaitTest, TheCasualtyLookupTakesTheFirstRowAtOrAboveTheRoundedValue) {
    Build();
    const struct {
        float value;
        uint8_t entry;
    } cases[] = {{1.0f, 0}, {50.4f, 0}, {50.5f, 1}, {83.0f, 16}, {84.0f, 17}, {100.0f, 17}, {101.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(KR::LookUpCasualty(c.value), c.entry) << c.value;
    EXPECT_TRUE(KR::IsDeathCasualty(17));
    EXPECT_FALSE(KR::IsDeathCasualty(16));
}

TEST_F(HealWaitTest, TheComputerUsesItsIgorAndTheIgorIsGoneWhateverTheRoll) {
    Build(WithSkill(19, 7.0f));
    Team(0).SetIgor(true);
    KR::CActorCharacter* character = Hurt(0, 0, KR::STATUS_DEAD);
    ASSERT_TRUE(character->PushState(new KR::CStateCharacterWaitIgor()));
    EXPECT_TRUE(Team(0).GetPlayerTeam()->IsDecisionPending());
    ASSERT_TRUE(RunUntil([&] { return !Team(0).HasIgor(); }, 100)) << "command 87 reached the wait";
    RunFrames(2);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportLyingOnField>(character->GetCurrentState()))
        << "Idle sends the dead character off";
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_DEAD) << "a face never reaches 7";
}

TEST_F(HealWaitTest, AnIgorWaitWithoutRegenerationEndsWithoutAsking) {
    Build();
    KR::CActorCharacter* character = Hurt(1, 1, KR::STATUS_DEAD);
    ASSERT_TRUE(character->PushState(new KR::CStateCharacterWaitIgor()));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(character->GetCurrentState()));
    RunFrames(2);
    EXPECT_EQ(Team(1).GetPlayerTeam()->GetCurrentState(), nullptr);
}

} // namespace
