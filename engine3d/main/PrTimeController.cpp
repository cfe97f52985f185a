#include "engine3d/main/PrTimeController.h"

#include <cmath>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"
#include "engine3d/main/PrProperty.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrTimeController, PrObject);

PrTimeController::~PrTimeController() = default;

void PrTimeController::SetNext(PrTimeController* next) { m_spNext = next; }

void PrTimeController::Start(float time) {
    SetActive(true);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) m_fStartTime = time;
}

void PrTimeController::Stop() {
    SetActive(false);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) m_fStartTime = -FLT_MAX;
}

void PrTimeController::SetTarget(PrObjectNET* target) {
    if (target == m_pkTarget) return;
    PrPointer<PrTimeController> hold(this);
    if (m_pkTarget && m_pkTarget->GetControllers()) m_pkTarget->RemoveController(this);
    m_pkTarget = target;
    if (target && !target->HasController(this)) {
        target->AppendController(this);
        if (ChangesVertexData()) MarkTargetDataVolatile();
    }
}

void PrTimeController::MarkTargetDataVolatile() {
    if (auto* geometry = CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget))) {
        if (PrGeometryData* data = geometry->GetModelData()) data->SetConsistency(PrGeometryData::VOLATILE);
    }
}

float PrTimeController::ComputeScaledTime(float time) {
    if (m_fStartTime == -FLT_MAX) m_fStartTime = time;
    float step;
    if (m_fLastTime == -FLT_MAX) {
        m_fAccumTime = 0.0f;
        step = GetAnimType() == APP_INIT ? 0.0f : time;
    } else {
        step = time - m_fLastTime;
    }
    m_fAccumTime = m_fFrequency * step + m_fAccumTime;
    m_fLastTime = time;
    const float s = m_fAccumTime + m_fPhase;

    const float lo = m_fLoKeyTime, hi = m_fHiKeyTime, span = hi - lo;
    float result = s;
    switch (GetCycleType()) {
    case LOOP:
        if (span == 0.0f) {
            result = lo;
        } else {
            result = lo + std::fmod(s - lo, span);
            if (result < lo) result += span;
        }
        break;
    case REVERSE:
        if (span == 0.0f) {
            result = lo;
        } else {
            // Measured from the low key time, as LOOP is.
            float r = std::fmod(s - lo, 2.0f * span);
            if (r < 0.0f) r += 2.0f * span;
            result = lo + (r > span ? 2.0f * span - r : r);
        }
        break;
    default:
        break;
    }
    if (result > hi) result = hi;
    else if (result < lo) result = lo;
    if (GetPlayBackwards()) result = hi - (result - lo);
    return result;
}

bool PrTimeController::DontDoUpdate(float time) {
    if (!GetActive()) return true;
    if (time == m_fLastTime && !m_bForceUpdate) return true;
    if (m_bComputeScaledTime) {
        const float scaled = ComputeScaledTime(time);
        if (scaled == m_fScaledTime && !m_bForceUpdate) return true;
        m_fScaledTime = scaled;
    }
    m_bForceUpdate = false;
    return false;
}

void PrTimeController::StartAnimations(PrObjectNET* object, float time) {
    if (!object) return;
    for (PrTimeController* c = object->GetControllers(); c; c = c->GetNext()) c->Start(time);
    if (auto* av = CastTo<PrAVObject>(static_cast<PrObject*>(object))) {
        for (const auto& property : av->GetProperties())
            if (property->GetControllers()) StartAnimations(property, time);
    }
    if (auto* node = CastTo<PrNode>(static_cast<PrObject*>(object))) {
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i)
            if (PrAVObject* child = node->GetAt(i)) StartAnimations(child, time);
    }
}

// ---------------------------------------------------------------------------

void PrTimeController::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    stream.ReadLinkID();
    stream.ReadValue(m_usFlags);
    stream.ReadValue(m_fFrequency);
    stream.ReadValue(m_fPhase);
    stream.ReadValue(m_fLoKeyTime);
    stream.ReadValue(m_fHiKeyTime);
    stream.ReadLinkID();
    if (v == PR_VERSION(10, 0, 1, 1)) {
        bool backward = false;
        stream.ReadBool(backward);
        SetPlayBackwards(backward);
    }
    if (v < PR_VERSION(10, 0, 1, 1))
        m_usFlags = static_cast<uint16_t>(((m_usFlags & 0xFFF0) << 1) | (m_usFlags & 0x000F));
    if (v < PR_VERSION(10, 0, 1, 2)) {
        stream.SetOldFlags(m_usFlags);
        m_usFlags &= 0x1F;
    }
    if (v < PR_VERSION(10, 1, 0, 109)) m_usFlags &= static_cast<uint16_t>(~MANAGER_CONTROLLED_MASK);
}

