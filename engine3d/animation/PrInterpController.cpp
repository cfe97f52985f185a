#include "engine3d/animation/PrInterpController.h"

#include <algorithm>
#include <cstring>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrInterpController, PrTimeController);
PrImplementRTTI(PrSingleInterpController, PrInterpController);
PrImplementRTTI(PrTransformController, PrSingleInterpController);
PrImplementRTTI(PrMultiTargetTransformController, PrInterpController);

void PrInterpController::ComputeKeyTimeRange() {}

void PrInterpController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrInterpController"));
    strings.push_back(PrDebugBool("Manager Controlled", GetManagerControlled()));
}

// ---------------------------------------------------------------------------
// Single interpolator

void PrSingleInterpController::ComputeKeyTimeRange() {
    if (!m_spInterpolator) return;
    float begin = 0, end = 0;
    m_spInterpolator->GetActiveTimeRange(begin, end);
    m_fLoKeyTime = begin;
    m_fHiKeyTime = end;
}

bool PrSingleInterpController::HoldsOldData(PrStream& stream) {
    return stream.GetFileVersion() < PR_VERSION(10, 1, 0, 104);
}

void PrSingleInterpController::LoadOldDataLink(PrStream& stream) {
    if (HoldsOldData(stream)) stream.ReadLinkID();
}

void PrSingleInterpController::LoadBinary(PrStream& stream) {
    PrInterpController::LoadBinary(stream);
    if (stream.GetFileVersion() > PR_VERSION(10, 1, 0, 103)) stream.ReadLinkID();
}

void PrSingleInterpController::LinkObject(PrStream& stream) {
    PrInterpController::LinkObject(stream);
    if (stream.GetFileVersion() > PR_VERSION(10, 1, 0, 103)) {
        m_spInterpolator = stream.GetNextLinkAs<PrInterpolator>();
        if (m_spInterpolator && !InterpolatorIsCorrectType(m_spInterpolator, 0)) {
            stream.SetLoadError(PrStream::ERR_BAD_LINK,
                                std::string(GetClassName()) + ": interpolator of the wrong kind");
            m_spInterpolator = nullptr;
        }
    }
}

bool PrSingleInterpController::RegisterStreamables(PrStream& stream) {
    if (!PrInterpController::RegisterStreamables(stream)) return false;
    if (m_spInterpolator) m_spInterpolator->RegisterStreamables(stream);
    return true;
}

void PrSingleInterpController::StoreBinary(PrStream& stream) {
    PrInterpController::StoreBinary(stream);
    stream.WriteLinkReference(m_spInterpolator);
}

bool PrSingleInterpController::MatchesObject(const PrObject* other) const {
    if (!PrInterpController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrSingleInterpController*>(other);
    if (!m_spInterpolator != !o->m_spInterpolator) return false;
    return !m_spInterpolator || m_spInterpolator->MatchesObject(o->m_spInterpolator);
}

void PrSingleInterpController::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrSingleInterpController"));
    strings.push_back(
        PrDebugFormat("%s = %p", "m_spInterpolator", static_cast<const void*>(m_spInterpolator.Get())));
}

void PrSingleInterpController::CopyMembers(PrSingleInterpController* clone, PrCloneContext& context) {
    PrInterpController::CopyMembers(clone, context);
    if (m_spInterpolator)
        clone->m_spInterpolator = static_cast<PrInterpolator*>(m_spInterpolator->FindOrCreateClone(context));
}

void PrSingleInterpController::FixUpClone(PrCloneContext& context) {
    PrInterpController::FixUpClone(context);
    if (m_spInterpolator) m_spInterpolator->FixUpClone(context);
}

// ---------------------------------------------------------------------------
// Transform controller

PrObject* PrTransformController::CreateObject() { return new PrTransformController; }

PrObject* PrTransformController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTransformController;
    CopyMembers(clone, context);
    return clone;
}

bool PrTransformController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

PrBlendInterpolator* PrTransformController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool accumulate,
                                                                    float weightThreshold, uint8_t arraySize) const {
    if (accumulate) return new PrBlendAccumTransformInterpolator(managerControlled, weightThreshold, arraySize);
    return new PrBlendTransformInterpolator(managerControlled, weightThreshold, arraySize);
}

