// The ball actor on the shared match world: hold counters, carrier
// bookkeeping and metres, the throw turnover, bounces, flights stepped by
// fixed frames, touchdown detection, the throw-in cells.

#include <gtest/gtest.h>

#include <cmath>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

constexpr size_t kRun = KR::CActorBall::kStatMetersRunning;
constexpr size_t kPass = KR::CActorBall::kStatMetersPassing;

class BallActorTest : public MatchWorld::CMatchWorldFixture {
protected:
    // A character standing on a cell, idle.
    KR::CActorCharacter* Standing(int t, int n, int x, int y) {
        Place(t, n, x, y);
        KR::CActorCharacter* character = Character(t, n);
        character->GetStatus()->SetStatus(KR::STATUS_OK);
        return character;
    }
    // The log entries of a text id.
    std::vector<KR::SMatchLogEntry> Entries(int32_t textId) const {
        std::vector<KR::SMatchLogEntry> out;
        for (const KR::SMatchLogEntry& entry : const_cast<BallActorTest*>(this)->Gui().GetMatchLog()) {
            if (entry.iTextId == textId) out.push_back(entry);
        }
        return out;
    }
    static KR::SPitchPoint Centre(KR::CCell* cell) { return cell->GetCentre(); }
};

TEST_F(BallActorTest, HoldCountersNestBalanceAndStopAtZero) {
    BuildWorld();
    for (int index = 0; index < KR::CActorBall::kHoldCounters; ++index) {
        Ball().AddHold(true, index);
        Ball().AddHold(true, (index + 1) % KR::CActorBall::kHoldCounters);
        EXPECT_TRUE(Ball().IsOnHold()) << index;
        Ball().AddHold(false, index);
        EXPECT_TRUE(Ball().IsOnHold()) << "the other family still holds " << index;
        Ball().AddHold(false, (index + 1) % KR::CActorBall::kHoldCounters);
        EXPECT_FALSE(Ball().IsOnHold()) << index;
        Ball().AddHold(false, index);
        EXPECT_EQ(Ball().GetHoldCount(index), 0) << "an unpaired lower stops at 0";
    }
    Ball().AddHold(true, 6);
    Ball().AddHold(true, -1);
    EXPECT_FALSE(Ball().IsOnHold()) << "indexes out of range are ignored";
    Ball().AddHold(true, 2);
    Ball().AddHold(true, 5);
    EXPECT_TRUE(Ball().IsHidden());
    Ball().ClearHolds();
    EXPECT_FALSE(Ball().IsOnHold());
    EXPECT_FALSE(Ball().IsHidden());
}

TEST_F(BallActorTest, CarrierBookkeepingAndPassingMetres) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10); // side 1: forward is a higher row
    KR::CActorCharacter* mate = Standing(0, 1, 7, 14);
    KR::CActorCharacter* opponent = Standing(1, 0, 8, 14);

    Ball().SetCarrier(thrower);
    EXPECT_EQ(Ball().GetLastCarrier(), thrower);
    EXPECT_EQ(Ball().GetPreviousCarrier(), nullptr);
    EXPECT_EQ(Ball().GetLastTrackedCell(), Cell(7, 10));
    Ball().SetThrower(thrower);
    Ball().SetCarrier(nullptr);
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(Ball().GetLastCarrier(), thrower) << "the last carrier stays after a release";
    EXPECT_EQ(Ball().GetPreviousCarrier(), thrower);

    Ball().SetCarrier(mate);
    EXPECT_EQ(thrower->GetStatistic(kPass), 2) << "a team-mate beyond the last tracked row";
    EXPECT_EQ(Ball().GetPreviousCarrier(), nullptr);
    Ball().SetCarrier(mate);
    EXPECT_EQ(thrower->GetStatistic(kPass), 2) << "the same carrier changes nothing";

    Ball().SetCarrier(nullptr);
    Ball().SetCarrier(opponent);
    EXPECT_EQ(thrower->GetStatistic(kPass), 2) << "an opponent credits nothing";
    EXPECT_EQ(Ball().GetLastCarrier(), opponent);
}

