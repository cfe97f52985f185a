// The team-mate throw end to end: pick-up, AlwaysHungry, throw roll,
// scatters, flight, landing (bounces, roll, on a player, in the crowd).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterTeleport.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Gfx/ThrownObject.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Game/Actors/Character/LeapFixture.h"

namespace LeapTest {
namespace {

class ThrowTeamMateTest : public CLeapFixture {
protected:
    // The big guy at (7, 10), the small team-mate next to it at (7, 11).
    void Prepare(bool hungry = false) {
        BuildLeapWorld(hungry);
        // The answers (optional skills of the throw roll) run as commands.
        ASSERT_TRUE(Net().StartLockstep());
        m_pBig = Standing(0, 1, 7, 10);
        m_pSmall = Standing(0, 2, 7, 11);
    }
    // The big guy's order on its team-mate, throwing towards (x, y).
    bool OrderThrow(int x, int y) {
        return m_pBig->LaunchActionOnTarget(m_pSmall, KR::ACTION_THROW_TEAM_MATE, Cell(x, y));
    }
    bool BothIdle() { return IsIdle(m_pBig) && IsIdle(m_pSmall); }
    // The small character held without a cell, thrown towards a point.
    void ThrowSmallTo(float x, float y) {
        m_pSmall->PushStateWaitAction();
        m_pSmall->SetOccupiedCell(nullptr);
        m_pSmall->SetCell(nullptr);
        m_pSmall->SetFlightTargetPoint(x, y);
        ASSERT_TRUE(m_pSmall->ChangeStateLand());
    }

    KR::CActorCharacter* m_pBig = nullptr;
    KR::CActorCharacter* m_pSmall = nullptr;
};

TEST_F(ThrowTeamMateTest, APickedUpTeamMateIsThrownScattersThreeTimesAndLands) {
    Prepare();
    // Throw roll 6, three scatter draws, landing roll 6.
    ASSERT_TRUE(LineUp([&] {
        if (Face(KR::RollScaled(KR::SDie{1, 100}, 4)) != 6) return false;
        for (int i = 0; i < 3; ++i) Random().NextInt();
        return Face(KR::RollScaled(KR::SDie{1, 100}, 4)) == 6;
    }));
    ASSERT_TRUE(OrderThrow(7, 15));
    // The pick-up: held, no cell, then the throw.
    ASSERT_TRUE(RunUntil([&] { return m_pBig->GetHeldCharacter() == m_pSmall; }, 50));
    EXPECT_TRUE(m_pSmall->IsHeld());
    EXPECT_EQ(m_pSmall->GetCell(), nullptr);
    EXPECT_EQ(Cell(7, 11)->GetOccupant(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return BothIdle() && m_pSmall->GetCell() != nullptr; }, 400))
        << Where(m_pBig) << " / " << Where(m_pSmall);

