// Ball and chain: the random lurches of the walk (one match draw each), the
// squares ahead, the hits, and the push of a lying player.
#include <gtest/gtest.h>

#include <vector>

#include "game/Game/Actors/Character/StateCharacterBallChain.h"
#include "game/Game/Actors/Character/StateCharacterOutOfField.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace {

using Walk = KR::CStateCharacterMoveBallnChainRT;
using Push = KR::CStateCharacterPushWithBallAndChains;
constexpr int32_t kBallChain = 76;

// A push-destination choice that comes back with a given chain.
class CGivenPushChoice : public KR::CStateCharacterChoosePushDestination {
public:
    CGivenPushChoice(std::vector<KR::CCell*> chain, bool crowd) : m_vGiven(std::move(chain)), m_bGivenCrowd(crowd) {}
    bool OnInit() override {
        if (!KR::CStateCharacterChoosePushDestination::OnInit()) return false;
        m_vPushChain = m_vGiven;
        m_bCrowdPush = m_bGivenCrowd;
        return true;
    }
    // Nobody is asked: the test pops it.
    void Enter(Sdk::CState* previous) override { KR::CStateCharacter::Enter(previous); }

private:
    std::vector<KR::CCell*> m_vGiven;
    bool m_bGivenCrowd = false;
};

class BallChainTest : public MatchWorld::CStandingFixture {
protected:
    // Home 0 has Ball & Chain; the others are plain.
    void Build(bool realTime) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        for (int t = 0; t < 2; ++t)
            for (int n = 0; n < 3; ++n) {
                MatchWorld::SCharacterRow row;
                row.strName = (t == 0 ? "Home" : "Away") + std::to_string(n);
                if (t == 0 && n == 0) row.skills = {{kBallChain, 0.0f}};
                options.rows[static_cast<size_t>(t)].push_back(row);
            }
        BuildWorld(options);
    }
    // A standing character marked as having acted (busy).
    KR::CActorCharacter* Busy(int t, int n, int x, int y) {
        KR::CActorCharacter* character = Standing(t, n, x, y);
        character->GetStatus()->m_bBusy = true;
        return character;
    }
    template <class T>
    static bool Is(const KR::CActorCharacter* character) {
        return Sdk::IsKindOf<T>(character->GetCurrentState());
    }
    static bool HasState(const KR::CActorCharacter* character, const char* name) {
        for (size_t i = 0; i < character->GetStateCount(); ++i)
            if (KR::CStateCharacter::IsKindOfName(character->GetState(static_cast<int>(i)), name)) return true;
        return false;
    }
};

TEST(BallChainDirection, TheLargerDifferenceWinsAndTiesGoAlongTheSecondAxis) {
    const struct {
        int dx, dy, direction;
    } cases[] = {
        {0, 3, Walk::DIRECTION_UP_Y},    {0, -3, Walk::DIRECTION_DOWN_Y}, {3, 1, Walk::DIRECTION_UP_X},
        {-3, 1, Walk::DIRECTION_DOWN_X}, {2, 2, Walk::DIRECTION_UP_Y},    {-2, -2, Walk::DIRECTION_DOWN_Y},
        {-2, 2, Walk::DIRECTION_UP_Y},   {0, 0, Walk::DIRECTION_DOWN_Y},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk::ComputeDirection(7, 10, 7 + c.dx, 10 + c.dy), c.direction) << c.dx << "," << c.dy;
}