bool PrTransformController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t index) const {
    return index == 0 && interpolator && interpolator->IsTransformValueSupported();
}

void PrTransformController::ApplyTransform(PrAVObject* target, const PrQuatTransform& value) {
    if (!target) return;
    if (value.IsTranslateValid()) target->SetTranslate(value.m_kTranslate);
    if (value.IsRotateValid()) {
        PrMatrix3 m;
        value.m_kRotate.ToRotation(m);
        target->SetRotate(m);
    }
    if (value.IsScaleValid()) target->SetScale(value.m_fScale);
}

void PrTransformController::Update(float time) {
    float at;
    if (GetManagerControlled()) {
        if (!GetActive()) return;
        m_fScaledTime = -FLT_MAX;
        at = time;
    } else {
        if (DontDoUpdate(time) && !(m_spInterpolator && m_spInterpolator->AlwaysUpdate())) return;
        at = m_fScaledTime;
    }
    if (!m_spInterpolator) return;
    PrQuatTransform value;
    auto* target = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (m_spInterpolator->UpdateTransform(at, m_pkTarget, value)) ApplyTransform(target, value);
}

void PrTransformController::LoadBinary(PrStream& stream) {
    PrSingleInterpController::LoadBinary(stream);
    LoadOldDataLink(stream);
}

void PrTransformController::LinkObject(PrStream& stream) {
    PrSingleInterpController::LinkObject(stream);
    LinkOldData<PrTransformInterpolator, PrTransformData>(stream);
}

void PrTransformController::ListDebugStrings(PrDebugStrings& strings) const {
    PrSingleInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTransformController"));
}

// ---------------------------------------------------------------------------
// Multi-target transform controller

PrObject* PrMultiTargetTransformController::CreateObject() { return new PrMultiTargetTransformController; }

void PrMultiTargetTransformController::SetSlotCount(uint16_t slots) {
    m_kBlends.clear();
    m_kTargets.assign(slots, nullptr);
    for (uint16_t i = 0; i < slots; ++i) m_kBlends.emplace_back(new PrBlendTransformInterpolator);
}

void PrMultiTargetTransformController::SetSlotCountKeeping(uint16_t slots) {
    while (m_kTargets.size() < slots) {
        m_kTargets.push_back(nullptr);
        m_kBlends.emplace_back(new PrBlendTransformInterpolator);
    }
}

uint16_t PrMultiTargetTransformController::AddTarget(PrAVObject* object) {
    for (size_t i = 0; i < m_kTargets.size(); ++i)
        if (!m_kTargets[i]) {
            m_kTargets[i] = object;
            return static_cast<uint16_t>(i);
        }
    return INVALID_INDEX;
}

void PrMultiTargetTransformController::RemoveTarget(PrAVObject* object) {
    for (auto& t : m_kTargets)
        if (t == object) t = nullptr;
}

void PrMultiTargetTransformController::Update(float time) {
    if (!GetActive()) return;
    for (size_t i = 0; i < m_kTargets.size(); ++i) {
        PrAVObject* target = m_kTargets[i];
        if (!target || m_kBlends[i]->GetInterpCount() == 0) continue;
        PrQuatTransform value;
        if (m_kBlends[i]->UpdateTransform(time, target, value)) {
            if (value.IsScaleValid() && value.m_fScale < 0.0f) value.m_fScale = PR_INVALID_FLOAT;
            PrTransformController::ApplyTransform(target, value);
        }
    }
}

bool PrMultiTargetTransformController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

const char* PrMultiTargetTransformController::GetInterpolatorID(uint16_t index) const {
    return index < m_kTargets.size() && m_kTargets[index] ? m_kTargets[index]->GetName().c_str() : nullptr;
}

uint16_t PrMultiTargetTransformController::GetInterpolatorIndex(const char* id) const {
    if (!id) return INVALID_INDEX;
    for (size_t i = 0; i < m_kTargets.size(); ++i)
        if (m_kTargets[i] && m_kTargets[i]->GetName() == id) return static_cast<uint16_t>(i);
    return INVALID_INDEX;
}

