// The catch of a ball in flight and the pick-up of a lying ball: credits
// and messages of a completion, a long bomb and an interception, a caught
// bomb, and the pick-up's outcomes (NoHands, BigHand, the turnover of a
// player who ran onto the ball, none when the ball came to him).
#include <gtest/gtest.h>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacterCatch.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Game/Actors/Team/ActorTeam.h"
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

} // namespace