TEST_F(BallActorTest, RunningMetresCountForwardStepsOutsideExtraTime) {
    BuildWorld();
    KR::CActorCharacter* runner = Standing(1, 0, 7, 10); // side 0: forward is a lower row
    Ball().GiveTo(runner);
    for (int row : {9, 8, 7, 8}) {
        Place(1, 0, 7, row);
        Ball().TrackCell();
    }
    EXPECT_EQ(runner->GetStatistic(kRun), 6) << "three steps forward, one back";
    EXPECT_EQ(Ball().GetCell(), Cell(7, 8));
    Match().SetInExtraTime(true);
    Place(1, 0, 7, 6);
    Ball().TrackCell();
    EXPECT_EQ(runner->GetStatistic(kRun), 6) << "nothing counts in extra time";
}

TEST_F(BallActorTest, ThrowTurnoverOnlyWhenNoTeamMateHoldsTheBall) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    KR::CActorCharacter* mate = Standing(0, 1, 7, 12);
    KR::CActorCharacter* opponent = Standing(1, 0, 8, 12);

    Ball().SetThrower(thrower);
    Ball().SetCarrier(mate);
    Ball().CheckThrowTurnover();
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_EQ(Ball().GetThrower(), nullptr);

    Ball().SetThrower(thrower);
    Ball().SetTargetReceiver(mate);
    Ball().SetCarrier(opponent);
    Ball().CheckThrowTurnover();
    ASSERT_EQ(Team(0).GetTurnovers().size(), 1u);
    EXPECT_EQ(Team(0).GetTurnovers()[0].iReason, 1);
    EXPECT_EQ(Ball().GetTargetReceiver(), nullptr);

    Ball().CheckThrowTurnover();
    EXPECT_EQ(Team(0).GetTurnovers().size(), 1u) << "no thrower, no turnover";
}

// A pass to an empty cell: the flight lands, bounces once and comes to rest;
// resting on the empty cell costs the thrower's team a turnover (reason 1).
TEST_F(BallActorTest, APassLandingOnAnEmptyCellBouncesAndCostsATurnover) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION, 2}}); // index 1: (0, +1)
    Ball().GiveTo(thrower);
    Ball().SetThrower(thrower);
    ASSERT_TRUE(Ball().LaunchToCell(Cell(7, 16), 3.0f));
    EXPECT_TRUE(Ball().IsLaunched());
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(Ball().GetPreviousCarrier(), thrower);
    ASSERT_TRUE(RunUntil([&] { return Ball().IsIdle(); }, 200, 50));
    EXPECT_EQ(Ball().GetCell(), Cell(7, 17)) << "one cell along +y";
    ASSERT_EQ(Team(0).GetTurnovers().size(), 1u);
    EXPECT_EQ(Team(0).GetTurnovers()[0].iReason, 1);
    EXPECT_EQ(Ball().GetThrower(), nullptr);
    EXPECT_EQ(thrower->GetStatistic(kPass), 2 * 7) << "2 m per forward row of the flight";
}

// A flight stepped by fixed frames ends on its target: landed exactly there
// after the flight's own time, whatever the frame length.
TEST_F(BallActorTest, AFlightSteppedByFixedFramesLandsOnItsTarget) {
    for (int32_t frame : {20, 50, 100}) {
        BuildWorld();
        Ball().PlaceAtCell(Cell(7, 12));
        const PrPoint3 start = Ball().GetPosition();
        KR::CCell* target = Cell(10, 20);
        ASSERT_TRUE(Ball().Launch(KR::CActorBall::kFlightToPoint, start,
                                  PrPoint3(Centre(target).x, Centre(target).y, KR::CActorBall::kRestHeight), 0, 4.0f,
                                  false));
        const float total = Ball().GetThrowable()->GetTotalTime();
        EXPECT_GT(total, 1.0f);
        int frames = 0;
        bool rose = false;
        while (!Ball().IsFlightLanded() && frames < 400) {
            RunFrame(frame);
            ++frames;
            rose = rose || Ball().GetPosition().z > 2.0f;
        }
        ASSERT_TRUE(Ball().IsFlightLanded()) << frame;
        EXPECT_TRUE(rose) << "the flight rises towards its apex";
        EXPECT_NEAR(static_cast<float>(frames * frame) * 0.001f, total, frame * 0.001f + 1e-4f) << frame;
        float x = 0.0f, y = 0.0f;
        Ball().GetPosition2D(x, y);
        EXPECT_NEAR(x, Centre(target).x, 1e-4f) << frame;
        EXPECT_NEAR(y, Centre(target).y, 1e-4f) << frame;
        DestroyWorld();
    }
}