PrInterpolator* PrMultiTargetTransformController::GetInterpolator(uint16_t index) const {
    return index < m_kBlends.size() ? m_kBlends[index].Get() : nullptr;
}

PrBlendInterpolator* PrMultiTargetTransformController::CreateBlendInterpolator(uint16_t index, bool, bool, float,
                                                                               uint8_t) const {
    return index < m_kBlends.size() ? m_kBlends[index].Get() : nullptr;
}

bool PrMultiTargetTransformController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t) const {
    return interpolator && interpolator->IsTransformValueSupported();
}

void PrMultiTargetTransformController::ComputeKeyTimeRange() {
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (const auto& blend : m_kBlends) {
        float b = 0, e = 0;
        blend->GetActiveTimeRange(b, e);
        if (b == 0 && e == 0) continue;
        lo = std::min(lo, b);
        hi = std::max(hi, e);
    }
    if (lo == FLT_MAX && hi == -FLT_MAX) lo = hi = 0.0f;
    m_fLoKeyTime = lo;
    m_fHiKeyTime = hi;
}

PrObject* PrMultiTargetTransformController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrMultiTargetTransformController;
    PrInterpController::CopyMembers(clone, context);
    clone->m_kTargets.assign(m_kTargets.size(), nullptr);
    for (const auto& blend : m_kBlends)
        clone->m_kBlends.emplace_back(static_cast<PrBlendTransformInterpolator*>(blend->CreateClone(context)));
    return clone;
}

void PrMultiTargetTransformController::FixUpClone(PrCloneContext& context) {
    PrInterpController::FixUpClone(context);
    auto* clone = static_cast<PrMultiTargetTransformController*>(context.FindClone(this));
    for (const auto& blend : m_kBlends) blend->FixUpClone(context);
    if (!clone || clone == this) return;
    for (size_t i = 0; i < m_kTargets.size() && i < clone->m_kTargets.size(); ++i) {
        PrObject* copy = m_kTargets[i] ? context.FindClone(m_kTargets[i]) : nullptr;
        clone->m_kTargets[i] = copy ? PrObject::CastTo<PrAVObject>(copy) : nullptr;
    }
}

void PrMultiTargetTransformController::LoadBinary(PrStream& stream) {
    PrInterpController::LoadBinary(stream);
    const uint32_t v = stream.GetFileVersion();
    if (v >= PR_VERSION(10, 1, 0, 104) && v <= PR_VERSION(10, 1, 0, 108)) {
        uint8_t managed = 0;
        stream.ReadValue(managed);
    }
    uint16_t slots = 0;
    stream.ReadValue(slots);
    if (!stream.CheckBytes(slots, 4)) return;
    SetSlotCount(slots);
    for (uint16_t i = 0; i < slots; ++i) stream.ReadLinkID();
}

void PrMultiTargetTransformController::LinkObject(PrStream& stream) {
    PrInterpController::LinkObject(stream);
    for (auto& target : m_kTargets) target = stream.GetNextLinkAs<PrAVObject>();
}

void PrMultiTargetTransformController::StoreBinary(PrStream& stream) {
    PrInterpController::StoreBinary(stream);
    stream.WriteValue(GetSlotCount());
    for (PrAVObject* target : m_kTargets) stream.WriteLinkReference(target);
}

bool PrMultiTargetTransformController::MatchesObject(const PrObject* other) const {
    if (!PrInterpController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrMultiTargetTransformController*>(other);
    if (m_kTargets.size() != o->m_kTargets.size()) return false;
    for (size_t i = 0; i < m_kTargets.size(); ++i) {
        const PrAVObject* a = m_kTargets[i];
        const PrAVObject* b = o->m_kTargets[i];
        if (!a != !b || (a && a->GetName() != b->GetName())) return false;
    }
    return true;
}

void PrMultiTargetTransformController::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrMultiTargetTransformController"));
    strings.push_back(PrDebugFormat("%s = %u", "m_usNumInterps", GetSlotCount()));
    for (size_t i = 0; i < m_kTargets.size(); ++i)
        if (m_kTargets[i])
            strings.push_back(PrDebugFormat("Target%u = %s", static_cast<unsigned>(i), m_kTargets[i]->GetName().c_str()));
}
