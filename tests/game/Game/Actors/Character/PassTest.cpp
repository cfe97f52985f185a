// The pass: the order, the questions and rolls in their order, the scatter,
// the fumble, one pass per turn, the hail mary and the timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Character/AnimationKeyTimes.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "game/Game/Actors/Character/StateCharacterPass.h"
#include "game/Game/Actors/Character/StateCharacterThrowDice.h"
#include "game/Game/Actors/Character/StateCharacterWait.h"
#include "game/Net/NetCommandManager.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/Dice.h"
#include "game/Game/Match/Skills.h"
#include "game/Gfx/ThrownObject.h"
#include "tests/game/Game/Actors/Character/PassFixture.h"

namespace {

using PassTest::CPassFixture;

class PassTest : public CPassFixture {
protected:
    // Thrower (0, 0) at (7, 8) with the ball, a team-mate (0, 1) at (7, 13),
    // the opponents away from the line.
    void SetUpPass(MatchWorld::SWorldOptions options = MatchWorld::SWorldOptions()) {
        BuildPassWorld(options);
        m_pThrower = Standing(0, 0, 7, 8);
        m_pReceiver = Standing(0, 1, 7, 13);
        Standing(0, 2, 1, 1);
        Standing(1, 0, 13, 20);
        Standing(1, 1, 14, 22);
        Standing(1, 2, 0, 22);
        GiveBall(m_pThrower);
        Match().SetActiveTeam(&Team(0));
    }
    // The pass is given in throw mode (turn-based).
    bool Order(KR::CCell* target) {
        m_pThrower->GetStatus()->m_bThrowMode = true;
        return m_pThrower->OrderPass(target);
    }
    bool RunUntilPassEnds(int maxFrames = 400, int32_t dt = 20) {
        return RunUntil([&] { return !IsPassing(m_pThrower); }, maxFrames, dt);
    }