// The squares ahead in their fixed order; squares off the pitch are points
// 2.0 units per step of offset away from the cell's centre (on both axes).
TEST_F(BallChainTest, TheSquaresAheadAndThePointsOffThePitch) {
    Build(false);
    std::vector<Walk::SLurchCandidate> out;
    Walk::CollectCandidates(Cell(7, 10), Walk::DIRECTION_UP_X, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].pCell, Cell(8, 9));
    EXPECT_EQ(out[1].pCell, Cell(8, 10));
    EXPECT_EQ(out[2].pCell, Cell(8, 11));

    // The first row walking towards decreasing second coordinate: three
    // points off the pitch.
    const KR::SPitchPoint c = Cell(7, 0)->GetCentre();
    Walk::CollectCandidates(Cell(7, 0), Walk::DIRECTION_DOWN_Y, out);
    ASSERT_EQ(out.size(), 3u);
    const float expected[3][2] = {{c.x - 2.0f, c.y - 2.0f}, {c.x, c.y - 2.0f}, {c.x + 2.0f, c.y - 2.0f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].pCell, nullptr);
        EXPECT_FLOAT_EQ(out[i].afPoint[0], expected[i][0]);
        EXPECT_FLOAT_EQ(out[i].afPoint[1], expected[i][1]);
    }
    // A corner: the diagonal square off the pitch on one axis only still
    // gives a point moved on both.
    const KR::SPitchPoint corner = Cell(0, 5)->GetCentre();
    Walk::CollectCandidates(Cell(0, 5), Walk::DIRECTION_UP_Y, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].pCell, nullptr);
    EXPECT_FLOAT_EQ(out[0].afPoint[0], corner.x - 2.0f);
    EXPECT_FLOAT_EQ(out[0].afPoint[1], corner.y + 2.0f);
    EXPECT_EQ(out[1].pCell, Cell(0, 6));
    EXPECT_EQ(out[2].pCell, Cell(1, 6));
}

// Sent to its own cell on the first row, the walk goes towards decreasing
// second coordinate: every candidate is off the pitch and the one lurch
// (one draw) takes the character into the crowd.
TEST_F(BallChainTest, AFirstRowLurchAlwaysLeavesThePitch) {
    Build(false);
    KR::CActorCharacter* chain = Standing(0, 0, 7, 0);
    const KR::SPitchPoint c = Cell(7, 0)->GetCentre();
    const uint64_t draws = DrawCount();
    chain->MoveToCell(Cell(7, 0));
    EXPECT_EQ(DrawCount(), draws + 1);
    const float* point = chain->m_afMoveOutPoint;
    EXPECT_FLOAT_EQ(point[1], c.y - 2.0f);
    EXPECT_TRUE(point[0] == c.x - 2.0f || point[0] == c.x || point[0] == c.x + 2.0f);
    EXPECT_TRUE(chain->GetStatus()->m_bBusy);
    RunFrame();
    EXPECT_TRUE(Is<KR::CStateCharacterMoveOutOfField>(chain)) << chain->GetCurrentState()->GetType().GetName();
}

// A square whose occupant has already acted is no candidate; with all three
// such squares the walk ends without a draw, the character on its cell.
TEST_F(BallChainTest, SquaresOfCharactersThatActedAreNoCandidates) {
    Build(false);
    KR::CActorCharacter* chain = Standing(0, 0, 7, 10);
    Busy(0, 1, 6, 11);
    Busy(1, 0, 7, 11);
    std::vector<Walk::SLurchCandidate> out;
    Walk::CollectCandidates(Cell(7, 10), Walk::DIRECTION_UP_Y, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pCell, Cell(8, 11));

    Busy(1, 1, 8, 11);
    const uint64_t draws = DrawCount();
    chain->MoveToCell(Cell(7, 14));
    RunFrames(3);
    EXPECT_EQ(DrawCount(), draws);
    EXPECT_TRUE(Is<KR::CStateCharacterIdle>(chain));
    EXPECT_EQ(chain->GetCell(), Cell(7, 10));
}

// While the skill can be used, a team-mate standing in the chosen square is
// blocked like an opponent: it becomes the action target of a block.
TEST_F(BallChainTest, ATeamMateInTheChosenSquareIsBlocked) {
    Build(false);
    KR::CActorCharacter* chain = Standing(0, 0, 7, 10);
    KR::CActorCharacter* mate = Standing(0, 1, 7, 11);
    Busy(1, 0, 6, 11);
    Busy(1, 1, 8, 11);
    chain->MoveToCell(Cell(7, 14));
    EXPECT_EQ(chain->GetLastTarget(), mate);
    EXPECT_TRUE(HasState(chain, "CStateCharacterActionOnTarget")) << "the order on the target is pushed";
    EXPECT_TRUE(HasState(chain, "CStateCharacterMoveBallnChainRT")) << "the walk stays below (turn-based)";
}

