#include "engine3d/animation/PrGeomMorpherController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrMorphData, PrObject);
PrImplementRTTI(PrGeomMorpherController, PrInterpController);

// ---------------------------------------------------------------------------
// Morph data

PrObject* PrMorphData::CreateObject() { return new PrMorphData; }

bool PrMorphData::AddTarget(const std::string& name, std::vector<PrPoint3> vertices) {
    if (m_kTargets.empty()) m_uiNumVertsPerTarget = static_cast<uint32_t>(vertices.size());
    if (vertices.size() != m_uiNumVertsPerTarget) return false;
    MorphTarget& target = m_kTargets.emplace_back();
    target.m_kVertices = std::move(vertices);
    target.m_kName = name;
    target.m_bHasName = true;
    return true;
}

void PrMorphData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    uint32_t count = 0, verts = 0;
    uint8_t relative = 0;
    if (!stream.ReadValue(count) || !stream.ReadValue(verts) || !stream.ReadValue(relative)) return;
    // Every target holds at least its vertices.
    if (!stream.CheckBytes(count, 12ull * verts) || !stream.CheckBytes(count, 8)) return;
    m_uiNumVertsPerTarget = verts;
    m_bRelativeTargets = relative == 1;
    m_kTargets.assign(count, {});
    const bool current = stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 104);
    for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        MorphTarget& target = m_kTargets[i];
        if (current) {
            target.m_bHasName = stream.ReadString(target.m_kName) && !target.m_kName.empty();
            stream.ReadValue(target.m_fWeight);
        } else {
            PrKeyGroup<PrFloatKey> keys;
            if (!keys.Load(stream)) return;
            if (keys.GetCount() > 0) {
                auto* data = new PrFloatData;
                data->ReplaceKeys(keys.m_kKeys, keys.m_eType);
                target.m_spInterpolator = new PrFloatInterpolator(data);
                target.m_spInterpolator->Collapse();
            }
            char name[32];
            std::snprintf(name, sizeof(name), "MT %u", i);
            target.m_kName = name;
            target.m_bHasName = true;
        }
        if (!stream.CheckBytes(verts, 12)) return;
        target.m_kVertices.resize(verts);
        if (verts > 0) stream.ReadArray(target.m_kVertices.data(), verts);
    }
}

void PrMorphData::LinkObject(PrStream& stream) { PrObject::LinkObject(stream); }

bool PrMorphData::RegisterStreamables(PrStream& stream) { return PrObject::RegisterStreamables(stream); }

void PrMorphData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(GetNumTargets());
    stream.WriteValue(m_uiNumVertsPerTarget);
    stream.WriteValue(static_cast<uint8_t>(m_bRelativeTargets ? 1 : 0));
    for (const MorphTarget& target : m_kTargets) {
        stream.WriteString(target.m_bHasName ? target.m_kName : std::string());
        stream.WriteValue(target.m_fWeight);
        if (!target.m_kVertices.empty())
            stream.Write(target.m_kVertices.data(), static_cast<uint32_t>(target.m_kVertices.size() * sizeof(PrPoint3)));
    }
}

bool PrMorphData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrMorphData*>(other);
    if (GetNumTargets() != o->GetNumTargets() || m_uiNumVertsPerTarget != o->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != o->m_bRelativeTargets)
        return false;
    for (uint32_t i = 0; i < GetNumTargets(); ++i) {
        const MorphTarget& a = m_kTargets[i];
        const MorphTarget& b = o->m_kTargets[i];
        if (a.m_kVertices != b.m_kVertices || a.m_bHasName != b.m_bHasName || (a.m_bHasName && a.m_kName != b.m_kName))
            return false;
    }
    return true;
}

void PrMorphData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrMorphData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumTargets", GetNumTargets()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    strings.push_back("MorphTargets");
    for (const MorphTarget& target : m_kTargets) strings.push_back(PrDebugText("m_pcName", target.m_kName, target.m_bHasName));
}

// ---------------------------------------------------------------------------
// Controller

PrObject* PrGeomMorpherController::CreateObject() { return new PrGeomMorpherController; }

void PrGeomMorpherController::SetMorphData(PrMorphData* data, bool updateBound) {
    m_spData = data;
    m_kInterps.assign(data ? data->GetNumTargets() : 0, nullptr);
    if (updateBound) UpdateBound();
}

