// The task types of the game, by registered name.
//
// Types whose subsystem has not been built yet (the GUI, tutorial-box,
// character, match, ball, team and camera tasks) are not registered: a file
// naming them logs "CreateCondition <name> failed" / "CreateAction <name>
// failed" and its item passes with what could be made.

#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/ActionScript.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Wait.h"

namespace KR::Scenario {

void RegisterScenarioTasks(CTaskRegistry& registry) {
    registry.Register<CConditionWaitCondition>("ConditionWaitCondition");
    registry.Register<CActionWaitTime>("ActionWaitTime");
    registry.Register<CActionScriptRun>("ActionScriptRun");
    registry.Register<CActionMatchModifyHook>("ActionMatchModifyHook");
    registry.Register<CActionMatchModifyAllHooks>("ActionMatchModifyAllHooks");
    registry.Register<CActionDone>("ActionDone");
    registry.Register<CActionNotDone>("ActionNotDone");
}

} // namespace KR::Scenario
