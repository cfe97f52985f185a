// The teleports (lying, crowd, eaten, the walk-outs) in the shared match
// world: their timings, exit points, get-up phases, the leave cue, and the
// way from the idle state's status handling to the team zones.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Gfx/InterpolatedObject.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

using MatchWorld::CStandingFixture;

constexpr int32_t kFrameMs = 100;

class TeleportTest : public CStandingFixture {
protected:
    static bool IsOut(const KR::CActorCharacter* character) {
        return Sdk::IsKindOf<KR::CStateCharacterIsOutOfField>(character->GetCurrentState());
    }
    // Milliseconds of frames until the predicate holds (-1: not within 20 s).
    template <class Predicate>
    int32_t TimeUntil(Predicate predicate) {
        for (int32_t elapsed = 0; elapsed <= 20000; elapsed += kFrameMs) {
            if (predicate()) return elapsed;
            RunFrame(kFrameMs);
        }
        return -1;
    }
    static float GoalZ(const KR::CActorCharacter* character) {
        return character->GetInterpolatedObject()->GetGoal().kPosition.z;
    }
};

TEST_F(TeleportTest, TheWalkOutHeadsFifteenUnitsFurtherFromTheLongAxis) {
    const struct {
        float x, y, exitX;
    } cases[] = {{-3.0f, 4.0f, -18.0f}, {0.0f, -7.0f, 15.0f}, {6.0f, 1.0f, 21.0f}, {-0.5f, 0.0f, -15.5f}};
    for (const auto& c : cases) {
        float exitX = 0.0f, exitY = 0.0f;
        KR::CStateCharacterTeleportWalkOut::GetExitPoint(c.x, c.y, exitX, exitY);
        EXPECT_FLOAT_EQ(exitX, c.exitX) << c.x;
        EXPECT_FLOAT_EQ(exitY, c.y) << "along the pitch the point stays";
    }

    BuildWorld();
    KR::CActorCharacter* left = Standing(0, 0, 5, 10);
    left->SetPosition2D(-3.0f, 2.0f);
    left->GetStatus()->SetStatus(KR::STATUS_OUT_BY_REFEREE);
    auto* walk = new KR::CStateCharacterTeleportOutByReferee();
    ASSERT_TRUE(left->ChangeState(walk));
    EXPECT_FLOAT_EQ(walk->GetExitX(), -18.0f);
    EXPECT_FLOAT_EQ(walk->GetExitY(), 2.0f);

    KR::CActorCharacter* centre = Standing(1, 0, 7, 14);
    centre->GetStatus()->SetStatus(KR::STATUS_VAMPIRE_DIDNT_FEED);
    auto* vampire = new KR::CStateCharacterTeleportVampireDidntFeed();
    ASSERT_TRUE(centre->ChangeState(vampire));
    EXPECT_FLOAT_EQ(vampire->GetExitX(), 15.0f) << "cell 7 lies on x = 0";
}

