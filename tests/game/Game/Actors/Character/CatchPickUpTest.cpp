// The catch of a ball in flight and the pick-up of a lying ball: credits
// and messages of a completion, a long bomb and an interception, a caught
// bomb, and the pick-up's outcomes (NoHands, BigHand, the turnover of a
// player who ran onto the ball, none when the ball came to him).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/DiceLinks.h"
#include "game/Game/Actors/Character/StateCharacterBlock.h"
#include "game/Game/Actors/Character/StateCharacterCatch.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Scenario/ActionMatch.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/Character/CatchFixture.h"

namespace {

class CatchPickUpTest : public CatchTest::CCatchFixture {
protected:
    // The skill ids of the skill-use entries (kind 11) of the match log, in order.
    std::vector<std::string> SkillUses() {
        std::vector<std::string> uses;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iKind == 11)
                for (const auto& [key, value] : entry.args)
                    if (key == "SKILL") uses.push_back(value);
        return uses;
    }
    // A character standing in a plain action state (an action that ended on
    // the ball's cell), so that its pick-up is not one the ball came to.
    KR::CActorCharacter* Acting(int t, int n, int x, int y) {
        KR::CActorCharacter* character = Standing(t, n, x, y);
        EXPECT_TRUE(character->PushStateTo<KR::CStateCharacterChooseAndPop>());
        return character;
    }
    // A character standing idle that walks at the run speed of the shipped
    // speed keys (the fixture's characters are built without them).
    KR::CActorCharacter* Runner(int t, int n, int x, int y) {
        KR::CActorCharacter* character = Standing(t, n, x, y);
        character->m_fRunSpeed = KR::CActorCharacter::ComputeRunSpeed(character->GetMovementAllowance(), 3.0f, 6.0f);
        return character;
    }
    // The cell one bounce of direction `index` away from `from`.
    KR::CCell* BounceCell(const KR::CCell* from, int32_t index) {
        int32_t dx = 0, dy = 0;
        KR::CActorBall::GetDirection(index, dx, dy);
        const KR::SPitchPoint centre = from->GetCentre();
        const float point[2] = {centre.x + 2.0f * static_cast<float>(dx), centre.y + 2.0f * static_cast<float>(dy)};
        return Match().GetCellGrid().GetCellAtPosition(point);
    }
    template <class T>
    static bool Holds(const KR::CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (Sdk::IsKindOf<T>(character->GetState(static_cast<int>(depth)))) return true;
        return false;
    }
    // The entries of a text id with their RESULT values.
    std::vector<std::string> Results(int32_t textId) {
        std::vector<std::string> out;
        for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
            if (entry.iTextId == textId) out.push_back(entry.GetArg("RESULT"));
        return out;
    }
};

TEST_F(CatchPickUpTest, NoHandsAndBigHandOnTheBallFailWithoutARollAndCostTheTurn) {
    MatchWorld::SWorldOptions options;
    MatchWorld::SCharacterRow row;
    row.skills = {{KR::SKILL_NO_HANDS, 0.0f}, {KR::SKILL_BIG_HAND, 0.0f}};
    options.rows[0] = {row, MatchWorld::SCharacterRow()};
    options.rows[1] = {MatchWorld::SCharacterRow(), MatchWorld::SCharacterRow()};
    BuildCatchWorld(options);
    KR::CActorCharacter* runner = Acting(0, 0, 6, 9);
    Ball().PlaceAtCell(Cell(6, 9));
    const uint64_t draws = DrawCount();

    ASSERT_TRUE(runner->PushStatePickBall());
    EXPECT_EQ(DrawCount(), draws) << "no roll";
    EXPECT_EQ(Gui().CountMatchLogEntries(2), 0u);
    ASSERT_EQ(SkillUses().size(), 2u);
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(FloatingTexts(101481), 1u);
    ASSERT_EQ(Team(0).GetTurnovers().size(), 1u);
    EXPECT_EQ(Team(0).GetTurnovers()[0].iReason, 2);
    EXPECT_EQ(Messages().Count("CStateMsgCharacterPickBall"), 0u);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterChooseAndPop>(runner->GetCurrentState())) << "the pick-up popped";
}

