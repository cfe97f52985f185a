#include "engine3d/animation/PrInterpolator.h"

#include <algorithm>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrInterpolator, PrObject);
PrImplementRTTI(PrKeyBasedInterpolator, PrInterpolator);
PrImplementRTTI(PrFloatInterpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrPoint3Interpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrColorInterpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrQuaternionInterpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrBoolInterpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrBoolTimelineInterpolator, PrBoolInterpolator);
PrImplementRTTI(PrTransformInterpolator, PrKeyBasedInterpolator);

// ---------------------------------------------------------------------------
// PrQuatTransform

PrQuatTransform PrQuatTransform::operator*(const PrQuatTransform& o) const {
    PrQuatTransform r;
    if (IsRotateValid() && o.IsRotateValid()) r.m_kRotate = m_kRotate * o.m_kRotate;
    if (IsScaleValid() && o.IsScaleValid()) r.m_fScale = m_fScale * o.m_fScale;
    if (IsTranslateValid() && o.IsTranslateValid()) {
        PrPoint3 t = o.m_kTranslate;
        if (IsRotateValid()) {
            PrMatrix3 m;
            m_kRotate.ToRotation(m);
            t = m * t;
        }
        if (IsScaleValid()) t = t * m_fScale;
        r.m_kTranslate = m_kTranslate + t;
    }
    return r;
}

PrQuatTransform PrQuatTransform::Inverse() const {
    PrQuatTransform r;
    if (IsScaleValid()) r.m_fScale = m_fScale != 0.0f ? 1.0f / m_fScale : 0.0f;
    if (IsRotateValid()) r.m_kRotate = m_kRotate.UnitInverse();
    if (IsTranslateValid()) {
        PrPoint3 t = m_kTranslate;
        if (IsRotateValid()) {
            PrMatrix3 m;
            r.m_kRotate.ToRotation(m);
            t = m * t;
        }
        if (IsScaleValid() && m_fScale != 0.0f) t = t / m_fScale;
        r.m_kTranslate = -t;
    }
    return r;
}

void PrQuatTransform::Load(PrStream& stream) {
    stream.ReadPoint3(m_kTranslate);
    stream.ReadQuaternion(m_kRotate);
    stream.ReadValue(m_fScale);
}

void PrQuatTransform::Store(PrStream& stream) const {
    stream.WritePoint3(m_kTranslate);
    stream.Write(&m_kRotate, sizeof(PrQuaternion));
    stream.WriteValue(m_fScale);
}

// ---------------------------------------------------------------------------
// Base

bool PrInterpolator::UpdateTransform(float, PrObjectNET*, PrQuatTransform&) { return false; }
bool PrInterpolator::UpdateColor(float, PrObjectNET*, PrColorA&) { return false; }
bool PrInterpolator::UpdatePoint3(float, PrObjectNET*, PrPoint3&) { return false; }
bool PrInterpolator::UpdateQuaternion(float, PrObjectNET*, PrQuaternion&) { return false; }
bool PrInterpolator::UpdateFloat(float, PrObjectNET*, float&) { return false; }
bool PrInterpolator::UpdateBool(float, PrObjectNET*, bool&) { return false; }

PrInterpolator* PrInterpolator::GetSequenceInterpolator(float, float) {
    auto* copy = static_cast<PrInterpolator*>(CreateDeepCopy());
    if (copy) copy->SetUpDependencies();
    return copy;
}

void PrInterpolator::CopyMembers(PrInterpolator* clone, PrCloneContext& context) const {
    PrObject::CopyMembers(clone, context);
    clone->m_fLastTime = m_fLastTime;
}

void PrInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrInterpolator"));
}

void PrKeyBasedInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrKeyBasedInterpolator"));
}

// ---------------------------------------------------------------------------
// The float, point, colour and quaternion interpolators

