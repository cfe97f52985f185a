// The crowd's injury of a character pushed out of the pitch.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class CrowdInjuryTest : public MatchWorld::CMatchWorldFixture {};

TEST_F(CrowdInjuryTest, TheTotalAgainstTheInjuryLimitsGivesStatusAndZone) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {MatchWorld::SCharacterRow{"Plain", 1, 6, 3, 3, 8, {}},
                       MatchWorld::SCharacterRow{"ThickSkull", 1, 6, 3, 3, 8, {{63, 0.0f}}}};
    BuildWorld(options);
    // The shipped limits: knocked out from 8, casualty from 10.
    const struct {
        int number;
        float die;
        int32_t status;
        int32_t zone;
    } cases[] = {
        {0, 7.0f, KR::STATUS_OK, KR::CActorTeam::ZONE_RESERVES},
        {0, 8.0f, KR::STATUS_KNOCKED_OUT, KR::CActorTeam::ZONE_KNOCKED_OUT},
        {0, 9.9f, KR::STATUS_KNOCKED_OUT, KR::CActorTeam::ZONE_KNOCKED_OUT},
        {0, 10.0f, KR::STATUS_INJURED, KR::CActorTeam::ZONE_CASUALTY},
        {1, 8.0f, KR::STATUS_OK, KR::CActorTeam::ZONE_RESERVES},
        {1, 9.0f, KR::STATUS_KNOCKED_OUT, KR::CActorTeam::ZONE_KNOCKED_OUT},
    };
    for (const auto& c : cases) {
        Place(0, c.number, 5, 5 + c.number);
        const KR::SCrowdInjuryOutcome outcome = KR::ApplyCrowdInjuryTo(*Character(0, c.number), c.die);
        EXPECT_EQ(outcome.iStatus, c.status) << c.number << " " << c.die;
        EXPECT_EQ(Character(0, c.number)->GetStatus()->GetStatus(), c.status);
        EXPECT_EQ(Character(0, c.number)->GetZone(), c.zone);
        EXPECT_EQ(outcome.iPendingKind, c.status == KR::STATUS_OK ? 0 : c.status == KR::STATUS_KNOCKED_OUT ? 1 : 2);
        EXPECT_FALSE(outcome.bCountedAtOnce) << "counted once, through the pending record";
    }
}

TEST_F(CrowdInjuryTest, ExtraTimeTurnsACasualtyIntoAKnockOutAndCountsNothing) {
    BuildWorld();
    Match().SetInExtraTime(true);
    Place(1, 0, 5, 20);
    const KR::SCrowdInjuryOutcome outcome = KR::ApplyCrowdInjuryTo(*Character(1, 0), 12.0f);
    EXPECT_EQ(outcome.iStatus, KR::STATUS_KNOCKED_OUT);
    EXPECT_EQ(Character(1, 0)->GetZone(), KR::CActorTeam::ZONE_KNOCKED_OUT);
    EXPECT_EQ(outcome.iPendingKind, -1);
    EXPECT_FALSE(outcome.bCountedAtOnce);
}

TEST_F(CrowdInjuryTest, OffThePitchTheCharacterTakesItsZoneSpotAndItsPose) {
    BuildWorld();
    Place(0, 1, 6, 6);
    KR::CActorCharacter* reserve = Character(0, 1);
    KR::CCell* left = reserve->GetCell();
    Team(0).SetCharacterZone(reserve, KR::CActorTeam::ZONE_RESERVES);
    auto* out = new KR::CStateCharacterIsOutOfField();
    ASSERT_TRUE(reserve->ChangeState(out));
    EXPECT_TRUE(out->IsStanding());
    EXPECT_EQ(reserve->GetCell(), nullptr);
    EXPECT_EQ(left->GetOccupant(), nullptr);
    float x = 0.0f, y = 0.0f, sx = 0.0f, sy = 0.0f;
    reserve->GetPosition2D(x, y);
    ASSERT_TRUE(Team(0).GetZoneSpot(reserve, KR::CActorTeam::ZONE_RESERVES, sx, sy));
    EXPECT_FLOAT_EQ(x, sx);
    EXPECT_FLOAT_EQ(y, sy);
    // A sent-off character stands in the casualty box; an injured one lies.
    Place(0, 2, 7, 7);
    KR::CActorCharacter* sentOff = Character(0, 2);
    sentOff->GetStatus()->SetStatus(KR::STATUS_OUT_BY_REFEREE);
    Team(0).SetCharacterZone(sentOff, KR::CActorTeam::ZONE_CASUALTY);
    auto* standing = new KR::CStateCharacterIsOutOfField();
    ASSERT_TRUE(sentOff->ChangeState(standing));
    EXPECT_TRUE(standing->IsStanding());
    sentOff->GetStatus()->SetStatus(KR::STATUS_INJURED);
    auto* lying = new KR::CStateCharacterIsOutOfField();
    ASSERT_TRUE(sentOff->ChangeState(lying));
    EXPECT_FALSE(lying->IsStanding());
}

} // namespace