TEST_F(CatchPickUpTest, ABallThatCameToAPlayerCostsNoTurnWhenMissed) {
    MatchWorld::SWorldOptions options;
    MatchWorld::SCharacterRow row;
    row.skills = {{KR::SKILL_NO_HANDS, 0.0f}};
    options.rows[0] = {row, MatchWorld::SCharacterRow()};
    options.rows[1] = {MatchWorld::SCharacterRow(), MatchWorld::SCharacterRow()};
    BuildCatchWorld(options);
    KR::CActorCharacter* player = Standing(0, 0, 6, 9);
    Ball().PlaceAtCell(Cell(6, 9));
    ASSERT_TRUE(player->PushStatePickBall());
    EXPECT_EQ(FloatingTexts(901), 1u);
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(player->GetCurrentState()));
}

TEST_F(CatchPickUpTest, AnInterceptionIsCreditedToTheInterceptorAndAgainstTheThrower) {
    BuildCatchWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 5);
    KR::CActorCharacter* interceptor = Standing(1, 0, 7, 9);
    Ball().SetCarrier(thrower);
    Ball().SetCarrier(nullptr);
    interceptor->SetBallReactionMode(KR::CActorCharacter::BALL_MAY_CATCH);

    ASSERT_TRUE(interceptor->PushStateCatchBall());
    EXPECT_EQ(Ball().GetCarrier(), interceptor);
    EXPECT_EQ(interceptor->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_INTERCEPTIONS), 1);
    EXPECT_EQ(thrower->GetStatistic(KR::CActorCharacter::STAT_SUSTAINED_INTERCEPTIONS), 1);
    EXPECT_EQ(interceptor->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_CATCHES), 0);
    EXPECT_EQ(LogCount(12, 1066), 1u) << "the interception award";
    EXPECT_EQ(Messages().CharacterOf("CStateMsgCharacterInterception"), interceptor);
    EXPECT_EQ(Messages().CharacterOf("CStateMsgBallCaught"), interceptor) << "sent by the catch's Exit";
    EXPECT_EQ(interceptor->GetLastMatchEvent().m_iKind, 3);
    EXPECT_EQ(interceptor->GetLastMatchEvent().m_pOther, thrower);
    EXPECT_EQ(interceptor->GetBallReactionMode(), KR::CActorCharacter::BALL_REACTED);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterIdle>(interceptor->GetCurrentState())) << "the catch lasts one Enter";
}

TEST_F(CatchPickUpTest, ACatchThatWasNotThePassesCountsOnlyAsACatch) {
    BuildCatchWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 5);
    KR::CActorCharacter* mate = Standing(0, 1, 8, 9);
    Ball().SetCarrier(thrower);
    Ball().SetCarrier(nullptr);
    mate->SetBallReactionMode(KR::CActorCharacter::BALL_TARGET);
    ASSERT_TRUE(mate->PushStateCatchBall());
    EXPECT_EQ(mate->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_CATCHES), 1);
    EXPECT_EQ(thrower->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_PASSES), 0);
    EXPECT_EQ(Messages().Count("CStateMsgCharacterCompletion"), 0u);
    EXPECT_EQ(thrower->GetMatchEventCount(), 0);
}

TEST_F(CatchPickUpTest, ACaughtBombEarnsNothingAndWaitsForItsThrow) {
    BuildCatchWorld();
    KR::CActorCharacter* catcher = Standing(0, 0, 6, 6);
    KR::CActorInit plain;
    auto* bomb = static_cast<KR::CActorBall*>(Game().GetStore()->AddActor(new KR::CActorBomb(), &plain));
    Match().SetBomb(bomb);
    Match().SetBombInPlay(true);
    catcher->SetBallReactionMode(KR::CActorCharacter::BALL_TARGET);
    const float bar = Team(0).GetPublicBar().GetPoints();
    ASSERT_TRUE(catcher->PushStateCatchBall());
    EXPECT_EQ(bomb->GetCarrier(), catcher);
    EXPECT_EQ(catcher->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_CATCHES), 0);
    EXPECT_EQ(Messages().Count("CStateMsgCharacterCompletion"), 0u);
    EXPECT_EQ(Team(0).GetPublicBar().GetPoints(), bar);
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitLaunchBomb>(catcher->GetCurrentState()));
    Match().SetBomb(nullptr);
}