    // The throw roll and the landing roll.
    EXPECT_EQ(CountAgilityRolls(), 2u) << LogText();
    const std::vector<std::string> scatters = Results(1338);
    ASSERT_EQ(scatters.size(), 3u);
    for (const std::string& result : scatters) {
        const int index = std::stoi(result);
        EXPECT_GE(index, 1);
        EXPECT_LE(index, 8);
    }
    EXPECT_EQ(m_pSmall->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_FALSE(m_pSmall->IsHeld());
    EXPECT_EQ(m_pSmall->GetThrownBy(), m_pBig);
    EXPECT_EQ(m_pBig->GetHeldCharacter(), nullptr);
    EXPECT_TRUE(m_pSmall->IsAtCell(m_pSmall->GetCell()));
    EXPECT_EQ(m_pSmall->GetCell()->GetOccupant(), m_pSmall);
    // Within a cell of the target in each direction per scatter.
    EXPECT_LE(std::abs(m_pSmall->GetCell()->GetX() - 7), 3);
    EXPECT_LE(std::abs(m_pSmall->GetCell()->GetY() - 15), 3);
    // The throw uses the team's pass of the turn.
    EXPECT_TRUE(Match().IsPassUsed());
}

TEST_F(ThrowTeamMateTest, AFumbleDropsTheTeamMateBackOnItsCellWithoutScatter) {
    Prepare();
    ASSERT_TRUE(NextFaces({1}));
    ASSERT_TRUE(OrderThrow(7, 15));
    ASSERT_TRUE(RunUntil([&] { return BothIdle() && m_pSmall->GetCell() != nullptr; }, 400))
        << Where(m_pBig) << " / " << Where(m_pSmall);
    EXPECT_EQ(Results(1338).size(), 0u);
    EXPECT_EQ(m_pSmall->GetCell(), Cell(7, 11));
    EXPECT_EQ(CountAgilityRolls(), 2u) << LogText(); // the throw and the landing
}

// The throw roll is the team-mate throw's own computation: a fixed minus one
// face, plus one for a quick throw, none for a short one, and only a
// modified 1 fumbles. A 2 is a good throw at three cells and a fumble at
// five; the required result shown stays the agility's 4.
TEST_F(ThrowTeamMateTest, TheThrowRollTakesTheRangeOfTheTeamMateThrow) {
    struct SCase {
        int targetY;
        bool good;
    } cases[] = {{13, true}, {15, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.targetY);
        Prepare();
        ASSERT_TRUE(NextFaces({2}));
        ASSERT_TRUE(OrderThrow(7, c.targetY));
        ASSERT_TRUE(RunUntil([&] { return BothIdle() && m_pSmall->GetCell() != nullptr; }, 400))
            << Where(m_pBig) << " / " << Where(m_pSmall);
        EXPECT_EQ(CountAgilityRolls(), 2u) << LogText(); // the throw and the landing
        EXPECT_EQ(Results(1338).size(), c.good ? 3u : 0u) << LogText();
        if (!c.good) {
            EXPECT_EQ(m_pSmall->GetCell(), Cell(7, 11)) << "dropped back";
        }
        DestroyWorld();
    }
}

TEST_F(ThrowTeamMateTest, AThrowBeyondTheShortBandIsBroughtWithinIt) {
    Prepare();
    ASSERT_TRUE(NextFaces({6}));
    ASSERT_TRUE(OrderThrow(7, 24));
    ASSERT_TRUE(RunUntil([&] { return m_pBig->GetHeldCharacter() == m_pSmall; }, 50));
    ASSERT_TRUE(RunUntil([&] { return m_pBig->GetDestinationCell() != Cell(7, 24); }, 200)) << Where(m_pBig);
    KR::CCell* target = m_pBig->GetDestinationCell();
    ASSERT_NE(target, nullptr);
    EXPECT_LT(target->GetY(), 24);
    EXPECT_GT(target->GetY(), 11);
    // The roll measures the range to the cell thrown at: within the band.
    EXPECT_GT(m_pBig->GetThrowTeamMateModifiers(nullptr, nullptr, 0), -100.0f);
}

TEST_F(ThrowTeamMateTest, AThrowerWithoutAlwaysHungryMakesNoHungerRoll) {
    Prepare(false);
    ASSERT_TRUE(OrderThrow(7, 15));
    ASSERT_TRUE(RunUntil([&] { return m_pBig->GetHeldCharacter() == m_pSmall; }, 50));
    EXPECT_EQ(Gui().CountMatchLogEntries(2), 0u);
}

TEST_F(ThrowTeamMateTest, AHungryThrowerEatsItsTeamMate) {
    Prepare(true);
    // Hungry (a 1 is below the skill's value), then eaten.
    ASSERT_TRUE(NextFaces({1, 1}));
    ASSERT_TRUE(OrderThrow(7, 15));
    // The meal: the team-mate is hidden at the first key time of "BigGuyEat"
    // (333 ms), and the pick-up ends then.
    const KR::CStateCharacterPickCharacter* pick = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        pick = Sdk::DynamicCast<KR::CStateCharacterPickCharacter>(m_pBig->GetCurrentState());
        return pick != nullptr && pick->IsResolved();
    }, 50));
    EXPECT_EQ(pick->GetHideInMs(), 333);
    EXPECT_EQ(pick->GetRemainingMs(), 333);
    EXPECT_EQ(pick->GetEatResult(), 0);
    RunFrames(3);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterPickCharacter>(m_pBig->GetCurrentState())) << "333 ms not over yet";
    ASSERT_TRUE(RunUntil([&] { return m_pSmall->GetStatus()->GetStatus() == KR::STATUS_DEAD && IsIdle(m_pBig); }, 100));
    EXPECT_EQ(m_pSmall->GetZone(), KR::CActorCharacter::ZONE_CASUALTY);
    EXPECT_EQ(m_pSmall->GetCell(), nullptr);
    EXPECT_EQ(Cell(7, 11)->GetOccupant(), nullptr);
    EXPECT_EQ(m_pSmall->GetStatistic(KR::CActorCharacter::STAT_SUSTAINED_DEAD), 1);
    EXPECT_EQ(m_pBig->GetHeldCharacter(), nullptr);
    EXPECT_TRUE(Match().IsPassUsed());
}

