// Scenario hook families the characters obey, in the shared match world:
// 46/47 force the casualty roll, 51 stops the heal question's timer, 54
// refuses the order to go to a cell (24, 26 and 52 are tested with their
// choices, heal waits and lying states).
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamChoice.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class HookFamiliesTest : public MatchWorld::CMatchWorldFixture {
protected:
    void Build(const MatchWorld::SWorldOptions& options = MatchWorld::SWorldOptions()) {
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }
};

// 46 ForcingCasualtyNoEffect: the first row (no lasting effect); 47
// ForcingCasualtyDead: the last row, death. With no apothecary and no balm
// the wait ends with the rolled casualty.
TEST_F(HookFamiliesTest, CasualtyHooksForceTheFirstOrTheLastRow) {
    struct Case {
        int hook;
        int32_t status;
        uint8_t entry;
    };
    const Case cases[] = {{46, KR::STATUS_INJURED, 0}, {47, KR::STATUS_DEAD, 17}};
    for (const Case& c : cases) {
        MatchWorld::SWorldOptions options;
        options.uApothecaries = 0;
        Build(options);
        ForceHooks({{c.hook, 1}});
        Place(0, 1, 6, 10);
        KR::CActorCharacter* character = Character(0, 1);
        character->ChangeStateIdle();
        character->GetStatus()->SetStatus(KR::STATUS_INJURED);
        auto* wait = new KR::CStateCharacterWaitHealTT();
        ASSERT_TRUE(character->PushState(wait));
        ASSERT_TRUE(RunUntil([&] { return !character->HoldsState(wait); }, 200)) << "hook " << c.hook;
        EXPECT_EQ(character->GetStatus()->GetStatus(), c.status) << "hook " << c.hook;
        EXPECT_EQ(character->GetStatus()->m_uCasualtyEntry, c.entry) << "hook " << c.hook;
        DestroyWorld();
    }
}

// 51 DisableTimeWaitHeal: a human's heal question waits past its decision
// time; without the hook it answers "no heal" when the time runs out.
TEST_F(HookFamiliesTest, DisableTimeWaitHealStopsTheHumansHealTimer) {
    for (const bool hooked : {false, true}) {
        Build();
        if (hooked) ForceHooks({{51, 1}});
        Team(0).SetPlayerKind(0);
        Match().SetDecisionTimes(1500, 1500);
        Place(0, 0, 6, 10);
        KR::CActorCharacter* character = Character(0, 0);
        KR::CActorPlayerTeam* side = Team(0).GetPlayerTeam();
        ASSERT_TRUE(side->AskNeedHeal(false, character));
        RunFrame();
        auto* choice = Sdk::DynamicCast<KR::CStatePlayerTeamChoice>(side->GetCurrentState());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetName(), "CStatePlayerTeamNeedHealHumanTT");
        EXPECT_EQ(choice->GetLimit(), 500) << "the decision time less 1000";
        RunFrames(20);
        if (hooked) {
            EXPECT_EQ(side->GetCurrentState(), choice) << "still asking";
            EXPECT_FALSE(choice->IsAnswered());
        } else {
            EXPECT_NE(side->GetCurrentState(), choice) << "answered on time-out";
        }
        DestroyWorld();
    }
}

// 54 DisableActionGoto: the order to go to a cell is refused.
TEST_F(HookFamiliesTest, DisableActionGotoRefusesTheMoveOrder) {
    for (const bool hooked : {false, true}) {
        Build();
        if (hooked) ForceHooks({{54, 1}});
        Place(0, 0, 6, 10);
        KR::CActorCharacter* character = Character(0, 0);
        character->ChangeStateIdle();
        RunFrame();
        character->MoveToCell(Cell(6, 12));
        RunFrames(2);
        EXPECT_EQ(Sdk::IsKindOf<KR::CStateCharacterIdle>(character->GetCurrentState()), hooked) << hooked;
        EXPECT_EQ(character->GetCell(), Cell(6, 10));
        DestroyWorld();
    }
}

} // namespace
