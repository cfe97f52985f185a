#include "game/Game/Scenario/ActionCharacter.h"

#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Game/Actors/Character/StateCharacterLying.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacterStatus.h"
#include "game/Game/Scenario/CharacterReference.h"

namespace KR::Scenario {

namespace {

constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusKnockedDown = 2;

bool IsIdleOrOutOfField(const CActorCharacter& character) {
    const Sdk::CState* state = character.GetCurrentState();
    return Sdk::IsKindOf<CStateCharacterIdle>(state) || Sdk::IsKindOf<CStateCharacterIsOutOfField>(state);
}

// The turn-based selection state of the human player team of the
// character's side, or null.
CStatePlayerTeamSelectHumanTT* HumanSelectStateOf(const CActorCharacter& character) {
    const CActorTeam* team = character.GetTeam();
    CActorPlayerTeam* player = team != nullptr ? team->GetPlayerTeam() : nullptr;
    if (player == nullptr) return nullptr;
    auto* state = Sdk::DynamicCast<CStatePlayerTeamSelectHumanTT>(player->GetCurrentState());
    return state != nullptr && state->GetPlayerTeam() != nullptr ? state : nullptr;
}

// Selects the character in the state's player team (under the selection
// guard) unless it is the selected one already.
void SelectForOrder(CStatePlayerTeamSelectHumanTT& state, CActorCharacter* character) {
    CActorPlayerTeamHuman* human = state.GetPlayerTeam();
    if (human->GetSelectedCharacter() == character) return;
    RunUnderSelectionGuard([human, character] { human->SelectCharacter(character); });
}

} // namespace

void BringCharacterBackOnPitch(CActorCharacter& character) {
    character.SetZone(0);
    character.GetStatus()->SetStatus(kStatusOk);
    character.ChangeState(new CStateCharacterIdle());
}

// ------------------------------------------------------------ reference

bool CCharacterAction::ReadReference(int32_t team, int8_t character, const std::string& task) {
    if (!CheckTeamParam(team, task)) return false;
    m_iTeam = team;
    m_uCharacter = ClampActionCharacter(character, task);
    return true;
}

CActorCharacter* CCharacterAction::FindCharacter() {
    ValidateCharacterReference(&m_iTeam, &m_uCharacter);
    if (m_iTeam == -1) return nullptr;
    return GetScenarioCharacter(m_iTeam, m_uCharacter);
}

// ------------------------------------------------------------ teleport

bool CActionCharacterTeleport::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    int8_t character = 0;
    uint8_t x = 0, y = 0;
    SCellParam pos;
    if (source.IsText()) source.Read({}, {&team, &character, &x, &y});
    else source.Read({"Team", "Character", "X", "Y", "Pos"}, {&team, &character, &x, &y, &pos});
    m_uX = (pos.x != 0 || pos.y != 0) ? pos.x : x;
    m_uY = (pos.x != 0 || pos.y != 0) ? pos.y : y;
    return ReadReference(team, character, "ActionCharacterTeleport");
}

void CActionCharacterTeleport::TryTeleport() {
    CActorMatch* match = GetScenarioMatchActor();
    if (match == nullptr || m_pCharacter == nullptr) return;
    m_pCharacter->SetZone(0);
    if (Sdk::IsKindOf<CStateCharacterIsOutOfField>(m_pCharacter->GetCurrentState())) {
        m_pCharacter->GetStatus()->SetStatus(kStatusOk);
        m_pCharacter->ChangeState(new CStateCharacterIdle());
    }
    CCell* cell = match->GetCell(m_uX, m_uY);
    if (cell == nullptr) return;
    if (cell->GetOccupant() != nullptr && cell->GetOccupant() != m_pCharacter) {
        if (CCell* free = cell->GetFirstFreeNeighbour()) cell = free;
    }
    m_pDestination = cell;
    m_pCharacter->TeleportToCell(cell);
}

void CActionCharacterTeleport::Start() {
    m_pDestination = nullptr;
    m_pCharacter = FindCharacter();
    if (m_pCharacter != nullptr && IsIdleOrOutOfField(*m_pCharacter)) TryTeleport();
}

bool CActionCharacterTeleport::Update(int32_t /*frameTime*/) {
    if (!IsDone() && m_pCharacter != nullptr && IsIdleOrOutOfField(*m_pCharacter)) TryTeleport();
    return true;
}

bool CActionCharacterTeleport::IsDone() const {
    if (m_pCharacter == nullptr) return true;
    return m_pDestination != nullptr && m_pCharacter->GetCell() == m_pDestination;
}

// ------------------------------------------------------------ knocked down

bool CActionCharacterKnockedDown::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    int8_t character = 0;
    source.Read({"Team", "Character"}, {&team, &character});
    return ReadReference(team, character, "ActionCharacterKnockedDown");
}