// Sent off standing, knocked down or stunned: the get-up phases by the
// previous status, then 3000 ms of walking towards the exit point.
TEST_F(TeleportTest, TheSendOffGetUpPhasesFollowThePreviousStatus) {
    const int32_t fall = 2000;  // "FallFtoB"
    const int32_t stand = 2000; // "StandUp"
    const struct {
        int32_t previous;
        bool rollsOver, standsUp;
        int32_t walkAfter;
    } cases[] = {
        {KR::STATUS_OK, true, false, fall},              // rolls over time, "StandUp" once, walks
        {KR::STATUS_KNOCKED_DOWN, false, true, stand},   // "StandUp" at once, walks after it
        {KR::STATUS_STUNNED, true, true, fall + stand},  // "FallFtoB", then "StandUp"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous);
        BuildWorld();
        KR::CActorCharacter* character = Standing(0, 1, 7, 8);
        character->m_fRunSpeed = 5.0f;
        character->GetStatus()->SetStatus(c.previous);
        character->GetStatus()->SetStatus(KR::STATUS_OUT_BY_REFEREE);
        auto* walk = new KR::CStateCharacterTeleportOutByReferee();
        ASSERT_TRUE(character->ChangeState(walk));
        EXPECT_EQ(walk->IsRollingOver(), c.rollsOver);
        EXPECT_EQ(walk->GetStandUpClock() < stand, c.standsUp);
        float x0 = 0.0f, y0 = 0.0f;
        character->GetPosition2D(x0, y0);

        const int32_t walking = TimeUntil([&] { return walk->IsWalking(); });
        EXPECT_EQ(walking, c.walkAfter + kFrameMs) << "the walk starts the frame after the get-up";
        float x1 = 0.0f, y1 = 0.0f;
        character->GetPosition2D(x1, y1);
        EXPECT_FLOAT_EQ(x1, x0 + 5.0f * kFrameMs * 0.001f) << "runs at its run speed, towards +x";
        EXPECT_FLOAT_EQ(y1, y0);
        EXPECT_FLOAT_EQ(character->GetBaseSpeed(), 5.0f);
        EXPECT_NEAR(character->GetTargetOrientation(), 3.0f * 3.14159265f / 2.0f, 1e-5f) << "faces +x";

        const int32_t out = TimeUntil([&] { return IsOut(character); });
        EXPECT_EQ(out, 3000 + kFrameMs) << "past 3000 ms of walking, then out at the next step";
        EXPECT_FLOAT_EQ(character->GetBaseSpeed(), 0.0f) << "the walk-out's Exit stops it";
        DestroyWorld();
    }
}

// A fast walker stops on the exit point and still walks its 3000 ms.
TEST_F(TeleportTest, TheWalkOutNeverRunsPastItsExitPoint) {
    BuildWorld();
    KR::CActorCharacter* character = Standing(1, 2, 3, 12);
    character->m_fRunSpeed = 60.0f;
    character->GetStatus()->SetStatus(KR::STATUS_OUT_BY_REFEREE);
    auto* walk = new KR::CStateCharacterTeleportOutByReferee();
    ASSERT_TRUE(character->ChangeState(walk));
    ASSERT_GE(TimeUntil([&] { return walk->IsWalking(); }), 0);
    RunFrames(10);
    float x = 0.0f, y = 0.0f;
    character->GetPosition2D(x, y);
    EXPECT_FLOAT_EQ(x, walk->GetExitX());
    EXPECT_FLOAT_EQ(y, walk->GetExitY());
    EXPECT_FALSE(IsOut(character)) << "arrival is by time, not by the point";
    EXPECT_EQ(TimeUntil([&] { return IsOut(character); }), 2100) << "1100 ms walked, 2000 more and the arrival step";
}

TEST_F(TeleportTest, LyingOnTheFieldLiesTwoSecondsThenSinksFour) {
    BuildWorld();
    KR::CActorCharacter* character = Standing(0, 0, 6, 6);
    character->GetStatus()->SetStatus(KR::STATUS_KNOCKED_OUT);
    character->SetZone(KR::CActorCharacter::ZONE_KNOCKED_OUT);
    auto* lying = new KR::CStateCharacterTeleportLyingOnField();
    ASSERT_TRUE(character->ChangeState(lying));
    EXPECT_EQ(Match().GetLeaveFieldCueCount(), 1) << "the leave cue at once";
    RunFrames(20);
    EXPECT_EQ(lying->GetLyingTime(), 2000);
    EXPECT_FLOAT_EQ(GoalZ(character), 0.0f) << "lies still for 2000 ms";
    RunFrames(10);
    EXPECT_EQ(lying->GetElapsed(), 1000);
    EXPECT_NEAR(GoalZ(character), -0.15f, 1e-5f) << "0.15 units a second downwards";
    const int32_t out = TimeUntil([&] { return IsOut(character); });
    EXPECT_EQ(out, 3200) << "arrived once 4000 ms are exceeded, out at the next step";
    EXPECT_EQ(character->GetCell(), nullptr);
}

