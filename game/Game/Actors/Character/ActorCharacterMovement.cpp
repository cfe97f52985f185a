// Cells, path, facing, speed and going for it of the character.

#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Match/Cell.h"
#include "game/Game/Match/GoingForIt.h"

namespace KR {

void CActorCharacter::SetOccupiedCell(CCell* cell) {
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    m_pCell = cell;
    if (cell != nullptr && cell->GetOccupant() == nullptr) cell->SetOccupant(this);
}

bool CActorCharacter::TeleportToCell(CCell* cell) {
    if (cell == nullptr) return false;
    if (cell->GetOccupant() != nullptr && cell->GetOccupant() != this) return false;
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    cell->SetOccupant(this);
    m_pCell = cell;
    return true;
}

int CActorCharacter::GetPathLength() const {
    return static_cast<int>(m_vPath.size());
}

void CActorCharacter::AddPathCell(CCell* cell, uint8_t index, int32_t orderType) {
    if (index == 0) m_vPath.clear();
    m_vPath.push_back(cell);
    m_iPathOrderType = orderType;
    RecordOrder(25, cell, nullptr, index, static_cast<uint8_t>(orderType));
}

void CActorCharacter::SetPathCell(size_t index, CCell* cell) {
    if (m_vPath.size() <= index) m_vPath.resize(index + 1, nullptr);
    m_vPath[index] = cell;
}

void CActorCharacter::ClearPath() {
    m_vPath.clear();
    m_iPathOrderType = ORDER_NONE;
    m_iPendingActionKind = 0;
}

bool CActorCharacter::IsAtCell(const CCell* cell) const { return cell != nullptr && cell == m_pCell; }
bool CActorCharacter::NeedsTurn() const { return false; }
void CActorCharacter::StopWhereItStands() { m_bStopped = true; m_vPath.clear(); }
bool CActorCharacter::RunPathSearch() { return false; }

uint16_t CActorCharacter::GetRemainingMoves() const {
    const int32_t allowance = GetMovementAllowance();
    return static_cast<uint16_t>(allowance > m_uiSquaresMoved ? allowance - m_uiSquaresMoved : 0);
}

uint16_t CActorCharacter::GetRemainingMovesWithGoingForIt() const {
    return static_cast<uint16_t>(GetRemainingMoves() + GetMaxGoingForIt());
}

int CActorCharacter::GetMaxGoingForIt() const { return IsRealTimeMatch() ? 1 : 2; }
bool CActorCharacter::CanGoForIt() const { return m_pGoingForIt != nullptr; }

void CActorCharacter::ActivateGoingForIt(bool on) {
    m_bGoingForItOn = on;
    if (m_pGoingForIt != nullptr) m_pGoingForIt->SetGoingForIt(on);
}

void CActorCharacter::ToggleGoingForIt(bool enabled) {
    if (!enabled) return;
    ActivateGoingForIt(!m_bGoingForItOn);
}

bool CActorCharacter::IsGoingForIt() const { return m_bGoingForItOn; }

float CActorCharacter::GetCurrentSpeed() const {
    return m_fBaseSpeed * m_afSpeedFactor[0] * m_afSpeedFactor[1] * m_afSpeedFactor[2] * m_afSpeedFactor[3];
}

float CActorCharacter::GetTurnDelta() const { return 0.0f; }
void CActorCharacter::SetOrientation(float angle) { m_fOrientation = angle; }
bool CActorCharacter::IsStopCell(const CCell* /*cell*/) const { return false; }
bool CActorCharacter::TakeOverNearerCell() { return false; }
bool CActorCharacter::MoveTowardsPoint(int32_t /*dt*/, const float /*point*/[2]) { return true; }
bool CActorCharacter::MoveTowardsWaypoint(int32_t /*dt*/) { return true; }
bool CActorCharacter::MoveTowardsCell(int32_t /*dt*/) { return true; }
bool CActorCharacter::UpdateOrientation(int32_t /*dt*/) { return true; }
bool CActorCharacter::FollowPath(int32_t /*dt*/) { return true; }

} // namespace KR