float PrFloatInterpolator::InvalidValue() { return PR_INVALID_FLOAT; }
PrPoint3 PrPoint3Interpolator::InvalidValue() { return {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT}; }
PrColorA PrColorInterpolator::InvalidValue() {
    return {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
}
PrQuaternion PrQuaternionInterpolator::InvalidValue() {
    return {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
}

namespace {

void ReadValueOf(PrStream& s, float& v) { s.ReadValue(v); }
void ReadValueOf(PrStream& s, PrPoint3& v) { s.ReadPoint3(v); }
void ReadValueOf(PrStream& s, PrColorA& v) { s.ReadColorA(v); }
void ReadValueOf(PrStream& s, PrQuaternion& v) { s.ReadQuaternion(v); }
void WriteValueOf(PrStream& s, const float& v) { s.WriteValue(v); }
void WriteValueOf(PrStream& s, const PrPoint3& v) { s.WritePoint3(v); }
void WriteValueOf(PrStream& s, const PrColorA& v) { s.WriteColorA(v); }
void WriteValueOf(PrStream& s, const PrQuaternion& v) { s.Write(&v, sizeof(v)); }
std::string DebugValue(const char* name, float v) { return PrDebugFormat("%s = %g", name, v); }
std::string DebugValue(const char* name, const PrPoint3& v) { return PrDebugPoint(name, v); }
std::string DebugValue(const char* name, const PrColorA& v) { return PrDebugColorA(name, v); }
std::string DebugValue(const char* name, const PrQuaternion& v) { return PrDebugQuaternion(name, v); }

// Keys of a linear or step group that all hold key 0's value (or one key).
template <class K>
bool ConstantKeys(const PrKeyGroup<K>& group) {
    if (group.m_eType == KEY_EULER) return false;  // always evaluates its tracks
    if (group.GetCount() == 1) return true;
    if (group.m_eType != KEY_LINEAR && group.m_eType != KEY_STEP) return false;
    for (const K& k : group.m_kKeys)
        if (!(k.GetValue() == group.m_kKeys[0].GetValue())) return false;
    return true;
}

} // namespace

#define PR_KEY_INTERPOLATOR_BODY(cls, DataClass, UpdateName, valueName, dataName)                         \
    PrObject* cls::CreateObject() { return new cls; }                                                      \
    bool cls::UpdateName(float time, PrObjectNET*, Value& value) {                                        \
        if (time != m_fLastTime && m_spData && m_spData->GetKeyCount() > 0)                               \
            m_kValue = PrEvaluateKeys(time, m_spData->GetGroup(), m_uiLastIndex);                         \
        if (m_kValue == InvalidValue()) return false;                                                     \
        value = m_kValue;                                                                                 \
        m_fLastTime = time;                                                                               \
        return true;                                                                                      \
    }                                                                                                     \
    void cls::Collapse() {                                                                                \
        if (!m_spData) return;                                                                            \
        const auto& group = m_spData->GetGroup();                                                         \
        if (group.Empty()) {                                                                              \
            m_spData = nullptr;                                                                           \
            m_kValue = InvalidValue();                                                                    \
        } else if (ConstantKeys(group)) {                                                                 \
            m_kValue = group.m_kKeys[0].GetValue();                                                       \
            m_spData = nullptr;                                                                           \
        }                                                                                                 \
    }                                                                                                     \
    void cls::GetActiveTimeRange(float& begin, float& end) const {                                        \
        begin = end = 0.0f;                                                                               \
        if (m_spData) m_spData->GetGroup().GetRange(begin, end);                                          \
    }                                                                                                     \
    PrInterpolator* cls::GetSequenceInterpolator(float begin, float end) {                                \
        auto* copy = static_cast<cls*>(PrInterpolator::GetSequenceInterpolator(begin, end));              \
        if (copy && m_spData) {                                                                           \
            copy->m_spData = m_spData->CopyKeyRange(begin, end);                                          \
            copy->m_uiLastIndex = 0;                                                                      \
        }                                                                                                 \
        return copy;                                                                                      \
    }                                                                                                     \
    PrObject* cls::CreateClone(PrCloneContext& context) {                                                 \
        auto* clone = new cls;                                                                            \
        PrInterpolator::CopyMembers(clone, context);                                                      \
        clone->m_kValue = m_kValue;                                                                       \
        clone->m_spData = m_spData;                                                                       \
        clone->m_uiLastIndex = m_uiLastIndex;                                                             \
        return clone;                                                                                     \
    }                                                                                                     \
    void cls::LoadBinary(PrStream& stream) {                                                              \
        PrInterpolator::LoadBinary(stream);                                                               \
        ReadValueOf(stream, m_kValue);                                                                    \
        stream.ReadLinkID();                                                                              \
    }                                                                                                     \
    void cls::LinkObject(PrStream& stream) {                                                              \
        PrInterpolator::LinkObject(stream);                                                               \
        m_spData = stream.GetNextLinkAs<DataClass>();                                                     \
    }                                                                                                     \
    bool cls::RegisterStreamables(PrStream& stream) {                                                     \
        if (!PrInterpolator::RegisterStreamables(stream)) return false;                                   \
        if (m_spData) m_spData->RegisterStreamables(stream);                                              \
        return true;                                                                                      \
    }                                                                                                     \
    void cls::StoreBinary(PrStream& stream) {                                                             \
        PrInterpolator::StoreBinary(stream);                                                              \
        WriteValueOf(stream, m_kValue);                                                                   \
        stream.WriteLinkReference(m_spData);                                                              \
    }                                                                                                     \
    bool cls::MatchesObject(const PrObject* other) const {                                                \
        if (!PrInterpolator::MatchesObject(other)) return false;                                          \
        const auto* o = static_cast<const cls*>(other);                                                   \
        if (!(m_kValue == o->m_kValue) || !m_spData != !o->m_spData) return false;                        \
        return !m_spData || m_spData->MatchesObject(o->m_spData);                                         \
    }                                                                                                     \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {                                           \
        PrKeyBasedInterpolator::ListDebugStrings(strings);                                                \
        strings.push_back(PrDebugHeader(#cls));                                                           \
        strings.push_back(DebugValue(valueName, m_kValue));                                               \
        strings.push_back(PrDebugFormat("%s = %p", dataName, static_cast<const void*>(m_spData.Get())));  \
    }

PR_KEY_INTERPOLATOR_BODY(PrFloatInterpolator, PrFloatData, UpdateFloat, "m_fFloatValue", "m_spFloatData")
PR_KEY_INTERPOLATOR_BODY(PrPoint3Interpolator, PrPosData, UpdatePoint3, "m_kPoint3Value", "m_spPoint3Data")
PR_KEY_INTERPOLATOR_BODY(PrColorInterpolator, PrColorData, UpdateColor, "m_kColorValue", "m_spColorData")
PR_KEY_INTERPOLATOR_BODY(PrQuaternionInterpolator, PrRotData, UpdateQuaternion, "m_kQuaternionValue",
                         "m_spQuaternionData")

#undef PR_KEY_INTERPOLATOR_BODY

// ---------------------------------------------------------------------------
// Bool

PrObject* PrBoolInterpolator::CreateObject() { return new PrBoolInterpolator; }

bool PrBoolInterpolator::UpdateBool(float time, PrObjectNET*, bool& value) {
    if (time != m_fLastTime && m_spData && m_spData->GetKeyCount() > 0)
        m_ucValue = PrEvaluateKeys(time, m_spData->GetGroup(), m_uiLastIndex) ? 1 : 0;
    if (m_ucValue == INVALID_BOOL) {
        value = false;
        return false;
    }
    value = m_ucValue != 0;
    m_fLastTime = time;
    return true;
}

void PrBoolInterpolator::Collapse() {
    if (!m_spData) return;
    const auto& group = m_spData->GetGroup();
    if (group.Empty()) {
        m_spData = nullptr;
        m_ucValue = INVALID_BOOL;
    } else if (ConstantKeys(group)) {
        m_ucValue = group.m_kKeys[0].m_bValue ? 1 : 0;
        m_spData = nullptr;
    }
}

void PrBoolInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    begin = end = 0.0f;
    if (m_spData) m_spData->GetGroup().GetRange(begin, end);
}

PrInterpolator* PrBoolInterpolator::GetSequenceInterpolator(float begin, float end) {
    auto* copy = static_cast<PrBoolInterpolator*>(PrInterpolator::GetSequenceInterpolator(begin, end));
    if (copy && m_spData) {
        copy->m_spData = m_spData->CopyKeyRange(begin, end);
        copy->m_uiLastIndex = 0;
    }
    return copy;
}

void PrBoolInterpolator::CopyMembers(PrBoolInterpolator* clone, PrCloneContext& context) const {
    PrInterpolator::CopyMembers(clone, context);
    clone->m_ucValue = m_ucValue;
    clone->m_spData = m_spData;
    clone->m_uiLastIndex = m_uiLastIndex;
}

PrObject* PrBoolInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBoolInterpolator;
    CopyMembers(clone, context);
    return clone;
}

void PrBoolInterpolator::LoadBinary(PrStream& stream) {
    PrInterpolator::LoadBinary(stream);
    stream.ReadValue(m_ucValue);
    if (m_ucValue > INVALID_BOOL) m_ucValue = 1;
    stream.ReadLinkID();
}

void PrBoolInterpolator::LinkObject(PrStream& stream) {
    PrInterpolator::LinkObject(stream);
    m_spData = stream.GetNextLinkAs<PrBoolData>();
}

bool PrBoolInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrInterpolator::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    return true;
}

void PrBoolInterpolator::StoreBinary(PrStream& stream) {
    PrInterpolator::StoreBinary(stream);
    stream.WriteValue(m_ucValue);
    stream.WriteLinkReference(m_spData);
}

bool PrBoolInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBoolInterpolator*>(other);
    if (m_ucValue != o->m_ucValue || !m_spData != !o->m_spData) return false;
    return !m_spData || m_spData->MatchesObject(o->m_spData);
}

void PrBoolInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrKeyBasedInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBoolInterpolator"));
    strings.push_back(PrDebugFormat("%s = %u", "m_bBoolValue", m_ucValue));
    strings.push_back(PrDebugFormat("%s = %p", "m_spBoolData", static_cast<const void*>(m_spData.Get())));
}

PrObject* PrBoolTimelineInterpolator::CreateObject() { return new PrBoolTimelineInterpolator; }

PrObject* PrBoolTimelineInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBoolTimelineInterpolator;
    CopyMembers(clone, context);
    return clone;
}

bool PrBoolTimelineInterpolator::UpdateBool(float time, PrObjectNET* target, bool& value) {
    if (time != m_fLastTime && m_spData && m_spData->GetKeyCount() > 0) {
        const auto& keys = m_spData->GetGroup().m_kKeys;
        m_uiPreviousIndex = m_uiLastIndex;
        const bool e = PrEvaluateKeys(time, m_spData->GetGroup(), m_uiLastIndex);
        bool reported = e;
        if (e == m_bPreviousValue) {
            auto passed = [&](uint32_t from, uint32_t to) {
                for (uint32_t i = from; i < to && i < keys.size(); ++i)
                    if (keys[i].m_bValue != e) return true;
                return false;
            };
            const bool opposite = m_uiLastIndex >= m_uiPreviousIndex
                                      ? passed(m_uiPreviousIndex + 1, m_uiLastIndex)
                                      : passed(m_uiPreviousIndex + 1, static_cast<uint32_t>(keys.size())) ||
                                            passed(0, m_uiLastIndex);
            if (opposite) reported = !e;
        }
        m_bPreviousValue = e;
        m_ucValue = reported ? 1 : 0;
        value = reported;
        m_fLastTime = time;
        return true;
    }
    return PrBoolInterpolator::UpdateBool(time, target, value);
}

void PrBoolTimelineInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBoolInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBoolTimelineInterpolator"));
}

// ---------------------------------------------------------------------------
// Transform

PrObject* PrTransformInterpolator::CreateObject() { return new PrTransformInterpolator; }

bool PrTransformInterpolator::UpdateTransform(float time, PrObjectNET*, PrQuatTransform& value) {
    if (time != m_fLastTime && m_spData) {
        if (!m_spData->GetPosGroup().Empty())
            m_kValue.m_kTranslate = PrEvaluateKeys(time, m_spData->GetPosGroup(), m_uiLastTransIndex);
        if (!m_spData->GetRotGroup().Empty())
            m_kValue.m_kRotate = PrEvaluateKeys(time, m_spData->GetRotGroup(), m_uiLastRotIndex);
        if (!m_spData->GetScaleGroup().Empty())
            m_kValue.m_fScale = PrEvaluateKeys(time, m_spData->GetScaleGroup(), m_uiLastScaleIndex);
    }
    value = m_kValue;
    if (m_kValue.IsTransformInvalid()) return false;
    m_fLastTime = time;
    return true;
}

void PrTransformInterpolator::Collapse() {
    if (!m_spData) return;
    auto& pos = m_spData->GetPosGroup();
    if (!pos.Empty() && ConstantKeys(pos)) {
        m_kValue.m_kTranslate = pos.m_kKeys[0].m_kValue;
        pos.Clear();
    }
    auto& rot = m_spData->GetRotGroup();
    if (!rot.Empty() && ConstantKeys(rot)) {
        m_kValue.m_kRotate = rot.m_kKeys[0].m_kValue;
        rot.Clear();
    }
    auto& scale = m_spData->GetScaleGroup();
    if (!scale.Empty() && ConstantKeys(scale)) {
        m_kValue.m_fScale = scale.m_kKeys[0].m_fValue;
        scale.Clear();
    }
    if (pos.Empty() && rot.Empty() && scale.Empty()) m_spData = nullptr;
}

void PrTransformInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    begin = FLT_MAX;
    end = -FLT_MAX;
    if (m_spData) {
        float b, e;
        if (m_spData->GetPosGroup().GetRange(b, e)) { begin = std::min(begin, b); end = std::max(end, e); }
        if (m_spData->GetRotGroup().GetRange(b, e)) { begin = std::min(begin, b); end = std::max(end, e); }
        if (m_spData->GetScaleGroup().GetRange(b, e)) { begin = std::min(begin, b); end = std::max(end, e); }
    }
    if (begin == FLT_MAX && end == -FLT_MAX) begin = end = 0.0f;
}

PrInterpolator* PrTransformInterpolator::GetSequenceInterpolator(float begin, float end) {
    auto* copy = static_cast<PrTransformInterpolator*>(PrInterpolator::GetSequenceInterpolator(begin, end));
    if (copy && m_spData) {
        copy->m_spData = m_spData->CopyKeyRange(begin, end);
        copy->m_uiLastTransIndex = copy->m_uiLastRotIndex = copy->m_uiLastScaleIndex = 0;
    }
    return copy;
}

uint32_t PrTransformInterpolator::GetKeyCount(uint16_t channel) const {
    if (!m_spData) return 0;
    switch (channel) {
    case 0: return m_spData->GetPosGroup().GetCount();
    case 1: return m_spData->GetRotGroup().GetCount();
    case 2: return m_spData->GetScaleGroup().GetCount();
    default: return 0;
    }
}

PrKeyType PrTransformInterpolator::GetKeyType(uint16_t channel) const {
    if (!m_spData) return KEY_NONE;
    switch (channel) {
    case 0: return m_spData->GetPosGroup().m_eType;
    case 1: return m_spData->GetRotGroup().m_eType;
    case 2: return m_spData->GetScaleGroup().m_eType;
    default: return KEY_NONE;
    }
}