TEST_F(BallActorTest, AFlightOnHoldStandsStillAndItsStateDoesNotEnd) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    Ball().GiveTo(thrower);
    ASSERT_TRUE(Ball().LaunchToCell(Cell(7, 13), 2.0f));
    RunFrames(2, 50);
    Ball().AddHold(true, 1);
    const PrPoint3 held = Ball().GetPosition();
    RunFrames(100, 50);
    EXPECT_TRUE(Ball().IsLaunched());
    EXPECT_FLOAT_EQ(Ball().GetPosition().y, held.y);
    Ball().AddHold(false, 1);
    EXPECT_TRUE(RunUntil([&] { return !Ball().IsLaunched(); }, 100, 50));
}

TEST_F(BallActorTest, ACatchDuringTheFlightTakesTheBallToCarried) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 10);
    KR::CActorCharacter* receiver = Standing(0, 1, 7, 15);
    Ball().GiveTo(thrower);
    Ball().SetThrower(thrower);
    ASSERT_TRUE(Ball().LaunchToCharacter(receiver, 3.0f));
    EXPECT_EQ(Ball().GetTargetReceiver(), receiver);
    ASSERT_TRUE(RunUntil([&] { return Ball().IsFlightLanded(); }, 200, 50));
    Ball().SetCarrier(receiver); // the catch state's success
    RunFrame(50);
    EXPECT_TRUE(Ball().IsCarried());
    EXPECT_EQ(Ball().GetCarrier(), receiver);
    EXPECT_EQ(Ball().GetThrower(), nullptr) << "cleared by Carried's entry";
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
}

// The eight directions of a bounce: a forced direction logs text 1339 with
// RESULT = index + 1, draws nothing and lands two metres along the table's
// direction; an unforced one takes exactly one draw, its low three bits.
TEST_F(BallActorTest, EightBounceDirectionsOneDrawEach) {
    const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    const int dy[8] = {1, 1, 1, 0, 0, -1, -1, -1};
    for (int index = 0; index < 8; ++index) {
        BuildWorld();
        KR::CActorCharacter* carrier = Standing(0, 0, 7, 12);
        ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION, index + 1}});
        Ball().GiveTo(carrier);
        const uint64_t draws = DrawCount();
        Ball().Drop(false);
        ASSERT_TRUE(Ball().IsRebounding()) << index;
        EXPECT_EQ(DrawCount(), draws) << index;
        const std::vector<KR::SMatchLogEntry> lines = Entries(KR::CActorBall::kTextBounce);
        ASSERT_EQ(lines.size(), 1u) << index;
        EXPECT_EQ(lines[0].GetArg("RESULT"), std::to_string(index + 1));
        const PrPoint3& end = Ball().GetThrowable()->GetEnd();
        EXPECT_FLOAT_EQ(end.x, Centre(Cell(7, 12)).x + 2.0f * dx[index]) << index;
        EXPECT_FLOAT_EQ(end.y, Centre(Cell(7, 12)).y + 2.0f * dy[index]) << index;
        DestroyWorld();
    }
    BuildWorld();
    KR::CActorCharacter* carrier = Standing(0, 0, 7, 12);
    Ball().GiveTo(carrier);
    KR::CRandomMersenneTwister copy;
    copy.SetState(Random().GetState());
    const int32_t expected = copy.NextInt() & 7;
    const uint64_t draws = DrawCount();
    Ball().Drop(false);
    EXPECT_EQ(DrawCount(), draws + 1);
    ASSERT_EQ(Entries(KR::CActorBall::kTextBounce).size(), 1u);
    EXPECT_EQ(Entries(KR::CActorBall::kTextBounce)[0].GetArg("RESULT"), std::to_string(expected + 1));
}