void PrGeomMorpherController::UpdateBound() {
    auto* geometry = PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget));
    if (!geometry || !geometry->GetModelData()) return;
    PrBound bound;
    bool first = true;
    if (m_spData) {
        for (uint32_t i = 0; i < m_spData->GetNumTargets(); ++i) {
            const auto& vertices = m_spData->GetTarget(i).m_kVertices;
            if (vertices.empty()) continue;
            PrBound sphere;
            sphere.ComputeFromPoints(static_cast<uint32_t>(vertices.size()), vertices.data());
            if (first) bound = sphere;
            else bound.Merge(sphere);
            first = false;
        }
    }
    if (first) {
        bound.m_kCenter = PrPoint3(0, 0, 0);
        bound.m_fRadius = 0.0f;
    }
    geometry->GetModelData()->SetBound(bound);
}

bool PrGeomMorpherController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrGeometry>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrGeomMorpherController::SetTarget(PrObjectNET* target) {
    if (target && !PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(target))) target = nullptr;
    PrInterpController::SetTarget(target);
    if (target && m_spData) UpdateBound();
}

const char* PrGeomMorpherController::GetInterpolatorID(uint16_t index) const {
    if (!m_spData || index >= m_spData->GetNumTargets() || !m_spData->GetTarget(index).m_bHasName) return nullptr;
    return m_spData->GetTarget(index).m_kName.c_str();
}

uint16_t PrGeomMorpherController::GetInterpolatorIndex(const char* id) const {
    if (!id || !m_spData) return INVALID_INDEX;
    for (uint32_t i = 0; i < m_spData->GetNumTargets() && i < INVALID_INDEX; ++i)
        if (m_spData->GetTarget(i).m_bHasName && m_spData->GetTarget(i).m_kName == id) return static_cast<uint16_t>(i);
    return INVALID_INDEX;
}

PrInterpolator* PrGeomMorpherController::GetInterpolator(uint16_t index) const {
    return index < m_kInterps.size() ? m_kInterps[index].Get() : nullptr;
}

void PrGeomMorpherController::SetInterpolator(PrInterpolator* interpolator, uint16_t index) {
    if (index < m_kInterps.size()) m_kInterps[index] = interpolator;
}

PrBlendInterpolator* PrGeomMorpherController::CreateBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                       float weightThreshold, uint8_t arraySize) const {
    return new PrBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool PrGeomMorpherController::InterpolatorIsCorrectType(const PrInterpolator* interpolator, uint16_t) const {
    return interpolator && interpolator->IsFloatValueSupported();
}

void PrGeomMorpherController::ComputeKeyTimeRange() {
    float begin = FLT_MAX, end = -FLT_MAX;
    for (const auto& i : m_kInterps) {
        if (!i) continue;
        float b = 0, e = 0;
        i->GetActiveTimeRange(b, e);
        begin = std::min(begin, b);
        end = std::max(end, e);
    }
    m_fLoKeyTime = begin;
    m_fHiKeyTime = end;
}

void PrGeomMorpherController::Update(float time) {
    if (!m_spData) return;
    if (GetManagerControlled()) {
        m_bPending = true;
        m_fScaledTime = -FLT_MAX;
        return;
    }
    if (!DontDoUpdate(time) || m_bAlwaysUpdate) m_bPending = true;
}

void PrGeomMorpherController::Morph(float time) {
    auto* geometry = PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget));
    PrGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || !data->GetVertices()) return;
    const uint32_t count = std::min<uint32_t>(data->GetVertexCount(), m_spData->GetNumVertsPerTarget());
    PrPoint3* vertices = data->GetVertices();
    for (uint32_t i = 0; i < m_spData->GetNumTargets(); ++i) {
        auto& target = m_spData->GetTarget(i);
        if (i == 0 && m_spData->GetRelativeTargets()) {
            target.m_fWeight = 1.0f;
            continue;
        }
        float weight = 0.0f;
        if (i < m_kInterps.size() && m_kInterps[i] && m_kInterps[i]->UpdateFloat(time, m_pkTarget, weight))
            target.m_fWeight = weight;
    }
    for (uint32_t v = 0; v < data->GetVertexCount(); ++v) vertices[v] = PrPoint3(0, 0, 0);
    for (uint32_t i = 0; i < m_spData->GetNumTargets(); ++i) {
        const auto& target = m_spData->GetTarget(i);
        const float w = target.m_fWeight;
        if (w > -0.001f && w < 0.001f) continue;
        const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(target.m_kVertices.size()));
        for (uint32_t v = 0; v < n; ++v) vertices[v] = vertices[v] + target.m_kVertices[v] * w;
    }
}

