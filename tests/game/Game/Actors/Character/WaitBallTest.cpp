// The dump-off wait of a ball carrier about to be blocked and the bomb
// catcher's wait, in the shared match world.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

using MatchWorld::CStandingFixture;

class WaitBallTest : public CStandingFixture {
protected:
    // A team's counts on the eight cells around (x, y).
    std::vector<int> CountsAround(int x, int y, int team) {
        std::vector<int> counts;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx != 0 || dy != 0) counts.push_back(Cell(x + dx, y + dy)->GetTackleZones(team));
        return counts;
    }
};

TEST_F(WaitBallTest, TheCarrierWaitsUntilTheBlockerGoesOnWithItsZoneCounted) {
    BuildWorld();
    KR::CActorCharacter* carrier = Standing(0, 0, 7, 10);
    KR::CActorCharacter* blocker = Standing(1, 0, 7, 11);
    const std::vector<int> before = CountsAround(7, 10, 0);
    carrier->SetTargetCharacter(blocker);
    // The carrier leaves Idle (whose zone goes) for the wait (which adds its own).
    ASSERT_TRUE(carrier->PushStateWaitDumpOff());
    auto* wait = Sdk::DynamicCast<KR::CStateCharacterWaitDumpOff>(carrier->GetCurrentState());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetBlocker(), blocker);
    EXPECT_EQ(CountsAround(7, 10, 0), before) << "the wait exerts the zone Idle exerted";
    EXPECT_TRUE(Team(1).GetPlayerTeam()->IsDecisionPending()) << "the blocker's side decides";

    // While the blocker's side chooses its throw, and while the blocker
    // still acts, the carrier waits.
    blocker->GetStatus()->m_bThrowMode = true;
    ASSERT_TRUE(blocker->PushStateWaitAction());
    RunFrames(3);
    EXPECT_TRUE(carrier->HoldsState(wait));
    blocker->GetStatus()->m_bThrowMode = false;
    blocker->PopStateIfCurrent(blocker->GetCurrentState());
    RunFrames(3);
    EXPECT_TRUE(carrier->HoldsState(wait));

    // The blocker waits for its action again: the block goes on.
    ASSERT_TRUE(blocker->PushStateWaitAction());
    RunFrame();
    EXPECT_FALSE(carrier->HoldsState(wait));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(carrier->GetCurrentState()));
    EXPECT_FALSE(Team(1).GetPlayerTeam()->IsDecisionPending());
    EXPECT_EQ(CountsAround(7, 10, 0), before) << "Idle's zone back, the wait's gone";
}

TEST_F(WaitBallTest, TheWaitsZoneIsCountedOnceAndTakenAwayOnce) {
    BuildWorld();
    Place(0, 1, 3, 5);
    KR::CActorCharacter* carrier = Character(0, 1);
    KR::CActorCharacter* blocker = Standing(1, 1, 3, 6);
    carrier->SetTargetCharacter(blocker);
    ASSERT_TRUE(carrier->PushStateWaitDumpOff());
    EXPECT_EQ(CountsAround(3, 5, 0), std::vector<int>(8, 1));
    // A state pushed on the wait takes the zone with the wait's Exit; coming
    // back counts it again, once.
    ASSERT_TRUE(carrier->PushStateWaitAction());
    EXPECT_EQ(CountsAround(3, 5, 0), std::vector<int>(8, 0));
    carrier->PopStateIfCurrent(carrier->GetCurrentState());
    EXPECT_EQ(CountsAround(3, 5, 0), std::vector<int>(8, 1));
    ASSERT_TRUE(blocker->PushStateWaitAction());
    RunFrame();
    EXPECT_EQ(carrier->GetCurrentState(), nullptr);
    EXPECT_EQ(CountsAround(3, 5, 0), std::vector<int>(8, 0));
}

TEST_F(WaitBallTest, ADumpOffWaitWithoutBlockerEndsAtOnce) {
    BuildWorld();
    KR::CActorCharacter* carrier = Standing(0, 2, 9, 9);
    carrier->SetTargetCharacter(nullptr);
    ASSERT_TRUE(carrier->PushStateWaitDumpOff());
    RunFrame();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(carrier->GetCurrentState()));
    EXPECT_FALSE(Team(1).GetPlayerTeam()->IsDecisionPending());
    EXPECT_EQ(Cell(9, 10)->GetTackleZones(0), 1) << "only Idle's zone is left";
}

TEST_F(WaitBallTest, TheBombCatcherIsAskedOnceTheBombIsFree) {
    BuildWorld();
    KR::CActorCharacter* catcher = Standing(0, 0, 6, 6);
    KR::CActorCharacter* holder = Standing(1, 0, 6, 18);
    Match().SetBomb(&Ball());
    Ball().SetCarrier(holder);
    ASSERT_TRUE(catcher->ChangeStateWaitLaunchBomb());
    auto* wait = Sdk::DynamicCast<KR::CStateCharacterWaitLaunchBomb>(catcher->GetCurrentState());
    ASSERT_NE(wait, nullptr);
    RunFrames(3);
    EXPECT_FALSE(wait->IsAsked()) << "the holder has not thrown yet";

    Ball().SetCarrier(nullptr);
    RunFrames(10);
    EXPECT_TRUE(wait->IsAsked());
    EXPECT_EQ(Log().Count("Enter CStatePlayerTeamLaunchBall"), 1) << "asked once: " << Log().All();
    EXPECT_TRUE(catcher->HoldsState(wait)) << "the throw itself ends the wait";
}

} // namespace
