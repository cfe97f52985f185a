#pragma once
// The 92 scenario hooks: their names (a hook's number is its place in the
// table; "OnlyOpponentButon" is spelled as the files spell it), the name
// look-ups, and the two hook actions "ActionMatchModifyHook" and
// "ActionMatchModifyAllHooks".
//
// The match code reads hooks through the game actor: IsScenarioHookActive
// (the current scenario or any scenario match of the list) and
// GetScenarioHookValue (the current scenario only).

#include <cstdint>
#include <string>

#include "game/Game/Scenario/Task.h"

namespace KR::Scenario {

enum EHook : int {
    HOOK_FORCING_BLOCK_DICE1_VALUE = 0,
    HOOK_FORCING_BLOCK_DICE2_VALUE = 1,
    HOOK_FORCING_BLOCK_DICE3_VALUE = 2,
    HOOK_FORCING_BALL_ENGAGEMENT_TARGET = 3,
    HOOK_FORCING_BALL_ENGAGEMENT_TARGET_X = 4,
    HOOK_FORCING_BALL_ENGAGEMENT_TARGET_Y = 5,
    HOOK_FORCING_BALL_REBOUND_DIRECTION = 6,
    HOOK_FORCING_HOME_TEAM_CHEERING_FANS = 8,
    HOOK_FORCING_AWAY_TEAM_CHEERING_FANS = 9,
    HOOK_FORCING_KICKOFF_EVENT = 17,
    HOOK_DISABLE_COMMENTS = 23,
    HOOK_RESTRICT_CELL_CLICK = 29,
    HOOK_RESTRICT_CELL_CLICK_X = 30,
    HOOK_RESTRICT_CELL_CLICK_Y = 31,
    HOOK_FORCE_BLOCK_DICE_CHOICE = 32,
    HOOK_FORCING_FOULED_INJURED = 49,
    HOOK_DISABLE_ACTION_GOTO = 54,
    HOOK_DISABLE_ACTION_FOUL = 55,
    HOOK_DISABLE_ACTION_BLOCK = 56,
    HOOK_DISABLE_ACTION_LAUNCH_BALL = 57,
    HOOK_DISABLE_ACTIONS_TACKLE = 58,
    HOOK_DISABLE_BLITZ_LIMIT = 59,
    HOOK_DISABLE_MANUAL_SELECTION = 74,
    HOOK_DISABLE_GO_FOR_IT = 78,
    HOOK_FORCING_CAMERA_AUTO = 81,
    HOOK_AI_ONLY_FIGHT = 91,
    // The dice engine's forcing hooks.
    HOOK_FORCING_DODGE_FAIL = 13,
    HOOK_FORCING_GO_FOR_IT = 14,
    HOOK_FORCING_DODGE = 38,
    HOOK_FORCING_ARMOR_KNOCK_DOWN = 41,
    HOOK_FORCING_ARMOR_INJURY = 42,
    HOOK_FORCING_INJURY_STUNNED = 43,
    HOOK_FORCING_INJURY_KNOCK_OUT = 44,
    HOOK_FORCING_INJURY_CASUALTY = 45,
    HOOK_FORCING_CASUALTY_NO_EFFECT = 46,
    HOOK_FORCING_CASUALTY_DEAD = 47,
};

// The name of a hook ("" outside 0..91).
const char* GetHookName(int hook);
// The number of the hook with exactly that name (case included), or -1.
int FindHookExact(const std::string& name);
// The number of the hook with that name in any letter case, or -1.
int FindHookAnyCase(const std::string& name);

// "ActionMatchModifyHook": writes a value into one hook of its scenario.
// "Hook" is a hook name (exact case) or a number; anything else is hook 0.
// A number outside 0..91 is refused when the parameters are read.
class CActionMatchModifyHook : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool IsDone() const override;

    int32_t GetHookNumber() const { return m_iHook; }
    int32_t GetValue() const { return m_iValue; }

private:
    bool Accept(const std::string& hook, int32_t value);

    int32_t m_iHook = 0;
    int32_t m_iValue = 0;
};

// "ActionMatchModifyAllHooks": every hook of its scenario becomes 1
// ("Activated") or 0.
class CActionMatchModifyAllHooks : public CAction {
public:
    bool ReadParamsFrom(const SParamSource& source) override;
    void Start() override;
    bool IsDone() const override { return m_bDone; }

private:
    bool m_bActivated = false;
    bool m_bDone = false;
};

} // namespace KR::Scenario