TEST_F(TeleportTest, TheCrowdAsksItsReplayAfter3500MsAndSinksAfter5000) {
    BuildWorld();
    Match().SetInstantReplaysOn(true);
    KR::CActorCharacter* character = Standing(1, 2, 0, 20);
    character->GetStatus()->m_bCrowd = true;
    character->GetStatus()->SetStatus(KR::STATUS_KNOCKED_OUT);
    character->SetZone(KR::CActorCharacter::ZONE_KNOCKED_OUT);
    auto* crowd = new KR::CStateCharacterTeleportBeatenUpByCrowd();
    ASSERT_TRUE(character->ChangeState(crowd));
    EXPECT_EQ(Match().GetLeaveFieldCueCount(), 1);
    RunFrames(35);
    EXPECT_FALSE(Match().IsInstantReplayPending()) << "not before 3500 ms";
    RunFrame();
    EXPECT_EQ(Match().GetInstantReplayKind(), 5);
    EXPECT_EQ(Match().GetInstantReplaySubject(), character);
    EXPECT_FALSE(crowd->IsReplayPending());
    RunFrames(14);
    EXPECT_EQ(crowd->GetLyingTime(), 5000);
    EXPECT_FLOAT_EQ(GoalZ(character), 0.0f);
    const int32_t out = TimeUntil([&] { return IsOut(character); });
    EXPECT_EQ(out, 4200);

    // The crowd's direction: towards the character, along one axis when it
    // lies beside the pitch on the other.
    const struct {
        float x, y, dx, dy;
    } cases[] = {{3.0f, 30.0f, 0.0f, 1.0f}, {-20.0f, -5.0f, -1.0f, 0.0f}, {18.0f, -30.0f, 0.51449573f, -0.85749293f}};
    for (const auto& c : cases) {
        float dx = 0.0f, dy = 0.0f;
        KR::CStateCharacterTeleportBeatenUpByCrowd::GetCrowdDirection(c.x, c.y, 15.0f, 26.0f, dx, dy);
        EXPECT_NEAR(dx, c.dx, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(dy, c.dy, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(TeleportTest, TheNinthLeaverNoLongerTakesTheListedCues) {
    BuildWorld();
    int leavers = 0;
    for (int round = 0; round < 3; ++round) {
        for (int t = 0; t < 2; ++t) {
            for (int n = 0; n < 3 && leavers < 9; ++n, ++leavers) {
                KR::CActorCharacter* character = Standing(t, n, 2 + n, 3 + t);
                character->SetZone(KR::CActorCharacter::ZONE_CASUALTY);
                if (leavers % 2 == 0) character->ChangeStateTeleportEatenByBigGuy();
                else character->ChangeState(new KR::CStateCharacterTeleportLyingOnField());
                EXPECT_EQ(Match().GetLeaveFieldCueCount(), leavers + 1);
            }
        }
    }
    EXPECT_EQ(Match().GetLeaveFieldCueCount(), 9);
    EXPECT_EQ(Match().PlayLeaveFieldCue(), 228) << "past the eighth, the other sound service's cue";
    // The walk-outs play no leave cue.
    KR::CActorCharacter* walker = Standing(0, 0, 7, 7);
    walker->ChangeState(new KR::CStateCharacterTeleportOutByReferee());
    EXPECT_EQ(Match().GetLeaveFieldCueCount(), 10);
}

TEST_F(TeleportTest, EatenByABigGuyIsOutAtOnce) {
    BuildWorld();
    KR::CActorCharacter* character = Standing(0, 2, 9, 9);
    character->SetZone(KR::CActorCharacter::ZONE_CASUALTY);
    ASSERT_TRUE(character->ChangeStateTeleportEatenByBigGuy());
    EXPECT_TRUE(IsOut(character));
    EXPECT_EQ(character->GetCell(), nullptr);
    EXPECT_EQ(Cell(9, 9)->GetOccupant(), nullptr);
}

TEST_F(TeleportTest, ATeleportAfterATeleportOffThePitchSkipsTheStateExit) {
    BuildWorld();
    KR::CActorCharacter* character = Standing(0, 0, 4, 4);
    character->SetZone(KR::CActorCharacter::ZONE_KNOCKED_OUT);
    ASSERT_TRUE(character->ChangeState(new KR::CStateCharacterTeleportLyingOnField()));
    ASSERT_TRUE(character->ChangeStateTeleportEatenByBigGuy());
    EXPECT_FALSE(Log().Has("Exit CStateCharacterTeleportLyingOnField")) << Log().All();
    EXPECT_TRUE(Log().Has("Exit CStateCharacterTeleportEatenByBigGuy")) << "into the out-of-field state it exits";

    // On the pitch the Exit runs.
    KR::CActorCharacter* other = Standing(1, 0, 6, 20);
    ASSERT_TRUE(other->ChangeState(new KR::CStateCharacterTeleportBeatenUpByCrowd()));
    ASSERT_TRUE(other->ChangeState(new KR::CStateCharacterTeleportLyingOnField()));
    EXPECT_TRUE(Log().Has("Exit CStateCharacterTeleportBeatenUpByCrowd"));
}

// From the idle state's status handling through the teleport to the zone.
TEST_F(TeleportTest, IdleSendsEachStatusThroughItsTeleportToItsZone) {
    const struct {
        int32_t status;
        const Sdk::CClassDesc* teleport;
        int32_t zone;
    } cases[] = {
        {KR::STATUS_KNOCKED_OUT, &KR::CStateCharacterTeleportLyingOnField::GetClassDesc(),
         KR::CActorCharacter::ZONE_KNOCKED_OUT},
        {KR::STATUS_SWELTERING_HEAT, &KR::CStateCharacterTeleportLyingOnField::GetClassDesc(),
         KR::CActorCharacter::ZONE_KNOCKED_OUT},
        {KR::STATUS_INJURED, &KR::CStateCharacterTeleportLyingOnField::GetClassDesc(),
         KR::CActorCharacter::ZONE_CASUALTY},
        {KR::STATUS_DEAD, &KR::CStateCharacterTeleportLyingOnField::GetClassDesc(),
         KR::CActorCharacter::ZONE_CASUALTY},
        {KR::STATUS_OUT_BY_REFEREE, &KR::CStateCharacterTeleportOutByReferee::GetClassDesc(),
         KR::CActorCharacter::ZONE_CASUALTY},
        {KR::STATUS_VAMPIRE_DIDNT_FEED, &KR::CStateCharacterTeleportVampireDidntFeed::GetClassDesc(),
         KR::CActorCharacter::ZONE_RESERVES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        BuildWorld();
        Place(1, 1, 8, 15);
        KR::CActorCharacter* character = Character(1, 1);
        character->GetStatus()->SetStatus(c.status);
        ASSERT_TRUE(character->ChangeStateIdle());
        EXPECT_EQ(character->GetZone(), c.zone) << "the zone is set before the teleport";
        EXPECT_EQ(Cell(8, 16)->GetTackleZones(1), 0) << "no tackle zone left behind";
        RunFrame();
        ASSERT_NE(character->GetCurrentState(), nullptr);
        EXPECT_EQ(&character->GetCurrentState()->GetType(), c.teleport);
        EXPECT_TRUE(character->GetStatus()->m_bBusy);
        ASSERT_GE(TimeUntil([&] { return IsOut(character); }), 0);
        EXPECT_EQ(character->GetZone(), c.zone);
        EXPECT_EQ(character->GetCell(), nullptr);
        EXPECT_EQ(Cell(8, 15)->GetOccupant(), nullptr);
        float x = 0.0f, y = 0.0f, sx = 0.0f, sy = 0.0f;
        character->GetPosition2D(x, y);
        ASSERT_TRUE(Team(1).GetZoneSpot(character, c.zone, sx, sy));
        EXPECT_FLOAT_EQ(x, sx);
        EXPECT_FLOAT_EQ(y, sy);
        DestroyWorld();
    }
}

// Both flows use the same teleports.
TEST_F(TeleportTest, TheRealTimeFlowTakesTheSameTeleports) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    BuildWorld(options);
    Match().SetInstantReplaysOn(true);
    Place(0, 0, 7, 9);
    KR::CActorCharacter* character = Character(0, 0);
    character->GetStatus()->SetStatus(KR::STATUS_SWELTERING_HEAT);
    ASSERT_TRUE(character->ChangeStateIdle());
    RunFrame();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportLyingOnField>(character->GetCurrentState()));
    EXPECT_EQ(TimeUntil([&] { return IsOut(character); }), 6200) << "2000 + 4000 ms and the arrival step";
    EXPECT_EQ(character->GetZone(), KR::CActorCharacter::ZONE_KNOCKED_OUT);

    KR::CActorCharacter* beaten = Standing(1, 0, 7, 20);
    ASSERT_TRUE(beaten->ChangeStateTeleportBeatenUpByCrowd());
    RunFrames(40);
    EXPECT_FALSE(Match().IsInstantReplayPending()) << "the real-time match shows no instant replay";
}

// The idle state's marks: regeneration and the crowd go first.
TEST_F(TeleportTest, IdleMarksSendToRegenerationAndToTheCrowd) {
    BuildWorld();
    Place(0, 0, 5, 5);
    KR::CActorCharacter* regenerated = Character(0, 0);
    regenerated->SetZone(KR::CActorCharacter::ZONE_RESERVES);
    regenerated->GetStatus()->m_bRegenerated = true;
    ASSERT_TRUE(regenerated->ChangeStateIdle());
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportRegeneration>(regenerated->GetCurrentState()));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportHealedOnField>(regenerated->GetCurrentState()));
    EXPECT_FALSE(regenerated->GetStatus()->m_bRegenerated) << "the mark is taken";
    EXPECT_TRUE(KR::CStateCharacterTeleport::IsKindOf(regenerated->GetCurrentState()));

    Place(1, 0, 5, 24);
    KR::CActorCharacter* beaten = Character(1, 0);
    beaten->GetStatus()->SetStatus(KR::STATUS_KNOCKED_OUT);
    beaten->GetStatus()->m_bCrowd = true;
    ASSERT_TRUE(beaten->ChangeStateIdle());
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportBeatenUpByCrowd>(beaten->GetCurrentState()));
    EXPECT_FALSE(beaten->GetStatus()->m_bCrowd);

    ASSERT_GE(TimeUntil([&] { return IsOut(regenerated) && IsOut(beaten); }), 0);
    EXPECT_EQ(regenerated->GetZone(), KR::CActorCharacter::ZONE_RESERVES);
    EXPECT_EQ(beaten->GetZone(), KR::CActorCharacter::ZONE_KNOCKED_OUT);
}