// Turn-based: one lurch per order; the walk ends once the square is reached.
// Real-time: as many lurches as the movement's stars, one draw each.
TEST_F(BallChainTest, LurchesPerFlow) {
    for (const bool realTime : {false, true}) {
        Build(realTime);
        KR::CActorCharacter* chain = Standing(0, 0, 7, 4);
        const uint64_t draws = DrawCount();
        chain->MoveToCell(Cell(7, 20));
        ASSERT_TRUE(RunUntil([&] { return Is<KR::CStateCharacterIdle>(chain) && !chain->GetStatus()->m_bBusy; }, 600))
            << realTime << " " << chain->GetCurrentState()->GetType().GetName();
        const int lurches = realTime ? 6 : 1;
        // One draw per lurch (the idle state back at rest may draw its own).
        EXPECT_GE(DrawCount(), draws + static_cast<uint64_t>(lurches)) << realTime;
        ASSERT_NE(chain->GetCell(), nullptr);
        EXPECT_EQ(chain->GetCell()->GetY(), 4 + lurches) << realTime;
        EXPECT_LE(std::abs(chain->GetCell()->GetX() - 7), lurches) << realTime;
        DestroyWorld();
    }
}

// The push of a lying player: the chain the push-destination choice gave,
// the rolls in their order (armour of the target unless the target itself
// goes into the crowd, injury when broken, the crowd's injury), then the
// chain moves and the pusher takes the target's cell.
class PushWithBallAndChainsTest : public BallChainTest {
protected:
    // The ball-and-chain character at `from`, its lying target (away 0) at
    // `at`; the push starts and its choice comes back with the chain.
    Push* StartPush(int fx, int fy, int tx, int ty, std::vector<KR::CCell*> chain, bool crowd) {
        m_pPusher = Standing(0, 0, fx, fy);
        m_pTarget = Standing(1, 0, tx, ty);
        m_pTarget->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
        EXPECT_TRUE(m_pTarget->PushState(new KR::CStateCharacter()));
        m_pPusher->SetPassReceiver(m_pTarget);
        EXPECT_TRUE(m_pPusher->PushStatePushWithBallAndChains());
        auto* push = Sdk::DynamicCast<Push>(m_pPusher->GetState(1));
        EXPECT_NE(push, nullptr);
        EXPECT_TRUE(Is<KR::CStateCharacterChoosePushDestination>(m_pPusher)) << "the destination is chosen first";
        EXPECT_TRUE(m_pPusher->ChangeState(new CGivenPushChoice(std::move(chain), crowd)));
        EXPECT_TRUE(m_pPusher->PopState());
        return push;
    }
    bool RunUntilPushed() {
        return RunUntil([&] { return !HasState(m_pPusher, "CStateCharacterPushWithBallAndChains"); }, 300);
    }

    KR::CActorCharacter* m_pPusher = nullptr;
    KR::CActorCharacter* m_pTarget = nullptr;
};

TEST_F(PushWithBallAndChainsTest, ThePushedTargetTakesItsArmourRollAndTheChainMoves) {
    Build(false);
    ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    Push* push = StartPush(7, 10, 7, 11, {Cell(7, 12)}, false);
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->GetArmorRoll()->IsAsked() || push->GetArmorRoll()->HasResult()) << "the armour is rolled";
    ASSERT_TRUE(RunUntilPushed());
    EXPECT_EQ(m_pTarget->GetCell(), Cell(7, 12));
    EXPECT_EQ(m_pPusher->GetCell(), Cell(7, 11));
    EXPECT_TRUE(m_pPusher->IsAtCell(Cell(7, 11)));
    EXPECT_EQ(Cell(7, 10)->GetOccupant(), nullptr);
    EXPECT_EQ(m_pTarget->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN) << "the armour held";
}

TEST_F(PushWithBallAndChainsTest, ATargetPushedIntoTheCrowdTakesOnlyTheCrowdsInjury) {
    Build(false);
    ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_INJURY, 1}, {KR::Scenario::HOOK_FORCING_INJURY_STUNNED, 1}});
    Push* push = StartPush(7, 24, 7, 25, {}, true);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->GetCrowdVictim(), m_pTarget);
    const KR::SPitchPoint centre = Cell(7, 25)->GetCentre();
    const KR::SPitchPoint origin = Cell(7, 24)->GetCentre();
    EXPECT_FLOAT_EQ(push->GetCrowdTarget()[0], centre.x);
    EXPECT_FLOAT_EQ(push->GetCrowdTarget()[1], 2.0f * centre.y - origin.y) << "pushed from the pusher's cell";
    EXPECT_FALSE(push->GetArmorRoll()->IsAsked() || push->GetArmorRoll()->HasResult())
        << "no armour roll for the crowd's victim";
    EXPECT_TRUE(push->GetCrowdInjuryRoll()->IsAsked() || push->GetCrowdInjuryRoll()->HasResult());
    ASSERT_TRUE(RunUntilPushed());
    EXPECT_EQ(m_pTarget->GetZone(), KR::CActorTeam::ZONE_RESERVES) << "stunned in the crowd: the reserves";
    EXPECT_EQ(Cell(7, 25)->GetOccupant(), m_pPusher);
}