void PrGeomMorpherController::BeforeDisplay() {
    auto* geometry = PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget));
    if (!m_bPending || !m_spData || !geometry || !geometry->GetModelData()) return;
    Morph(GetScaledTime());
    PrGeometryData* data = geometry->GetModelData();
    data->MarkAsChanged(PrGeometryData::VERTEX_MASK);
    if ((m_usMorphFlags & 1) && data->GetNormals()) data->CalculateNormals();
    m_bPending = false;
}

PrObject* PrGeomMorpherController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrGeomMorpherController;
    PrInterpController::CopyMembers(clone, context);
    clone->m_usMorphFlags = m_usMorphFlags;
    clone->SetMorphData(m_spData, clone->m_pkTarget != nullptr);
    for (size_t i = 0; i < m_kInterps.size() && i < clone->m_kInterps.size(); ++i)
        if (m_kInterps[i]) clone->m_kInterps[i] = static_cast<PrInterpolator*>(m_kInterps[i]->FindOrCreateClone(context));
    return clone;
}

void PrGeomMorpherController::FixUpClone(PrCloneContext& context) {
    PrInterpController::FixUpClone(context);
    for (auto& i : m_kInterps)
        if (i) i->FixUpClone(context);
}

void PrGeomMorpherController::LoadBinary(PrStream& stream) {
    PrInterpController::LoadBinary(stream);
    if (stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2)) stream.ReadValue(m_usMorphFlags);
    else m_usMorphFlags = static_cast<uint16_t>((GetFlags() >> 5) & 0x3F);
    stream.ReadLinkID();
    if (stream.GetFileVersion() > PR_VERSION(4, 0, 0, 1)) stream.ReadBool(m_bAlwaysUpdate);
    m_uiLoadLinks = 0;
    if (stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 104)) m_uiLoadLinks = stream.ReadLinkIDs();
}

void PrGeomMorpherController::LinkObject(PrStream& stream) {
    PrInterpController::LinkObject(stream);
    SetMorphData(stream.GetNextLinkAs<PrMorphData>(), m_pkTarget != nullptr);
    if (stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 104)) {
        const uint32_t count = stream.GetNextCount();
        for (uint32_t i = 0; i < count && !stream.HasFailed(); ++i) {
            PrInterpolator* interpolator = stream.GetNextLinkAs<PrInterpolator>();
            if (i < m_kInterps.size()) m_kInterps[i] = interpolator;
        }
    } else if (m_spData) {
        for (uint32_t i = 0; i < m_spData->GetNumTargets(); ++i) m_kInterps[i] = m_spData->GetTarget(i).m_spInterpolator.Get();
        if (stream.GetFileVersion() <= PR_VERSION(4, 1, 0, 12))
            for (auto& i : m_kInterps)
                if (i) i->GuaranteeTimeRange(GetBeginKeyTime(), GetEndKeyTime());
    }
}

bool PrGeomMorpherController::RegisterStreamables(PrStream& stream) {
    if (!PrInterpController::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    for (auto& i : m_kInterps)
        if (i) i->RegisterStreamables(stream);
    return true;
}

void PrGeomMorpherController::StoreBinary(PrStream& stream) {
    PrInterpController::StoreBinary(stream);
    stream.WriteValue(m_usMorphFlags);
    stream.WriteLinkReference(m_spData);
    stream.WriteBool(m_bAlwaysUpdate);
    stream.WriteValue(static_cast<uint32_t>(m_kInterps.size()));
    for (const auto& i : m_kInterps) stream.WriteLinkReference(i);
}

bool PrGeomMorpherController::MatchesObject(const PrObject* other) const {
    if (!PrInterpController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrGeomMorpherController*>(other);
    if (!m_spData != !o->m_spData || (m_spData && !m_spData->MatchesObject(o->m_spData))) return false;
    if (m_kInterps.size() != o->m_kInterps.size()) return false;
    for (size_t i = 0; i < m_kInterps.size(); ++i) {
        if (!m_kInterps[i] != !o->m_kInterps[i]) return false;
        if (m_kInterps[i] && !m_kInterps[i]->MatchesObject(o->m_kInterps[i])) return false;
    }
    return true;
}

void PrGeomMorpherController::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrGeomMorpherController"));
}