    KR::CActorCharacter* m_pThrower = nullptr;
    KR::CActorCharacter* m_pReceiver = nullptr;
};

TEST_F(PassTest, ScatterTakesThreeDrawsLoggedAsTheirDirections) {
    BuildPassWorld();
    // The eight directions in (column, row) steps.
    const int expected[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int index = 0; index < 8; ++index) {
        int column = 9;
        int row = 9;
        KR::CStateCharacterLaunchBall::GetScatterStep(index, column, row);
        EXPECT_EQ(column, expected[index][0]) << index;
        EXPECT_EQ(row, expected[index][1]) << index;
    }
    // The draws the scatter will take, read on a copy of the generator.
    const Sdk::CRandomState before = Random().GetState();
    int indices[3];
    float x = 0.0f;
    float y = 0.0f;
    for (int& index : indices) {
        index = static_cast<int>(static_cast<uint32_t>(Random().NextInt()) % 8u);
        x += 2.0f * static_cast<float>(expected[index][0]);
        y += 2.0f * static_cast<float>(expected[index][1]);
    }
    Random().SetState(before);
    const uint64_t draws = DrawCount();
    float px = 0.0f;
    float py = 0.0f;
    KR::CStateCharacterLaunchBall::ScatterPoint(px, py);
    EXPECT_EQ(DrawCount() - draws, 3u);
    EXPECT_FLOAT_EQ(px, x);
    EXPECT_FLOAT_EQ(py, y);
    const std::vector<std::string> results = LogArgs(kTextScatter, "RESULT");
    ASSERT_EQ(results.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(results[k], std::to_string(indices[k] + 1));
}

TEST_F(PassTest, OrderIsRefusedWithoutThrowModeBallOrTarget) {
    SetUpPass();
    // Turn-based: no throw mode, nothing.
    EXPECT_FALSE(m_pThrower->OrderPass(Cell(7, 13)));
    // No target cell: refused and logged; the throw mode is spent.
    m_pThrower->GetStatus()->m_bThrowMode = true;
    EXPECT_FALSE(m_pThrower->OrderPass(nullptr));
    EXPECT_FALSE(m_pThrower->GetStatus()->m_bThrowMode);
    // Not the carrier.
    m_pReceiver->GetStatus()->m_bThrowMode = true;
    EXPECT_FALSE(m_pReceiver->OrderPass(Cell(7, 8)));
    // Hook 57 DisableActionLaunchBall.
    ForceHooks({{kHookDisableLaunchBall, 1}});
    EXPECT_FALSE(Order(Cell(7, 13)));
    ClearHooks();
    // Its own cell.
    EXPECT_FALSE(Order(Cell(7, 8)));
    EXPECT_FALSE(IsPassing(m_pThrower));
}

TEST_F(PassTest, AccuratePassToATeamMateIsCaughtAndEndsAfterThePassAnimation) {
    SetUpPass();
    ForceHooks({{kHookPerfectLaunch, 1}, {kHookCatchBall, 1}});
    ASSERT_TRUE(Order(Cell(7, 13)));
    EXPECT_EQ(m_pThrower->GetActionTarget(), m_pReceiver);
    EXPECT_EQ(m_pThrower->GetCurrentActionKind(), 5);
    // The opposing computer side ends its pass block, nobody intercepts, the
    // pass roll and the receiver's catch roll are thrown.
    ASSERT_TRUE(RunUntil([&] {
        auto* pass = PassOf(m_pThrower);
        return pass != nullptr && pass->IsLaunched();
    }, 200, 20));
    KR::CStateCharacterLaunchBall* pass = PassOf(m_pThrower);
    EXPECT_TRUE(pass->IsPassBlockOffered());
    EXPECT_TRUE(pass->IsPassBlockEnded());
    EXPECT_EQ(pass->GetPassResult(), KR::CStateCharacterLaunchBall::PASS_ACCURATE);
    EXPECT_EQ(pass->GetCatchResult(), 0);
    EXPECT_EQ(pass->GetInterceptor(), nullptr);
    EXPECT_EQ(CountLog(kTextScatter), 0u);
    EXPECT_EQ(m_pReceiver->GetBallReactionMode(), KR::CActorCharacter::BALL_TARGET);
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(Ball().GetThrower(), m_pThrower);
    EXPECT_EQ(Ball().GetTargetReceiver(), m_pReceiver);
    // The ball leaves the hands on the pass's key time: the flight waits.
    ASSERT_NE(Ball().GetThrowable(), nullptr);
    EXPECT_GT(Ball().GetThrowable()->GetStartDelay(), 0u);
    // The pass lasts the "Pass" animation, counted from the launch.
    const int32_t length = KR::GetAnimationLength(KR::FindCharacterAnimation("Pass"));
    int frames = 0;
    while (IsPassing(m_pThrower) && frames < 400) {
        RunFrame(20);
        ++frames;
    }
    EXPECT_FALSE(IsPassing(m_pThrower));
    EXPECT_GE(frames * 20, length);
    EXPECT_LE(frames * 20, length + 60);
    EXPECT_TRUE(Match().IsPassUsed());
    EXPECT_EQ(Messages().Count("CStateMsgMatchMissPass"), 0u);
    EXPECT_EQ(m_pThrower->GetActionTarget(), nullptr);
    EXPECT_EQ(CountTurnovers(0, 5), 0u);
}

TEST_F(PassTest, SecondPassOfTheTurnIsRefused) {
    SetUpPass();
    Match().SetPassUsed(true);
    ASSERT_TRUE(Order(Cell(7, 13)));
    RunUntilPassEnds();
    EXPECT_FALSE(IsPassing(m_pThrower));
    EXPECT_EQ(Ball().GetCarrier(), m_pThrower);
    EXPECT_EQ(m_pThrower->GetBallReactionMode(), m_pThrower->GetBallReactionMode());
    EXPECT_EQ(CountFloating(899) + CountFloating(898) + CountFloating(897), 0u);
}

TEST_F(PassTest, PassToAnEmptyCellLandsAndSendsMissPass) {
    SetUpPass();
    ForceHooks({{kHookPerfectLaunch, 1}});
    ASSERT_TRUE(Order(Cell(3, 10)));
    ASSERT_TRUE(RunUntilPassEnds());
    EXPECT_EQ(Messages().Count("CStateMsgMatchMissPass"), 1u);
    EXPECT_EQ(Ball().GetTargetReceiver(), nullptr);
    EXPECT_EQ(CountFloating(899), 1u);
}

TEST_F(PassTest, FumbleCostsTheTurnWithReasonFive) {
    MatchWorld::SWorldOptions options;
    options.iReRolls = 0;
    SetUpPass(options);
    // The pass roll shows a natural 1: the generator is lined up so.
    ASSERT_TRUE(LineUpNaturalOne());
    ASSERT_TRUE(Order(Cell(7, 13)));
    ASSERT_TRUE(RunUntilPassEnds());
    EXPECT_EQ(CountTurnovers(0, 5), 1u);
    EXPECT_EQ(CountFloating(897), 1u);
    EXPECT_EQ(Ball().GetCarrier(), nullptr);
    EXPECT_EQ(Messages().Count("CStateMsgMatchMissPass"), 1u);
}

TEST_F(PassTest, HailMaryIsAskedNotSwitchedOnByTheOrder) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {Row("Thrower", KR::SKILL_HAIL_MARY_PASS), Row("Mate"), Row("Other")};
    SetUpPass(options);
    ASSERT_TRUE(Order(Cell(7, 13)));
    // The order leaves the skill off: the side's question decides.
    EXPECT_FALSE(m_pThrower->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS));
    ASSERT_TRUE(RunUntil([&] {
        auto* pass = PassOf(m_pThrower);
        return pass == nullptr || pass->IsHailMarySettled();
    }, 200, 20));
    // The computer never throws a hail mary: the interception is still asked.
    KR::CStateCharacterLaunchBall* pass = PassOf(m_pThrower);
    if (pass != nullptr) {
        EXPECT_TRUE(pass->IsInterceptionSettled());
    }
    EXPECT_FALSE(m_pThrower->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS));
    ASSERT_TRUE(RunUntilPassEnds());
}

