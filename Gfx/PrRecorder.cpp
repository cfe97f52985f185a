#include "Gfx/PrRecorder.h"

#include <cmath>

#include "engine3d/animation/PrActorManager.h"
#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrTimeController.h"

namespace Gfx {

// ---------------------------------------------------------------------------
// CPrRecorder

CPrRecorder::~CPrRecorder() {
    // A subclass has already freed its samples through its own FreeSample;
    // what is left here was made by the base (it makes none).
    FreeAllSamples();
}

void CPrRecorder::FreeAllSamples() {
    for (SSample*& sample : m_kSamples) FreeSample(sample);
    m_kSamples.clear();
    m_uiCursor = 0;
    if (m_pkSnapshot) FreeSample(m_pkSnapshot);
}

void CPrRecorder::BeginPlayback(float time) {
    if (m_pkSnapshot) EndPlayback();
    m_pkSnapshot = Capture(time);
    m_uiCursor = 0;
    m_bPlaying = true;
}

void CPrRecorder::EndPlayback() {
    if (!m_bPlaying) return;
    if (m_pkSnapshot) {
        Apply(m_pkSnapshot, nullptr, m_pkSnapshot->fTime);
        FreeSample(m_pkSnapshot);
    }
    m_uiCursor = m_kSamples.size();
    m_bPlaying = false;
}

void CPrRecorder::Update(float time, bool recording) {
    if (recording) {
        while (!m_kSamples.empty() && time > m_kSamples.front()->fTime + WINDOW_SECONDS) {
            FreeSample(m_kSamples.front());
            m_kSamples.pop_front();
            if (m_uiCursor > 0) --m_uiCursor;
        }
        if (!m_kSamples.empty() && std::fabs(m_kSamples.back()->fTime - time) <= MIN_SPACING) return;
        if (SSample* sample = Capture(time)) m_kSamples.push_back(sample);
        return;
    }
    if (m_kSamples.size() < MIN_PLAYBACK_SAMPLES || m_uiCursor >= m_kSamples.size()) return;
    size_t prev = m_uiCursor;
    size_t next = prev + 1;
    while (next < m_kSamples.size() && !(time < m_kSamples[next]->fTime)) {
        prev = next;
        ++next;
    }
    Apply(m_kSamples[prev], next < m_kSamples.size() ? m_kSamples[next] : nullptr, time);
    m_uiCursor = prev;
}

void CPrRecorder::Clear() {
    for (SSample*& sample : m_kSamples) FreeSample(sample);
    m_kSamples.clear();
    m_uiCursor = 0;
}

CPrRecorder::SSample* CPrRecorder::Capture(float) { return nullptr; }

void CPrRecorder::Apply(const SSample*, const SSample*, float) {}

void CPrRecorder::FreeSample(SSample*& sample) {
    delete sample;
    sample = nullptr;
}

// ---------------------------------------------------------------------------
// CPrAVObjectRecorder

CPrAVObjectRecorder::CPrAVObjectRecorder(PrAVObject* object, PrActorManager* actorManager)
    : m_kPool(sizeof(SAVSample), std::make_unique<Sdk::Pool::CPoolGrowthDouble>()),
      m_pkObject(object),
      m_pkActorManager(actorManager) {}

CPrAVObjectRecorder::~CPrAVObjectRecorder() {
    FreeAllSamples();
    m_kPool.Release();
}

void CPrAVObjectRecorder::BeginPlayback(float time) {
    CPrRecorder::BeginPlayback(time);
    if (m_pkActorManager) {
        m_pkActorManager->Reset();
        if (m_pkObject) m_pkObject->Update(time, true);
    }
}

void CPrAVObjectRecorder::EndPlayback() {
    if (!m_bPlaying) return;
    if (m_pkActorManager) {
        m_pkActorManager->Reset();
        if (m_pkSnapshot && m_pkObject) m_pkObject->Update(m_pkSnapshot->fTime, true);
    }
    CPrRecorder::EndPlayback();
}

void CPrAVObjectRecorder::Clear() {
    CPrRecorder::Clear();
    m_kPool.ReleaseAll();
}

CPrRecorder::SSample* CPrAVObjectRecorder::Capture(float time) {
    auto* sample = m_kPool.New<SAVSample>();
    if (!sample) return nullptr;
    sample->fTime = time;
    if (m_pkObject) {
        sample->kPosition = m_pkObject->GetTranslate();
        sample->kRotation.FromRotation(m_pkObject->GetRotate());
        const uint16_t flags = m_pkObject->GetFlags();
        sample->bSelective = (flags & PrAVObject::SELECTIVE_UPDATE_MASK) != 0;
        sample->bHidden = (flags & PrAVObject::APP_CULLED_MASK) != 0;
        sample->spParent = m_pkObject->GetParent();
    }
    if (m_pkActorManager) sample->uiSequence = m_pkActorManager->GetTargetID();
    return sample;
}

void CPrAVObjectRecorder::FreeSample(SSample*& sample) {
    if (!sample) return;
    m_kPool.Delete(static_cast<SAVSample*>(sample));
    sample = nullptr;
}

void CPrAVObjectRecorder::Apply(const SSample* a, const SSample* b, float time) {
    if (!a) return;
    const auto& sa = *static_cast<const SAVSample*>(a);
    if (time < sa.fTime) {
        if (m_pkObject) m_pkObject->SetAppCulled(true);
        return;
    }
    if (!b) {
        SetState(sa);
        return;
    }
    const auto& sb = *static_cast<const SAVSample*>(b);
    SAVSample state;
    const float span = sb.fTime - sa.fTime;
    float u = span != 0.0f ? (time - sa.fTime) / span : 1.0f;
    if (!(u >= 0.0f)) u = 0.0f;
    if (u > 1.0f) u = 1.0f;
    state.fTime = time;
    if (sa.spParent == sb.spParent) {
        state.kPosition = sa.kPosition * (1.0f - u) + sb.kPosition * u;
        PrQuaternion qb = sb.kRotation;
        if (sa.kRotation.Dot(qb) <= 0.0f) qb = qb.Negate();
        state.kRotation = PrQuaternion::Slerp(u, sa.kRotation, qb);
        state.kRotation.Normalize();
    } else {
        state.kPosition = sb.kPosition;
        state.kRotation = sb.kRotation;
    }
    state.bHidden = sa.bHidden || sb.bHidden;
    state.bSelective = sb.bSelective;
    state.spParent = sb.spParent;
    state.uiSequence = sb.uiSequence;
    SetState(state);
}

void CPrAVObjectRecorder::SetState(const SAVSample& state) {
    if (m_pkActorManager && state.uiSequence != m_pkActorManager->GetTargetID())
        m_pkActorManager->SetTargetSequence(state.uiSequence);
    if (!m_pkObject) return;
    m_pkObject->SetTranslate(state.kPosition);
    PrMatrix3 rotation;
    state.kRotation.ToRotation(rotation);
    m_pkObject->SetRotate(rotation);
    uint16_t flags = m_pkObject->GetFlags();
    flags = static_cast<uint16_t>(state.bHidden ? flags | PrAVObject::APP_CULLED_MASK
                                                : flags & ~PrAVObject::APP_CULLED_MASK);
    flags = static_cast<uint16_t>(state.bSelective ? flags | PrAVObject::SELECTIVE_UPDATE_MASK
                                                   : flags & ~PrAVObject::SELECTIVE_UPDATE_MASK);
    m_pkObject->SetFlags(flags);
    PrNode* parent = m_pkObject->GetParent();
    if (parent != state.spParent.Get()) {
        // Keep the object alive while it moves between parents.
        PrPointer<PrAVObject> keep(m_pkObject);
        if (parent) parent->DetachChild(m_pkObject);
        if (state.spParent) state.spParent->AttachChild(m_pkObject, true);
    }
}

// ---------------------------------------------------------------------------
// CPrTimeControllerRecorder

CPrTimeControllerRecorder::CPrTimeControllerRecorder(PrTimeController* controller)
    : m_kPool(sizeof(SControllerSample), std::make_unique<Sdk::Pool::CPoolGrowthDouble>()),
      m_pkController(controller) {}

CPrTimeControllerRecorder::~CPrTimeControllerRecorder() {
    FreeAllSamples();
    m_kPool.Release();
}

void CPrTimeControllerRecorder::Clear() {
    CPrRecorder::Clear();
    m_kPool.ReleaseAll();
}

CPrRecorder::SSample* CPrTimeControllerRecorder::Capture(float time) {
    auto* sample = m_kPool.New<SControllerSample>();
    if (!sample) return nullptr;
    sample->fTime = time;
    if (m_pkController) {
        sample->bActive = m_pkController->GetActive();
        sample->fStartTime = m_pkController->GetStartTime();
    }
    return sample;
}

void CPrTimeControllerRecorder::FreeSample(SSample*& sample) {
    if (!sample) return;
    m_kPool.Delete(static_cast<SControllerSample*>(sample));
    sample = nullptr;
}

void CPrTimeControllerRecorder::Apply(const SSample* a, const SSample* b, float time) {
    if (!a || !m_pkController) return;
    const auto& sa = *static_cast<const SControllerSample*>(a);
    const auto* sb = static_cast<const SControllerSample*>(b);
    m_pkController->ForceNextUpdate();
    const bool anyActive = sa.bActive || (sb && sb->bActive);
    if (time < sa.fTime || !anyActive) {
        if (m_pkController->GetActive()) {
            m_pkController->Stop();
            m_pkController->Update(time);
        }
        return;
    }
    if (!m_pkController->GetActive()) {
        m_pkController->Start(time);
        m_pkController->Update(time);
    }
}

} // namespace Gfx
