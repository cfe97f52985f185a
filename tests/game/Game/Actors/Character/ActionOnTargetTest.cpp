// Orders on a target: the action kind chosen at launch, the approach, the
// prepared target, the dump-off, the FoulAppearance roll, the real-time
// refusals and queueing, and the order on a team-mate.
#include <gtest/gtest.h>

#include <string>

#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"

namespace {

using KR::CActorCharacter;

class ActionOnTargetTest : public MatchWorld::CMatchWorldFixture {
protected:
    // The shared world without team re-rolls, turn-based or real-time.
    void Build(bool realTime = false) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        options.bRealTime = realTime;
        BuildWorld(options);
        // The block's dice and questions are answered through the lockstep.
        ASSERT_TRUE(Net().StartLockstep());
    }

    // Puts a character on the pitch at rest; it turns at once (the world's
    // characters read no turn speed of their own).
    CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        CActorCharacter* character = Character(t, n);
        character->m_fTurnSpeed = 1000.0f;
        EXPECT_TRUE(character->ChangeStateIdle());
        return character;
    }

    KR::CStateCharacterActionOnTarget* Order(CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (auto* order = Sdk::DynamicCast<KR::CStateCharacterActionOnTarget>(
                    character->GetState(static_cast<int>(depth))))
                return order;
        return nullptr;
    }

    // Frames until the character's current state is of that class (false
    // when it was not seen within the bound).
    bool Sees(CActorCharacter* character, const char* className, int frames = 40) {
        return RunUntil([&] { return KR::CStateCharacter::IsKindOfName(character->GetCurrentState(), className); },
                        frames);
    }

    // Frames until a state of that class is on the character's stack (the
    // block runs below its rolls and questions).
    static bool HoldsNow(CActorCharacter* character, const char* className) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (KR::CStateCharacter::IsKindOfName(character->GetState(static_cast<int>(depth)), className)) return true;
        return false;
    }
    bool Holds(CActorCharacter* character, const char* className, int frames = 40) {
        return RunUntil([&] { return HoldsNow(character, className); }, frames);
    }

    // A world without team re-rolls whose first opponent has that skill.
    static MatchWorld::SWorldOptions TargetWithSkill(int32_t skill) {
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        options.rows[1][0].skills = {{skill, 0.0f}};
        return options;
    }

    void GiveBall(CActorCharacter* character) {
        Ball().SetCarrier(character);
        character->m_bCarrying = true;
    }
};

// Kind 0 is decided by the target: a block against a standing opponent, a
// foul against a lying one, a pass to a team-mate away from the carrier, a
// hand-off to one beside it.
TEST_F(ActionOnTargetTest, KindZeroIsChosenAtLaunch) {
    struct SCase {
        const char* name;
        int targetTeam;
        int targetX;
        bool lying;
        bool carrier;
        int32_t kind;
        const char* state;
    };
    const SCase cases[] = {
        {"block", 1, 6, false, false, KR::ACTION_BLOCK, "CStateCharacterBlockActionTT"},
        {"foul", 1, 6, true, false, KR::ACTION_FOUL, "CStateCharacterFoulsActionTT"},
        {"pass", 0, 9, false, true, KR::ACTION_PASS, "CStateCharacterLaunchBall"},
        {"hand-off", 0, 6, false, true, KR::ACTION_HAND_OFF, "CStateCharacterHandOff"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        CActorCharacter* a = Stand(0, 0, 5, 5);
        CActorCharacter* target = Stand(c.targetTeam, 1, c.targetX, 5);
        if (c.lying) target->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
        if (c.carrier) GiveBall(a);
        ASSERT_TRUE(a->LaunchActionOnTarget(target, KR::ACTION_NONE, nullptr));
        auto* order = Order(a);
        ASSERT_NE(order, nullptr);
        EXPECT_TRUE(order->IsLaunched());
        EXPECT_EQ(a->GetCurrentActionKind(), c.kind);
        EXPECT_TRUE(Sees(a, c.state)) << "the action state is posted once both face each other";
        DestroyWorld();
    }
}

// Next to its target, the blocker makes it wait, posts the block, and when
// the block ends the order ends with it: both come back to rest.
TEST_F(ActionOnTargetTest, ABlockNextToTheTargetMakesItWaitThenBothRest) {
    Build();
    ForceHooks({{0, 3}}); // one block die: pushed
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 6, 6);
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    auto* order = Order(a);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->IsNextToTarget());
    EXPECT_TRUE(order->IsFirstPrepared());
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(b->GetCurrentState())) << "the target waits at once";
    EXPECT_TRUE(b->GetStatus()->m_bBusy);
    EXPECT_EQ(b->GetActionTarget(), nullptr);
    EXPECT_TRUE(Sees(a, "CStateCharacterBlockActionTT"));
    EXPECT_TRUE(Sees(a, "CStateCharacterIdle", 200));
    EXPECT_TRUE(Sees(b, "CStateCharacterIdle")) << "the target is let go";
    EXPECT_EQ(a->GetActionTarget(), nullptr);
    EXPECT_EQ(a->GetCurrentActionKind(), KR::ACTION_NONE);
    EXPECT_EQ(a->GetDestinationCell(), nullptr);
}

