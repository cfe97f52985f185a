// A character pushed over the touch line: the walk to its crowd spot, the
// crowd's injury throw there, then the idle state below sends it to its zone.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterOutOfField.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Scenario/Hooks.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

class MoveOutOfFieldTest : public MatchWorld::CStandingFixture {
protected:
    template <class T>
    static bool Is(const KR::CActorCharacter* character) {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
    // A character standing on the edge cell (0, y), over a placeholder state
    // (the push that sends it out), with its crowd spot 4 units further out.
    KR::CActorCharacter* PushedOut(int t, int n, int y) {
        KR::CActorCharacter* character = Standing(t, n, 0, y);
        EXPECT_TRUE(character->PushState(new KR::CStateCharacter()));
        const KR::SPitchPoint centre = Cell(0, y)->GetCentre();
        character->m_afMoveOutPoint[0] = centre.x - 4.0f;
        character->m_afMoveOutPoint[1] = centre.y;
        EXPECT_TRUE(character->PostChangeStateMoveOutOfField());
        return character;
    }
};

// The forced injury hooks give the crowd's outcome: stunned to the reserves,
// a casualty to the casualty box; the walk leaves the cell at once, reaches
// the spot before the throw, and the state pops back to idle, which takes
// the character off through the crowd teleport.
TEST_F(MoveOutOfFieldTest, TheCrowdThrowOnTheSpotDecidesStatusAndZone) {
    const struct {
        int hook;
        int32_t status;
        int32_t zone;
    } cases[] = {
        {KR::Scenario::HOOK_FORCING_INJURY_STUNNED, KR::STATUS_OK, KR::CActorTeam::ZONE_RESERVES},
        {KR::Scenario::HOOK_FORCING_INJURY_CASUALTY, KR::STATUS_INJURED, KR::CActorTeam::ZONE_CASUALTY},
    };
    int n = 0;
    for (const auto& c : cases) {
        BuildWorld();
        ForceHooks({{c.hook, 1}});
        KR::CActorCharacter* character = PushedOut(0, n, 10);
        KR::CCell* left = Cell(0, 10);
        RunFrame();
        ASSERT_TRUE(Is<KR::CStateCharacterMoveOutOfField>(character)) << c.hook;
        auto* walk = static_cast<KR::CStateCharacterMoveOutOfField*>(character->GetCurrentState());
        EXPECT_EQ(walk->GetLeftCell(), left);
        EXPECT_EQ(left->GetOccupant(), nullptr) << "the cell is left at once";
        EXPECT_EQ(character->GetCell(), nullptr);
        EXPECT_TRUE(character->GetStatus()->m_bBusy);
        EXPECT_FALSE(character->IsAtMoveOutPoint());
        EXPECT_EQ(character->GetZone(), KR::CActorTeam::ZONE_PITCH) << "no throw before the spot";

        ASSERT_TRUE(RunUntil([&] { return !Is<KR::CStateCharacterMoveOutOfField>(character); }, 300)) << c.hook;
        // A casualty goes on to its casualty roll (injured or dead).
        if (c.status == KR::STATUS_INJURED)
            EXPECT_TRUE(character->GetStatus()->GetStatus() == KR::STATUS_INJURED ||
                        character->GetStatus()->GetStatus() == KR::STATUS_DEAD);
        else
            EXPECT_EQ(character->GetStatus()->GetStatus(), c.status) << c.hook;
        EXPECT_EQ(character->GetZone(), c.zone) << c.hook;
        EXPECT_FALSE(Team(0).GetTurnovers().empty()) << "the team is asked for a turnover";
        ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIsOutOfField>(character); }, 400))
            << "idle sends the crowd's victim off the pitch: " << character->GetCurrentState()->GetType().GetName();
        EXPECT_EQ(character->GetZone(), c.zone) << c.hook;
        EXPECT_FALSE(character->GetStatus()->m_bCrowd) << "the crowd mark is taken by idle";
        DestroyWorld();
        ++n;
    }
}

TEST_F(MoveOutOfFieldTest, TheMoveOutPointIsReachedWithinAThousandth) {
    BuildWorld();
    KR::CActorCharacter* character = Standing(1, 0, 3, 3);
    float x = 0.0f, y = 0.0f;
    character->GetPosition2D(x, y);
    const struct {
        float dx;
        bool at;
    } cases[] = {{0.0f, true}, {0.0009f, true}, {0.0011f, false}, {-2.0f, false}};
    for (const auto& c : cases) {
        character->m_afMoveOutPoint[0] = x + c.dx;
        character->m_afMoveOutPoint[1] = y;
        EXPECT_EQ(character->IsAtMoveOutPoint(), c.at) << c.dx;
    }
}

} // namespace
