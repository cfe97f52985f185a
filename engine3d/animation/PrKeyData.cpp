#include "engine3d/animation/PrKeyData.h"

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrFloatData, PrObject);
PrImplementRTTI(PrPosData, PrObject);
PrImplementRTTI(PrRotData, PrObject);
PrImplementRTTI(PrColorData, PrObject);
PrImplementRTTI(PrBoolData, PrObject);
PrImplementRTTI(PrTransformData, PrObject);

#define PR_KEY_DATA_BODY(cls, readType)                                                    \
    PrObject* cls::CreateObject() { return new cls; }                                      \
    void cls::LoadBinary(PrStream& stream) {                                               \
        PrObject::LoadBinary(stream);                                                      \
        m_kGroup.Load(stream, readType);                                                   \
    }                                                                                      \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {                            \
        PrObject::ListDebugStrings(strings);                                               \
        strings.push_back(PrDebugHeader(#cls));                                            \
        strings.push_back(PrDebugFormat("%s = %u", "m_uiNumKeys", GetKeyCount()));         \
    }                                                                                      \
    cls* cls::CopyKeyRange(float begin, float end) const {                                 \
        auto* copy = new cls;                                                              \
        copy->m_kGroup = m_kGroup.ExtractRange(begin, end);                                \
        return copy;                                                                       \
    }

PR_KEY_DATA_BODY(PrFloatData, true)
PR_KEY_DATA_BODY(PrPosData, true)
PR_KEY_DATA_BODY(PrRotData, true)
PR_KEY_DATA_BODY(PrColorData, true)
// Bool keys of files before 10.1.0.104 store no type: they are step keys.
PR_KEY_DATA_BODY(PrBoolData, stream.GetFileVersion() >= PR_VERSION(10, 1, 0, 104))

#undef PR_KEY_DATA_BODY

PrObject* PrTransformData::CreateObject() { return new PrTransformData; }

void PrTransformData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    if (!m_kRot.Load(stream)) return;
    if (!m_kPos.Load(stream)) return;
    m_kScale.Load(stream);
}

void PrTransformData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    m_kRot.Store(stream);
    m_kPos.Store(stream);
    m_kScale.Store(stream);
}

bool PrTransformData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrTransformData*>(other);
    return m_kRot == o->m_kRot && m_kPos == o->m_kPos && m_kScale == o->m_kScale;
}

void PrTransformData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTransformData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumRotKeys", m_kRot.GetCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumPosKeys", m_kPos.GetCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumScaleKeys", m_kScale.GetCount()));
}

PrTransformData* PrTransformData::CopyKeyRange(float begin, float end) const {
    auto* copy = new PrTransformData;
    copy->m_kRot = m_kRot.ExtractRange(begin, end);
    copy->m_kPos = m_kPos.ExtractRange(begin, end);
    copy->m_kScale = m_kScale.ExtractRange(begin, end);
    return copy;
}

PrImplementRTTI(PrUVData, PrObject);

PrObject* PrUVData::CreateObject() { return new PrUVData; }

void PrUVData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    for (auto& group : m_akGroups)
        if (!group.Load(stream)) return;
}

void PrUVData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    for (const auto& group : m_akGroups) group.Store(stream);
}

bool PrUVData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrUVData*>(other);
    for (int i = 0; i < 4; ++i)
        if (!(m_akGroups[i] == o->m_akGroups[i])) return false;
    return true;
}

void PrUVData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrUVData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumUOffsetKeys", m_akGroups[U_OFFSET].GetCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumVOffsetKeys", m_akGroups[V_OFFSET].GetCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumUTilingKeys", m_akGroups[U_TILING].GetCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiNumVTilingKeys", m_akGroups[V_TILING].GetCount()));
}