// The pick-up's roll, forced by the scenario hooks: 37 ForcingPickBall gives
// the ball, 10 ForcingPickBallFail makes it bounce; a player who ran onto
// the ball loses the turn, one to whom it came does not.
TEST_F(CatchPickUpTest, ThePickUpRollGivesTheBallOrCostsTheTurnOfARunner) {
    struct SCase {
        int hook;
        bool ranOntoIt;
        bool carries;
        size_t turnovers;
        int32_t floatingText;
    } cases[] = {
        {37, true, true, 0, 0}, {10, true, false, 1, 101481}, {37, false, true, 0, 0}, {10, false, false, 0, 901}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hook " << c.hook << (c.ranOntoIt ? ", ran onto it" : ", it came to him"));
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        BuildCatchWorld(options);
        ForceHooks({{c.hook, 1}});
        KR::CActorCharacter* player = c.ranOntoIt ? Acting(0, 0, 6, 9) : Standing(0, 0, 6, 9);
        Ball().PlaceAtCell(Cell(6, 9));
        ASSERT_TRUE(player->PushStatePickBall());
        EXPECT_TRUE(RunUntil([&] { return !Sdk::IsKindOf<KR::CStateCharacterThrowDice>(player->GetCurrentState()); }, 50));
        EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterPickBall>(player->GetCurrentState()));
        EXPECT_EQ(Ball().GetCarrier() == player, c.carries);
        EXPECT_EQ(Messages().Count("CStateMsgCharacterPickBall"), c.carries ? 1u : 0u);
        EXPECT_EQ(Team(0).GetTurnovers().size(), c.turnovers);
        if (c.turnovers != 0) {
            EXPECT_EQ(Team(0).GetTurnovers()[0].iReason, 2);
        }
        if (c.floatingText != 0) {
            EXPECT_EQ(FloatingTexts(c.floatingText), 1u);
        }
        EXPECT_EQ(Gui().CountMatchLogEntries(2), 1u) << "one pick-up roll logged";
        DestroyWorld();
    }
}

TEST_F(CatchPickUpTest, AnIdlePlayerOnTheLyingBallPicksItUpOnce) {
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    BuildCatchWorld(options);
    ForceHooks({{37, 1}});
    KR::CActorCharacter* player = Standing(0, 1, 4, 4);
    Ball().PlaceAtCell(Cell(4, 4));
    EXPECT_TRUE(RunUntil([&] { return Ball().GetCarrier() == player; }, 20));
    EXPECT_EQ(Gui().CountMatchLogEntries(2), 1u);
    EXPECT_TRUE(Team(0).GetTurnovers().empty());
}

// A completed long bomb: the long-bomb message (the thrower) comes before
// the completion (the catcher); statistics, award and event 0 go to the
// thrower, the catch to the catcher.
TEST_F(CatchPickUpTest, ACompletedLongBombIsCreditedToTheThrowerBeforeTheCompletion) {
    BuildCatchWorld();
    for (int t = 0; t < 2; ++t) Team(t).GetPublicBar().SetParameters(&Match().GetTuningRecords().m_publicPoints);
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 5);
    KR::CActorCharacter* catcher = Standing(0, 1, 7, 20);
    Ball().SetCarrier(thrower);
    Ball().SetCarrier(nullptr);
    Ball().SetTargetReceiver(catcher);
    Ball().SetRangeLimit(KR::CCatchLinks::kLongBombLimit);
    catcher->SetBallReactionMode(KR::CActorCharacter::BALL_TARGET);
    const float bar = Team(0).GetPublicBar().GetPoints();

    ASSERT_TRUE(catcher->PushStateCatchBall());
    EXPECT_EQ(Ball().GetCarrier(), catcher);
    EXPECT_EQ(catcher->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_CATCHES), 1);
    EXPECT_EQ(thrower->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_PASSES), 1);
    EXPECT_EQ(thrower->GetLastMatchEvent().m_iKind, 0);
    EXPECT_EQ(thrower->GetLastMatchEvent().m_pOther, catcher);
    EXPECT_EQ(LogCount(12, 1066), 1u) << "the completion award";
    const int longBomb = Messages().IndexOf("CStateMsgCharacterLongBomb");
    const int completion = Messages().IndexOf("CStateMsgCharacterCompletion");
    ASSERT_GE(longBomb, 0);
    EXPECT_LT(longBomb, completion);
    EXPECT_EQ(Messages().CharacterOf("CStateMsgCharacterLongBomb"), thrower);
    EXPECT_EQ(Messages().CharacterOf("CStateMsgCharacterCompletion"), catcher);
    EXPECT_GT(Team(0).GetPublicBar().GetPoints(), bar) << "event 5";
    EXPECT_EQ(Ball().GetThrowable()->GetPendingTarget(), catcher) << "the ball reaches the hands on the key time";
}

