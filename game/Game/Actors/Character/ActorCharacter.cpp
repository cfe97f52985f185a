#include "game/Game/Actors/Character/ActorCharacter.h"

#include "game/Game/Actors/AI/PathFinderCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Gfx/Character3D.h"
#include "game/Gfx/InterpolatedObject.h"
#include "game/Gfx/Renderer.h"
#include "game/Net/NetCommandManager.h"

namespace KR {

SDK_IMPLEMENT_CLASS(KR::CActorCharacter, "CActorCharacter", &KR::CActor::GetClassDesc())

CActorCharacter::CActorCharacter()
    : m_pPathFinder(std::make_unique<CPathFinderCharacter>()), m_pInterpolated(std::make_unique<CInterpolatedObject>()) {
    m_pPathFinder->Init(this);
}

CActorCharacter::~CActorCharacter() {
    // Picking forgets the character (its model is not touched: it may be
    // gone already).
    if (CRenderer* renderer = CRenderer::GetCurrent()) renderer->RemoveActorScene(this);
}

void CActorCharacter::Set3DObject(CCharacter3D* object) {
    if (object == m_p3DObject) return;
    if (m_p3DObject != nullptr && m_p3DObject->GetSceneActor() == this) m_p3DObject->SetSceneActor(nullptr);
    m_p3DObject = object;
    if (object != nullptr) object->SetSceneActor(this);
}

int CActorCharacter::GetTeamIndex() const {
    return m_pTeam != nullptr ? m_pTeam->GetIndex() : -1;
}

int CActorCharacter::GetTeamSide() const {
    return m_pTeam != nullptr ? m_pTeam->GetSide() : -1;
}

void CActorCharacter::RecordOrder(int32_t type, CCell* cell, CActorCharacter* target, uint8_t v1, uint8_t v2) {
    m_iLastOrderType = type;
    m_pLastOrderCell = cell;
    m_pLastOrderTarget = target;
    m_auLastOrderValues[0] = v1;
    m_auLastOrderValues[1] = v2;
    ++m_iOrderCount;
}

bool CActorCharacter::TeleportToCell(CCell* cell) {
    if (cell == nullptr) return false;
    if (cell->GetOccupant() != nullptr && cell->GetOccupant() != this) return false;
    if (m_pCell != nullptr && m_pCell->GetOccupant() == this) m_pCell->ClearOccupant();
    cell->SetOccupant(this);
    m_pCell = cell;
    return true;
}

void CActorCharacter::ActOnCell(CCell* cell, uint8_t value1, uint8_t value2) {
    RecordOrder(30, cell, nullptr, value1, value2);
}

void CActorCharacter::ToggleGoingForIt(bool enabled) {
    if (!enabled) return;
    m_bGoingForIt = !m_bGoingForIt;
}

void CActorCharacter::SetReRollActive(bool on) {
    m_bReRollActive = on && m_pTeam != nullptr && m_pTeam->GetReRolls() > 0;
}

void CActorCharacter::ToggleBallCarrierMode() {
    m_bBallCarrierMode = !m_bBallCarrierMode;
}

void CActorCharacter::StartRezavLustOrder() {
    m_iPendingOrderType = 89;
    RecordOrder(89, nullptr, nullptr, 0, 0);
}

void CActorCharacter::QueueDeferred(const CNetCommand& command, bool behind) {
    if (!behind) m_deferred.clear();
    m_deferred.push_back(command);
}

bool CActorCharacter::ExecuteNextDeferred() {
    if (m_deferred.empty()) return false;
    auto* manager = Sdk::DynamicCast<CNetCommandManager>(CNetManager::GetInstance());
    if (manager == nullptr) return false;
    const CNetCommand command = m_deferred.front();
    m_deferred.pop_front();
    manager->ExecuteCommand(&command, 1);
    return true;
}

} // namespace KR
