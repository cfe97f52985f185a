// The fast-forward of the computer's turns: fade, mute, speed factor 4 =
// 1024 while nothing is drawn, and everything back afterwards.
#include <gtest/gtest.h>

#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatchTTFastForward.h"
#include "game/Game/Actors/Match/MatchHotkeys.h"
#include "tests/game/Game/Actors/Match/MatchServicesFixture.h"

namespace {

using KR::CActorMatchTTFastForward;

class FastForwardTest : public MatchServices::CMatchServicesFixture {
protected:
    // A turn-based match whose services are up, the computer's team 0 active,
    // the category volumes 0.8, 0.6 and 0.4.
    void StartMatch() {
        BuildWorld();
        ASSERT_TRUE(Match().InitServices(MatchNode()));
        m_ff = Match().FindFastForwardActor();
        ASSERT_NE(m_ff, nullptr);
        Match().SetActiveTeam(&Team(0));
        Sound().SetGroupVolume(0, 0.8f);
        Sound().SetGroupVolume(1, 0.6f);
        Sound().SetGroupVolume(2, 0.4f);
    }
    template <class State>
    bool In() const {
        return Sdk::IsKindOf<State>(m_ff->GetCurrentState());
    }
    bool Idle() const { return m_ff->GetStateCount() == 0 && m_ff->GetCommandCount() == 0; }
    void ExpectRestored() {
        EXPECT_FLOAT_EQ(GameObject().GetFloatParam(4), 1.0f);
        EXPECT_FLOAT_EQ(Sound().GetGroupVolume(0), 0.8f);
        EXPECT_FLOAT_EQ(Sound().GetGroupVolume(1), 0.6f);
        EXPECT_FLOAT_EQ(Sound().GetGroupVolume(2), 0.4f);
    }

    CActorMatchTTFastForward* m_ff = nullptr;
};

TEST_F(FastForwardTest, RunsEntryFadeInAdvanceFadeOutAndStopsAfterFiveSecondsOfAdvance) {
    StartMatch();
    EXPECT_TRUE(Log().Has("Match init : fast-forward actor created"));
    ASSERT_TRUE(Idle());
    Match().StartFastForward();
    ASSERT_TRUE(RunUntil([&] { return In<KR::CStateMatchTTFastForwardAdvance>(); }, 10));

    // Advancing: muted, speed factor 4 = 1024, the volumes kept.
    EXPECT_FLOAT_EQ(GameObject().GetFloatParam(4), 1024.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Sound().GetGroupVolume(i), 0.0f) << i;
    EXPECT_FLOAT_EQ(m_ff->GetSavedVolume(0), 0.8f);
    EXPECT_FLOAT_EQ(m_ff->GetSavedVolume(2), 0.4f);

    // The computer's turn goes on: the advance ends on its timer, after more
    // than 5000 ms of update time (frames of 100 ms: the 51st update).
    int frames = 0;
    while (In<KR::CStateMatchTTFastForwardAdvance>() && frames < 100) {
        RunFrame(100);
        ++frames;
    }
    EXPECT_EQ(frames, 51);
    ExpectRestored();
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 5));
    EXPECT_TRUE(Log().Has("Fast forward : back to the picture"));
}

TEST_F(FastForwardTest, ADiceBoxEndsTheAdvanceAtTheNextStepAndBringsEverythingBack) {
    StartMatch();
    Match().StartFastForward();
    ASSERT_TRUE(RunUntil([&] { return In<KR::CStateMatchTTFastForwardAdvance>(); }, 10));
    RunFrames(3);
    ASSERT_TRUE(In<KR::CStateMatchTTFastForwardAdvance>());
    Gui().SetMessageBoxShown(KR::CActorGui::MSGBOX_DICE, true);
    RunFrame();
    EXPECT_FALSE(In<KR::CStateMatchTTFastForwardAdvance>());
    ExpectRestored();
    EXPECT_TRUE(RunUntil([&] { return Idle(); }, 5));
}