// A carrier who goes down loses the ball: it bounces once from the cell he
// fell in (text 1339, the direction forced here so that the bounce lands on
// a free cell); pushed into the crowd, the ball goes to the crowd with him.
TEST_F(CatchPickUpTest, ACarrierWhoGoesDownLosesTheBall) {
    enum EHow { DODGE_FAILED, BLOCKED_DOWN, PUSHED_INTO_CROWD };
    const struct SCase {
        const char* name;
        EHow how;
    } cases[] = {{"a failed dodge", DODGE_FAILED},
                 {"knocked down in a block", BLOCKED_DOWN},
                 {"pushed into the crowd", PUSHED_INTO_CROWD}};
    constexpr int32_t kDirection = 0; // one column left, one row up
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        BuildCatchWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
        ForceHooks({{KR::Scenario::HOOK_FORCING_BALL_REBOUND_DIRECTION, kDirection + 1},
                    {KR::Scenario::HOOK_FORCING_DODGE_FAIL, 1},
                    {KR::Scenario::HOOK_FORCING_BLOCK_DICE1_VALUE, c.how == PUSHED_INTO_CROWD ? 3 : 6},
                    {KR::Scenario::HOOK_FORCING_ARMOR_KNOCK_DOWN, 1}});
        KR::CActorCharacter* carrier = nullptr;
        if (c.how == DODGE_FAILED) {
            carrier = Runner(0, 0, 7, 10);
            Standing(1, 0, 8, 12);
            Ball().GiveTo(carrier);
            const int path[][2] = {{7, 11}, {7, 12}, {7, 13}, {7, 14}};
            for (uint8_t i = 0; i < 4; ++i) carrier->SetPathCell(i, Cell(path[i][0], path[i][1]));
            carrier->SetDestinationCell(Cell(7, 14));
            ASSERT_TRUE(carrier->PushStateMoveTT());
            ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterMove>(carrier) &&
                                              carrier->GetStatus()->GetStatus() != KR::STATUS_OK; },
                                 800));
        } else {
            const bool crowd = c.how == PUSHED_INTO_CROWD;
            KR::CActorCharacter* attacker = Standing(0, 0, crowd ? 1 : 7, 10);
            carrier = Standing(1, 0, crowd ? 0 : 7, crowd ? 10 : 11);
            Ball().GiveTo(carrier);
            attacker->m_fTurnSpeed = 1000.0f;
            ASSERT_TRUE(attacker->LaunchActionOnTarget(carrier, KR::ACTION_BLOCK, nullptr));
            ASSERT_TRUE(RunUntil([&] { return Holds<KR::CStateCharacterBlockAction>(attacker); }, 40));
            ASSERT_TRUE(RunUntil([&] { return !Holds<KR::CStateCharacterBlockAction>(attacker) ||
                                              Ball().GetCarrier() != carrier; },
                                 400));
        }
        EXPECT_NE(Ball().GetCarrier(), carrier);
        if (c.how == PUSHED_INTO_CROWD) {
            EXPECT_TRUE(Ball().IsOutField());
            EXPECT_TRUE(Results(KR::CActorBall::kTextBounce).empty());
        } else {
            const KR::CCell* fellIn = carrier->GetCell();
            ASSERT_NE(fellIn, nullptr);
            ASSERT_TRUE(RunUntil([&] { return Ball().IsIdle(); }, 200));
            EXPECT_EQ(Results(KR::CActorBall::kTextBounce), std::vector<std::string>{"1"});
            EXPECT_EQ(Ball().GetCarrier(), nullptr);
            EXPECT_EQ(Ball().GetCell(), BounceCell(fellIn, kDirection));
        }
        DestroyWorld();
    }
}

