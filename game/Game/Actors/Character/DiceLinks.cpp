#include "game/Game/Actors/Character/DiceLinks.h"

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Match/GoingForIt.h"

namespace KR {

CActorMatch* CDiceLinks::GetMatch() { return CActorMatch::GetCurrent(); }

bool CDiceLinks::IsRealTime() {
    if (CActorMatch* match = GetMatch()) return match->IsRealTime();
    return GetMatchRulesHost().IsRealTime();
}

bool CDiceLinks::IsActionPhase() { return true; }
bool CDiceLinks::IsSelectionPhase() { return false; }

CActorTeam* CDiceLinks::GetActiveTeam() {
    CActorMatch* match = GetMatch();
    return match != nullptr ? match->GetActiveTeam() : nullptr;
}

bool CDiceLinks::IsRerollUsedThisTurn() { return false; }
void CDiceLinks::SetRerollUsedThisTurn() {}
bool CDiceLinks::IsInExtraTime() { return false; }
int32_t CDiceLinks::GetWeather() { return 2; }
float CDiceLinks::GetWeatherDodgeModifier() { return 0.0f; }

int CDiceLinks::GetInjuryLimit(int row) {
    // The authored rows: stunned below 8, casualty from 10.
    return row == 1 ? 8 : row == 2 ? 10 : 0;
}

size_t CDiceLinks::GetCasualtyRowCount() { return 0; }
int CDiceLinks::GetCasualtyLimit(size_t /*row*/) { return 100; }
int32_t CDiceLinks::GetCasualtyTextId(size_t /*row*/, bool /*effect*/) { return 0; }

float CDiceLinks::GetStandUpProbability() { return 66.667f; }
bool CDiceLinks::GetOptionalSkillQuestionBit(int /*index*/) { return true; }
bool CDiceLinks::AreBothSidesLocalHumans() { return false; }

SDie CDiceLinks::GetTeamDie(const CActorTeam* /*team*/, int faces) {
    SDie die;
    die.m_uLow = 1;
    die.m_uHigh = faces == 8 ? 8 : faces == 100 ? 100 : 6;
    return die;
}

std::string CDiceLinks::GetTeamDisplayName(const CActorTeam* team) {
    return team != nullptr ? team->GetTeamName() : std::string();
}

int32_t CDiceLinks::GetTeamRerolls(const CActorTeam* team) { return team != nullptr ? team->GetReRolls() : 0; }
int32_t CDiceLinks::GetTeamInitialRerolls(const CActorTeam* team) { return GetTeamRerolls(team); }

CActorTeam* CDiceLinks::GetTeam(int index) {
    CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && index >= 0 ? game->GetTeam(static_cast<size_t>(index)) : nullptr;
}

CActorTeam* CDiceLinks::GetOpposingTeam(const CActorCharacter* character) {
    const int index = character != nullptr ? character->GetTeamIndex() : -1;
    return GetTeam(index == 0 ? 1 : 0);
}

float CDiceLinks::GetArcadeDodgeDuration(const CActorTeam* /*team*/) { return 0.0f; }
float CDiceLinks::GetArcadeDodgeCounter(const CActorTeam* /*team*/) { return 0.0f; }

CActorPlayerTeam* CDiceLinks::GetController(const CActorTeam* team) {
    return team != nullptr ? team->GetPlayerTeam() : nullptr;
}

void CDiceLinks::SetControllerBusy(const CActorTeam* team, bool busy) {
    if (CActorPlayerTeam* controller = GetController(team)) controller->SetBusy(busy);
}
void CDiceLinks::AskChooseReRollSingle(const CActorTeam* team) {
    if (CActorPlayerTeam* controller = GetController(team)) controller->AskChooseReRollSingle();
}
void CDiceLinks::AskChooseReRollBlock(const CActorTeam* team) {
    if (CActorPlayerTeam* controller = GetController(team)) controller->AskChooseReRollBlock();
}
void CDiceLinks::AskChooseOptionalSkills(const CActorTeam* team) {
    if (CActorPlayerTeam* controller = GetController(team)) controller->AskChooseOptionalSkills();
}
bool CDiceLinks::CloseReRollQuestion(const CActorTeam* team) {
    CActorPlayerTeam* controller = GetController(team);
    Sdk::CState* current = controller != nullptr ? controller->GetCurrentState() : nullptr;
    if (!Sdk::IsKindOf<CStatePlayerTeamChooseReRoll>(current)) return false;
    return controller->PopStateIfCurrent(current);
}
void CDiceLinks::CloseOptionalSkillsQuestion(const CActorTeam* team) {
    CActorPlayerTeam* controller = GetController(team);
    Sdk::CState* current = controller != nullptr ? controller->GetCurrentState() : nullptr;
    if (Sdk::IsKindOf<CStatePlayerTeamChooseOptionalSkills>(current)) controller->PopStateIfCurrent(current);
}

// The cell the character moves into: while a move walks it, the next cell of
// its path (the move checks the cell it stands on for the step towards that
// cell); otherwise its destination cell.
CCell* CDiceLinks::GetDestinationCell(const CActorCharacter* character) {
    if (character == nullptr) return nullptr;
    CCell* next = character->GetNextPathCell();
    if (character->m_bMarkedAsMoving && next != nullptr && next != character->GetCell()) return next;
    return character->GetTargetCell();
}

CCell* CDiceLinks::GetDepartureCell(const CActorCharacter* character) {
    return character != nullptr ? character->GetCell() : nullptr;
}

void CDiceLinks::SetMovementCell(CActorCharacter* character, CCell* cell) {
    if (character != nullptr) character->SetTargetCell(cell);
}

bool CDiceLinks::IsIdleEngaged(const CActorCharacter* character) {
    return character != nullptr && Sdk::IsKindOf<CStateCharacterIdle>(character->GetCurrentState());
}

bool CDiceLinks::IsMovingEngaged(const CActorCharacter* /*character*/) { return false; }

bool CDiceLinks::IsInTackleState(const CActorCharacter* character) {
    return character != nullptr && Sdk::IsKindOf<CStateCharacterTackle>(character->GetCurrentState());
}

bool CDiceLinks::IsStanding(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->GetStatus() == STATUS_OK;
}

const CCell* CDiceLinks::GetDepartureRecord(const CActorCharacter* /*character*/) { return nullptr; }
bool CDiceLinks::IsGoingForItPending(const CActorCharacter* /*character*/) { return false; }

void CDiceLinks::SetDivingTackleMark(CActorCharacter* /*character*/, bool /*on*/) {}
bool CDiceLinks::HasDivingTackleMark(const CActorCharacter* /*character*/) { return false; }
bool CDiceLinks::HasChainsawArmourMark(const CActorCharacter* /*character*/) { return false; }
void CDiceLinks::SetChainsawArmourMark(CActorCharacter* /*character*/, bool /*on*/) {}
int CDiceLinks::GetSpellMark(const CActorCharacter* /*character*/) { return -1; }
bool CDiceLinks::HasStabbedMark(const CActorCharacter* /*character*/) { return false; }
bool CDiceLinks::HasLightCasualtyMark(const CActorCharacter* /*character*/) { return false; }
void CDiceLinks::SetStuntyLightCasualtyMark(CActorCharacter* /*character*/, bool /*on*/) {}

bool CDiceLinks::RestoreQueuedRandomState() { return false; }

// The square the mover was moving into, when it lies next to its cell.
void CDiceLinks::MoveIntoNextCell(CActorCharacter* character) {
    if (character == nullptr || character->GetCell() == nullptr) return;
    CCell* next = GetDestinationCell(character);
    if (next != nullptr && next->IsNeighbour(character->GetCell()) && next->GetOccupant() == nullptr)
        character->TeleportToCell(next);
}

void CDiceLinks::StopWhereItStands(CActorCharacter* character) {
    if (character != nullptr) character->StopWhereItStands();
}

void CDiceLinks::LooseBallOf(CActorCharacter* /*character*/) {}
void CDiceLinks::AddPublicEvent(CActorTeam* /*team*/, int /*event*/) {}

void CDiceLinks::PlaceAtMovementCell(CActorCharacter* character) {
    CCell* cell = GetDestinationCell(character);
    if (character != nullptr && cell != nullptr && cell->GetOccupant() == nullptr) character->TeleportToCell(cell);
}

// The tackled mover waits in the wait-action state its move pushed.
bool CDiceLinks::IsTackleHeld(const CActorCharacter* character) {
    return character != nullptr && Sdk::IsKindOf<CStateCharacterWaitAction>(character->GetCurrentState());
}
void CDiceLinks::ClearPreviousCell(CActorCharacter* character) {
    if (character != nullptr) character->m_pPreviousCell = nullptr;
}
bool CDiceLinks::IsMoveState(const Sdk::CState* state) { return Sdk::IsKindOf<CStateCharacterMove>(state); }
void CDiceLinks::UseGoingForItSquare(CActorCharacter* character) {
    if (CGoingForIt* goingForIt = character != nullptr ? character->GetGoingForItObject() : nullptr)
        goingForIt->UseSquare();
}
void CDiceLinks::SetGoingForItActive(CActorCharacter* character, bool on) {
    if (character != nullptr) character->ToggleGoingForIt(on && !IsHookActive(78));
}

bool CDiceLinks::MayStopByArmour(const Sdk::CState* /*previous*/) { return true; }
bool CDiceLinks::CauseTurnOver(CActorCharacter* /*character*/, int /*reason*/) { return false; }

void CDiceLinks::ChangeBallHold(int /*counter*/, int /*delta*/) {}

void CDiceLinks::AddMatchLogEntry(int kind, int32_t textId, const CTextArgs& args, int /*result*/) {
    GetMatchRulesHost().AddLogEntry(kind, textId, args);
}

std::string CDiceLinks::GetText(int32_t id) {
    std::string text;
    GetMatchRulesHost().GetText(id, text);
    return text;
}

std::string CDiceLinks::GetFormattedText(int32_t id, const CTextArgs& args) {
    std::string text;
    GetMatchRulesHost().GetFormattedText(id, args, text);
    return text;
}

void CDiceLinks::PostToGame(const Sdk::CStateMsg& msg) { GetMatchRulesHost().PostToGameActor(msg, true); }
void CDiceLinks::PostToGui(const Sdk::CStateMsg& msg) { GetMatchRulesHost().PostToGuiActor(msg, false); }
bool CDiceLinks::IsHookActive(int hook) { return GetMatchRulesHost().IsScenarioHookActive(hook); }

bool CDiceLinks::IsDebugVariableSet(const char* name) {
    IMatchRulesHost& host = GetMatchRulesHost();
    if (!host.IsDebug()) return false;
    const std::string value = host.GetGameVariableString(name, "0");
    return !value.empty() && value != "0" && value != "false";
}

} // namespace KR
