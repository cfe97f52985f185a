// The touchdown's scorer: credits (statistics, award, match event 1, the
// public bar), the type-60 props shown only while the state lasts, the
// celebration's scene mode and the camera given back.
#include <gtest/gtest.h>

#include "game/Game/Actors/Character/StateCharacterTouchDown.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "tests/game/Game/Actors/Character/CatchFixture.h"

namespace {

class TouchdownTest : public CatchTest::CCatchFixture {
protected:
    void BuildWithPropsCarrier() {
        MatchWorld::SWorldOptions options;
        MatchWorld::SCharacterRow halfling;
        halfling.strName = "Chef";
        halfling.iPlayerTypeId = 60;
        MatchWorld::SCharacterRow lineman;
        options.rows[0] = {halfling, lineman};
        options.rows[1] = {lineman, lineman};
        BuildCatchWorld(options);
        for (int t = 0; t < 2; ++t) Team(t).GetPublicBar().SetParameters(&Match().GetTuningRecords().m_publicPoints);
    }
};

TEST_F(TouchdownTest, TheScorerIsCreditedAndThePropsShowOnlyWhileTheStateLasts) {
    BuildWithPropsCarrier();
    KR::CActorCharacter* scorer = Standing(0, 0, 7, 0);
    const float barBefore = Team(0).GetPublicBar().GetPoints();
    const float otherBarBefore = Team(1).GetPublicBar().GetPoints();
    EXPECT_FALSE(scorer->AreTouchdownPropsShown());

    ASSERT_TRUE(scorer->PushStateTo<KR::CStateCharacterTouchDown>());
    EXPECT_EQ(scorer->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_TOUCHDOWNS), 1);
    EXPECT_EQ(scorer->GetLastMatchEvent().m_iKind, 1);
    EXPECT_EQ(scorer->GetLastMatchEvent().m_pOther, nullptr);
    EXPECT_EQ(scorer->GetLastMatchEvent().m_iTime, 2) << "turn 1 + 1";
    EXPECT_EQ(LogCount(12, 1066), 1u) << "the touchdown award is logged";
    EXPECT_EQ(FloatingTexts(1067), 1u);
    EXPECT_GT(Team(0).GetPublicBar().GetPoints(), barBefore);
    EXPECT_EQ(Team(1).GetPublicBar().GetPoints(), otherBarBefore);
    EXPECT_EQ(GuiMessages().Count("CStateMsgGuiSwitchSceneMode"), 1u);
    EXPECT_TRUE(scorer->AreTouchdownPropsShown());
    EXPECT_EQ(scorer->GetCinematicDisplay(), 0);
    EXPECT_TRUE(KR::CCatchLinks::IsLayoutLoaded("Gui/Layouts/BlackBand.layout") ||
                Log().Count("Layout not found: Gui/Layouts/BlackBand.layout") == 1)
        << Log().All();

    // The match flow moves the scorer on.
    RunFrames(3);
    ASSERT_TRUE(Sdk::IsKindOf<KR::CStateCharacterTouchDown>(scorer->GetCurrentState()));
    ASSERT_TRUE(scorer->ChangeStateIdle());
    EXPECT_FALSE(scorer->AreTouchdownPropsShown());
    EXPECT_EQ(scorer->GetCinematicDisplay(), -1);
    EXPECT_EQ(scorer->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_TOUCHDOWNS), 1);
}

TEST_F(TouchdownTest, OtherTypesKeepTheirModelAsItIs) {
    BuildWithPropsCarrier();
    KR::CActorCharacter* scorer = Standing(0, 1, 7, 0);
    ASSERT_TRUE(scorer->PushStateTo<KR::CStateCharacterTouchDown>());
    EXPECT_FALSE(scorer->AreTouchdownPropsShown());
    EXPECT_EQ(scorer->GetStatistic(KR::CActorCharacter::STAT_INFLICTED_TOUCHDOWNS), 1);
}

TEST_F(TouchdownTest, TheCameraIsNotTakenOverWithoutAModel) {
    BuildWithPropsCarrier();
    KR::CActorCharacter* scorer = Standing(0, 0, 7, 0);
    ASSERT_TRUE(scorer->PushStateTo<KR::CStateCharacterTouchDown>());
    auto* state = Sdk::DynamicCast<KR::CStateCharacterTouchDown>(scorer->GetCurrentState());
    ASSERT_NE(state, nullptr);
    state->Update(100);
    state->Update(100);
    EXPECT_EQ(state->GetUpdateCount(), 2);
    EXPECT_FALSE(state->IsSceneReady());
    EXPECT_EQ(state->GetSavedCamera(), nullptr);
}

} // namespace