void CActionCharacterKnockedDown::TryKnockDown() {
    if (m_pCharacter == nullptr) return;
    if (Sdk::IsKindOf<CStateCharacterIsOutOfField>(m_pCharacter->GetCurrentState()))
        BringCharacterBackOnPitch(*m_pCharacter);
    if (!Sdk::IsKindOf<CStateCharacterIdle>(m_pCharacter->GetCurrentState())) return;
    m_pCharacter->ClearPendingList();
    m_pCharacter->GetStatus()->SetStatus(kStatusKnockedDown);
    const CActorMatch* match = GetScenarioMatchActor();
    if (match != nullptr && match->IsRealTime()) m_pCharacter->PostChangeState<CStateCharacterKnockedDownRT>();
    else m_pCharacter->PostChangeState<CStateCharacterKnockedDownTT>();
}

void CActionCharacterKnockedDown::Start() {
    m_pCharacter = FindCharacter();
    TryKnockDown();
}

bool CActionCharacterKnockedDown::Update(int32_t /*frameTime*/) {
    if (!IsDone()) TryKnockDown();
    return true;
}

bool CActionCharacterKnockedDown::IsDone() const {
    return m_pCharacter == nullptr || m_pCharacter->GetStatus()->GetStatus() == kStatusKnockedDown;
}

// ------------------------------------------------------------ move, act on target

bool CActionCharacterMove::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    int8_t character = 0;
    uint8_t x = 0, y = 0;
    SCellParam pos;
    if (source.IsText()) source.Read({}, {&team, &character, &pos});
    else source.Read({"Team", "Character", "X", "Y", "Pos"}, {&team, &character, &x, &y, &pos});
    m_uX = (pos.x != 0 || pos.y != 0) ? pos.x : x;
    m_uY = (pos.x != 0 || pos.y != 0) ? pos.y : y;
    return ReadReference(team, character, "ActionCharacterMove");
}

void CActionCharacterMove::Start() {
    CActorCharacter* character = FindCharacter();
    CActorMatch* match = GetScenarioMatchActor();
    if (character == nullptr || match == nullptr) return;
    CCell* cell = match->GetCell(m_uX, m_uY);
    if (cell == nullptr) return;
    if (CStatePlayerTeamSelectHumanTT* state = HumanSelectStateOf(*character)) {
        SelectForOrder(*state, character);
        state->PlanMove(character->GetCell(), cell, character);
        state->ConfirmOrder();
        return;
    }
    character->MoveToCell(cell);
}

bool CActionCharacterActionOnTarget::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0, targetTeam = 0;
    int8_t character = 0, target = 0, action = 0;
    source.Read({"Team", "Character", "TargetTeam", "TargetCharacter", "Action"},
                {&team, &character, &targetTeam, &target, &action});
    if (!CheckTeamParam(targetTeam, "ActionCharacterActionOnTarget")) return false;
    m_iTargetTeam = targetTeam;
    m_uTargetCharacter = ClampActionCharacter(target, "ActionCharacterActionOnTarget");
    m_iAction = action;
    return ReadReference(team, character, "ActionCharacterActionOnTarget");
}

void CActionCharacterActionOnTarget::Start() {
    CActorCharacter* character = FindCharacter();
    ValidateCharacterReference(&m_iTargetTeam, &m_uTargetCharacter);
    CActorCharacter* target = m_iTargetTeam == -1 ? nullptr : GetScenarioCharacter(m_iTargetTeam, m_uTargetCharacter);
    if (character == nullptr || target == nullptr) return;
    if (CStatePlayerTeamSelectHumanTT* state = HumanSelectStateOf(*character)) {
        SelectForOrder(*state, character);
        if (m_iAction == kActionChosenCell) state->GetPlayerTeam()->GetChosenCells().push_back(target->GetCell());
        else state->PlanMove(character->GetCell(), target->GetCell(), character);
        state->ConfirmOrder();
        return;
    }
    character->RequestActionOnTarget(target, 0, nullptr, 0);
}

// ------------------------------------------------------------ selection

bool CActionCharacterSelect::ReadParamsFrom(const SParamSource& source) {
    int32_t team = 0;
    int8_t character = 0;
    source.Read({"Team", "Character"}, {&team, &character});
    return ReadReference(team, character, "ActionCharacterSelect");
}

void CActionCharacterSelect::Start() {
    CActorCharacter* character = FindCharacter();
    CActorPlayerTeamHuman* human = character != nullptr ? FindHumanPlayerTeam() : nullptr;
    if (human == nullptr) return;
    RunUnderSelectionGuard([human, character] { human->SelectCharacter(character); });
}

void CActionCharacterClearSelection::Start() {
    CActorPlayerTeamHuman* human = FindHumanPlayerTeam(true);
    if (human == nullptr) return;
    RunUnderSelectionGuard([human] { human->ClearSelection(); });
}

} // namespace KR::Scenario
