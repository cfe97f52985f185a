#include "game/Game/Scenario/Hooks.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "game/Game/Scenario/Scenario.h"

namespace KR::Scenario {

namespace {

const char* const kHookNames[kHookCount] = {
    "ForcingBlockDice1Value",
    "ForcingBlockDice2Value",
    "ForcingBlockDice3Value",
    "ForcingBallEngagementTarget",
    "ForcingBallEngagementTargetX",
    "ForcingBallEngagementTargetY",
    "ForcingBallReboundDirection",
    "ForcingHomeTeamKicker",
    "ForcingHomeTeamCheeringFans",
    "ForcingAwayTeamCheeringFans",
    "ForcingPickBallFail",
    "ForcingSureHands",
    "ForcingBoneHead",
    "ForcingDodgeFail",
    "ForcingGoForIt",
    "ForcingDefaultPushDestination",
    "ForcingDontFollowPushedCharacter",
    "ForcingKickoffEvent",
    "DisableTimePlacement",
    "DisableTimeKickoff",
    "DisableTimeKickExplain",
    "DisableEndOfTurnButton",
    "DisableCameraToggle",
    "DisableComments",
    "DisableOptionalSkills",
    "DisableActionButtons",
    "DisableApothecary",
    "DisableTimeBlock",
    "DisableTimeReroll",
    "RestrictCellClick",
    "RestrictCellClickX",
    "RestrictCellClickY",
    "ForceBlockDiceChoice",
    "ForceSelectApothecaryResult",
    "HideInGameLog",
    "ForcingPerfectLaunchBall",
    "ForcingCatchBall",
    "ForcingPickBall",
    "ForcingDodge",
    "ForcingBlockDefenderDown",
    "ForcingBlockAttackerDown",
    "ForcingArmorKnockDown",
    "ForcingArmorInjury",
    "ForcingInjuryStunned",
    "ForcingInjuryKnockOut",
    "ForcingInjuryCasualty",
    "ForcingCasualtyNoEffect",
    "ForcingCasualtyDead",
    "ForcingHomeTeamReceiver",
    "ForcingFouledInjured",
    "DisableInterception",
    "DisableTimeWaitHeal",
    "DisableTimeKnockDown",
    "DisableTimeFouls",
    "DisableActionGoto",
    "DisableActionFoul",
    "DisableActionBlock",
    "DisableActionLaunchBall",
    "DisableActionsTackle",
    "DisableBlitzLimit",
    "DisablePassLimit",
    "DisableRefereePunishing",
    "DisableRefereeMoveIdle",
    "DisableAI",
    "DisableToss",
    "DisableKickoff",
    "DisablePlacement",
    "DisablePlacementRules",
    "DisableEngagementEvent",
    "DisablePlacementGui",
    "DisableTouchDown",
    "ForcingViciousMovesSecondPage",
    "DisablePostMatch",
    "DisableMatchTimer",
    "DisableManualSelection",
    "EnableFullPublicBar",
    "ForceExpulsionOnFoul",
    "AllowMultipleTraining",
    "DisableGoForIt",
    "PspEndOfTurnDisable",
    "DisableGlobalKeys",
    "ForcingCameraAuto",
    "ForcingWizardSuccess",
    "OnlyTeamButton",
    "OnlyWizardButton",
    "OnlyPlayerButton",
    "OnlyRoleButton",
    "OnlyAggressivityButton",
    "OnlyBlitzButton",
    "OnlyOpponentButon",
    "OnlyMarkButton",
    "AIOnlyFight",
};

} // namespace

const char* GetHookName(int hook) {
    return CScenario::IsHookNumber(hook) ? kHookNames[hook] : "";
}

int FindHookExact(const std::string& name) {
    for (int i = 0; i < kHookCount; ++i)
        if (name == kHookNames[i]) return i;
    return -1;
}

int FindHookAnyCase(const std::string& name) {
    for (int i = 0; i < kHookCount; ++i)
        if (Sdk::DataNameEquals(name, kHookNames[i])) return i;
    return -1;
}

// ------------------------------------------------------------ ModifyHook

bool CActionMatchModifyHook::Accept(const std::string& hook, int32_t value) {
    const int exact = FindHookExact(hook);
    const int32_t number = exact >= 0 ? exact : ParseScenarioInt(hook);
    if (!CScenario::IsHookNumber(number)) {
        SDK_WARNING("ActionMatchModifyHook : hook " + hook + " is not a hook number (0 to 91) !");
        return false;
    }
    m_iHook = number;
    m_iValue = value;
    return true;
}

bool CActionMatchModifyHook::ReadParamsFrom(const SParamSource& source) {
    int32_t value = 0;
    if (source.IsText()) {
        int32_t hook = 0;
        source.Read({}, {&hook, &value});
        return Accept(std::to_string(hook), value);
    }
    std::string hook;
    source.Read({"Hook", "Activated"}, {&hook, &value});
    return Accept(hook, value);
}

void CActionMatchModifyHook::Start() {
    if (CScenario* scenario = GetScenario()) scenario->SetHook(m_iHook, m_iValue);
}

bool CActionMatchModifyHook::IsDone() const {
    const CScenario* scenario = GetScenario();
    return scenario != nullptr && scenario->IsHookOn(m_iHook) == (m_iValue != 0);
}

// ------------------------------------------------------------ ModifyAllHooks

bool CActionMatchModifyAllHooks::ReadParamsFrom(const SParamSource& source) {
    bool activated = false;
    source.Read({"Activated"}, {&activated});
    m_bActivated = activated;
    m_bDone = false;
    return true;
}

void CActionMatchModifyAllHooks::Start() {
    CScenario* scenario = GetScenario();
    if (scenario == nullptr) return;
    scenario->SetAllHooks(m_bActivated ? 1 : 0);
    m_bDone = true;
}

} // namespace KR::Scenario
