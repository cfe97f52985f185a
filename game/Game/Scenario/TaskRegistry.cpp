// The task types of the game, by registered name.
//
// Types whose subsystem has not been built yet (the GUI window, page, text
// and message-box actions and the tutorial box's condition) are not
// registered: a file naming them logs "CreateCondition <name> failed" /
// "CreateAction <name> failed" and its item passes with what could be made.

#include "game/Game/Actors/Character/StateMsgCharacter.h"
#include "game/Game/Actors/Gui/StateMsgGui.h"
#include "game/Game/Actors/Match/StateMsgMatch.h"
#include "game/Game/Scenario/ActionCharacter.h"
#include "game/Game/Scenario/ActionMatch.h"
#include "game/Game/Scenario/ActionPreMatch.h"
#include "game/Game/Scenario/ActionScript.h"
#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/ConditionGui.h"
#include "game/Game/Scenario/Conditions.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Wait.h"

namespace KR::Scenario {

void RegisterScenarioTasks(CTaskRegistry& registry) {
    // Conditions.
    registry.Register<CConditionWaitCondition>("ConditionWaitCondition");
    registry.Register<CConditionCharacterState>("ConditionCharacterState");
    registry.Register<CConditionCharacterBribery>("ConditionCharacterBribery");
    registry.Register<CConditionCharacterApothecary>("ConditionCharacterApothecary");
    registry.Register<CConditionCharacterPosition>("ConditionCharacterPosition");
    registry.Register<CConditionCharacterFouled>("ConditionCharacterFouled");
    registry.Register<CConditionCharacterMoved>("ConditionCharacterMoved");
    registry.Register<CConditionCharacterDodge>("ConditionCharacterDodge");
    registry.Register<CConditionCharacterPickBall>("ConditionCharacterPickBall");
    registry.Register<CConditionCharacterPickObject>("ConditionCharacterPickObject");
    registry.Register<CConditionMatchActivePause>("ConditionMatchActivePause");
    registry.Register<CConditionCharacterHasAI>("ConditionCharacterHasAI");
    registry.Register<CConditionMatchMarkOpponent>("ConditionMatchMarkOpponent");
    registry.Register<CConditionCharacterBlitzLaunched>("ConditionCharacterBlitzLaunched");
    registry.Register<CConditionCharacterRoleChanged>("ConditionCharacterRoleChanged");
    registry.Register<CConditionCharacterRoleTypeChanged>("ConditionCharacterRoleTypeChanged");
    registry.Register<CConditionCharacterAggressivityChanged>("ConditionCharacterAggressivityChanged");
    registry.Register<CConditionCharacterGoingForIt>("ConditionCharacterGoingForIt");
    registry.Register<CConditionMatchSpellCast>("ConditionMatchSpellCast");
    registry.Register<CConditionBallCaught>("ConditionBallCaught");
    registry.Register<CConditionBallNotCaught>("ConditionBallNotCaught");
    registry.Register<CConditionMatchNbCharactersOnField>("ConditionMatchNbCharactersOnField");
    registry.Register<CConditionMatchTouchDown>("ConditionMatchTouchDown");
    registry.Register<CConditionMatchReroll>("ConditionMatchReroll");
    registry.Register<CConditionMatchAskApothecary>("ConditionMatchAskApothecary");
    registry.Register<CConditionMatchAskApothecaryResult>("ConditionMatchAskApothecaryResult");
    registry.Register<CConditionMatchPlaying>("ConditionMatchPlaying");
    registry.Register<CConditionCharacterOnCell>("ConditionCharacterOnCell");
    registry.Register<CConditionMatchPlacement>("ConditionMatchPlacement");
    registry.Register<CConditionTackleZonesShown>("ConditionTackleZonesShown");
    registry.Register<CConditionCameraAngleChanged>("ConditionCameraAngleChanged");
    registry.Register<CConditionMatchTurnover>("ConditionMatchTurnover");
    registry.Register<CConditionMatchEnterSelect>("ConditionMatchEnterSelect");
    registry.Register<CConditionButtonClicked>("ConditionButtonClicked");
    registry.Register<CConditionButtonPressed>("ConditionButtonPressed");
    registry.Register<CConditionCharacterIsSelected>("ConditionCharacterIsSelected");
    registry.Register<CConditionMatchCannotBlitzTT>("ConditionMatchCannotBlitzTT");
    registry.Register<CConditionCameraMoved>("ConditionCameraMoved");

    // Actions.
    registry.Register<CActionMatchModifyHook>("ActionMatchModifyHook");
    registry.Register<CActionMatchModifyAllHooks>("ActionMatchModifyAllHooks");
    registry.Register<CActionMatchSetNbBriberies>("ActionMatchSetNbBriberies");
    registry.Register<CActionMatchSetNbReRolls>("ActionMatchSetNbReRolls");
    registry.Register<CActionMatchForceNextBlockDiceResult>("ActionMatchForceNextBlockDiceResult");
    registry.Register<CActionMatchForceKickToSquare>("ActionMatchForceKickToSquare");
    registry.Register<CActionMatchRestrictCellClick>("ActionMatchRestrictCellClick");
    registry.Register<CActionMatchHideGrid>("ActionMatchHideGrid");
    registry.Register<CActionMatchForceKickoffEvent>("ActionMatchForceKickoffEvent");
    registry.Register<CActionWaitTime>("ActionWaitTime");
    registry.Register<CActionCharacterTeleport>("ActionCharacterTeleport");
    registry.Register<CActionCharacterKnockedDown>("ActionCharacterKnockedDown");
    registry.Register<CActionCharacterActionOnTarget>("ActionCharacterActionOnTarget");
    registry.Register<CActionCharacterMove>("ActionCharacterMove");
    registry.Register<CActionBallVisible>("ActionBallVisible");
    registry.Register<CActionBallTeleport>("ActionBallTeleport");
    registry.Register<CActionBallEnableCatching>("ActionBallEnableCatching");
    registry.Register<CActionBallReboundDirection>("ActionBallReboundDirection");
    registry.Register<CActionScriptRun>("ActionScriptRun");
    registry.Register<CActionDone>("ActionDone");
    registry.Register<CActionNotDone>("ActionNotDone");
    registry.Register<CActionTeamAddBriberyOfReferee>("ActionTeamAddBriberyOfReferee");
    registry.Register<CActionCharacterSelect>("ActionCharacterSelect");
    registry.Register<CActionCharacterClearSelection>("ActionCharacterClearSelection");
    registry.Register<CActionMatchEndTurn>("ActionMatchEndTurn");
    registry.Register<CActionMatchForcePlacementEnd>("ActionMatchForcePlacementEnd");
    registry.Register<CActionMatchDisablePlayers>("ActionMatchDisablePlayers");
    registry.Register<CActionMatchMoveCursor>("ActionMatchMoveCursor");
    registry.Register<CActionMatchActiveCameraAuto>("ActionMatchActiveCameraAuto");
    registry.Register<CActionMatchCameraAutoOnCell>("ActionMatchCameraAutoOnCell");
    registry.Register<CActionMatchHideReferee>("ActionMatchHideReferee");
    registry.Register<CActionMatchTeleportReferee>("ActionMatchTeleportReferee");
    registry.Register<CActionPreMatchInit>("ActionPreMatchInit");
    registry.Register<CActionMatchLaunch>("ActionMatchLaunch");
    registry.Register<CActionMatchExit>("ActionMatchExit");
}

} // namespace KR::Scenario