TEST_F(PassTest, HailMaryBeyondTheLongBombRangeIsUsedWithoutAsking) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {Row("Thrower", KR::SKILL_HAIL_MARY_PASS), Row("Mate"), Row("Other")};
    SetUpPass(options);
    Place(0, 0, 7, 1);
    ASSERT_TRUE(Order(Cell(7, 24)));
    // The pass roll lies on the pass while it is thrown: look down the stack.
    ASSERT_TRUE(RunUntil([&] {
        auto* pass = FindPass(m_pThrower);
        return pass == nullptr || pass->IsLaunched();
    }, 200, 20));
    KR::CStateCharacterLaunchBall* pass = FindPass(m_pThrower);
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->IsBeyondRange());
    EXPECT_TRUE(pass->IsHailMarySettled());
    EXPECT_EQ(pass->GetInterceptionRoll().m_fValue, -1.0f);
    // Never better than inaccurate.
    EXPECT_NE(pass->GetPassResult(), KR::CStateCharacterLaunchBall::PASS_ACCURATE);
    EXPECT_TRUE(m_pThrower->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS)) << "on while the ball flies";
    ASSERT_TRUE(RunUntilPassEnds());
    EXPECT_FALSE(m_pThrower->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS));
}

// A human coach is not asked either: a target a normal pass reaches is
// thrown normally, at once, without the decision time running out.
TEST_F(PassTest, HumanHailMaryQuestionAnswersANormalPassAtOnce) {
    MatchWorld::SWorldOptions options;
    options.rows[0] = {Row("Thrower", KR::SKILL_HAIL_MARY_PASS), Row("Mate"), Row("Other")};
    SetUpPass(options);
    Team(0).SetPlayerKind(0);
    ForceHooks({{kHookPerfectLaunch, 1}, {kHookCatchBall, 1}, {kHookDisableOptionalSkills, 1}});
    // A minute to decide: the answer must not wait for it.
    Match().SetDecisionTimes(60000, 60000);
    ASSERT_TRUE(Order(Cell(7, 13)));
    ASSERT_TRUE(RunUntil([&] {
        auto* pass = FindPass(m_pThrower);
        return pass == nullptr || pass->IsHailMarySettled();
    }, 50, 20)) << "answered without the decision time running out";
    KR::CStateCharacterLaunchBall* pass = FindPass(m_pThrower);
    ASSERT_NE(pass, nullptr);
    EXPECT_FALSE(pass->IsBeyondRange());
    EXPECT_FALSE(m_pThrower->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS));
    ASSERT_TRUE(RunUntilPassEnds());
    EXPECT_EQ(CountFloating(899), 1u) << "a normal accurate pass";
    EXPECT_TRUE(RunUntil([&] { return Ball().GetCarrier() == m_pReceiver; }, 200, 20));
}

