#include "anim/Manager.h"

#include "anim/Activate.h"
#include "anim/ManagerCore.h"

namespace Anim {

CManager::CManager() = default;
CManager::~CManager() = default;

bool CManager::CreateActor(CActorDescriptor& descriptor) {
    return m_pCore != nullptr && m_pCore->CreateActor(descriptor);
}

bool CManager::Init(const CManagerParams& params) {
    if (m_pCore != nullptr) Release();
    m_pCore = std::make_unique<CManagerCore>();
    return m_pCore->Init(params);
}

void CManager::ReleaseActor(int32_t id) {
    if (m_pCore != nullptr) m_pCore->ReleaseActor(id);
}

void CManager::Release() {
    if (m_pCore == nullptr) return;
    m_pCore->Release();
    m_pCore.reset();
}

bool CManager::UpdateMs(uint32_t ms) { return m_pCore != nullptr && m_pCore->UpdateMs(ms); }

bool CManager::IsReady() const { return m_pCore != nullptr && m_pCore->IsReady(); }

void CManager::NotifyObject(int32_t, bool) {}

float CManager::GetActorTime(int32_t id) const {
    const CActor* actor = m_pCore != nullptr ? m_pCore->GetActor(id) : nullptr;
    return actor != nullptr ? actor->m_fTime : 0.0f;
}

void CManager::SetActorSpeed(int32_t id, float speed) {
    if (m_pCore != nullptr) m_pCore->SetActorSpeed(id, speed);
}

float CManager::GetActorSpeed(int32_t id) const {
    const CActor* actor = m_pCore != nullptr ? m_pCore->GetActor(id) : nullptr;
    return actor != nullptr ? actor->m_fSpeed : 0.0f;
}

bool CManager::IsActorAtEnd(int32_t id) const { return m_pCore != nullptr && m_pCore->IsActorAtEnd(id); }

void CManager::ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation) {
    if (m_pCore != nullptr) {
        m_pCore->ActivateBehavior(name, id, activation);
    } else if (activation != nullptr) {
        activation->Release();
    }
}

void CManager::DeactivateBehavior(const std::string& name, int32_t id) {
    if (m_pCore != nullptr) m_pCore->DeactivateBehavior(name, id);
}

bool CManager::IsBehaviorActive(const std::string& name, int32_t id) const {
    return m_pCore != nullptr && m_pCore->IsBehaviorActive(name, id);
}

void CManager::BindActorManager(int32_t id, PrActorManager* actorManager) {
    if (m_pCore != nullptr) m_pCore->BindActorManager(id, actorManager);
}

CSnapshot* CManager::TakeSnapshot() const { return m_pCore != nullptr ? m_pCore->TakeSnapshot() : nullptr; }

void CManager::ReleaseSnapshot(CSnapshot* snapshot) const {
    if (m_pCore != nullptr) {
        m_pCore->ReleaseSnapshot(snapshot);
    } else {
        delete snapshot;
    }
}

void CManager::InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t) {
    if (m_pCore != nullptr) m_pCore->InterpolateSnapshots(a, b, t);
}

void CManager::SetPaused(bool paused) {
    if (m_pCore != nullptr) m_pCore->SetPaused(paused);
}

bool CManager::IsPaused() const { return m_pCore != nullptr && m_pCore->IsPaused(); }

void CManager::StartThread() {
    if (m_pCore != nullptr) m_pCore->StartThread();
}

} // namespace Anim
