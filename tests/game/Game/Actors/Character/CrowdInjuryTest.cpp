// The crowd's injury of a character pushed out of the pitch.
#include <gtest/gtest.h>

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

} // namespace
