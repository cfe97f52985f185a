#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamPlacement.h"

#include <algorithm>

#include "Sdk/App/StateMachine/StateMachine.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Hooks.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorPlayerTeam, "CActorPlayerTeam", &KR::CActor::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CActorPlayerTeamHuman, "CActorPlayerTeamHuman", &KR::CActorPlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeam, "CStatePlayerTeam", &KR::CState::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamSelect, "CStatePlayerTeamSelect", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamSelectHumanTT, "CStatePlayerTeamSelectHumanTT",
                    &KR::CStatePlayerTeamSelect::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPlacement, "CStatePlayerTeamPlacement", &KR::CStatePlayerTeam::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamWatchThrower, "CStatePlayerTeamWatchThrower",
                    &KR::CStatePlayerTeamChoice::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamInterception, "CStatePlayerTeamInterception",
                    &KR::CStatePlayerTeamWatchThrower::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPassBlock, "CStatePlayerTeamPassBlock",
                    &KR::CStatePlayerTeamWatchThrower::GetClassDesc())
SDK_IMPLEMENT_CLASS(KR::CStatePlayerTeamPushSideStepCharacter, "CStatePlayerTeamPushSideStepCharacter",
                    &KR::CStatePlayerTeamChoice::GetClassDesc())

CActorPlayerTeam::CActorPlayerTeam() = default;
CActorPlayerTeam::~CActorPlayerTeam() = default;
CStatePlayerTeam::CStatePlayerTeam() = default;
CStatePlayerTeam::~CStatePlayerTeam() = default;

// ------------------------------------------------------------ selection

bool CActorPlayerTeam::IsManualSelectionDisabled() {
    const CActorGame* game = CActorGame::GetCurrent();
    return game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_MANUAL_SELECTION);
}

bool CActorPlayerTeam::SelectCharacter(CActorCharacter* character) {
    if (character == nullptr || IsManualSelectionDisabled()) return false;
    m_selection.clear();
    m_selection.AddCharacter(character);
    m_pSelectedCharacter = character;
    return true;
}

bool CActorPlayerTeam::ClearSelection() {
    if (IsManualSelectionDisabled()) return false;
    m_selection.clear();
    m_pSelectedCharacter = nullptr;
    return true;
}

bool CActorPlayerTeamHuman::IsCharacterDisabled(int32_t number) const {
    return std::find(m_disabled.begin(), m_disabled.end(), number) != m_disabled.end();
}

bool CActorPlayerTeamHuman::SelectCharacter(CActorCharacter* character) {
    if (character != nullptr && IsCharacterDisabled(character->GetNumber())) return false;
    return CActorPlayerTeam::SelectCharacter(character);
}

bool CActorPlayerTeamHuman::SetCursorCell(uint8_t x, uint8_t y) {
    const CActorMatch* match = CActorMatch::GetCurrent();
    CCell* cell = match != nullptr ? match->GetCell(x, y) : nullptr;
    if (cell == nullptr) return false;
    m_pCursor = cell;
    return true;
}

CActorPlayerTeamHuman* CStatePlayerTeamSelectHumanTT::GetPlayerTeam() const {
    return dynamic_cast<CActorPlayerTeamHuman*>(GetOwner());
}

void CStatePlayerTeamSelectHumanTT::PlanMove(CCell* from, CCell* to, CActorCharacter* /*character*/) {
    CActorPlayerTeamHuman* player = GetPlayerTeam();
    if (player == nullptr || to == nullptr) return;
    m_pFrom = from;
    player->GetChosenCells().assign(1, to);
}

void CStatePlayerTeamSelectHumanTT::ConfirmOrder() {
    CActorPlayerTeamHuman* player = GetPlayerTeam();
    CActorCharacter* character = player != nullptr ? player->GetSelectedCharacter() : nullptr;
    if (character == nullptr || player->GetChosenCells().empty()) return;
    CCell* cell = player->GetChosenCells().back();
    auto* occupant = CActorCharacter::OnCell(cell);
    if (occupant != nullptr && occupant != character) character->RequestActionOnTarget(occupant, 0, cell, 0);
    else character->MoveToCell(cell);
    player->GetChosenCells().clear();
    ++m_iConfirmed;
}

bool CStatePlayerTeamPlacement::PlaceCharacter(CActorCharacter* character, CCell* cell) {
    m_pCharacter = character;
    m_pCell = cell;
    return ApplyPlacementMove(GetOwner(), character, cell);
}

// The side step goes to the blocker's push: a chosen cell is the push's
// only destination; without one the blocker's side chooses the ordinary
// push (its push choice is still open and decides again).
void CStatePlayerTeamPushSideStepCharacter::ChoosePush(CActorCharacter* pusher, CActorCharacter* pushed,
                                                        uint8_t value, CCell* cell) {
    m_pCell = cell;
    m_iValue = value;
    CActorTeam* pusherTeam = pusher != nullptr ? pusher->GetTeam() : nullptr;
    if (CActorPlayerTeam* blockerSide = pusherTeam != nullptr ? pusherTeam->GetPlayerTeam() : nullptr) {
        if (blockerSide != GetOwner()) {
            if (auto* waiting = Sdk::DynamicCast<CStatePlayerTeamWaiting>(blockerSide->GetState(0)))
                blockerSide->PopStateIfCurrent(waiting);
            if (Sdk::IsKindOf<CStatePlayerTeamPushCharacter>(blockerSide->GetState(0)))
                blockerSide->SetDecisionPending(true);
        }
    }
    auto* push = pusher != nullptr ? Sdk::DynamicCast<CStateCharacterChoosePushDestination>(pusher->GetState(0)) : nullptr;
    if (push != nullptr && value != 0 && cell != nullptr) {
        if (pushed != nullptr) pushed->UseSkill(SKILL_SIDE_STEP);
        push->ChooseDestination(cell, 0, 1);
    }
    if (Sdk::CStateMachine* owner = GetOwner()) owner->PopStateIfCurrent(this);
}

} // namespace KR