// A turn-based order whose path does not end next to the target first moves
// along it, then acts.
TEST_F(ActionOnTargetTest, ATurnBasedOrderAwayFromItsTargetApproaches) {
    Build();
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 5, 9);
    a->SetPathCell(0, Cell(5, 6));
    a->SetPathCell(1, Cell(5, 7));
    a->SetPathCell(2, Cell(5, 8));
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    auto* order = Order(a);
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(order->IsLaunched()) << "nothing is chosen before it stands there";
    EXPECT_TRUE(order->IsNextToTarget()) << "the next Enter launches";
    EXPECT_TRUE(KR::CStateCharacter::IsKindOfName(a->GetCurrentState(), "CStateCharacterMoveTT"))
        << "the move is pushed over the order";
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(b->GetCurrentState()));

    // It walks the path at the shipped speeds, then blocks from its end.
    a->m_fRunSpeed = CActorCharacter::ComputeRunSpeed(a->GetMovementAllowance(), 3.0f, 6.0f);
    ForceHooks({{0, 3}}); // one block die: pushed
    ASSERT_TRUE(Holds(a, "CStateCharacterBlockActionTT", 400));
    EXPECT_EQ(a->GetCell(), Cell(5, 8));
    EXPECT_EQ(a->GetSquaresMoved(), 4u) << "three squares walked, one for the block";
    EXPECT_TRUE(Sees(a, "CStateCharacterIdle", 200));
}

// A blocked ball carrier with DumpOff passes first: the blocker waits while
// the carrier's side chooses the pass.
TEST_F(ActionOnTargetTest, ABlockedCarrierWithDumpOffIsAskedToPassFirst) {
    BuildWorld(TargetWithSkill(KR::SKILL_DUMP_OFF));
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 6, 5);
    GiveBall(b);
    KR::CActorPlayerTeam* side = Team(1).GetPlayerTeam();
    const size_t before = side->GetCommandCount();
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    auto* order = Order(a);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetDumpOffCharacter(), b);
    EXPECT_FALSE(order->IsFirstPrepared()) << "the block waits for the pass";
    EXPECT_TRUE(b->GetSkills()->IsSkillActivated(KR::SKILL_DUMP_OFF));
    EXPECT_TRUE(b->GetStatus()->m_bThrowMode);
    EXPECT_TRUE(b->GetStatus()->m_bBusy);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(b->GetCurrentState()));
    EXPECT_EQ(side->GetCommandCount(), before + 1) << "the carrier's side is asked to choose the pass";
    EXPECT_TRUE(KR::CStateCharacter::IsKindOfName(a->GetCurrentState(), "CStateCharacterWaitDumpOff") ||
                Log().Has("State not available: CStateCharacterWaitDumpOff"));
}