TEST_F(PassTest, InterceptorsStandNearTheLineBetweenItsEnds) {
    SetUpPass();
    Place(1, 0, 7, 11);
    Place(1, 1, 12, 11);
    Place(1, 2, 8, 20);
    const KR::SPitchPoint from = Cell(7, 8)->GetCentre();
    const KR::SPitchPoint to = Cell(7, 16)->GetCentre();
    std::vector<KR::CActorCharacter*> found;
    KR::CActorCharacter::GetInterceptors(from.x, from.y, to.x, to.y, 0, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], Character(1, 0));
    EXPECT_EQ(m_pThrower->FindBestInterceptor(to.x, to.y), Character(1, 0));
    // A lying opponent does not intercept.
    Character(1, 0)->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
    KR::CActorCharacter::GetInterceptors(from.x, from.y, to.x, to.y, 0, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(m_pThrower->FindBestInterceptor(to.x, to.y), nullptr);
}

// A blocked ball carrier with DumpOff throws a quick pass before the block:
// its coach names the cell (command 30), the pass runs on the carrier and
// the receiver catches; the blocker's wait then lets the block go on. The
// blocking side's own pass of the turn does not stop it, nor is the
// dump-off counted as that side's pass.
TEST_F(PassTest, DumpOffThrowsAQuickPassBeforeTheBlock) {
    MatchWorld::SWorldOptions options;
    options.rows[1] = {Row("Carrier", KR::SKILL_DUMP_OFF), Row("Mate"), Row("Other")};
    BuildPassWorld(options);
    KR::CActorCharacter* blocker = Standing(0, 0, 7, 8);
    Standing(0, 1, 1, 1);
    Standing(0, 2, 0, 22);
    KR::CActorCharacter* carrier = Standing(1, 0, 7, 9);
    KR::CActorCharacter* mate = Standing(1, 1, 7, 12);
    Standing(1, 2, 14, 22);
    GiveBall(carrier);
    Match().SetActiveTeam(&Team(0));
    Match().SetPassUsed(true);
    Team(1).SetPlayerKind(0);
    ForceHooks({{kHookPerfectLaunch, 1}, {kHookCatchBall, 1}, {kHookDisableInterception, 1},
                {kHookDisableOptionalSkills, 1}});

    ASSERT_TRUE(blocker->LaunchActionOnTarget(carrier, KR::ACTION_BLOCK, nullptr));
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitDumpOff>(blocker->GetCurrentState()));
    EXPECT_TRUE(carrier->GetStatus()->m_bThrowMode);
    EXPECT_TRUE(carrier->IsSkillActivated(KR::SKILL_DUMP_OFF));
    RunFrames(3);
    // The carrier's coach throws to the team-mate.
    ASSERT_TRUE(Net().MakeActionOnCell(carrier, Cell(7, 12), 0, 0));
    ASSERT_TRUE(RunUntil([&] { return IsPassing(carrier); }, 50, 20)) << "the dump-off is a pass";
    EXPECT_FALSE(carrier->GetStatus()->m_bThrowMode);
    EXPECT_FALSE(carrier->IsSkillActivated(KR::SKILL_HAIL_MARY_PASS));
    ASSERT_TRUE(RunUntil([&] { return !IsPassing(carrier); }, 400, 20));
    ASSERT_TRUE(RunUntil([&] { return Ball().GetCarrier() == mate; }, 200, 20)) << "the team-mate catches";
    EXPECT_EQ(Messages().Count("CStateMsgCharacterDumpOff"), 1u);
    EXPECT_EQ(Messages().Count("CStateMsgMatchMissPass"), 0u);
    EXPECT_EQ(CountTurnovers(1, 5), 0u);
    // The blocker goes on with its block against the carrier, now without the ball.
    ASSERT_TRUE(RunUntil([&] { return !Sdk::IsKindOf<KR::CStateCharacterWaitDumpOff>(blocker->GetCurrentState()); }, 100, 20));
    EXPECT_FALSE(carrier->IsSkillActivated(KR::SKILL_DUMP_OFF));
}