TEST_F(BallActorTest, ALiveBallRestingOnAProneOccupantBouncesAgain) {
    BuildWorld();
    KR::CActorCharacter* standing = Standing(0, 0, 7, 12);
    Ball().PlaceAtCell(Cell(7, 12));
    RunFrames(3, 50);
    EXPECT_TRUE(Ball().IsIdle()) << "a standing occupant without marks may pick it up";
    standing->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    RunFrames(2, 50);
    EXPECT_TRUE(Ball().IsRebounding() || !Ball().IsIdle());
    Ball().SetLive(false);
    Ball().PlaceAtCell(Cell(7, 12));
    RunFrames(3, 50);
    EXPECT_TRUE(Ball().IsIdle()) << "a dead ball stays";
}

TEST_F(BallActorTest, TouchdownDetectionTurnBasedAndRealTime) {
    BuildWorld();
    KR::CActorCharacter* runner = Standing(1, 0, 7, 1); // side 0: the goal line at y = -24
    Ball().GiveTo(runner);
    EXPECT_FALSE(Ball().IsTouchdown()) << "not beyond the line";
    Place(1, 0, 7, 0);
    runner->SetPosition2D(Centre(Cell(7, 0)).x, -24.5f);
    EXPECT_FALSE(Ball().IsTouchdown()) << "turn-based: only a runner at rest";
    ASSERT_TRUE(runner->ChangeState(new KR::CStateCharacterIdle()));
    EXPECT_TRUE(Ball().IsTouchdown());
    runner->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_FALSE(Ball().IsTouchdown()) << "only standing";
    runner->GetStatus()->SetStatus(KR::STATUS_OK);
    ForceHooks({{70, 1}}); // DisableTouchDown
    EXPECT_FALSE(Ball().IsTouchdown());
    ClearHooks();
    Ball().TrackCell();
    EXPECT_FALSE(Ball().IsTouchdownScored()) << "the turn-based flow scores through its own states";
    DestroyWorld();

    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    BuildWorld(options);
    runner = Standing(1, 0, 7, 0);
    Ball().GiveTo(runner);
    runner->SetPosition2D(Centre(Cell(7, 0)).x, -24.0f);
    Ball().TrackCell();
    EXPECT_FALSE(Ball().IsTouchdownScored()) << "on the line is not beyond it";
    EXPECT_TRUE(runner->IsBallHandlingSpent());
    runner->SetPosition2D(Centre(Cell(7, 0)).x, -24.1f);
    Ball().TrackCell();
    EXPECT_TRUE(Ball().IsTouchdownScored());
}

TEST_F(BallActorTest, ThrowInCellsAndOutsidePitch) {
    BuildWorld();
    std::vector<KR::CCell*> cells;
    KR::CStateBallOutField::FindThrowInCells(Cell(0, 0), cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], Cell(1, 1));
    KR::CStateBallOutField::FindThrowInCells(Cell(14, 10), cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], Cell(13, 9));
    EXPECT_EQ(cells[2], Cell(13, 11));
    KR::CStateBallOutField::FindThrowInCells(Cell(6, 25), cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1], Cell(6, 24));
    KR::CStateBallOutField::FindThrowInCells(Cell(6, 6), cells);
    EXPECT_TRUE(cells.empty());

    Ball().PlaceAt2D(0.0f, 0.0f);
    EXPECT_FALSE(Ball().IsOutsidePitch());
    // Out of the pitch, flying back in: not outside.
    Ball().Launch(KR::CActorBall::kFlightToPoint, PrPoint3(17.0f, 0.0f, 0.2f), PrPoint3(5.0f, 0.0f, 0.2f), 0, 2.0f,
                  false);
    EXPECT_FALSE(Ball().IsOutsidePitch());
    Ball().PlaceAt2D(17.0f, 0.0f);
    Ball().Launch(KR::CActorBall::kFlightToPoint, PrPoint3(17.0f, 0.0f, 0.2f), PrPoint3(18.0f, 0.0f, 0.2f), 0, 2.0f,
                  false);
    EXPECT_TRUE(Ball().IsOutsidePitch());
}