// A block against a FoulAppearance target is rolled once: a 2 or better lets
// the block go on, a 1 costs the blocker its action.
TEST_F(ActionOnTargetTest, FoulAppearanceIsRolledOnceBeforeTheBlock) {
    MatchWorld::SWorldOptions options = TargetWithSkill(KR::SKILL_FOUL_APPEARANCE);
    bool sawFail = false, sawPass = false;
    for (uint32_t seed = 1; seed <= 40 && !(sawFail && sawPass); ++seed) {
        options.uSeed = seed;
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
        CActorCharacter* a = Stand(0, 0, 5, 5);
        CActorCharacter* b = Stand(1, 0, 6, 5);
        ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
        // The roll settles at once (no re-roll to offer).
        ASSERT_EQ(Gui().CountMatchLogEntries(2), 1u) << "the roll comes first";
        const bool prepared = Sdk::IsKindOf<KR::CStateCharacterWaitAction>(b->GetCurrentState());
        const bool blocked = Holds(a, "CStateCharacterBlockActionTT", 10);
        RunFrames(5);
        const int32_t rollText = Gui().GetMatchLog().front().iTextId;
        ASSERT_EQ(Gui().CountMatchLogEntries(2, rollText), 1u) << "one roll, logged";
        // The face shown with the roll.
        std::string face;
        for (const auto& [key, value] : Gui().GetMatchLog().front().args)
            if (key == "DETAIL") face = value;
        const bool failed = face == "1";
        EXPECT_EQ(blocked, !failed);
        EXPECT_EQ(prepared, !failed) << "a failed roll leaves the target alone";
        EXPECT_EQ(Gui().CountMatchLogEntries(11), failed ? 1u : 0u) << "the target's skill use";
        if (failed) {
            EXPECT_EQ(a->GetFirstTurnToAct(), Match().GetTurnNumber() + 1) << "the blocker loses its action";
            sawFail = true;
        } else {
            sawPass = true;
        }
        EXPECT_TRUE(RunUntil([&] { return !HoldsNow(a, "CStateCharacterBlockAction"); }, 200)) << "the block ends";
        DestroyWorld();
    }
    EXPECT_TRUE(sawFail && sawPass);
}

// Real time: a block is refused while either engagement clock is not past
// the minimum; a busy character keeps one pending order.
TEST_F(ActionOnTargetTest, RealTimeBlocksWaitForTheEngagementClockAndQueueOnce) {
    Build(true);
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 6, 5);
    CActorCharacter* c = Stand(1, 1, 4, 5);
    const int32_t engaged = a->GetMinTackleEngageTime() + 1;
    a->SetEngagementClock(a->GetMinTackleEngageTime());
    b->SetEngagementClock(engaged);
    EXPECT_FALSE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterActionOnTarget>(a->GetCurrentState()));
    EXPECT_EQ(a->GetDeferredCount(), 0u) << "refused before anything else";

    for (CActorCharacter* character : {a, b, c}) character->SetEngagementClock(engaged);
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterActionOnTargetRT>(a->GetCurrentState()));
    EXPECT_EQ(a->GetEngagementClock(), 0) << "the launch resets the clock";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(b->GetCurrentState()));

    // Busy: the same order again is ignored; another is kept once, however
    // often it is given.
    a->SetEngagementClock(engaged);
    EXPECT_FALSE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    EXPECT_EQ(a->GetDeferredCount(), 0u);
    EXPECT_FALSE(a->LaunchActionOnTarget(c, KR::ACTION_BLOCK, nullptr));
    EXPECT_FALSE(a->LaunchActionOnTarget(c, KR::ACTION_BLOCK, nullptr));
    ASSERT_EQ(a->GetDeferredCount(), 1u);
    EXPECT_EQ(a->GetPendingCommands().front().GetByte(6), 1u) << "the target's team";
    EXPECT_EQ(a->GetPendingCommands().front().GetByte(7), 1u) << "the target's number";

    // A side that queues its orders keeps them all.
    Team(0).SetQueuesOrders(true);
    EXPECT_FALSE(a->LaunchActionOnTarget(c, KR::ACTION_BLOCK, nullptr));
    EXPECT_EQ(a->GetDeferredCount(), 2u);
}

// A bewitched character sent against a team-mate blocks it; refused while
// the match takes no action, and for a character that is not bewitched.
TEST_F(ActionOnTargetTest, ABewitchedCharacterBlocksATeamMate) {
    Build();
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* mate = Stand(0, 1, 6, 5);
    a->OrderOnTeamMate(mate);
    EXPECT_EQ(Order(a), nullptr) << "not bewitched";
    a->GetStatus()->m_bBewitched = true;
    Match().SetAcceptsAction(false);
    a->OrderOnTeamMate(mate);
    EXPECT_EQ(Order(a), nullptr) << "the match takes no action";
    Match().SetAcceptsAction(true);
    a->OrderOnTeamMate(mate);
    ASSERT_NE(Order(a), nullptr);
    EXPECT_EQ(a->GetActionTarget(), mate);
    EXPECT_EQ(a->GetCurrentActionKind(), KR::ACTION_BLOCK);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(mate->GetCurrentState()));
    EXPECT_TRUE(Sees(a, "CStateCharacterBlockActionTT"));
}