// Healed by a balm in the heal wait: the walk-out to the reserves.
TEST_F(TeleportTest, ABalmHealWalksTheCharacterOutToTheReserves) {
    MatchWorld::SWorldOptions options;
    options.uApothecaries = 0;
    BuildWorld(options);
    Team(0).SetBalms(1);
    KR::CActorCharacter* character = Standing(0, 1, 10, 6);
    character->GetStatus()->SetStatus(KR::STATUS_INJURED);
    auto* wait = new KR::CStateCharacterWaitHealTT();
    ASSERT_TRUE(character->PushState(wait));
    ASSERT_TRUE(RunUntil([&] { return character->GetCurrentState() == wait; }, 50)) << "the casualty throw settles";
    ASSERT_FALSE(wait->GetFirstResult().IsNone());

    KR::CStateMsgCharacterHeal balm(0, 0);
    balm.SetCharacter(character);
    EXPECT_TRUE(character->HandleMessage(balm, false));
    EXPECT_EQ(Team(0).GetBalms(), 0);
    EXPECT_EQ(character->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(character->GetZone(), KR::CActorCharacter::ZONE_RESERVES);
    RunFrame();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTeleportHealedOnField>(character->GetCurrentState()));
    ASSERT_GE(TimeUntil([&] { return IsOut(character); }), 0);
    EXPECT_EQ(character->GetZone(), KR::CActorCharacter::ZONE_RESERVES);
    EXPECT_EQ(character->GetCell(), nullptr);
}

} // namespace
