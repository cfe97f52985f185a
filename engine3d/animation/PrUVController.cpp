#include "engine3d/animation/PrUVController.h"

#include <algorithm>

#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrUVController, PrTimeController);

PrObject* PrUVController::CreateObject() { return new PrUVController; }

PrUVController::PrUVController(PrUVData* data, uint16_t textureSet) : m_usTextureSet(textureSet) { SetUVData(data); }

void PrUVController::SetUVData(PrUVData* data) {
    m_spData = data;
    std::fill(m_auiLastIndex, m_auiLastIndex + 4, 0u);
    RefreshKeyTimes();
}

void PrUVController::RefreshKeyTimes() {
    float begin = FLT_MAX, end = -FLT_MAX;
    if (m_spData) {
        for (uint32_t g = 0; g < 4; ++g) {
            const auto& group = m_spData->GetGroup(static_cast<PrUVData::Group>(g));
            if (group.Empty()) continue;
            begin = std::min(begin, group.m_kKeys.front().m_fTime);
            end = std::max(end, group.m_kKeys.back().m_fTime);
        }
    }
    SetBeginKeyTime(begin);
    SetEndKeyTime(end);
}

bool PrUVController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrGeometry>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrUVController::SetTarget(PrObjectNET* target) {
    if (m_spData) m_spData->ResetApplied();
    PrTimeController::SetTarget(target);
}

void PrUVController::Update(float time) {
    if (!DontDoUpdate(time)) m_bPending = true;
}

void PrUVController::BeforeDisplay() {
    auto* geometry = PrObject::CastTo<PrGeometry>(static_cast<PrObject*>(m_pkTarget));
    if (!m_bPending || !m_spData || !geometry || !geometry->GetModelData()) return;
    PrGeometryData* data = geometry->GetModelData();
    if (m_usTextureSet >= data->GetTextureSets()) return;
    PrPoint2* uv = data->GetTextureSet(m_usTextureSet);
    if (!uv) return;
    const float defaults[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float value[4];
    for (uint32_t g = 0; g < 4; ++g) {
        const auto& group = m_spData->GetGroup(static_cast<PrUVData::Group>(g));
        value[g] = group.Empty() ? defaults[g] : PrEvaluateKeys(GetScaledTime(), group, m_auiLastIndex[g]);
    }
    // A tiling of 0 cannot be undone later: such a value is not applied.
    const float* applied = m_spData->m_afApplied;
    if (value[2] == 0.0f || value[3] == 0.0f || applied[2] == 0.0f || applied[3] == 0.0f) return;
    const float su = value[2] / applied[2];
    const float sv = value[3] / applied[3];
    const float au = (1.0f - su) * 0.5f - (value[0] - su * applied[0]);
    const float av = (1.0f - sv) * 0.5f + (value[1] - sv * applied[1]);
    for (uint16_t i = 0; i < data->GetVertexCount(); ++i) {
        uv[i].x = su * uv[i].x + au;
        uv[i].y = sv * uv[i].y + av;
    }
    std::copy(value, value + 4, m_spData->m_afApplied);
    data->MarkAsChanged(PrGeometryData::TEXTURE_MASK);
    m_bPending = false;
}

PrObject* PrUVController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrUVController;
    CopyMembers(clone, context);
    clone->m_usTextureSet = m_usTextureSet;
    clone->SetUVData(m_spData);
    std::copy(m_auiLastIndex, m_auiLastIndex + 4, clone->m_auiLastIndex);
    return clone;
}

void PrUVController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    stream.ReadValue(m_usTextureSet);
    stream.ReadLinkID();
}

void PrUVController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    m_spData = stream.GetNextLinkAs<PrUVData>();
}

bool PrUVController::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    return true;
}

void PrUVController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    stream.WriteValue(m_usTextureSet);
    stream.WriteLinkReference(m_spData);
}

bool PrUVController::MatchesObject(const PrObject* other) const {
    if (!PrTimeController::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrUVController*>(other);
    if (m_usTextureSet != o->m_usTextureSet || !m_spData != !o->m_spData) return false;
    return !m_spData || m_spData->MatchesObject(o->m_spData);
}

void PrUVController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrUVController"));
}