void PrTimeController::LinkObject(PrStream& stream) {
    PrObject::LinkObject(stream);
    m_spNext = stream.GetNextLinkAs<PrTimeController>();
    m_pkTarget = stream.GetNextLinkAs<PrObjectNET>();
    if (stream.GetFileVersion() < PR_VERSION(10, 0, 1, 16) && ChangesVertexData() && m_pkTarget)
        MarkTargetDataVolatile();
}

static PrTimeController* NextStreamable(PrTimeController* c) {
    while (c && !c->IsStreamable()) c = c->GetNext();
    return c;
}

bool PrTimeController::RegisterStreamables(PrStream& stream) {
    if (!PrObject::RegisterStreamables(stream)) return false;
    if (PrTimeController* next = NextStreamable(m_spNext)) next->RegisterStreamables(stream);
    return true;
}

void PrTimeController::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteLinkReference(NextStreamable(m_spNext));
    stream.WriteValue(m_usFlags);
    stream.WriteValue(m_fFrequency);
    stream.WriteValue(m_fPhase);
    stream.WriteValue(m_fLoKeyTime);
    stream.WriteValue(m_fHiKeyTime);
    stream.WriteLinkReference(m_pkTarget);
}

bool PrTimeController::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = CastTo<PrTimeController>(other);
    return o && m_usFlags == o->m_usFlags && m_fFrequency == o->m_fFrequency && m_fPhase == o->m_fPhase &&
           m_fLoKeyTime == o->m_fLoKeyTime && m_fHiKeyTime == o->m_fHiKeyTime &&
           (m_pkTarget == nullptr) == (o->m_pkTarget == nullptr);
}

void PrTimeController::ListDebugStrings(PrDebugStrings& strings) const {
    static const char* const animTypes[] = {"APP_TIME", "APP_INIT"};
    static const char* const cycleTypes[] = {"LOOP", "REVERSE", "CLAMP"};
    strings.push_back(PrDebugHeader("PrTimeController"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fFrequency", m_fFrequency));
    strings.push_back(PrDebugFormat("%s = %g", "m_fPhase", m_fPhase));
    strings.push_back(PrDebugFormat("%s = %g", "m_fLoKeyTime", m_fLoKeyTime));
    strings.push_back(PrDebugFormat("%s = %g", "m_fHiKeyTime", m_fHiKeyTime));
    strings.push_back(PrDebugFormat("%s = %g", "m_fStartTime", m_fStartTime));
    strings.push_back(PrDebugFormat("%s = %g", "m_fLastTime", m_fLastTime));
    strings.push_back(PrDebugFormat("%s = %p", "m_pTarget", static_cast<const void*>(m_pkTarget)));
    strings.push_back(PrDebugEnum("anim type", GetAnimType(), animTypes, 2));
    strings.push_back(PrDebugEnum("cycle type", GetCycleType(), cycleTypes, 3));
    strings.push_back(PrDebugBool("Active", GetActive()));
    strings.push_back(PrDebugBool("Play Backwards", GetPlayBackwards()));
}

void PrTimeController::CopyMembers(PrTimeController* clone, PrCloneContext& context) {
    PrObject::CopyMembers(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_fFrequency = m_fFrequency;
    clone->m_fPhase = m_fPhase;
    clone->m_fLoKeyTime = m_fLoKeyTime;
    clone->m_fHiKeyTime = m_fHiKeyTime;
    clone->m_fStartTime = m_fStartTime;
    clone->m_fLastTime = m_fLastTime;
    clone->m_fAccumTime = m_fAccumTime;
    PrObject* targetCopy = m_pkTarget ? context.FindClone(m_pkTarget) : nullptr;
    clone->m_pkTarget = targetCopy && targetCopy->GetRTTI() == m_pkTarget->GetRTTI()
                            ? static_cast<PrObjectNET*>(targetCopy)
                            : nullptr;
    if (m_spNext) clone->m_spNext = static_cast<PrTimeController*>(m_spNext->CreateClone(context));
}

void PrTimeController::FixUpClone(PrCloneContext& context) {
    PrObject::FixUpClone(context);
    if (m_spNext) m_spNext->FixUpClone(context);
}
