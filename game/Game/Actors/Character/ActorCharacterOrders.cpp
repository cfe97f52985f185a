// Orders of the character, the idle side's helpers and the checks before an
// action.

#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

void CActorCharacter::RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2) {
    m_iLastOrderType = type;
    m_pLastOrderCell = cell;
    m_pLastOrderTarget = target;
    m_auLastOrderValues[0] = v1;
    m_auLastOrderValues[1] = v2;
    ++m_iOrderCount;
}

void CActorCharacter::QueueDeferred(const CNetCommand& command, bool behind) {
    if (!behind) m_PendingCommands.clear();
    m_PendingCommands.push_back(command);
}

bool CActorCharacter::SendNextPendingCommand() {
    if (m_PendingCommands.empty()) return false;
    auto* manager = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (manager == nullptr) return false;
    m_LastSentCommand = m_PendingCommands.front();
    m_PendingCommands.pop_front();
    const CNetCommand command = m_LastSentCommand;
    manager->ExecuteCommand(&command, 1);
    return true;
}

void CActorCharacter::RequestActionOnTarget(CActorCharacter* target, int32_t kind, CCell* cell) {
    RequestActionOnTarget(target, static_cast<uint8_t>(kind), cell, 0);
}

bool CActorCharacter::IsWaitingForAction() const { return false; }

void CActorCharacter::OrderAtCell(CCell* cell, uint8_t value1, uint8_t value2) {
    RecordOrder(30, cell, nullptr, value1, value2);
}

void CActorCharacter::ToggleThrowMode() { m_status.m_bThrowMode = !m_status.m_bThrowMode; }
bool CActorCharacter::IsBallCarrierMode() const { return m_status.m_bThrowMode; }

void CActorCharacter::StartRezavLustOrder() {
    m_iPathOrderType = ORDER_BITE;
    RecordOrder(89, nullptr, nullptr, 0, 0);
}

void CActorCharacter::LookAtCell(CCell* cell) { m_pLookAtCell = cell; }
void CActorCharacter::ComputeWantedFacing() {}

void CActorCharacter::SetPassReceiver(CActorCharacter* receiver) {
    m_pActionTarget = receiver;
    if (receiver != nullptr) m_pLastTarget = receiver;
}

} // namespace KR
