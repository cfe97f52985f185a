#include "game/Game/Actors/Character/DiceLinks.h"

#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterMove.h"
#include "game/Game/Actors/Character/StateCharacterTackle.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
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

// A match without a flow state (built without its flow) counts as acting.
bool CDiceLinks::IsActionPhase() {
    const CActorMatch* match = GetMatch();
    return match == nullptr || match->GetCurrentState() == nullptr || match->IsActionPhase();
}

bool CDiceLinks::IsSelectionPhase() {
    const CActorMatch* match = GetMatch();
    return match != nullptr && match->IsTurnBased() && match->IsInState(CStateMatchSelectTT::GetClassDesc());
}

CActorTeam* CDiceLinks::GetActiveTeam() {
    CActorMatch* match = GetMatch();
    return match != nullptr ? match->GetActiveTeam() : nullptr;
}

bool CDiceLinks::IsRerollUsedThisTurn() {
    const CActorMatch* match = GetMatch();
    return match != nullptr && match->IsReRollUsedThisTurn();
}

void CDiceLinks::SetRerollUsedThisTurn() {
    if (CActorMatch* match = GetMatch()) match->SetReRollUsedThisTurn(true);
}

bool CDiceLinks::IsInExtraTime() {
    const CActorMatch* match = GetMatch();
    return match != nullptr && match->IsInExtraTime();
}

int32_t CDiceLinks::GetWeather() {
    const CActorMatch* match = GetMatch();
    return match != nullptr ? match->GetWeather() : 2;
}

float CDiceLinks::GetWeatherDodgeModifier() {
    const CActorMatch* match = GetMatch();
    return match != nullptr ? match->GetWeatherDodgeModifier() : 0.0f;
}

int CDiceLinks::GetInjuryLimit(int row) {
    const CActorMatch* match = GetMatch();
    if (match != nullptr && row >= 0 && static_cast<size_t>(row) < match->GetInjuryTypes().size())
        return match->GetInjuryLimit(static_cast<size_t>(row));
    // A match without its injury table: the authored rows (stunned below 8,
    // casualty from 10).
    return row == 1 ? 8 : row == 2 ? 10 : 0;
}

size_t CDiceLinks::GetCasualtyRowCount() {
    const CActorMatch* match = GetMatch();
    return match != nullptr ? match->GetCasualtyTypes().size() : 0;
}

int CDiceLinks::GetCasualtyLimit(size_t row) {
    const CActorMatch* match = GetMatch();
    if (match == nullptr || row >= match->GetCasualtyTypes().size()) return 100;
    return match->GetCasualtyTypes()[row].uProbability;
}

int32_t CDiceLinks::GetCasualtyTextId(size_t row, bool effect) {
    const CActorMatch* match = GetMatch();
    if (match == nullptr || row >= match->GetCasualtyTypes().size()) return 0;
    const SCasualtyTypeRow& entry = match->GetCasualtyTypes()[row];
    return effect ? entry.iEffectTextId : entry.iTextId;
}

float CDiceLinks::GetStandUpProbability() {
    // The tuning record's target; a match without its configuration: 4+.
    const CActorMatch* match = GetMatch();
    const float target =
        match != nullptr ? match->GetTuningRecords().m_actionProbabilities.m_fStandUpProbability : 0.0f;
    return target > 0.0f ? target : 66.667f;
}

bool CDiceLinks::GetOptionalSkillQuestionBit(int /*index*/) { return true; }

bool CDiceLinks::AreBothSidesLocalHumans() {
    const CActorMatch* match = GetMatch();
    return match != nullptr && match->AreBothSidesLocalHumans();
}

SDie CDiceLinks::GetTeamDie(const CActorTeam* team, int faces) {
    if (team != nullptr) return team->GetDieRange(faces);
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

bool CDiceLinks::IsMovingEngaged(const CActorCharacter* character) {
    return character != nullptr && IsMoveState(character->GetCurrentState()) &&
           character->GetStatus()->m_bMovingEngagement;
}

bool CDiceLinks::IsInTackleState(const CActorCharacter* character) {
    return character != nullptr && Sdk::IsKindOf<CStateCharacterTackle>(character->GetCurrentState());
}

bool CDiceLinks::IsStanding(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->GetStatus() == STATUS_OK;
}

const CCell* CDiceLinks::GetDepartureRecord(const CActorCharacter* /*character*/) { return nullptr; }
bool CDiceLinks::IsGoingForItPending(const CActorCharacter* /*character*/) { return false; }

void CDiceLinks::SetDivingTackleMark(CActorCharacter* character, bool on) {
    if (character != nullptr) character->GetStatus()->m_bDivingTackle = on;
}
bool CDiceLinks::HasDivingTackleMark(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->m_bDivingTackle;
}
bool CDiceLinks::HasChainsawArmourMark(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->m_bChainsawArmour;
}
void CDiceLinks::SetChainsawArmourMark(CActorCharacter* character, bool on) {
    if (character != nullptr) character->GetStatus()->m_bChainsawArmour = on;
}
int CDiceLinks::GetSpellMark(const CActorCharacter* character) {
    return character != nullptr ? character->GetStatus()->m_iSpellMark : -1;
}
bool CDiceLinks::HasStabbedMark(const CActorCharacter* character) {
    return character != nullptr && character->GetStatus()->m_bStabbed;
}
bool CDiceLinks::HasLightCasualtyMark(const CActorCharacter* character) {
    return character != nullptr && (character->GetStatus()->m_bStuntyLightCasualty || character->GetStatus()->m_bBitten);
}
void CDiceLinks::SetStuntyLightCasualtyMark(CActorCharacter* character, bool on) {
    if (character != nullptr) character->GetStatus()->m_bStuntyLightCasualty = on;
}

bool CDiceLinks::RestoreQueuedRandomState() {
    CActorMatch* match = GetMatch();
    return match != nullptr && match->ApplyNextReseed();
}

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

void CDiceLinks::LooseBallOf(CActorCharacter* character, bool outOfField) {
    CActorMatch* match = GetMatch();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (character == nullptr || ball == nullptr) return;
    // The carrier drops it: it bounces from his cell, or goes to the crowd
    // with him.
    if (ball->GetCarrier() == character) {
        ball->Drop(outOfField);
        return;
    }
    // A ball lying in his cell bounces off him.
    if (ball->GetCarrier() == nullptr && ball->IsIdle() && ball->GetCell() != nullptr &&
        ball->GetCell() == character->GetCell())
        ball->ChangeState(new CStateBallRebound());
}
void CDiceLinks::AddPublicEvent(CActorTeam* team, int event) {
    if (team != nullptr) team->GetPublicBar().AddEvent(event);
}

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
bool CDiceLinks::CauseTurnOver(CActorCharacter* character, int reason) {
    CActorTeam* team = character != nullptr ? character->GetTeam() : nullptr;
    if (team == nullptr) return false;
    team->CauseTurnOver(character, reason);
    return true;
}

void CDiceLinks::ChangeBallHold(int counter, int delta) {
    const CActorMatch* match = GetMatch();
    CActorBall* ball = match != nullptr ? match->GetBall(false) : nullptr;
    if (ball == nullptr) return;
    if (delta != 0) ball->AddHold(delta > 0, counter);
}

void CDiceLinks::AddMatchLogEntry(int kind, int32_t textId, const CTextArgs& args, int result) {
    GetMatchRulesHost().AddLogEntryWithResult(kind, textId, args, result);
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
