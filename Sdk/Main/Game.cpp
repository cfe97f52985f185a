#include "Sdk/Main/Game.h"

#include "Sdk/Common/Log.h"

namespace Sdk {

SDK_IMPLEMENT_CLASS(CGame, "CGame", &CApp::GetClassDesc())

CGame::CGame() = default;

CGame::~CGame() {
    m_pActorStore.reset();
}

bool CGame::Init() {
    if (!CApp::Init()) return false;
    m_pActorStore = std::make_unique<CActorStore>();
    m_pActorStore->SetLog(GetLog());
    ClearActorRoot();
    return true;
}

void CGame::Release() {
    if (m_pActorStore) {
        ReleaseActorRoot();
        if (CLog* log = GetLog()) {
            CLogBlock block(log, "Actors");
            m_pActorStore->LogActors(log);
        }
        m_pActorStore.reset();
    }
    CApp::Release();
}

// ------------------------------------------------------------------ time

bool CGame::OnFrameTick(float seconds) {
    const float x = seconds * m_fTimeScale * 1000.0f + m_fTimeRemainder;
    const uint32_t whole = x > 0.0f ? static_cast<uint32_t>(x) : 0u;
    m_uGameTime += whole;
    m_uFrameTimeMs = whole;
    m_fTimeRemainder = x - static_cast<float>(whole);
    return OnFrame();
}

float CGame::GetStepFraction() const {
    const uint32_t step = GetStepDuration();
    if (step == 0) return 1.0f;
    if (m_uGameTime <= m_uStepTime) return 0.0f;
    const uint64_t due = m_uGameTime - m_uStepTime;
    if (due >= step) return 1.0f;
    return static_cast<float>(due) / static_cast<float>(step);
}

float CGame::GetFramesPerSecond() const {
    return GetFrameClock() ? static_cast<float>(GetFrameClock()->GetFramesPerSecond()) : 0.0f;
}

void CGame::ResetTimer(bool /*unlimited*/) {
    ResetFrameClock();
    m_uGameTime = 0;
    m_uStepTime = 0;
    m_fTimeRemainder = 0.0f;
}

// ------------------------------------------------------------------ actor store

void CGame::ClearActorRoot() {
    if (m_pActorStore) m_pActorStore->ClearActorRoot();
}

bool CGame::CreateActorRoot() {
    return m_pActorStore && m_pActorStore->CreateActorRoot();
}

bool CGame::ReleaseActorRoot() {
    return m_pActorStore && m_pActorStore->ReleaseActorRoot();
}

CActor* CGame::GetActorRoot() const {
    return m_pActorStore ? m_pActorStore->GetActorRoot() : nullptr;
}

bool CGame::StepActorRoot(int32_t dt) {
    return m_pActorStore ? m_pActorStore->StepActorRoot(dt) : true;
}

CActor* CGame::CreateActor(CActor* actor, const CActorInit* init, CActor* parent) {
    if (!m_pActorStore) {
        delete actor;
        return nullptr;
    }
    return m_pActorStore->CreateActor(actor, init, parent);
}

CActor* CGame::AddActor(CActor* actor, const CActorInit* init, CActor* parent) {
    if (!m_pActorStore) {
        delete actor;
        return nullptr;
    }
    return m_pActorStore->AddActor(actor, init, parent);
}

CActor* CGame::RemoveActorById(const ID& id) {
    return m_pActorStore ? m_pActorStore->RemoveActorById(id) : nullptr;
}

CActor* CGame::RemoveActorByName(const std::string& name) {
    return m_pActorStore ? m_pActorStore->RemoveActorByName(name) : nullptr;
}

bool CGame::DestroyActor(CActor* actor, bool deferred) {
    return m_pActorStore && m_pActorStore->DestroyActor(actor, deferred);
}

void CGame::DestroyAllActors() {
    if (m_pActorStore) m_pActorStore->DestroyAllActors();
}

size_t CGame::DestroyMarkedActors() {
    return m_pActorStore ? m_pActorStore->DestroyMarkedActors() : 0;
}

void CGame::CollectActors(std::vector<CActor*>& actors) const {
    actors.clear();
    if (m_pActorStore) m_pActorStore->CollectActors(actors);
}

CActor* CGame::FindActor(const ID& id) const {
    return m_pActorStore ? m_pActorStore->FindActor(id) : nullptr;
}

CActor* CGame::FindChild(const CActor* parent, const CActorStore::ActorPredicate& predicate) const {
    return m_pActorStore ? m_pActorStore->FindChild(parent, predicate) : nullptr;
}

void CGame::LogActors(const CActor* from) const {
    if (m_pActorStore) m_pActorStore->LogActors(GetLog(), from);
}

} // namespace Sdk