TEST_F(ThrowTeamMateTest, AnEscapingTeamMateLandsInItsOwnCellAfterASecond) {
    Prepare(true);
    // Hungry, then the team-mate escapes.
    ASSERT_TRUE(NextFaces({1, 6}));
    ASSERT_TRUE(OrderThrow(7, 15));
    ASSERT_TRUE(RunUntil([&] { return Sdk::IsKindOf<KR::CStateCharacterPickCharacter>(m_pBig->GetCurrentState()) &&
                                      Sdk::DynamicCast<KR::CStateCharacterPickCharacter>(m_pBig->GetCurrentState())
                                          ->IsResolved(); },
                         50));
    const auto* pick = Sdk::DynamicCast<KR::CStateCharacterPickCharacter>(m_pBig->GetCurrentState());
    EXPECT_EQ(pick->GetRemainingMs(), KR::CStateCharacterPickCharacter::kEscapeMs);
    EXPECT_EQ(pick->GetHideInMs(), -1);
    ASSERT_TRUE(RunUntil([&] { return BothIdle(); }, 100));
    EXPECT_EQ(m_pSmall->GetCell(), Cell(7, 11));
    EXPECT_EQ(m_pSmall->GetStatus()->GetStatus() == KR::STATUS_DEAD, false);
    EXPECT_EQ(CountAgilityRolls(), 1u) << LogText();
    EXPECT_EQ(m_pBig->GetHeldCharacter(), nullptr);
}

TEST_F(ThrowTeamMateTest, ALandingOnAPlayerBouncesToAFreeCellAndKnocksBoth) {
    Prepare();
    KR::CActorCharacter* victim = Standing(1, 0, 3, 18);
    const KR::SPitchPoint centre = Cell(3, 18)->GetCentre();
    ThrowSmallTo(centre.x, centre.y);
    const auto* land = Sdk::DynamicCast<KR::CStateCharacterLand>(m_pSmall->GetCurrentState());
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetLandedOn(), victim);
    EXPECT_GE(land->GetBounceCount(), 1);
    EXPECT_EQ(Results(1339).size(), static_cast<size_t>(land->GetBounceCount()));
    ASSERT_TRUE(RunUntil([&] { return IsIdle(m_pSmall) || m_pSmall->GetStatus()->GetStatus() != KR::STATUS_OK; }, 200));
    RunFrames(50);
    ASSERT_NE(m_pSmall->GetCell(), nullptr);
    EXPECT_NE(m_pSmall->GetCell(), Cell(3, 18));
    EXPECT_EQ(Cell(3, 18)->GetOccupant(), victim);
    EXPECT_NE(m_pSmall->GetStatus()->GetStatus(), KR::STATUS_OK);
    // The landing's armour and the victim's stop by armour: two armour rolls.
    EXPECT_EQ(CountAgilityRolls(), 0u) << LogText();
    EXPECT_GE(CountArmourRolls(), 2u) << LogText();
}

