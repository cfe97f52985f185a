// Selection, blitz, camera-move and button conditions; selection, turn,
// placement, cursor, camera and referee actions; the restricted click's
// decal; the pre-match set-up, launch and exit.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Gui/GuiWindow.h"
#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputManager.h"
#include "game/App/Game.h"
#include "game/App/GameVariables.h"
#include "game/DB/Database.h"
#include "game/DB/Schema.h"
#include "game/Game/Actors/Camera/ActorCamera.h"
#include "game/Game/Actors/Camera/CameraSwitch.h"
#include "game/Game/Actors/Camera/StateCamera.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Referee/ActorReferee.h"
#include "game/Gui/GuiButtonHints.h"
#include "game/Game/Scenario/ActionPreMatch.h"
#include "game/Game/Scenario/ConditionGui.h"
#include "game/Game/Scenario/Conditions.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Manager/ManagerMatch.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Game/Scenario/ScenarioMatchFixture.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"
#include "tests/game/Manager/ManagerTestSupport.h"

namespace {

using namespace KR;
using namespace KR::Scenario;
using ScenarioTest::CWarningCatcher;

// The fixture's match with a human controller for the home team, in its
// turn-based selection state.
class MatchControl : public ScenarioTest::CMatchFixture {
protected:
    void SetUp() override {
        CMatchFixture::SetUp();
        m_teams[0].SetPlayerTeam(&m_human);
        m_teams[1].SetPlayerKind(1);
        m_select = new CStatePlayerTeamSelectHumanTT();
        m_human.PushState(m_select);
    }
    void TearDown() override {
        m_game.SetScenario(nullptr);
        m_teams[0].SetPlayerTeam(nullptr);
        CMatchFixture::TearDown();
    }
    // Installs a scenario holding the hook in the game actor's slot.
    void InstallHook(int hook, int32_t value) {
        auto scenario = std::make_unique<CScenario>();
        scenario->SetRootTask(std::make_unique<CActionNotDone>());
        scenario->SetHook(hook, value);
        ASSERT_TRUE(m_game.SetScenario(scenario.release()));
    }

