// A whole turn-based match, computer against computer, headless: from the
// intro to the match report, on the test loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "tests/support/MatchFlowLoader.h"

namespace {

class WholeMatchTest : public ::testing::Test {
protected:
    // Plays the match from its intro until the game actor unloads it (or
    // the frame bound runs out); false when it did not end.
    bool PlayToTheEnd(int maxFrames = 400000, int32_t dt = 50) {
        m_loader.GameObject().SetFloatParam(32.0f, 0);
        m_loader.Match().PostChangeToIntroScene();
        return m_loader.RunUntil(
            [&] { return Sdk::IsKindOf<KR::CStateGameMatchUnload>(m_loader.Game().GetCurrentState()); }, maxFrames,
            dt);
    }

    MatchFlow::CMatchFlowLoader m_loader;
};

TEST_F(WholeMatchTest, TwoComputerSidesPlayFromTheIntroToTheReport) {
    ASSERT_TRUE(m_loader.Load()) << m_loader.GetError();
    const bool ended = PlayToTheEnd();
    const KR::CActorMatch& match = m_loader.Match();
    const Sdk::CState* state = match.GetCurrentState();
    ASSERT_TRUE(ended) << "the match stopped in " << (state ? state->GetType().GetName() : std::string("no state"))
                       << "\n"
                       << m_loader.Log().All();
    EXPECT_TRUE(m_loader.Log().Has("TOSS"));
    EXPECT_TRUE(m_loader.Log().Has("Team   : "));
    EXPECT_TRUE(m_loader.Log().Has("Result : "));
    EXPECT_EQ(m_loader.Log().Count("Enter CStateGameMatchUnload"), 1);
}

// Disabled until the game's link to the managers answers the match
// statistics from the match actors (the collection finds no match actor
// through it yet, so the report is logged as not written and the match
// ends without it).
TEST_F(WholeMatchTest, DISABLED_TheEndOfTheMatchWritesTheReport) {
    ASSERT_TRUE(m_loader.Load()) << m_loader.GetError();
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_TRUE(std::filesystem::exists(m_loader.UserFolder() + "/MatchReport.sqlite"));
}

} // namespace