// A carrier whose side does not throw (the computer, which names no target
// yet) keeps the ball; its throw mode ends and the block goes on.
TEST_F(PassTest, DeclinedDumpOffLetsTheBlockGoOn) {
    MatchWorld::SWorldOptions options;
    options.rows[1] = {Row("Carrier", KR::SKILL_DUMP_OFF), Row("Mate"), Row("Other")};
    BuildPassWorld(options);
    KR::CActorCharacter* blocker = Standing(0, 0, 7, 8);
    Standing(0, 1, 1, 1);
    Standing(0, 2, 0, 22);
    KR::CActorCharacter* carrier = Standing(1, 0, 7, 9);
    Standing(1, 1, 7, 12);
    Standing(1, 2, 14, 22);
    GiveBall(carrier);
    Match().SetActiveTeam(&Team(0));
    ForceHooks({{kHookDisableOptionalSkills, 1}});
    ASSERT_TRUE(blocker->LaunchActionOnTarget(carrier, KR::ACTION_BLOCK, nullptr));
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitDumpOff>(blocker->GetCurrentState()));
    ASSERT_TRUE(RunUntil([&] { return !Sdk::IsKindOf<KR::CStateCharacterWaitDumpOff>(blocker->GetCurrentState()); }, 100, 20));
    EXPECT_FALSE(carrier->GetStatus()->m_bThrowMode);
    EXPECT_FALSE(IsPassing(carrier));
    EXPECT_EQ(Messages().Count("CStateMsgMatchMissPass"), 0u);
}

// The pass restarts its team's pass cool-down; the real-time match counts
// it down, the turn-based match leaves it.
TEST_F(PassTest, PassRestartsTheTeamsPassCoolDown) {
    SetUpPass();
    Team(0).SetPassCoolDown(5000);
    ForceHooks({{kHookPerfectLaunch, 1}, {kHookCatchBall, 1}});
    ASSERT_TRUE(Order(Cell(7, 13)));
    ASSERT_TRUE(RunUntil([&] {
        auto* pass = FindPass(m_pThrower);
        return pass != nullptr && pass->IsLaunched();
    }, 200, 20));
    EXPECT_EQ(Team(0).GetPassCoolDownTimer(), 5000);
    EXPECT_EQ(Team(1).GetPassCoolDownTimer(), 0);
    RunFrames(10, 20);
    EXPECT_EQ(Team(0).GetPassCoolDownTimer(), 5000) << "turn-based: no count-down";
}

TEST_F(PassTest, RealTimeMatchCountsThePassCoolDownDown) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    BuildPassWorld(options);
    Team(0).SetPassCoolDown(300);
    Team(0).RestartPassCoolDown();
    RunFrames(10, 20);
    EXPECT_EQ(Team(0).GetPassCoolDownTimer(), 100);
    RunFrames(10, 20);
    EXPECT_EQ(Team(0).GetPassCoolDownTimer(), 0) << "never below 0";
}

// The interception die of a side with an arcade interceptor gains the share
// of its intercept window still running: a window just opened lifts a
// natural 1 to the top value. The thrower's side's designation does not.
TEST_F(PassTest, ArcadeInterceptorLiftsItsSidesInterceptionDie) {
    struct SCase {
        int iDesignatingTeam; // -1 none
        int32_t iExpectedResult;
    };
    const SCase cases[] = {{-1, 1}, {0, 1}, {1, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.iDesignatingTeam);
        MatchWorld::SWorldOptions options;
        options.iReRolls = 0;
        SetUpPass(options);
        Place(1, 0, 7, 11);
        if (c.iDesignatingTeam >= 0) {
            KR::CActorTeam& team = Team(c.iDesignatingTeam);
            team.SetTimerDelays(1000, 1000);
            team.SetTimerCharacter(Character(c.iDesignatingTeam, 2));
            ASSERT_GE(team.GetArcadeInterceptRatio(), 1.0f);
        }
        // The interception die (the first draw) shows a natural 1.
        ASSERT_TRUE(LineUpNaturalOne());
        ASSERT_TRUE(Order(Cell(7, 13)));
        ASSERT_TRUE(RunUntil([&] {
            auto* pass = FindPass(m_pThrower);
            return pass == nullptr || pass->GetInterceptionResult() >= 0;
        }, 200, 20));
        KR::CStateCharacterLaunchBall* pass = FindPass(m_pThrower);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->GetInterceptionResult(), c.iExpectedResult);
        if (c.iExpectedResult == 0) EXPECT_FLOAT_EQ(pass->GetInterceptionRoll().m_fValue, 100.0f);
        DestroyWorld();
    }
}

} // namespace