PrKeyContent PrTransformInterpolator::GetKeyContent(uint16_t channel) const {
    switch (channel) {
    case 0: return KEY_CONTENT_POSITION;
    case 1: return KEY_CONTENT_ROTATION;
    case 2: return KEY_CONTENT_FLOAT;
    default: return KEY_CONTENT_NONE;
    }
}

uint8_t PrTransformInterpolator::GetKeyStride(uint16_t channel) const {
    if (!m_spData) return 0;
    switch (channel) {
    case 0: return m_spData->GetPosGroup().GetStride();
    case 1: return m_spData->GetRotGroup().GetStride();
    case 2: return m_spData->GetScaleGroup().GetStride();
    default: return 0;
    }
}

bool PrTransformInterpolator::GetChannelPosed(uint16_t channel) const {
    if (channel > 2) return false;
    if (GetKeyCount(channel) > 0) return false;
    return channel == 0 ? m_kValue.IsTranslateValid() : channel == 1 ? m_kValue.IsRotateValid()
                                                                      : m_kValue.IsScaleValid();
}

void PrTransformInterpolator::SetPoseValue(const PrQuatTransform& value) {
    if (value.IsRotateValid()) {
        m_kValue.m_kRotate = value.m_kRotate;
        if (m_spData) m_spData->GetRotGroup().Clear();
    }
    if (value.IsScaleValid()) {
        m_kValue.m_fScale = value.m_fScale;
        if (m_spData) m_spData->GetScaleGroup().Clear();
    }
    if (value.IsTranslateValid()) {
        m_kValue.m_kTranslate = value.m_kTranslate;
        if (m_spData) m_spData->GetPosGroup().Clear();
    }
}

PrObject* PrTransformInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrTransformInterpolator;
    PrInterpolator::CopyMembers(clone, context);
    clone->m_kValue = m_kValue;
    clone->m_spData = m_spData;
    clone->m_uiLastTransIndex = m_uiLastTransIndex;
    clone->m_uiLastRotIndex = m_uiLastRotIndex;
    clone->m_uiLastScaleIndex = m_uiLastScaleIndex;
    return clone;
}

void PrTransformInterpolator::LoadBinary(PrStream& stream) {
    PrInterpolator::LoadBinary(stream);
    m_kValue.Load(stream);
    if (stream.GetFileVersion() < PR_VERSION(10, 1, 0, 110)) {
        uint8_t t = 1, r = 1, s = 1;
        stream.ReadValue(t);
        stream.ReadValue(r);
        stream.ReadValue(s);
        if (!t) m_kValue.m_kTranslate.x = PR_INVALID_FLOAT;
        if (!r) m_kValue.m_kRotate.x = PR_INVALID_FLOAT;
        if (!s) m_kValue.m_fScale = PR_INVALID_FLOAT;
    }
    stream.ReadLinkID();
}

void PrTransformInterpolator::LinkObject(PrStream& stream) {
    PrInterpolator::LinkObject(stream);
    m_spData = stream.GetNextLinkAs<PrTransformData>();
}

bool PrTransformInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrInterpolator::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    return true;
}

void PrTransformInterpolator::StoreBinary(PrStream& stream) {
    PrInterpolator::StoreBinary(stream);
    m_kValue.Store(stream);
    stream.WriteLinkReference(m_spData);
}

bool PrTransformInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrTransformInterpolator*>(other);
    if (!(m_kValue == o->m_kValue) || !m_spData != !o->m_spData) return false;
    return !m_spData || m_spData->MatchesObject(o->m_spData);
}

void PrTransformInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrKeyBasedInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrTransformInterpolator"));
    strings.push_back(PrDebugHeader("PrQuatTransform"));
    strings.push_back(PrDebugPoint("m_kTranslate", m_kValue.m_kTranslate));
    strings.push_back(PrDebugQuaternion("m_kRotate", m_kValue.m_kRotate));
    strings.push_back(PrDebugFormat("%s = %g", "m_fScale", m_kValue.m_fScale));
    if (m_spData) m_spData->ListDebugStrings(strings);
}