// Mended: the ball's injury hold goes down after a crowd landing only when
// the crowd's injury roll raised it.
TEST_F(ThrowTeamMateTest, ACrowdLandingKeepsTheBallsInjuryHoldBalanced) {
    for (int hook : {43, 44}) { // stunned (no raise), knocked out (raise)
        SCOPED_TRACE(hook);
        Prepare();
        KR::CDiceLinks::ChangeBallHold(2, +1);
        ForceHooks({{hook, 1}});
        ThrowSmallTo(40.0f, 0.0f);
        const auto* land = Sdk::DynamicCast<KR::CStateCharacterLand>(m_pSmall->GetCurrentState());
        ASSERT_NE(land, nullptr);
        EXPECT_TRUE(land->IsInCrowd());
        ASSERT_TRUE(RunUntil([&] { return !Sdk::IsKindOf<KR::CStateCharacterLand>(m_pSmall->GetCurrentState()) &&
                                          !Sdk::IsKindOf<KR::CStateCharacterThrowDice>(m_pSmall->GetCurrentState()); },
                             300));
        EXPECT_TRUE(m_pSmall->GetStatus()->m_bCrowd || m_pSmall->GetZone() != KR::CActorCharacter::ZONE_PITCH);
        EXPECT_EQ(KR::SBallGameLinks::GetInjuryHold(), 1);
        DestroyWorld();
    }
}

TEST_F(ThrowTeamMateTest, ThePlacementCommandThrowsAHeldTeamMateAndRefusesACellOffTheGrid) {
    Prepare();
    m_pSmall->PushStateWaitAction();
    m_pBig->SetHeldCharacter(m_pSmall, Cell(7, 11));
    m_pSmall->SetHeld(true);
    m_pSmall->SetOccupiedCell(nullptr);
    m_pSmall->SetCell(nullptr);

    m_pBig->OrderAtCell(nullptr, 0, 0);
    EXPECT_TRUE(Log().Has("the cell is not on the pitch"));
    EXPECT_EQ(m_pBig->GetHeldCharacter(), m_pSmall);

    ASSERT_TRUE(Net().MakeActionOnCell(m_pBig, Cell(7, 14), 0, 0));
    ASSERT_TRUE(RunUntil([&] { return Sdk::IsKindOf<KR::CStateCharacterLaunchCharacter>(m_pBig->GetCurrentState()) ||
                                      m_pBig->GetHeldCharacter() == nullptr; },
                         50));
    EXPECT_EQ(m_pBig->GetCurrentActionKind(), KR::ACTION_TEAM_MATE_IN_FLIGHT);
    EXPECT_TRUE(m_pBig->GetStatus()->m_bBusy);
}

// Mended: a heal wait's end lowers the ball's injury hold only while that
// hold is held (another counter held is no reason), never below 0.
TEST_F(ThrowTeamMateTest, AHealWaitsEndLowersOnlyAHeldInjuryHold) {
    for (bool injuryHeld : {false, true}) {
        SCOPED_TRACE(injuryHeld);
        BuildLeapWorld();
        ASSERT_TRUE(Net().StartLockstep());
        ForceHooks({{26, 1}}); // DisableApothecary: the wait ends at once
        KR::CDiceLinks::ChangeBallHold(1, +1);
        if (injuryHeld) KR::CDiceLinks::ChangeBallHold(2, +1);
        KR::CActorCharacter* hurt = Standing(0, 0, 5, 10);
        hurt->GetStatus()->SetStatus(KR::STATUS_INJURED);
        auto* wait = new KR::CStateCharacterWaitHealTT();
        ASSERT_TRUE(hurt->PushState(wait));
        ASSERT_TRUE(RunUntil([&] { return !hurt->HoldsState(wait); }, 20));
        EXPECT_EQ(KR::SBallGameLinks::GetHold(1), 1);
        EXPECT_EQ(KR::SBallGameLinks::GetHold(2), 0);
        DestroyWorld();
    }
}

TEST_F(ThrowTeamMateTest, FlightApexGrowsWithTheDistance) {
    EXPECT_FLOAT_EQ(KR::CStateCharacterLaunchCharacter::FlightApex(1.0f), 2.5f);
    EXPECT_FLOAT_EQ(KR::CStateCharacterLaunchCharacter::FlightApex(10.0f), 3.5f);
}

} // namespace
} // namespace LeapTest