TEST_F(PushWithBallAndChainsTest, TheLastCharacterOfAChainGoesIntoTheCrowd) {
    Build(false);
    ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}, {KR::Scenario::HOOK_FORCING_INJURY_STUNNED, 1}});
    KR::CActorCharacter* last = Standing(1, 1, 7, 25);
    Push* push = StartPush(7, 23, 7, 24, {Cell(7, 25), nullptr}, true);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->GetCrowdVictim(), last);
    // The forced throws settle at once: the push waits for its step.
    ASSERT_TRUE(Sdk::IsKindOf<Push>(m_pPusher->GetCurrentState()));
    EXPECT_EQ(push->GetArmorResult(), 0) << "the target's armour was rolled";
    EXPECT_TRUE(push->GetCrowdInjuryRoll()->HasResult()) << "and the crowd's injury";
    EXPECT_TRUE(push->IsPushDone());
    ASSERT_TRUE(RunUntilPushed());
    EXPECT_EQ(m_pTarget->GetCell(), Cell(7, 25));
    EXPECT_EQ(m_pPusher->GetCell(), Cell(7, 24));
    EXPECT_EQ(last->GetZone(), KR::CActorTeam::ZONE_RESERVES);
    EXPECT_NE(last->GetCell(), Cell(7, 25));
}

// Real-time: the walk lurches into the lying player's square (the other two
// squares hold characters that acted), the push replaces the walk, its
// destination is chosen at once, and the pusher ends on the target's cell.
TEST_F(BallChainTest, ARealTimeLurchIntoALyingPlayerPushesIt) {
    Build(true);
    ForceHooks({{KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
    KR::CActorCharacter* chain = Standing(0, 0, 7, 10);
    KR::CActorCharacter* lying = Standing(1, 0, 7, 11);
    lying->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    Busy(0, 1, 6, 11);
    Busy(1, 1, 8, 11);
    chain->MoveToCell(Cell(7, 14));
    EXPECT_EQ(chain->GetLastTarget(), lying);
    EXPECT_EQ(chain->GetCurrentActionKind(), KR::ACTION_BALL_AND_CHAIN_PUSH);
    ASSERT_TRUE(RunUntil([&] { return HasState(chain, "CStateCharacterPushWithBallAndChains"); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !HasState(chain, "CStateCharacterPushWithBallAndChains"); }, 300));
    EXPECT_EQ(chain->GetCell(), Cell(7, 11));
    ASSERT_NE(lying->GetCell(), nullptr);
    EXPECT_EQ(lying->GetCell()->GetY(), 12) << "pushed straight on or aside, away from the pusher";
    EXPECT_FALSE(HasState(chain, "CStateCharacterMoveBallnChainRT")) << "one contact ends the real-time walk";
}

// The crowd point: the victim's centre plus the push vector; a point still
// inside the pitch is moved 2.0 further out along the axis the push has no
// part of (the first axis for a push along the second), else the second.
TEST(BallChainCrowdPoint, APointInsideThePitchMovesAlongTheOtherAxis) {
    const struct {
        const char* name;
        float origin[2];
        float victim[2];
        float point[2];
    } cases[] = {
        {"straight push, outside already", {-12.0f, 0.0f}, {-14.0f, 0.0f}, {-16.0f, 0.0f}},
        {"along the second axis: first axis moved", {1.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}},
        {"along the first axis: second axis moved", {-2.0f, -3.0f}, {-4.0f, -3.0f}, {-6.0f, -5.0f}},
        {"diagonal: second axis moved", {0.0f, 0.0f}, {2.0f, -2.0f}, {4.0f, -6.0f}},
    };
    for (const auto& c : cases) {
        float out[2] = {0.0f, 0.0f};
        KR::CStateCharacterPushWithBallAndChains::ComputeCrowdPoint(c.origin, c.victim, out);
        EXPECT_FLOAT_EQ(out[0], c.point[0]) << c.name;
        EXPECT_FLOAT_EQ(out[1], c.point[1]) << c.name;
    }
}

} // namespace
