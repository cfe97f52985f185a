// The match's hotkeys with the "Match" input context, the name labels over
// the characters, and the services' steps of the match actor's Init.
#include <gtest/gtest.h>

#include <string>

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputManager.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/ActorMatchTTFastForward.h"
#include "game/Game/Actors/Match/MatchHotkeys.h"
#include "tests/game/Game/Actors/Match/MatchServicesFixture.h"

namespace {

using KR::CMatchHotkeys;

class MatchHotkeysTest : public MatchServices::CMatchServicesFixture {
protected:
    // A press of the command through the input manager's command set, as its
    // key would fire it.
    void Press(const char* command) {
        Sdk::InputCommandEvent press;
        press.m_bPressed = true;
        GameObject().GetInputManager()->GetCommands().Fire(command, press);
    }
    int32_t MatchContextCount() {
        return GameObject().GetContextCount(GameObject().FindContext("Match"));
    }
    size_t ShownLabels(int side) const {
        size_t shown = 0;
        for (const auto& label : const_cast<MatchHotkeysTest*>(this)->Match().GetNameLabels(side))
            if (label && label->IsShown()) ++shown;
        return shown;
    }
};

TEST_F(MatchHotkeysTest, InitRunsTheServicesStepsWithTheirLogLinesAndReleaseUndoesThem) {
    ASSERT_TRUE(StartInputs());
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    for (const char* line : {"Match init : picking sizes from Picking/TT", "Match init : public points pool loaded",
                             "Match init : hotkeys created (13 commands bound)", "Match init : input context Match enabled",
                             "Match init : 2 shared animation groups", "Match init : fast-forward actor created"})
        EXPECT_TRUE(Log().Has(line)) << line;
    ASSERT_NE(Match().GetHotkeys(), nullptr);
    EXPECT_EQ(Match().GetHotkeys()->GetGridMode(), 2);
    EXPECT_EQ(MatchContextCount(), 1);
    EXPECT_FLOAT_EQ(Match().GetTuningRecords().m_publicPoints.m_fPublicPointsTotal, 100.0f);

    Match().SetPlayerNamesMode(3);
    Match().ReleaseServices();
    EXPECT_EQ(Match().GetHotkeys(), nullptr);
    EXPECT_EQ(MatchContextCount(), 0);
    EXPECT_EQ(Match().GetPlayerNamesMode(), 0);
    EXPECT_TRUE(Match().GetNameLabels(0).empty());
    EXPECT_TRUE(Match().GetSharedAnimationMap().empty());
    EXPECT_EQ(Match().FindFastForwardActor(), nullptr);
    Match().ReleaseServices(); // twice is harmless
    EXPECT_EQ(MatchContextCount(), 0);
}

TEST_F(MatchHotkeysTest, WithoutAnInputDeviceTheHotkeysDoNothingAndTheMatchStillLoads) {
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    EXPECT_TRUE(Log().Has("Match init : no input device, the hotkeys are not bound"));
    EXPECT_TRUE(Log().Has("Match init : no input context Match"));
    ASSERT_NE(Match().GetHotkeys(), nullptr) << "the display modes are kept";
    EXPECT_FALSE(Match().GetHotkeys()->HasBindings());
    EXPECT_FALSE(Match().CreateHotkeys(nullptr));
}

TEST_F(MatchHotkeysTest, AMissingPublicPointsPoolFailsTheInitWithItsLogLine) {
    BuildWorld();
    auto node = Sdk::CDataTree::ParseText("<Match><PublicPointsPool><RT/></PublicPointsPool></Match>");
    EXPECT_FALSE(Match().InitServices(*node));
    EXPECT_TRUE(Log().Has("Match init : could not load the public points pool (PublicPointsPool/TT)"));
    auto none = Sdk::CDataTree::ParseText("<Match/>");
    EXPECT_FALSE(Match().InitServices(*none));
}

TEST_F(MatchHotkeysTest, FivePressesOfTogglePlayerNamesCycleTheLabelsBackToNone) {
    ASSERT_TRUE(StartInputs());
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    const char* texts[] = {nullptr, "Home 0", "Home 0", "00"};
    for (int32_t mode = 1; mode <= 4; ++mode) {
        Press("TogglePlayerNames");
        ASSERT_EQ(Match().GetPlayerNamesMode(), mode);
        EXPECT_EQ(ShownLabels(0), 3u) << mode;
        EXPECT_EQ(ShownLabels(1), 3u) << mode;
        const std::string text = Match().GetNameLabels(0)[0]->GetText();
        if (mode < 4) EXPECT_EQ(text, texts[mode]) << mode;
        // No match set-up: the experience line cannot be made.
        if (mode == 4) EXPECT_EQ(text, "N/A");
    }
    Press("TogglePlayerNames");
    EXPECT_EQ(Match().GetPlayerNamesMode(), 0);
    EXPECT_TRUE(Match().GetNameLabels(0).empty());
    EXPECT_TRUE(Match().GetNameLabels(1).empty());
}

TEST_F(MatchHotkeysTest, LabelsTakeTheComputerColourFloatAboveTheirCharacterAndGoWithALostCharacter) {
    MatchWorld::SWorldOptions options;
    options.rows[1].resize(2); // the away team has two characters, the home team three
    BuildWorld(options);
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    Place(0, 0, 7, 10);
    Match().SetPlayerNamesMode(1);
    const auto& label = Match().GetNameLabels(0)[0];
    ASSERT_NE(label, nullptr);
    // Both sides are played by the computer: the Away colour, also on side 0.
    EXPECT_EQ(label->GetColour(), Match().GetNameColour(KR::CActorMatch::NAME_COLOUR_AWAY));
    EXPECT_EQ(Match().GetNameColour(KR::CActorMatch::NAME_COLOUR_AWAY), (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(label->GetPosition()[2], 3.5f);

    // The character moves (it has a model): its label follows at the next frame.
    Character(0, 0)->SetHasModel(true);
    Place(0, 0, 7, 12);
    float x = 0.0f, y = 0.0f;
    Character(0, 0)->GetPosition2D(x, y);
    RunFrame();
    EXPECT_FLOAT_EQ(Match().GetNameLabels(0)[0]->GetPosition()[1], y);

    // Side 0's team is now one with fewer characters: the extra label goes.
    ASSERT_EQ(Match().GetNameLabels(0).size(), 3u);
    Game().SetTeam(0, &Team(1));
    RunFrame();
    EXPECT_EQ(Match().GetNameLabels(0)[2], nullptr);
    EXPECT_NE(Match().GetNameLabels(0)[1], nullptr);
}

TEST_F(MatchHotkeysTest, DisplayModesCycleAndTheGuiCanHoldEveryCommand) {
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    CMatchHotkeys& hotkeys = *Match().GetHotkeys();
    struct Case {
        const char* command;
        int32_t (CMatchHotkeys::*mode)() const;
        int32_t expected[4];
    };
    const Case cases[] = {{"ToggleGrid", &CMatchHotkeys::GetGridMode, {1, 0, 1, 0}},
                          {"TogglePaths", &CMatchHotkeys::GetPathsMode, {1, 2, 0, 1}},
                          {"ToggleTackleZones", &CMatchHotkeys::GetTackleZonesMode, {1, 0, 1, 0}}};
    for (const Case& c : cases) {
        for (int32_t expected : c.expected) {
            EXPECT_TRUE(hotkeys.RunCommand(c.command));
            EXPECT_EQ((hotkeys.*c.mode)(), expected) << c.command;
        }
    }
    EXPECT_FALSE(Match().GetPitchGrid().IsGridVisible()) << "grid mode 0 hides the grid";
    hotkeys.RunCommand("ToggleGrid");
    EXPECT_TRUE(Match().GetPitchGrid().IsGridVisible()) << "grid mode 1 shows the grid";
    Match().HandleMessage(KR::CStateMsgGuiHideGrid(), false);
    EXPECT_EQ(hotkeys.GetGridMode(), 2);
    EXPECT_FALSE(Match().GetPitchGrid().IsGridVisible());

    Gui().SetChatLineEditing(true);
    hotkeys.RunCommand("TogglePaths");
    hotkeys.RunCommand("TogglePlayerNames");
    EXPECT_EQ(hotkeys.GetPathsMode(), 1) << "typing in the chat line holds the hotkeys";
    EXPECT_EQ(Match().GetPlayerNamesMode(), 0);
    EXPECT_FALSE(hotkeys.RunCommand("NotACommand"));
}

TEST_F(MatchHotkeysTest, GameSpeedMovesAmongItsStepsAndNotBelowOneOutsideDebug) {
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    CMatchHotkeys& hotkeys = *Match().GetHotkeys();
    const float ups[] = {2.0f, 4.0f, 6.0f, 8.0f, 8.0f};
    for (float expected : ups) {
        hotkeys.RunCommand("IncSpeed");
        EXPECT_FLOAT_EQ(GameObject().GetFloatParam(1), expected);
    }
    const float downs[] = {6.0f, 4.0f, 2.0f, 1.0f, 1.0f};
    for (float expected : downs) {
        hotkeys.RunCommand("DecSpeed");
        EXPECT_FLOAT_EQ(GameObject().GetFloatParam(1), expected);
    }
    float result = 0.0f;
    EXPECT_FALSE(Match().ChangeGameSpeed(false, &result));
    EXPECT_TRUE(Match().ChangeGameSpeed(true, &result));
    EXPECT_FLOAT_EQ(result, 2.0f);
}

TEST_F(MatchHotkeysTest, TogglePauseMenuWorksOnTheMatchScreenOnly) {
    BuildWorld();
    ASSERT_TRUE(Match().InitServices(MatchNode()));
    Match().TogglePauseMenu(); // no match screen: nothing
    ASSERT_TRUE(Gui().PushState(new KR::Win32::CStateGuiMatchPlay()));
    auto* screen = Sdk::DynamicCast<KR::CStateGuiMatchPlayBase>(Gui().GetCurrentState());
    ASSERT_NE(screen, nullptr);
    Match().GetHotkeys()->RunCommand("TogglePauseMenu");
    EXPECT_TRUE(screen->IsPauseMenuShown());
    Match().GetHotkeys()->RunCommand("TogglePauseMenu");
    EXPECT_FALSE(screen->IsPauseMenuShown());
}

} // namespace
