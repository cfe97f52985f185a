#pragma once
// What the dice engine reads and asks of the match around it: the match
// flow and phase, the team's dice and re-rolls, the side's controller, the
// ball's hold counters, the injury and casualty tables, the in-game log.
// One place, so that the rolls read the match actors the same way everywhere.

#include <cstdint>
#include <string>

#include "game/Game/Match/Dice.h"
#include "game/Game/Match/MatchRulesHost.h"

namespace Sdk {
class CState;
class CStateMsg;
}

namespace KR {

class CActorCharacter;
class CActorMatch;
class CActorPlayerTeam;
class CActorTeam;
class CCell;

class CDiceLinks {
public:
    static CActorMatch* GetMatch();
    static bool IsRealTime();
    // Re-rolls are offered only in the action phase (turn-based: the action
    // state; real-time: gameplay); the selection phase is the turn-based
    // select state.
    static bool IsActionPhase();
    static bool IsSelectionPhase();
    static CActorTeam* GetActiveTeam();
    static bool IsRerollUsedThisTurn();
    static void SetRerollUsedThisTurn();
    static bool IsInExtraTime();
    // The weather (0 SwelteringHeat .. 4 Blizzard) and its dodge modifier.
    static int32_t GetWeather();
    static float GetWeatherDodgeModifier();
    // "iProbability" of row `row` (counted from 0) of the injury table.
    static int GetInjuryLimit(int row);
    // The casualty table: row count, a row's limit and texts.
    static size_t GetCasualtyRowCount();
    static int GetCasualtyLimit(size_t row);
    static int32_t GetCasualtyTextId(size_t row, bool effect);
    static float GetStandUpProbability();
    static bool GetOptionalSkillQuestionBit(int index);
    static bool AreBothSidesLocalHumans();

    // Team.
    static SDie GetTeamDie(const CActorTeam* team, int faces);
    static std::string GetTeamDisplayName(const CActorTeam* team);
    static int32_t GetTeamRerolls(const CActorTeam* team);
    static int32_t GetTeamInitialRerolls(const CActorTeam* team);
    static CActorTeam* GetTeam(int index);
    static CActorTeam* GetOpposingTeam(const CActorCharacter* character);
    static float GetArcadeDodgeDuration(const CActorTeam* team);
    static float GetArcadeDodgeCounter(const CActorTeam* team);

    // Controller of a team.
    static CActorPlayerTeam* GetController(const CActorTeam* team);
    static void SetControllerBusy(const CActorTeam* team, bool busy);
    static void AskChooseReRollSingle(const CActorTeam* team);
    static void AskChooseReRollBlock(const CActorTeam* team);
    static void AskChooseOptionalSkills(const CActorTeam* team);
    // Pops the controller's re-roll question when it is current; true then.
    static bool CloseReRollQuestion(const CActorTeam* team);
    // Pops the controller's optional-skills question when it is current.
    static void CloseOptionalSkillsQuestion(const CActorTeam* team);

    // Character places and marks the rolls read (the character and its
    // movement own them).
    static CCell* GetDestinationCell(const CActorCharacter* character);
    static CCell* GetDepartureCell(const CActorCharacter* character);
    static void SetMovementCell(CActorCharacter* character, CCell* cell);
    // Idle and exerting its tackle zone with the engaged mark.
    static bool IsIdleEngaged(const CActorCharacter* character);
    // In its move state with the moving-engagement flag.
    static bool IsMovingEngaged(const CActorCharacter* character);
    static bool IsInTackleState(const CActorCharacter* character);
    static bool IsStanding(const CActorCharacter* character);
    // The departure cell a move recorded for the chainsaw rule, and whether a
    // going-for-it square is pending.
    static const CCell* GetDepartureRecord(const CActorCharacter* character);
    static bool IsGoingForItPending(const CActorCharacter* character);
    // Status marks the rolls set and read.
    static void SetDivingTackleMark(CActorCharacter* character, bool on);
    static bool HasDivingTackleMark(const CActorCharacter* character);
    static bool HasChainsawArmourMark(const CActorCharacter* character);
    static void SetChainsawArmourMark(CActorCharacter* character, bool on);
    static int GetSpellMark(const CActorCharacter* character);
    static bool HasStabbedMark(const CActorCharacter* character);
    // Either light-casualty mark; clear: the Stunty one is cleared.
    static bool HasLightCasualtyMark(const CActorCharacter* character);
    static void SetStuntyLightCasualtyMark(CActorCharacter* character, bool on);

    // Movement and match services the falls use (their owners grow them).
    static bool RestoreQueuedRandomState();
    // The mover takes the cell it was moving into.
    static void MoveIntoNextCell(CActorCharacter* character);
    static void StopWhereItStands(CActorCharacter* character);
    // The character loses the ball: a ball it carries is dropped (the
    // ball's Drop: it bounces from the character's cell, or with outOfField
    // goes to the crowd); a ball lying idle in its cell bounces off it.
    // Nothing when neither.
    static void LooseBallOf(CActorCharacter* character, bool outOfField = false);
    static void AddPublicEvent(CActorTeam* team, int event);
    // Takes its movement cell at once.
    static void PlaceAtMovementCell(CActorCharacter* character);
    // The character's current state is one the tackle holds it in.
    static bool IsTackleHeld(const CActorCharacter* character);
    static void ClearPreviousCell(CActorCharacter* character);
    static bool IsMoveState(const Sdk::CState* state);
    static void UseGoingForItSquare(CActorCharacter* character);
    static void SetGoingForItActive(CActorCharacter* character, bool on);
    // The stop by armour runs above these states only.
    static bool MayStopByArmour(const Sdk::CState* previous);
    static bool CauseTurnOver(CActorCharacter* character, int reason);

    // Ball hold counters (1: a roll is running, 2: an injury holds the ball).
    static void ChangeBallHold(int counter, int delta);

    // In-game log and texts.
    static void AddMatchLogEntry(int kind, int32_t textId, const CTextArgs& args, int result);
    static std::string GetText(int32_t id);
    static std::string GetFormattedText(int32_t id, const CTextArgs& args);
    static void PostToGame(const Sdk::CStateMsg& msg);
    static void PostToGui(const Sdk::CStateMsg& msg);
    static bool IsHookActive(int hook);
    static bool IsDebugVariableSet(const char* name);
};

} // namespace KR
