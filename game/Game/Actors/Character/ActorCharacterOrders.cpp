// The orders the command layer records on the character (least forms until
// the order states take them over).

#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Scenario/Hooks.h"

namespace KR {

void CActorCharacter::MoveToCell(CCell* cell) {
    const CActorGame* game = CActorGame::GetCurrent();
    if (game != nullptr && game->IsScenarioHookActive(Scenario::HOOK_DISABLE_ACTION_GOTO)) return;
    m_pTargetCell = cell;
    RecordOrder(24, cell, nullptr, 0, 0);
}

void CActorCharacter::RequestActionOnTarget(CActorCharacter* target, uint8_t kind, CCell* cell, uint8_t value) {
    m_pTargetCharacter = target;
    RecordOrder(26, cell, target, kind, value);
}

void CActorCharacter::OrderOnTeamMate(CActorCharacter* mate) {
    m_pTargetCharacter = mate;
    RecordOrder(28, nullptr, mate, 2, 0);
}

bool CActorCharacter::IsWaitingForAction() const { return false; }

void CActorCharacter::ExecutePathOrder() { m_iPathOrderType = 25; }

} // namespace KR
