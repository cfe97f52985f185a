#include "anim/ManagerCore.h"

#include "anim/Activate.h"
#include "anim/Interfaces.h"

namespace Anim {

CManagerCore::CManagerCore() = default;
CManagerCore::~CManagerCore() = default;

bool CManagerCore::Init(const CManagerParams& params) {
    m_fTotalTime = 0.0f;
    m_kParams = params;
    m_kParams.m_kActors.clear();
    m_kActors.clear();
    bool ok = true;
    for (CActorDescriptor descriptor : params.m_kActors) {
        if (params.m_pProgressListener != nullptr) params.m_pProgressListener->OnProgress();
        if (!CreateActor(descriptor)) ok = false;
    }
    return ok;
}

bool CManagerCore::CreateActor(CActorDescriptor& descriptor) {
    int32_t index = -1;
    if (descriptor.m_iId > 0) {
        if (descriptor.m_iId >= kMaxActors) return false;
        // An occupied slot is refused (its actor would be lost).
        if (GetActor(descriptor.m_iId) != nullptr) return false;
        index = descriptor.m_iId;
    }
    if (index < 0) {
        index = static_cast<int32_t>(m_kActors.size());
        for (size_t i = 0; i < m_kActors.size(); ++i) {
            if (!m_kActors[i]) {
                index = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (static_cast<size_t>(index) >= m_kActors.size()) m_kActors.resize(static_cast<size_t>(index) + 1);
    auto actor = std::make_unique<CActor>();
    actor->m_strName = descriptor.m_strName;
    actor->m_pActorManager = descriptor.m_pSecondActorManager != nullptr ? descriptor.m_pSecondActorManager
                                                                          : descriptor.m_pActorManager;
    actor->m_strMotionFile = descriptor.m_strMotionFile;
    actor->m_strPipeline = descriptor.m_strPipeline;
    m_kActors[static_cast<size_t>(index)] = std::move(actor);
    descriptor.m_iId = index;
    if (descriptor.m_pId != nullptr) *descriptor.m_pId = index;
    return true;
}

void CManagerCore::ReleaseActor(int32_t id) {
    if (GetActor(id) == nullptr) return;
    m_kActors[static_cast<size_t>(id)].reset();
}

void CManagerCore::Release() {
    m_kActors.clear();
    m_fTotalTime = 0.0f;
    m_bPaused = false;
}

bool CManagerCore::Update(float dt) {
    m_fTotalTime += dt;
    if (m_bPaused) return true;
    for (auto& actor : m_kActors) {
        if (actor) actor->m_fTime += dt * actor->m_fSpeed;
    }
    return true;
}

CActor* CManagerCore::GetActor(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_kActors.size()) return nullptr;
    return m_kActors[static_cast<size_t>(id)].get();
}

size_t CManagerCore::GetActorCount() const {
    size_t count = 0;
    for (const auto& actor : m_kActors) count += actor ? 1 : 0;
    return count;
}

void CManagerCore::ActivateBehavior(const std::string& name, int32_t id, IBehaviorActivate* activation) {
    CActor* actor = GetActor(id);
    if (actor != nullptr) {
        // The breathing overlay runs beside the exclusive behaviour.
        if (name != "Mograph") actor->m_strBehavior = name;
        actor->m_fStartTime = m_fTotalTime;
        actor->m_fTime = 0.0f;
        actor->m_iSequence = -1;
        if (auto* keyFrame = dynamic_cast<CKeyFrameBehaviorActivate*>(activation)) {
            actor->m_iSequence = keyFrame->m_iTargetID;
            actor->m_fTime = keyFrame->m_fTimeOffset;
            actor->m_fSpeed = keyFrame->m_fSpeed;
        } else if (auto* fall = dynamic_cast<CFallBehaviorActivate*>(activation)) {
            actor->m_iSequence = fall->m_iFallSequenceId;
        }
        ++actor->m_uStartCount;
    }
    if (activation != nullptr) activation->Release();
}

void CManagerCore::DeactivateBehavior(const std::string& name, int32_t id) {
    CActor* actor = GetActor(id);
    if (actor == nullptr || actor->m_strBehavior != name) return;
    actor->m_strBehavior.clear();
    ++actor->m_uStopCount;
}

bool CManagerCore::IsBehaviorActive(const std::string& name, int32_t id) const {
    const CActor* actor = GetActor(id);
    return actor != nullptr && !name.empty() && actor->m_strBehavior == name;
}

CSnapshot* CManagerCore::TakeSnapshot() const {
    auto* snapshot = new CSnapshot;
    snapshot->m_fTime = m_fTotalTime;
    return snapshot;
}

void CManagerCore::ReleaseSnapshot(CSnapshot* snapshot) const { delete snapshot; }

void CManagerCore::InterpolateSnapshots(const CSnapshot* a, const CSnapshot* b, float t) {
    m_pLastBlendA = a;
    m_pLastBlendB = b;
    m_fLastBlendFactor = t;
    ++m_uBlendCount;
}

} // namespace Anim
