// The kick-off: the kicker's steps by fixed frames (fade 0.5 s, the kick's
// key time 1533 ms and its end 2400 ms after Run began), hook 65
// DisableKickoff, missing layouts, and the receiver's catch roll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/StateCharacterKickoff.h"
#include "tests/game/Game/Actors/Character/CatchFixture.h"

namespace {

class KickoffTest : public CatchTest::CCatchFixture {
protected:
    KR::CStateCharacterKickoffThrow* Kick(KR::CActorCharacter* kicker) {
        return Sdk::DynamicCast<KR::CStateCharacterKickoffThrow>(kicker->GetCurrentState());
    }
    const char* StepName(KR::CActorCharacter* kicker) {
        KR::CStateCharacterKickoffThrow* kick = Kick(kicker);
        return kick != nullptr && kick->GetStep() != nullptr ? kick->GetStep()->GetType().GetName().c_str() : "none";
    }
};

TEST_F(KickoffTest, FadeRunAndKickFollowTheirTimes) {
    BuildCatchWorld();
    KR::CActorCharacter* kicker = Standing(0, 0, 7, 8);
    KR::CActorCharacter* receiver = Standing(1, 0, 7, 20);
    (void)receiver;
    ASSERT_TRUE(kicker->PushStateTo<KR::CStateCharacterKickoffThrow>());
    KR::CStateCharacterKickoffThrow* kick = Kick(kicker);
    ASSERT_NE(kick, nullptr);
    kick->SetKickGeometry(Cell(7, 8), 0.0f, 20.0f, false);
    EXPECT_STREQ(StepName(kicker), "CStateCharacterKickoffThrowFade");
    EXPECT_EQ(kicker->GetCinematicDisplay(), 0);
    EXPECT_EQ(kick->GetKickKeyMs(), 1533);

    // 100 ms frames: the fade lasts 0.5 s from the kick's start.
    int frames = 0;
    while (std::string(StepName(kicker)) == "CStateCharacterKickoffThrowFade" && frames < 20) {
        RunFrame(100);
        ++frames;
    }
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_STREQ(StepName(kicker), "CStateCharacterKickoffThrowRun");
    EXPECT_EQ(Messages().Count("CStateMsgMatchGameplayKickOff"), 1u);
    EXPECT_EQ(Messages().CharacterOf("CStateMsgMatchGameplayKickOff"), kicker);
    EXPECT_TRUE(kick->IsKickLaunched());
    const KR::SPitchPoint from = Cell(7, 8)->GetCentre();
    const float distance = std::hypot(0.0f - from.x, 20.0f - from.y);
    EXPECT_NEAR(kick->GetFlightParameter(), std::log10(10.0f * distance) + 0.5f, 1e-4f)
        << "from the kick-off cell's centre to the target";

    // Kick once 1533 ms of Run are counted: 16 frames of 100 ms.
    int runFrames = 0;
    while (std::string(StepName(kicker)) == "CStateCharacterKickoffThrowRun" && runFrames < 40) {
        RunFrame(100);
        ++runFrames;
    }
    EXPECT_EQ(runFrames, 16);
    EXPECT_STREQ(StepName(kicker), "CStateCharacterKickoffThrowKick");

    // The kick ends 2400 ms after Run began: 8 frames more, then the pop.
    int kickFrames = 0;
    while (Kick(kicker) != nullptr && kick->GetPhaseMs() != -1 && kickFrames < 40) {
        RunFrame(100);
        ++kickFrames;
    }
    EXPECT_EQ(kickFrames, 8);
    RunFrame(100);
    EXPECT_EQ(Kick(kicker), nullptr) << "the kicker's state was popped";
    EXPECT_EQ(kicker->GetCinematicDisplay(), -1);
}

TEST_F(KickoffTest, DisableKickoffSkipsTheCinematicAndTheFlight) {
    BuildCatchWorld();
    ForceHooks({{65, 1}});
    KR::CActorCharacter* kicker = Standing(0, 0, 7, 8);
    Ball().PlaceIdle(Cell(7, 8));
    Ball().SetCatchModifier(0.0f);
    ASSERT_TRUE(kicker->PushStateTo<KR::CStateCharacterKickoffThrow>());
    KR::CStateCharacterKickoffThrow* kick = Kick(kicker);
    ASSERT_NE(kick, nullptr);
    EXPECT_STREQ(StepName(kicker), "CStateCharacterKickoffThrowKick");
    EXPECT_FLOAT_EQ(Ball().GetCatchModifier(),
                    Match().GetTuningRecords().m_actionProbabilities.m_fBallKickoffModifier);
    int frames = 0;
    while (kick->GetPhaseMs() != -1 && frames < 40) {
        RunFrame(100);
        ++frames;
    }
    EXPECT_EQ(frames, 24) << "2400 ms from Enter";
    EXPECT_FALSE(kick->IsKickLaunched());
    EXPECT_EQ(Messages().Count("CStateMsgMatchGameplayKickOff"), 0u);
}

TEST_F(KickoffTest, AMissingLayoutIsLoggedAndTheKickGoesOn) {
    BuildCatchWorld();
    KR::CActorCharacter* kicker = Standing(0, 0, 7, 8);
    ASSERT_TRUE(kicker->PushStateTo<KR::CStateCharacterKickoffThrow>());
    EXPECT_EQ(Log().Count("Layout not found: Gui/Layouts/Black.layout"), 1) << Log().All();
    EXPECT_TRUE(RunUntil([&] { return Kick(kicker) == nullptr; }, 60));
}

TEST_F(KickoffTest, KickIsUsedOnlyAwayFromTheSideZonesAndTheLine) {
    MatchWorld::SWorldOptions options;
    MatchWorld::SCharacterRow kickerRow;
    kickerRow.skills = {{KR::SKILL_KICK, 0.0f}};
    options.rows[0] = {kickerRow, kickerRow, kickerRow};
    BuildCatchWorld(options);
    // Team 0 plays side 1: its line of scrimmage is row 12.
    struct SCase {
        int n, x, y;
        size_t uses;
    } cases[] = {{0, 7, 8, 1}, {1, 2, 8, 0}, {2, 7, 12, 0}};
    for (const SCase& c : cases) {
        KR::CActorCharacter* kicker = Standing(0, c.n, c.x, c.y);
        ASSERT_TRUE(kicker->PushStateTo<KR::CStateCharacterKickoffThrow>());
        EXPECT_TRUE(RunUntil([&] { return Kick(kicker) == nullptr; }, 60));
    }
    size_t uses = 0;
    for (const KR::SMatchLogEntry& entry : Gui().GetMatchLog())
        if (entry.iKind == 11) ++uses;
    EXPECT_EQ(uses, 1u) << "only the kicker at (7, 8) uses Kick";
}

} // namespace