TEST_F(FastForwardTest, TheAdvanceEndsWhenTheTurnIsNoLongerTheComputers) {
    struct Case {
        const char* what;
        int activeTeam; // -1: none
        int32_t kind;
    };
    const Case cases[] = {{"the human's turn", 0, 0}, {"no active team", -1, 1}, {"a network side", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartMatch();
        Match().StartFastForward();
        ASSERT_TRUE(RunUntil([&] { return In<KR::CStateMatchTTFastForwardAdvance>(); }, 10));
        if (c.activeTeam >= 0) Team(c.activeTeam).SetPlayerKind(c.kind);
        Match().SetActiveTeam(c.activeTeam >= 0 ? &Team(c.activeTeam) : nullptr);
        RunFrame();
        EXPECT_FALSE(In<KR::CStateMatchTTFastForwardAdvance>());
        ExpectRestored();
        DestroyWorld();
    }
}

TEST_F(FastForwardTest, AStartWhileFadingInIsIgnored) {
    StartMatch();
    Match().StartFastForward();
    Match().StartFastForward();
    EXPECT_EQ(m_ff->GetCommandCount(), 1u) << "a request already queued: the second one is dropped";
    RunFrame();
    RunFrame();
    ASSERT_TRUE(In<KR::CStateMatchTTFastForwardFadeIn>());
    const Sdk::CState* fadeIn = m_ff->GetCurrentState();
    Match().StartFastForward();
    EXPECT_EQ(m_ff->GetCommandCount(), 0u);
    EXPECT_EQ(m_ff->GetCurrentState(), fadeIn);
}

TEST_F(FastForwardTest, SkipAITurnStartsOnlyDuringTheComputersTurnOfATurnBasedMatch) {
    StartMatch();
    KR::CMatchHotkeys* hotkeys = Match().GetHotkeys();
    ASSERT_NE(hotkeys, nullptr);

    Team(0).SetPlayerKind(0); // the human's own turn
    EXPECT_TRUE(hotkeys->RunCommand("SkipAITurn"));
    RunFrames(3);
    EXPECT_TRUE(Idle());

    Team(0).SetPlayerKind(1);
    Gui().SetMatchInputBlocked(true);
    hotkeys->RunCommand("SkipAITurn");
    RunFrames(3);
    EXPECT_TRUE(Idle()) << "the GUI blocks the match's hotkeys";

    Gui().SetMatchInputBlocked(false);
    hotkeys->RunCommand("skipaiturn");
    EXPECT_TRUE(RunUntil([&] { return In<KR::CStateMatchTTFastForwardAdvance>(); }, 10));
}

TEST_F(FastForwardTest, ARealTimeMatchHasNoFastForward) {
    MatchWorld::SWorldOptions options;
    options.bRealTime = true;
    BuildWorld(options);
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    EXPECT_EQ(Match().FindFastForwardActor(), nullptr);
    Match().SetActiveTeam(&Team(0));
    Match().StartFastForward();
    Match().SkipComputerTurn();
    RunFrames(5);
    EXPECT_FLOAT_EQ(GameObject().GetFloatParam(4), 1.0f);
}

TEST_F(FastForwardTest, ReleasingTheMatchWhileAdvancingGivesThePictureAndSoundBack) {
    StartMatch();
    Match().StartFastForward();
    ASSERT_TRUE(RunUntil([&] { return In<KR::CStateMatchTTFastForwardAdvance>(); }, 10));
    Match().ReleaseServices();
    EXPECT_EQ(Match().FindFastForwardActor(), nullptr);
    ExpectRestored();
}

TEST_F(FastForwardTest, WithoutAParentStoreNoActorIsMade) {
    const KR::CActorInit init;
    EXPECT_EQ(CActorMatchTTFastForward::Create(&init, nullptr), nullptr);
}

} // namespace