    CActorPlayerTeamHuman m_human;
    CStatePlayerTeamSelectHumanTT* m_select = nullptr;
};

TEST_F(MatchControl, ScriptedSelectionPassesTheManualSelectionLockWhichStaysOn) {
    InstallHook(HOOK_DISABLE_MANUAL_SELECTION, 1);
    EXPECT_FALSE(m_human.SelectCharacter(&m_characters[0][1])) << "the player's own selection is blocked";
    Build("Action", "<CharacterSelect><Team>0</Team><Character>2</Character></CharacterSelect>")->Start();
    EXPECT_EQ(m_human.GetSelectedCharacter(), &m_characters[0][2]);
    EXPECT_TRUE(m_game.IsScenarioHookActive(HOOK_DISABLE_MANUAL_SELECTION)) << "the lock is back on";

    std::unique_ptr<CTask> selected = Build("Condition", "<CharacterIsSelected><Team>0</Team><Character>2</Character></CharacterIsSelected>");
    std::unique_ptr<CTask> anyAway = Build("Condition", "<CharacterIsSelected><Team>1</Team></CharacterIsSelected>");
    EXPECT_TRUE(selected->IsDone());
    EXPECT_FALSE(anyAway->IsDone());

    // The selection holds actor-store IDs: the fixture's characters (not in
    // a store) never join it; the selected character alone counts.
    EXPECT_FALSE(m_human.GetSelection().AddCharacter(&m_characters[0][0]));
    EXPECT_TRUE(selected->IsDone()) << "one selected";
    std::unique_ptr<CTask> multi = Build("Condition", "<CharacterIsSelected><Team>0</Team><Character>2</Character>"
                                                      "<AllowInMultiSelection>1</AllowInMultiSelection></CharacterIsSelected>");
    EXPECT_TRUE(multi->IsDone());

    Build("Action", "<CharacterClearSelection/>")->Start();
    EXPECT_EQ(m_human.GetSelection().GetCount(), 0u);
    EXPECT_TRUE(m_game.IsScenarioHookActive(HOOK_DISABLE_MANUAL_SELECTION));

    CWarningCatcher warnings;
    m_teams[0].SetPlayerKind(2);
    EXPECT_FALSE(selected->IsDone());
    EXPECT_TRUE(warnings.Contains("No human player, can't get selection"));
}

TEST_F(MatchControl, MovesAndActionsGoThroughTheHumanSelectionState) {
    Place(0, 1, 3, 3);
    Place(1, 0, 5, 5);
    m_human.SelectCharacter(&m_characters[0][0]);
    Build("Action", "<CharacterMove><Team>0</Team><Character>1</Character><Pos>(4,6)</Pos></CharacterMove>")->Start();
    EXPECT_EQ(m_human.GetSelectedCharacter(), &m_characters[0][1]) << "selected first";
    EXPECT_EQ(m_select->GetPlannedFrom(), m_match.GetCell(3, 3));
    EXPECT_EQ(m_select->GetConfirmCount(), 1);
    EXPECT_EQ(m_characters[0][1].GetTargetCell(), m_match.GetCell(4, 6));

    Build("Action", "<CharacterActionOnTarget><Team>0</Team><Character>1</Character><TargetTeam>1</TargetTeam>"
                    "<TargetCharacter>0</TargetCharacter><Action>5</Action></CharacterActionOnTarget>")
        ->Start();
    EXPECT_EQ(m_select->GetConfirmCount(), 2);
    // Turn-based: the order waits as the one that ends the planned path.
    EXPECT_EQ(m_characters[0][1].GetPendingTarget(), &m_characters[1][0]);
    EXPECT_EQ(m_select->GetPlannedFrom(), m_match.GetCell(3, 3)) << "action 5 plans no path";

    // The away side has no human selection state: the character itself moves,
    // unless the hook "DisableActionGoto" is on.
    std::unique_ptr<CTask> awayMove = Build("Action", "<CharacterMove><Team>1</Team><Character>2</Character><X>9</X><Y>9</Y></CharacterMove>");
    InstallHook(HOOK_DISABLE_ACTION_GOTO, 1);
    awayMove->Start();
    EXPECT_EQ(m_characters[1][2].GetTargetCell(), nullptr);
    m_game.SetScenario(nullptr);
    awayMove->Start();
    EXPECT_EQ(m_characters[1][2].GetTargetCell(), m_match.GetCell(9, 9));
}

TEST_F(MatchControl, CannotBlitzUnlessAFieldCharacterOfTheActiveTeamMayStillBlitz) {
    std::unique_ptr<CTask> cannot = Build("Condition", "<MatchCannotBlitzTT/>");
    EXPECT_TRUE(cannot->IsDone()) << "no active team";
    m_match.SetActiveTeam(&m_teams[0]);
    for (auto& character : m_characters[0]) character.SetHasMoved(1);
    EXPECT_TRUE(cannot->IsDone()) << "everyone moved";
    m_characters[0][2].SetHasMoved(0);
    EXPECT_FALSE(cannot->IsDone());
    m_characters[0][2].GetStatus()->SetStatus(STATUS_STUNNED);
    EXPECT_TRUE(cannot->IsDone()) << "a stunned character cannot blitz";
    m_characters[0][2].GetStatus()->SetStatus(STATUS_OK);
    m_teams[0].UseBlitz(&m_characters[0][0]);
    EXPECT_TRUE(cannot->IsDone()) << "the team has blitzed";
    InstallHook(HOOK_DISABLE_BLITZ_LIMIT, 1);
    EXPECT_FALSE(cannot->IsDone()) << "no blitz limit";

    CActorMatchRT realTime;
    m_game.SetMatchActor(&realTime);
    EXPECT_TRUE(cannot->IsDone()) << "a real-time match";
}

TEST_F(MatchControl, EndTurnWaitsForItsTeamsSelectionAndFinishesOnTheEndOfTurn) {
    std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText("<Net><TurnDuration>200</TurnDuration></Net>");
    CNetCommandManager net;
    ASSERT_TRUE(net.InitPlain(node.get()));
    std::unique_ptr<CTask> endTurn = Build("Action", "<MatchEndTurn><Team>1</Team></MatchEndTurn>");
    endTurn->Start();
    m_match.SetActiveTeam(&m_teams[0]);
    m_match.PushState(new CStateMatchSelectTT());
    m_match.SetTurnEndCode(3);
    endTurn->Update(16);
    ASSERT_NE(net.GetCurrentCommandList(), nullptr);
    EXPECT_TRUE(net.GetCurrentCommandList()->empty()) << "team 0 plays";
    m_match.SetActiveTeam(&m_teams[1]);
    endTurn->Update(16);
    endTurn->Update(16);
    ASSERT_EQ(net.GetCurrentCommandList()->size(), 1u) << "sent once";
    const CNetCommand* command = net.GetCurrentCommandList()->back();
    EXPECT_EQ(command->GetType(), 17);
    EXPECT_EQ(command->GetByte(4), 1);
    EXPECT_EQ(command->GetByte(5), 3);
    EXPECT_FALSE(endTurn->IsDone());
    endTurn->OnMessage(CStateMsgMatchTTGameplayEndTurn());
    EXPECT_TRUE(endTurn->IsDone());
    net.Release();

    CActorMatchRT realTime;
    m_game.SetMatchActor(&realTime);
    endTurn->Start();
    EXPECT_TRUE(endTurn->IsDone()) << "a real-time match ends it at once";
}

TEST_F(MatchControl, PlacementEndWaitsForTheDesktopPlacementPanel) {
    std::unique_ptr<CTask> placementEnd = Build("Action", "<MatchForcePlacementEnd/>");
    EXPECT_FALSE(placementEnd->IsDone()) << "no GUI actor";
    CActorGui gui;
    m_game.SetGuiActor(&gui);
    auto* screen = new Win32::CStateGuiMatchPlay();
    gui.PushState(screen);
    EXPECT_FALSE(placementEnd->IsDone());
    screen->SetPlacementPanelOpen(true);
    auto watcher = std::make_unique<CScenario>();
    watcher->SetRootTask(std::make_unique<TEventCondition<CStateMsgMatchForceHumanPlacementEnd>>());
    const CTask* watch = watcher->GetRootTask();
    ASSERT_TRUE(m_game.SetScenario(watcher.release()));
    m_game.Update(16);
    EXPECT_TRUE(placementEnd->IsDone());
    EXPECT_TRUE(watch->IsDone()) << "the message went to the game actor";
    m_game.SetGuiActor(nullptr);
}

TEST_F(MatchControl, DisabledPlayersAndTheCursorReachTheHumanControllers) {
    std::unique_ptr<CTask> disable = Build("Action", "<MatchDisablePlayers><Players>(2, 0)</Players></MatchDisablePlayers>");
    disable->Start();
    EXPECT_EQ(m_human.GetDisabledCharacters(), (std::vector<int32_t>{2, 0}));
    EXPECT_FALSE(m_human.SelectCharacter(&m_characters[0][2]));
    EXPECT_TRUE(m_human.SelectCharacter(&m_characters[0][1]));
    Build("Action", "<MatchDisablePlayers/>")->Start();
    EXPECT_TRUE(m_human.SelectCharacter(&m_characters[0][2])) << "an empty list enables everyone";

    Build("Action", "<MatchMoveCursor><X>40</X><Y>7</Y></MatchMoveCursor>")->Start();
    EXPECT_EQ(m_human.GetCursorCell(), m_match.GetCell(14, 7)) << "clamped to the pitch";
}

TEST_F(MatchControl, CameraAutoFollowsItsHookAndKeepsTheView) {
    CActorCamera camera;
    m_game.SetCameraActor(&camera);
    auto* standard = new CStateCameraMatchDefault();
    auto controller = std::make_unique<CCameraController>();
    controller->SetValue(0, 1.0f);
    controller->SetValue(4, 2.0f);
    controller->SetValue(5, 7.0f);
    standard->SetController(std::move(controller));
    camera.PushState(standard);

    std::unique_ptr<CTask> onCell = Build("Action", "<MatchCameraAutoOnCell><X>4</X><Y>9</Y></MatchCameraAutoOnCell>");
    {
        CWarningCatcher warnings;
        onCell->Start();
        EXPECT_TRUE(warnings.Contains("Camera is not in CameraAuto state. Unable to set target"));
    }
    Build("Action", "<MatchActiveCameraAuto><Active>1</Active></MatchActiveCameraAuto>")->Start();
    EXPECT_EQ(m_scenario.GetHook(HOOK_FORCING_CAMERA_AUTO), 1);
    auto* automatic = Sdk::DynamicCast<CStateCameraMatchAuto>(camera.GetCurrentState());
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(camera.GetState(1), standard) << "pushed above the standard camera";
    EXPECT_FLOAT_EQ(automatic->GetSmoothed(0).fValue, 7.0f) << "the view's sixth value";
    onCell->Start();
    EXPECT_EQ(automatic->GetTargetCell(), m_match.GetCell(4, 9));
    EXPECT_TRUE(Sdk::IsKindOf<CStateCameraMatchAutoCell>(automatic->GetInnerMachine().GetCurrentState()));

    Build("Action", "<MatchActiveCameraAuto><Active>0</Active></MatchActiveCameraAuto>")->Start();
    EXPECT_EQ(m_scenario.GetHook(HOOK_FORCING_CAMERA_AUTO), 0);
    EXPECT_EQ(camera.GetCurrentState(), standard);
    CCameraView view;
    EXPECT_TRUE(SaveCameraView(&view));
    EXPECT_FLOAT_EQ(view.Get(4), 2.0f);

    camera.PushState(new CStateCameraMatchScene());
    EXPECT_FALSE(SwitchCameraToAutomatic(true)) << "a scene shot is left alone";
    EXPECT_TRUE(SwitchCameraToDefault(true, false));
    EXPECT_EQ(camera.GetCurrentState(), standard) << "forced back to the standard camera";
    m_game.SetCameraActor(nullptr);
}

TEST(ScenarioCameraView, ControllerRestoresOnlyARecordThatHoldsAView) {
    CCameraController controller;
    controller.SetValue(0, 5.0f);
    CCameraView empty;
    controller.RestoreView(empty);
    EXPECT_FLOAT_EQ(controller.GetValue(0), 5.0f);
    CCameraView view;
    view.Set(0, 1.0f);
    view.Set(2, 3.0f);
    view.Set(4, 0.0f);
    controller.RestoreView(view);
    controller.RestoreView(view);
    EXPECT_FLOAT_EQ(controller.GetValue(0), 1.0f);
    EXPECT_EQ(controller.GetDirection(), 1) << "clamped to 1";
}

TEST_F(MatchControl, RefereeHidesAndTeleportsToTheClampedCell) {
    std::unique_ptr<CTask> hide = Build("Action", "<MatchHideReferee><Hide>1</Hide></MatchHideReferee>");
    std::unique_ptr<CTask> teleport = Build("Action", "<MatchTeleportReferee><X>40</X><Y>3</Y></MatchTeleportReferee>");
    hide->Start();
    teleport->Start();
    EXPECT_TRUE(hide->IsDone()) << "no referee";
    EXPECT_TRUE(teleport->IsDone());
    CActorReferee referee;
    referee.Set3DObject(true);
    m_match.SetReferee(&referee);
    EXPECT_FALSE(hide->IsDone());
    EXPECT_FALSE(teleport->IsDone());
    hide->Start();
    teleport->Start();
    EXPECT_TRUE(referee.IsNodeCulled());
    EXPECT_TRUE(hide->IsDone());
    EXPECT_EQ(referee.GetCell(), m_match.GetCell(14, 3));
    EXPECT_TRUE(teleport->IsDone());
    m_match.SetReferee(nullptr);
}

TEST_F(MatchControl, RestrictedClickShowsItsDecalWhileTheRestrictionHolds) {
    struct Case {
        const char* kind;
        int32_t decal;      // on the cell after a step (19 was there before)
        uint32_t requests;  // decals asked for by that step
    };
    for (const Case& c : {Case{"TTWaypoint", 31, 1}, Case{"cursor", 19, 0}, Case{"Empty", -1, 1}}) {
        m_match.GetPitchGrid().ShowCellDecal(6, 8, 19);
        std::unique_ptr<CTask> restrict = Build("Action", std::string("<MatchRestrictCellClick><X>6</X><Y>8</Y><CellType>") +
                                                              c.kind + "</CellType></MatchRestrictCellClick>");
        restrict->Start();
        const uint32_t before = m_match.GetPitchGrid().GetDecalRequestCount();
        restrict->Step(16);
        EXPECT_EQ(m_match.GetPitchGrid().GetCellDecal(6, 8), c.decal) << c.kind;
        EXPECT_EQ(m_match.GetPitchGrid().GetDecalRequestCount(), before + c.requests) << c.kind;
        m_scenario.SetHook(HOOK_RESTRICT_CELL_CLICK, 0);
        restrict->Step(16);
        EXPECT_EQ(m_match.GetPitchGrid().GetDecalRequestCount(), before + c.requests) << "the click was taken";
    }
}

TEST(ScenarioButtons, ClickedAndPressedListenOnlyBetweenStartAndStop) {
    std::unique_ptr<Sdk::CDataTree> missing = ScenarioTest::Parse("<C><ButtonName>Nowhere/Ok</ButtonName></C>");
    CConditionButtonClicked noButton;
    ASSERT_TRUE(noButton.ReadParams(missing.get()));
    noButton.Start();
    EXPECT_TRUE(noButton.IsDone()) << "a missing button is met at once";

    Sdk::CGuiWindow button("Menu/Ok");
    std::unique_ptr<Sdk::CDataTree> node = ScenarioTest::Parse("<C><ButtonName>Menu/Ok</ButtonName></C>");
    CConditionButtonClicked clicked;
    ASSERT_TRUE(clicked.ReadParams(node.get()));
    button.FireEvent(Sdk::CGuiWindow::kEventClicked);
    clicked.Start();
    EXPECT_FALSE(clicked.IsDone());
    EXPECT_TRUE(button.FireEvent(Sdk::CGuiWindow::kEventClicked));
    EXPECT_TRUE(clicked.IsDone());
    clicked.Stop();
    clicked.Start();
    clicked.Stop();
    button.FireEvent(Sdk::CGuiWindow::kEventClicked);
    EXPECT_FALSE(clicked.IsDone()) << "stopped: no longer subscribed";

    std::unique_ptr<Sdk::CDataTree> cancel = ScenarioTest::Parse("<C><ButtonName>cancel</ButtonName></C>");
    CConditionButtonPressed pressed;
    ASSERT_TRUE(pressed.ReadParams(cancel.get()));
    pressed.OnMessage(CGuiNavigationMsg(1));
    pressed.Start();
    EXPECT_FALSE(pressed.IsDone()) << "a press before Start is forgotten";
    pressed.OnMessage(CGuiNavigationMsg(0));
    EXPECT_FALSE(pressed.IsDone());
    pressed.OnMessage(CGuiNavigationMsg(1));
    EXPECT_TRUE(pressed.IsDone());
    EXPECT_EQ(CGuiButtonHints::GetHintIndex("SELECT"), 7);
    EXPECT_EQ(CGuiButtonHints::GetHintIndex("Back"), -1);
}

// A game object whose inputs the test sets up.
class CInputsGame : public KR::CGame {
public:
    using KR::CGame::InitInputs;
    using KR::CGame::ReleaseInputs;
};

TEST(ScenarioCameraMoved, MetOnceEachDirectionFiredAndRefusedWithoutInputs) {
    CBuilder builder;
    std::unique_ptr<Sdk::CDataTree> element = ScenarioTest::Parse("<CameraMoved/>");
    {
        CInputsGame bare;
        EXPECT_EQ(builder.CreateCondition(element.get(), true), nullptr) << "no input manager";
    }
    CInputsGame game;
    std::unique_ptr<Sdk::CDataTree> inputs = ScenarioTest::Parse(
        "<Inputs><Devices><Mouse/></Devices><Contexts><Match><TranslateLeft>KEY_LEFT</TranslateLeft>"
        "<TranslateRight>KEY_RIGHT</TranslateRight><TranslateUp>KEY_UP</TranslateUp>"
        "<TranslateDown>KEY_DOWN</TranslateDown></Match></Contexts></Inputs>");
    ASSERT_TRUE(game.InitInputs(inputs.get()));
    std::unique_ptr<CTask> moved = builder.CreateCondition(element.get(), true);
    ASSERT_NE(moved, nullptr);
    Sdk::CInputCommandMap& commands = game.GetInputManager()->GetCommands();
    const Sdk::InputCommandEvent press;
    commands.Fire("TranslateLeft", press);
    moved->Start();
    for (int i = 0; i < 4; ++i) commands.Fire("TranslateLeft", press);
    EXPECT_FALSE(moved->IsDone());
    for (const char* command : {"TranslateDown", "TranslateUp", "TranslateRight"}) commands.Fire(command, press);
    EXPECT_TRUE(moved->IsDone());
    moved->Stop();
    moved->Start();
    moved->Stop();
    for (const char* command : CConditionCameraMoved::kCommands) commands.Fire(command, press);
    EXPECT_FALSE(moved->IsDone()) << "nothing is heard after Stop";
    moved.reset();
    game.ReleaseInputs();
}

// ------------------------------------------------------------ pre-match

TEST(ScenarioPreMatch, ParametersRowsAndLevel) {
    struct Case {
        const char* xml;
        int32_t difficulty;
        const char* level;
    };
    const Case cases[] = {
        {"<P/>", 2, "06"},
        {"<P><Difficulty>1</Difficulty><Stadium>12</Stadium></P>", 1, "12"},
        {"<P><Difficulty>3</Difficulty><Stadium>123</Stadium></P>", 3, "123"},
        {"<P><Difficulty>0</Difficulty></P>", 2, "06"},
        {"<P><Difficulty>4</Difficulty></P>", 2, "06"},
        {"<P><Difficulty>-1</Difficulty></P>", 2, "06"},
    };
    for (const Case& c : cases) {
        CActionPreMatchInit action;
        std::unique_ptr<Sdk::CDataTree> node = ScenarioTest::Parse(c.xml);
        ASSERT_TRUE(action.ReadParams(node.get()));
        EXPECT_EQ(action.GetSetUp().iDifficulty, c.difficulty) << c.xml;
        EXPECT_EQ(FormatPreMatchLevel(action.GetSetUp().iStadium), c.level) << c.xml;
    }
    const SPreMatchSetUp defaults;
    const CDBRow calendar = MakePreMatchCalendarRow(defaults);
    const CDBRow rules = MakePreMatchRulesRow(defaults);
    EXPECT_EQ(calendar.size(), 75u);
    EXPECT_EQ(rules.size(), 46u);
    EXPECT_EQ(calendar.GetInt(DBColumn_idTeam_Listing_Home_2()), 1);
    EXPECT_EQ(calendar.GetInt(DBColumn_idTeam_Listing_Away_1()), 2);
    EXPECT_TRUE(rules.GetBool(DBColumn_bRealTime_5()));
    EXPECT_TRUE(rules.GetBool(DBColumn_bEquipment_34()));
    EXPECT_EQ(rules.GetInt(DBColumn_MatchDuration_iRT_37()), 10000);
    EXPECT_EQ(rules.GetInt(DBColumn_MatchDuration_iTT_38()), 3599);
    int set = 0;
    for (const Sdk::CAny& value : rules) set += value.GetInt32() != 0;
    EXPECT_EQ(set, 8) << "every other value is 0";
}

class ScenarioPreMatchContent : public Test::ContentManagerTest {};

TEST_F(ScenarioPreMatchContent, SetUpLoadsBothTeams) {
    ASSERT_TRUE(Start()) << Dump();
    CManagerMatch& manager = *m_manager->GetManagerMatch();
    CGameVariables variables;

    SPreMatchSetUp setUp;
    setUp.iStadium = 9;
    ASSERT_TRUE(SetUpPreMatch(setUp, &manager, Main(), &variables, nullptr)) << Dump();
    EXPECT_EQ(CGameVariables::GetValue("Level").GetAsString(), "09");
    ASSERT_NE(manager.GetTeam(0), nullptr);
    EXPECT_EQ(manager.GetTeam(0)->m_vecPlayersInit.size(), 12u);
    EXPECT_EQ(manager.GetTeam(1)->m_vecPlayersInit.size(), 12u);
    EXPECT_EQ(*manager.GetTeamListingIdRef(1), 2);
    EXPECT_EQ(manager.GetDifficultyLevel(), 2);

    setUp.iAway = 99;
    EXPECT_FALSE(SetUpPreMatch(setUp, &manager, Main(), &variables, nullptr));
    EXPECT_EQ(manager.GetTeam(0), nullptr) << "a failed set-up leaves no match";
    EXPECT_FALSE(SetUpPreMatch(setUp, nullptr, Main(), &variables, nullptr));
}

TEST_F(MatchControl, LaunchOnlyAfterASetUpAndWaitUntilTheMatchPlays) {
    KR::CGame app; // no match manager: every set-up fails
    CActorGui gui;
    gui.PushState(new CStateGuiMenus());
    m_game.SetGuiActor(&gui);
    m_game.PushState(new CStateGameMenus());

    std::unique_ptr<CTask> launch = Build("Action", "<MatchLaunch/>");
    launch->Start();
    m_game.Process(16);
    EXPECT_TRUE(Sdk::IsKindOf<CStateGameMenus>(m_game.GetCurrentState())) << "a failed set-up launches nothing";
    EXPECT_FALSE(gui.IsScenarioMatch());
    EXPECT_FALSE(launch->IsDone());

    ASSERT_TRUE(LaunchPreMatch(&m_game));
    m_game.Process(16);
    gui.Process(16);
    EXPECT_TRUE(Sdk::IsKindOf<Win32::CStateGameMatchLoad>(m_game.GetCurrentState()));
    EXPECT_TRUE(gui.IsScenarioMatch());
    EXPECT_EQ(gui.GetCurrentState(), nullptr) << "the menu page is popped";
    EXPECT_FALSE(launch->IsDone());
    m_game.ChangeState(new XBox::CStateGameMatchLoad());
    EXPECT_FALSE(launch->IsDone()) << "the gamepad's loading state is waited for too";
    m_game.ChangeState(new CStateGameMatchPlay());
    EXPECT_TRUE(launch->IsDone());

    std::unique_ptr<CTask> exit = Build("Action", "<MatchExit/>");
    exit->Start();
    m_match.Process(16);
    EXPECT_EQ(m_match.GetCurrentState(), nullptr) << "no command layer: nothing ends";
    std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText("<Net/>");
    CNetCommandManager net;
    ASSERT_TRUE(net.InitPlain(node.get()));
    exit->Start();
    m_match.Process(16);
    EXPECT_TRUE(Sdk::IsKindOf<CStateMatchEnd>(m_match.GetCurrentState()));
    EXPECT_FALSE(exit->IsDone());
    m_game.ChangeState(new CStateGameMatchUnload());
    EXPECT_FALSE(exit->IsDone());
    m_game.ChangeState(new CStateGameMenus());
    EXPECT_TRUE(exit->IsDone());
    net.Release();
    m_game.PopAllStates();
    m_game.SetGuiActor(nullptr);
}

} // namespace