// Real time: an order given to a moving character waits as its one pending
// order and, since the match lets orders break moves, stops the move where
// the character stands; the order runs once the move has ended.
TEST_F(ActionOnTargetTest, ARealTimeOrderBreaksARunningMove) {
    Build(true);
    ASSERT_TRUE(Match().GetWorldTuning().bCanBreakMove);
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 9, 9);
    a->MoveToCell(Cell(5, 10));
    ASSERT_TRUE(KR::CStateCharacter::IsKindOfName(a->GetCurrentState(), "CStateCharacterMoveRT"));
    for (CActorCharacter* character : {a, b}) character->SetEngagementClock(character->GetMinTackleEngageTime() + 1);
    EXPECT_FALSE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    EXPECT_EQ(a->GetDeferredCount(), 1u);
    EXPECT_EQ(a->GetDestinationCell(), a->GetCell()) << "stopped where it stands";
    EXPECT_TRUE(a->GetPlannedPath().empty());
    // On its cell's centre, away from others, the move ends; the idle
    // character then runs its pending order: it moves towards the target.
    RunFrame();
    EXPECT_EQ(a->GetDeferredCount(), 0u);
    EXPECT_EQ(a->GetActionTarget(), b);
    ASSERT_NE(Order(a), nullptr);
    EXPECT_TRUE(KR::CStateCharacter::IsKindOfName(a->GetCurrentState(), "CStateCharacterMoveRT")) << "the approach";
}

// Real time: a moving target is stopped where it stands, locked for the
// action and keeps its destination as its follow-up; the block waits for
// the target's move to end, and afterwards the target is free again.
TEST_F(ActionOnTargetTest, AMovingTargetIsStoppedAndTheBlockWaitsForIt) {
    Build(true);
    ForceHooks({{0, 3}}); // one block die: pushed
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 6, 5);
    b->MoveToCell(Cell(12, 5));
    ASSERT_TRUE(KR::CStateCharacter::IsKindOfName(b->GetCurrentState(), "CStateCharacterMoveRT"));
    b->GetStatus()->m_bBusy = false;  // as a move under way leaves it
    for (CActorCharacter* character : {a, b}) character->SetEngagementClock(character->GetMinTackleEngageTime() + 1);
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    auto* order = Order(a);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->IsLaunched());
    EXPECT_TRUE(order->IsWaitingTargetMove());
    EXPECT_TRUE(b->IsActionLocked());
    EXPECT_EQ(b->GetDestinationCell(), b->GetCell()) << "stopped where it stands";
    EXPECT_EQ(b->m_pFollowUpCell, Cell(12, 5)) << "its destination is kept as its follow-up";
    EXPECT_TRUE(Sees(a, "CStateCharacterBlockActionRT"));
    EXPECT_FALSE(order->IsWaitingTargetMove());
    EXPECT_TRUE(Sees(a, "CStateCharacterIdle", 200));
    EXPECT_FALSE(b->IsActionLocked()) << "the target is let go";
}

// A knocked-down character given an order on a target stands up first, then
// blocks.
TEST_F(ActionOnTargetTest, AKnockedDownBlockerStandsUpFirst) {
    Build();
    ForceHooks({{0, 3}}); // one block die: pushed
    CActorCharacter* a = Stand(0, 0, 5, 5);
    CActorCharacter* b = Stand(1, 0, 6, 5);
    a->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    ASSERT_TRUE(a->ChangeStateIdle());
    ASSERT_TRUE(Sees(a, "CStateCharacterKnockedDownTT"));
    ASSERT_TRUE(a->LaunchActionOnTarget(b, KR::ACTION_BLOCK, nullptr));
    EXPECT_TRUE(Sees(a, "CStateCharacterStandingUp")) << "it stands up before acting";
    EXPECT_TRUE(Sees(a, "CStateCharacterBlockActionTT", 200));
    EXPECT_EQ(a->GetStatus()->GetStatus(), KR::STATUS_OK);
}

} // namespace