// A ball dropped out of the field waits 2000 ms in the crowd, then is thrown
// back in with three draws (direction, two dice) and log lines 1336, 1337.
TEST_F(BallActorTest, TheCrowdThrowsTheBallBackAfterTwoSeconds) {
    BuildWorld();
    KR::CActorCharacter* carrier = Standing(0, 0, 0, 10);
    Ball().GiveTo(carrier);
    Ball().Drop(true);
    ASSERT_TRUE(Ball().IsOutField());
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    const uint64_t draws = DrawCount();
    RunFrames(20, 100);
    EXPECT_TRUE(Ball().IsOutField()) << "2000 ms are not more than 2000";
    RunFrame(100);
    EXPECT_TRUE(Ball().IsLaunched());
    EXPECT_EQ(DrawCount(), draws + 3);
    ASSERT_EQ(Entries(KR::CActorBall::kTextThrowInDirection).size(), 1u);
    ASSERT_EQ(Entries(KR::CActorBall::kTextThrowInDistance).size(), 1u);
    const int distance = std::stoi(Entries(KR::CActorBall::kTextThrowInDistance)[0].GetArg("RESULT"));
    EXPECT_GE(distance, 2);
    EXPECT_LE(distance, 12);
    EXPECT_EQ(Ball().GetThrowable()->GetEnd().x, Centre(Cell(0, 10)).x + 2.0f * distance);
}

// A flight whose launch asked for a pause stops half-way (hold 4) until the
// pause is lifted.
TEST_F(BallActorTest, APauseDuringTheLaunchHoldsTheFlightHalfWay) {
    BuildWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 6);
    Ball().GiveTo(thrower);
    KR::CStateMsgBallPauseDuringLaunch pause;
    pause.SetValue(0, 1);
    Ball().HandleMessage(pause, false);
    EXPECT_TRUE(Ball().IsPauseRequested());
    ASSERT_TRUE(Ball().LaunchToCell(Cell(7, 18), 4.0f));
    ASSERT_TRUE(RunUntil([&] { return Ball().HasHold(4); }, 200, 50));
    const float held = Ball().GetPosition().y;
    EXPECT_GE(held, (Centre(Cell(7, 6)).y + Centre(Cell(7, 18)).y) / 2.0f);
    RunFrames(40, 50);
    EXPECT_TRUE(Ball().IsLaunched());
    EXPECT_FLOAT_EQ(Ball().GetPosition().y, held);
    pause.SetValue(0, 0);
    Ball().HandleMessage(pause, false);
    EXPECT_FALSE(Ball().IsOnHold());
    EXPECT_TRUE(RunUntil([&] { return !Ball().IsLaunched(); }, 200, 50));
}

// Diving Catch: exactly one eligible character next to the landing cell
// dives; two eligible ones, or an occupied landing cell, and nobody does.
TEST_F(BallActorTest, OneDivingCatcherOrNone) {
    MatchWorld::SWorldOptions options;
    for (int t = 0; t < 2; ++t) {
        for (int n = 0; n < 3; ++n) {
            MatchWorld::SCharacterRow row;
            row.skills = {{KR::SKILL_DIVING_CATCH, 0.0f}};
            options.rows[t].push_back(row);
        }
    }
    BuildWorld(options);
    Ball().PlaceAtCell(Cell(7, 12));
    KR::CActorCharacter* diver = Standing(0, 0, 7, 13);
    ASSERT_TRUE(diver->ChangeState(new KR::CStateCharacterIdle()));
    EXPECT_EQ(KR::CStateBallRebound::FindDivingCatcher(Ball()), diver);
    diver->SetBallHandlingSpent(true);
    EXPECT_EQ(KR::CStateBallRebound::FindDivingCatcher(Ball()), nullptr) << "ball handling spent";
    diver->SetBallHandlingSpent(false);
    KR::CActorCharacter* second = Standing(1, 0, 8, 11);
    ASSERT_TRUE(second->ChangeState(new KR::CStateCharacterIdle()));
    EXPECT_EQ(KR::CStateBallRebound::FindDivingCatcher(Ball()), nullptr) << "two candidates";
    second->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    EXPECT_EQ(KR::CStateBallRebound::FindDivingCatcher(Ball()), diver);
    Standing(0, 1, 7, 12);
    EXPECT_EQ(KR::CStateBallRebound::FindDivingCatcher(Ball()), nullptr) << "the landing cell is occupied";
}

} // namespace