// The loss itself: a carried ball, and a ball lying in the character's
// cell, bounce at once with one draw of the match generator (text 1339,
// RESULT the direction + 1); a ball lying elsewhere is left alone.
TEST_F(CatchPickUpTest, LosingTheBallBouncesItWithOneDraw) {
    const struct SCase {
        const char* name;
        bool carried;
        bool inHisCell;
        uint64_t draws;
    } cases[] = {{"carried", true, true, 1}, {"lying in his cell", false, true, 1}, {"lying elsewhere", false, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildCatchWorld();
        KR::CActorCharacter* player = Standing(0, 0, 7, 10);
        if (c.carried) Ball().GiveTo(player);
        else Ball().PlaceAtCell(c.inHisCell ? Cell(7, 10) : Cell(3, 3));
        const uint64_t draws = DrawCount();
        KR::CDiceLinks::LooseBallOf(player);
        EXPECT_EQ(DrawCount() - draws, c.draws);
        EXPECT_EQ(Results(KR::CActorBall::kTextBounce).size(), c.draws);
        EXPECT_EQ(Ball().IsRebounding(), c.draws == 1);
        EXPECT_EQ(Ball().GetCarrier(), nullptr);
        if (c.carried) {
            EXPECT_EQ(Ball().GetPreviousCarrier(), player);
        }
        DestroyWorld();
    }
}

// In real time, a player sent onto the lying ball picks it up on arrival
// (the roll forced good by ForcingPickBall, hook 37): one roll, and he
// carries it.
TEST_F(CatchPickUpTest, InRealTimeAPlayerSentOntoTheBallPicksItUp) {
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    options.bRealTime = true;
    BuildCatchWorld(options);
    ASSERT_TRUE(Net().StartLockstep());
    ForceHooks({{37, 1}});
    KR::CActorCharacter* runner = Runner(0, 0, 7, 10);
    Ball().PlaceAtCell(Cell(7, 13));
    runner->SetDestinationCell(Cell(7, 13));
    ASSERT_TRUE(runner->PushStateMoveRT());
    ASSERT_TRUE(RunUntil([&] { return Ball().GetCarrier() == runner; }, 600))
        << "ball " << (Ball().IsIdle() ? "idle" : Ball().IsRebounding() ? "rebounding" : "other");
    EXPECT_EQ(Gui().CountMatchLogEntries(2), 1u) << "one pick-up roll";
    EXPECT_EQ(Messages().CharacterOf("CStateMsgCharacterPickBall"), runner);
    ASSERT_TRUE(RunUntil([&] { return Ball().IsCarried(); }, 50));
    EXPECT_EQ(runner->GetCell(), Cell(7, 13));
}

// The scenario's teleport of the ball ends whatever the ball was doing: a
// ball in flight comes to rest on the cell, nobody carries it, and it stays.
TEST_F(CatchPickUpTest, TheScenarioTeleportBringsAFlyingBallToRestOnTheCell) {
    BuildCatchWorld();
    KR::CActorCharacter* thrower = Standing(0, 0, 7, 4);
    Ball().GiveTo(thrower);
    ASSERT_TRUE(Ball().LaunchToCell(Cell(7, 14), 3.0f));
    RunFrames(5);
    ASSERT_FALSE(Ball().IsFlightLanded());
    KR::Scenario::CActionBallTeleport teleport;
    ASSERT_TRUE(teleport.ReadParamsText("(3,5,0)"));
    teleport.Start();
    EXPECT_TRUE(teleport.IsDone());
    EXPECT_TRUE(Ball().IsIdle());
    EXPECT_TRUE(Ball().IsFlightLanded());
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(Ball().GetCell(), Cell(3, 5));
    RunFrames(30);
    EXPECT_EQ(Ball().GetCell(), Cell(3, 5));
    EXPECT_TRUE(teleport.IsDone());
}

} // namespace
