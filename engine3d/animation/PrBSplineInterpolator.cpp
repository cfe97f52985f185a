#include "engine3d/animation/PrBSplineInterpolator.h"

#include <algorithm>
#include <cmath>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrBSplineData, PrObject);
PrImplementRTTI(PrBSplineBasisData, PrObject);
PrImplementRTTI(PrBSplineInterpolator, PrInterpolator);
PrImplementRTTI(PrBSplineFloatInterpolator, PrBSplineInterpolator);
PrImplementRTTI(PrBSplinePoint3Interpolator, PrBSplineInterpolator);
PrImplementRTTI(PrBSplineColorInterpolator, PrBSplineInterpolator);
PrImplementRTTI(PrBSplineTransformInterpolator, PrBSplineInterpolator);
PrImplementRTTI(PrBSplineCompFloatInterpolator, PrBSplineFloatInterpolator);
PrImplementRTTI(PrBSplineCompPoint3Interpolator, PrBSplinePoint3Interpolator);
PrImplementRTTI(PrBSplineCompColorInterpolator, PrBSplineColorInterpolator);
PrImplementRTTI(PrBSplineCompTransformInterpolator, PrBSplineTransformInterpolator);

// ---------------------------------------------------------------------------
// Control-point pool

PrObject* PrBSplineData::CreateObject() { return new PrBSplineData; }

uint32_t PrBSplineData::InsertControlPoints(const float* values, uint32_t count, uint32_t dimension) {
    const auto handle = static_cast<uint32_t>(m_kControlPoints.size());
    m_kControlPoints.insert(m_kControlPoints.end(), values, values + static_cast<size_t>(count) * dimension);
    return handle;
}

uint32_t PrBSplineData::InsertCompactControlPoints(const float* values, uint32_t count, uint32_t dimension,
                                                   float& offset, float& halfRange) {
    const size_t total = static_cast<size_t>(count) * dimension;
    float low = 0.0f, high = 0.0f;
    if (total > 0) {
        low = *std::min_element(values, values + total);
        high = *std::max_element(values, values + total);
    }
    offset = 0.5f * (low + high);
    halfRange = 0.5f * (high - low);
    const auto handle = static_cast<uint32_t>(m_kCompactControlPoints.size());
    for (size_t i = 0; i < total; ++i) {
        const float unit = halfRange > 0.0f ? (values[i] - offset) / halfRange : 0.0f;
        const float scaled = std::clamp(unit, -1.0f, 1.0f) * 32767.0f;
        m_kCompactControlPoints.push_back(static_cast<int16_t>(std::lround(scaled)));
    }
    return handle;
}

void PrBSplineData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    uint32_t count = 0;
    if (!stream.ReadValue(count) || !stream.CheckBytes(count, sizeof(float))) return;
    std::vector<float> points(count);
    if (count > 0 && !stream.ReadArray(points.data(), count)) return;
    uint32_t compactCount = 0;
    if (!stream.ReadValue(compactCount) || !stream.CheckBytes(compactCount, sizeof(int16_t))) return;
    std::vector<int16_t> compact(compactCount);
    if (compactCount > 0 && !stream.ReadArray(compact.data(), compactCount)) return;
    m_kControlPoints = std::move(points);
    m_kCompactControlPoints = std::move(compact);
}

void PrBSplineData::LinkObject(PrStream& stream) { PrObject::LinkObject(stream); }

bool PrBSplineData::RegisterStreamables(PrStream& stream) { return PrObject::RegisterStreamables(stream); }

void PrBSplineData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(GetControlPointCount());
    if (!m_kControlPoints.empty())
        stream.Write(m_kControlPoints.data(), static_cast<uint32_t>(m_kControlPoints.size() * sizeof(float)));
    stream.WriteValue(GetCompactControlPointCount());
    if (!m_kCompactControlPoints.empty())
        stream.Write(m_kCompactControlPoints.data(),
                     static_cast<uint32_t>(m_kCompactControlPoints.size() * sizeof(int16_t)));
}

bool PrBSplineData::MatchesObject(const PrObject* other) const {
    if (!PrObject::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBSplineData*>(other);
    return GetControlPointCount() == o->GetControlPointCount() &&
           GetCompactControlPointCount() == o->GetCompactControlPointCount();
}

void PrBSplineData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBSplineData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiControlPointCount", GetControlPointCount()));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiCompactControlPointCount", GetCompactControlPointCount()));
}

// ---------------------------------------------------------------------------
// Basis

PrObject* PrBSplineBasisData::CreateObject() { return new PrBSplineBasisData; }

void PrBSplineBasisData::SetControlPointCount(uint32_t count) {
    m_uiControlPointCount = count;
    m_fLastT = -1.0f;
    m_iFirst = 0;
    m_iLast = 3;
}

void PrBSplineBasisData::ComputeBasis(float t, int32_t& first, int32_t& last) {
    if (t == m_fLastT) {
        first = m_iFirst;
        last = m_iLast;
        return;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const auto n = static_cast<int32_t>(std::max<uint32_t>(m_uiControlPointCount, 4));
    const auto spans = static_cast<float>(n - 3);
    int32_t d = t < 1.0f ? static_cast<int32_t>(std::floor(t * spans)) + 3 : n - 1;
    d = std::min(d, n - 1);
    const float u = t * spans;
    // Knots of the clamped uniform vector 0,0,0,0,1,..,n-4,n-3,n-3,n-3,n-3.
    auto knot = [n](int32_t k) { return static_cast<float>(std::clamp(k - 3, 0, n - 3)); };
    // Cox-de Boor over the four functions that are non-zero on span d.
    float values[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float left[4] = {}, right[4] = {};
    for (int32_t j = 1; j <= 3; ++j) {
        left[j] = u - knot(d + 1 - j);
        right[j] = knot(d + j) - u;
        float saved = 0.0f;
        for (int32_t r = 0; r < j; ++r) {
            const float denominator = right[r + 1] + left[j - r];
            const float temp = denominator != 0.0f ? values[r] / denominator : 0.0f;
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
    std::copy(values, values + 4, m_afValues);
    m_fLastT = t;
    m_iFirst = d - 3;
    m_iLast = d;
    first = m_iFirst;
    last = m_iLast;
}

void PrBSplineBasisData::LoadBinary(PrStream& stream) {
    PrObject::LoadBinary(stream);
    uint32_t count = 0;
    if (stream.ReadValue(count)) SetControlPointCount(count);
}

void PrBSplineBasisData::LinkObject(PrStream& stream) { PrObject::LinkObject(stream); }

bool PrBSplineBasisData::RegisterStreamables(PrStream& stream) { return PrObject::RegisterStreamables(stream); }

void PrBSplineBasisData::StoreBinary(PrStream& stream) {
    PrObject::StoreBinary(stream);
    stream.WriteValue(m_uiControlPointCount);
}

bool PrBSplineBasisData::MatchesObject(const PrObject* other) const {
    return PrObject::MatchesObject(other) &&
           m_uiControlPointCount == static_cast<const PrBSplineBasisData*>(other)->m_uiControlPointCount;
}

void PrBSplineBasisData::ListDebugStrings(PrDebugStrings& strings) const {
    PrObject::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBSplineBasisData"));
    strings.push_back(PrDebugFormat("%s = %u", "m_uiControlPointCount", m_uiControlPointCount));
}

// ---------------------------------------------------------------------------
// Interpolator base

uint32_t PrBSplineInterpolator::GetControlPointCount(uint16_t channel) const {
    if (!m_spData || !m_spBasisData || GetControlHandle(channel) == INVALID_HANDLE) return 0;
    return m_spBasisData->GetControlPointCount();
}

uint32_t PrBSplineInterpolator::GetAllocatedSize(uint16_t channel) const {
    return GetControlPointCount(channel) * GetDimension(channel) * (UsesCompressedControlPoints() ? 2u : 4u);
}

void PrBSplineInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    begin = m_fStartTime;
    end = m_fEndTime;
}

PrInterpolator* PrBSplineInterpolator::GetSequenceInterpolator(float begin, float end) {
    auto* copy = static_cast<PrBSplineInterpolator*>(PrInterpolator::GetSequenceInterpolator(begin, end));
    if (copy) {
        copy->m_fStartTime = m_fStartTime - begin;
        copy->m_fEndTime = m_fEndTime - begin;
        copy->m_fLastTime = -FLT_MAX;
    }
    return copy;
}

void PrBSplineInterpolator::GetValueDegree3(float t, float* values, uint32_t dimension, PrBSplineBasisData* basis,
                                            const float* points) {
    int32_t first = 0, last = 0;
    basis->ComputeBasis(t, first, last);
    const float* b = basis->GetValues();
    const float* p = points + static_cast<size_t>(first) * dimension;
    for (uint32_t j = 0; j < dimension; ++j)
        values[j] = b[0] * p[j] + b[1] * p[dimension + j] + b[2] * p[2 * dimension + j] + b[3] * p[3 * dimension + j];
}

void PrBSplineInterpolator::GetCompactValueDegree3(float t, float* values, uint32_t dimension,
                                                   PrBSplineBasisData* basis, const int16_t* points, float offset,
                                                   float halfRange) {
    int32_t first = 0, last = 0;
    basis->ComputeBasis(t, first, last);
    const float* b = basis->GetValues();
    const int16_t* p = points + static_cast<size_t>(first) * dimension;
    const float scale = halfRange / 32767.0f;
    for (uint32_t j = 0; j < dimension; ++j) {
        float sum = 0.0f;
        for (uint32_t i = 0; i < 4; ++i) sum += b[i] * (offset + scale * static_cast<float>(p[i * dimension + j]));
        values[j] = sum;
    }
}

void PrBSplineInterpolator::GetChannelRange(uint16_t, float& offset, float& halfRange) const {
    offset = 0.0f;
    halfRange = 0.0f;
}

bool PrBSplineInterpolator::EvaluateChannel(uint16_t channel, float t, float* values) const {
    const uint32_t handle = GetControlHandle(channel);
    if (handle == INVALID_HANDLE || !m_spData || !m_spBasisData) return false;
    const uint32_t n = m_spBasisData->GetControlPointCount();
    const uint32_t dimension = GetDimension(channel);
    if (n < 4 || dimension == 0 || dimension > 4) return false;
    const uint64_t needed = static_cast<uint64_t>(handle) + static_cast<uint64_t>(n) * dimension;
    if (UsesCompressedControlPoints()) {
        if (needed > m_spData->GetCompactControlPointCount()) return false;
        float offset = 0.0f, halfRange = 0.0f;
        GetChannelRange(channel, offset, halfRange);
        GetCompactValueDegree3(t, values, dimension, m_spBasisData, m_spData->GetCompactControlPoints() + handle,
                               offset, halfRange);
    } else {
        if (needed > m_spData->GetControlPointCount()) return false;
        GetValueDegree3(t, values, dimension, m_spBasisData, m_spData->GetControlPoints() + handle);
    }
    return true;
}

float PrBSplineInterpolator::Parameter(float time) const {
    if (!(m_fEndTime > m_fStartTime)) return 0.0f;
    return std::clamp((time - m_fStartTime) / (m_fEndTime - m_fStartTime), 0.0f, 1.0f);
}

void PrBSplineInterpolator::CopyMembers(PrBSplineInterpolator* clone, PrCloneContext& context) const {
    PrInterpolator::CopyMembers(clone, context);
    clone->m_fStartTime = m_fStartTime;
    clone->m_fEndTime = m_fEndTime;
    clone->m_spData = m_spData;
    clone->m_spBasisData = m_spBasisData;
}

void PrBSplineInterpolator::LoadBinary(PrStream& stream) {
    PrInterpolator::LoadBinary(stream);
    stream.ReadValue(m_fStartTime);
    stream.ReadValue(m_fEndTime);
    stream.ReadLinkID();
    stream.ReadLinkID();
}

void PrBSplineInterpolator::LinkObject(PrStream& stream) {
    PrInterpolator::LinkObject(stream);
    m_spData = stream.GetNextLinkAs<PrBSplineData>();
    m_spBasisData = stream.GetNextLinkAs<PrBSplineBasisData>();
}

bool PrBSplineInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrInterpolator::RegisterStreamables(stream)) return false;
    if (m_spData) m_spData->RegisterStreamables(stream);
    if (m_spBasisData) m_spBasisData->RegisterStreamables(stream);
    return true;
}

void PrBSplineInterpolator::StoreBinary(PrStream& stream) {
    PrInterpolator::StoreBinary(stream);
    stream.WriteValue(m_fStartTime);
    stream.WriteValue(m_fEndTime);
    stream.WriteLinkReference(m_spData);
    stream.WriteLinkReference(m_spBasisData);
}

bool PrBSplineInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBSplineInterpolator*>(other);
    if (m_fStartTime != o->m_fStartTime || m_fEndTime != o->m_fEndTime) return false;
    if (!m_spData != !o->m_spData || !m_spBasisData != !o->m_spBasisData) return false;
    if (m_spData && !m_spData->MatchesObject(o->m_spData)) return false;
    return !m_spBasisData || m_spBasisData->MatchesObject(o->m_spBasisData);
}

void PrBSplineInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBSplineInterpolator"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fStartTime", m_fStartTime));
    strings.push_back(PrDebugFormat("%s = %g", "m_fEndTime", m_fEndTime));
}

// ---------------------------------------------------------------------------
// Float, point and colour

namespace {

constexpr float* BSplineFloats(float& v) { return &v; }
float* BSplineFloats(PrPoint3& v) { return &v.x; }
float* BSplineFloats(PrColorA& v) { return &v.r; }
constexpr uint32_t BSplineDimension(const float*) { return 1; }
constexpr uint32_t BSplineDimension(const PrPoint3*) { return 3; }
constexpr uint32_t BSplineDimension(const PrColorA*) { return 4; }
void BSplineRead(PrStream& s, float& v) { s.ReadValue(v); }
void BSplineRead(PrStream& s, PrPoint3& v) { s.ReadPoint3(v); }
void BSplineRead(PrStream& s, PrColorA& v) { s.ReadColorA(v); }
void BSplineWrite(PrStream& s, const float& v) { s.WriteValue(v); }
void BSplineWrite(PrStream& s, const PrPoint3& v) { s.WritePoint3(v); }
void BSplineWrite(PrStream& s, const PrColorA& v) { s.WriteColorA(v); }
std::string BSplineDebugValue(const char* name, float v) { return PrDebugFormat("%s = %g", name, v); }
std::string BSplineDebugValue(const char* name, const PrPoint3& v) { return PrDebugPoint(name, v); }
std::string BSplineDebugValue(const char* name, const PrColorA& v) { return PrDebugColorA(name, v); }

} // namespace

#define PR_BSPLINE_VALUE_BODY(cls, UpdateName, valueName, handleName)                                       \
    PrObject* cls::CreateObject() { return new cls; }                                                        \
    uint32_t cls::GetDimension(uint16_t) const { return BSplineDimension(static_cast<const Value*>(nullptr)); } \
    bool cls::UpdateName(float time, PrObjectNET*, Value& value) {                                          \
        if (time != m_fLastTime) {                                                                          \
            Value evaluated = m_kValue;                                                                     \
            if (EvaluateChannel(0, Parameter(time), BSplineFloats(evaluated))) m_kValue = evaluated;        \
            m_fLastTime = time;                                                                             \
        }                                                                                                   \
        value = m_kValue;                                                                                   \
        return true;                                                                                        \
    }                                                                                                       \
    void cls::CopyValueMembers(cls* clone, PrCloneContext& context) const {                                 \
        PrBSplineInterpolator::CopyMembers(clone, context);                                                 \
        clone->m_kValue = m_kValue;                                                                         \
        clone->m_uiHandle = m_uiHandle;                                                                     \
    }                                                                                                       \
    PrObject* cls::CreateClone(PrCloneContext& context) {                                                   \
        auto* clone = new cls;                                                                              \
        CopyValueMembers(clone, context);                                                                   \
        return clone;                                                                                       \
    }                                                                                                       \
    void cls::LoadBinary(PrStream& stream) {                                                                \
        PrBSplineInterpolator::LoadBinary(stream);                                                          \
        BSplineRead(stream, m_kValue);                                                                      \
        stream.ReadValue(m_uiHandle);                                                                       \
    }                                                                                                       \
    void cls::LinkObject(PrStream& stream) { PrBSplineInterpolator::LinkObject(stream); }                   \
    bool cls::RegisterStreamables(PrStream& stream) { return PrBSplineInterpolator::RegisterStreamables(stream); } \
    void cls::StoreBinary(PrStream& stream) {                                                               \
        PrBSplineInterpolator::StoreBinary(stream);                                                         \
        BSplineWrite(stream, m_kValue);                                                                     \
        stream.WriteValue(m_uiHandle);                                                                      \
    }                                                                                                       \
    bool cls::MatchesObject(const PrObject* other) const {                                                  \
        if (!PrBSplineInterpolator::MatchesObject(other)) return false;                                     \
        const auto* o = static_cast<const cls*>(other);                                                     \
        return m_kValue == o->m_kValue && m_uiHandle == o->m_uiHandle;                                      \
    }                                                                                                       \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {                                             \
        PrBSplineInterpolator::ListDebugStrings(strings);                                                   \
        strings.push_back(PrDebugHeader(#cls));                                                             \
        strings.push_back(BSplineDebugValue(valueName, m_kValue));                                          \
        strings.push_back(PrDebugFormat("%s = %u", handleName, m_uiHandle));                                \
    }

PR_BSPLINE_VALUE_BODY(PrBSplineFloatInterpolator, UpdateFloat, "m_fFloatValue", "m_kFloatCPHandle")
PR_BSPLINE_VALUE_BODY(PrBSplinePoint3Interpolator, UpdatePoint3, "m_kPoint3Value", "m_kPoint3CPHandle")
PR_BSPLINE_VALUE_BODY(PrBSplineColorInterpolator, UpdateColor, "m_kColorAValue", "m_kColorACPHandle")

#undef PR_BSPLINE_VALUE_BODY

// ---------------------------------------------------------------------------
// Transform

PrObject* PrBSplineTransformInterpolator::CreateObject() { return new PrBSplineTransformInterpolator; }

PrBSplineTransformInterpolator::PrBSplineTransformInterpolator(PrBSplineData* data, PrBSplineBasisData* basis,
                                                               uint32_t translation, uint32_t rotation,
                                                               uint32_t scale)
    : m_auiHandles{translation, rotation, scale} {
    SetData(data, basis);
}

uint32_t PrBSplineTransformInterpolator::GetDimension(uint16_t channel) const {
    switch (channel) {
    case POSITION: return 3;
    case ROTATION: return 4;
    case SCALE: return 1;
    default: return 0;
    }
}

bool PrBSplineTransformInterpolator::GetChannelPosed(uint16_t channel) const {
    if (GetControlHandle(channel) != INVALID_HANDLE) return false;
    switch (channel) {
    case POSITION: return m_kValue.IsTranslateValid();
    case ROTATION: return m_kValue.IsRotateValid();
    case SCALE: return m_kValue.IsScaleValid();
    default: return false;
    }
}

bool PrBSplineTransformInterpolator::UpdateTransform(float time, PrObjectNET*, PrQuatTransform& value) {
    if (time != m_fLastTime) {
        const float t = Parameter(time);
        float v[4];
        if (EvaluateChannel(POSITION, t, v)) m_kValue.SetTranslate(PrPoint3(v[0], v[1], v[2]));
        if (EvaluateChannel(ROTATION, t, v)) {
            PrQuaternion q(v[0], v[1], v[2], v[3]);
            const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
            if (length > 0.0f) q = q * (1.0f / length);
            m_kValue.SetRotate(q);
        }
        if (EvaluateChannel(SCALE, t, v)) m_kValue.SetScale(v[0]);
        m_fLastTime = time;
    }
    value = m_kValue;
    return !m_kValue.IsTransformInvalid();
}

void PrBSplineTransformInterpolator::CopyValueMembers(PrBSplineTransformInterpolator* clone,
                                                      PrCloneContext& context) const {
    PrBSplineInterpolator::CopyMembers(clone, context);
    clone->m_kValue = m_kValue;
    std::copy(m_auiHandles, m_auiHandles + 3, clone->m_auiHandles);
}

PrObject* PrBSplineTransformInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBSplineTransformInterpolator;
    CopyValueMembers(clone, context);
    return clone;
}

void PrBSplineTransformInterpolator::LoadBinary(PrStream& stream) {
    PrBSplineInterpolator::LoadBinary(stream);
    m_kValue.Load(stream);
    for (uint32_t& handle : m_auiHandles) stream.ReadValue(handle);
}

void PrBSplineTransformInterpolator::LinkObject(PrStream& stream) { PrBSplineInterpolator::LinkObject(stream); }

bool PrBSplineTransformInterpolator::RegisterStreamables(PrStream& stream) {
    return PrBSplineInterpolator::RegisterStreamables(stream);
}

void PrBSplineTransformInterpolator::StoreBinary(PrStream& stream) {
    PrBSplineInterpolator::StoreBinary(stream);
    m_kValue.Store(stream);
    for (uint32_t handle : m_auiHandles) stream.WriteValue(handle);
}

bool PrBSplineTransformInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrBSplineInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBSplineTransformInterpolator*>(other);
    return m_kValue == o->m_kValue && std::equal(m_auiHandles, m_auiHandles + 3, o->m_auiHandles);
}

void PrBSplineTransformInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBSplineInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBSplineTransformInterpolator"));
    strings.push_back(PrDebugFormat("%s = %u", "m_kTransCPHandle", m_auiHandles[POSITION]));
    strings.push_back(PrDebugFormat("%s = %u", "m_kRotCPHandle", m_auiHandles[ROTATION]));
    strings.push_back(PrDebugFormat("%s = %u", "m_kScaleCPHandle", m_auiHandles[SCALE]));
}

// ---------------------------------------------------------------------------
// Compact forms

#define PR_BSPLINE_COMP_BODY(cls, Base)                                                                  \
    PrObject* cls::CreateObject() { return new cls; }                                                    \
    void cls::GetChannelRange(uint16_t channel, float& offset, float& halfRange) const {                 \
        const uint16_t slot = channel < RANGE_CHANNELS ? channel : 0;                                    \
        offset = m_afOffset[slot];                                                                       \
        halfRange = m_afHalfRange[slot];                                                                 \
    }                                                                                                    \
    PrObject* cls::CreateClone(PrCloneContext& context) {                                                \
        auto* clone = new cls;                                                                           \
        Base::CopyValueMembers(clone, context);                                                          \
        std::copy(m_afOffset, m_afOffset + RANGE_CHANNELS, clone->m_afOffset);                           \
        std::copy(m_afHalfRange, m_afHalfRange + RANGE_CHANNELS, clone->m_afHalfRange);                  \
        return clone;                                                                                    \
    }                                                                                                    \
    void cls::LoadBinary(PrStream& stream) {                                                             \
        Base::LoadBinary(stream);                                                                        \
        for (uint16_t i = 0; i < RANGE_CHANNELS; ++i) {                                                  \
            stream.ReadValue(m_afOffset[i]);                                                             \
            stream.ReadValue(m_afHalfRange[i]);                                                          \
        }                                                                                                \
    }                                                                                                    \
    void cls::LinkObject(PrStream& stream) { Base::LinkObject(stream); }                                 \
    bool cls::RegisterStreamables(PrStream& stream) { return Base::RegisterStreamables(stream); }        \
    void cls::StoreBinary(PrStream& stream) {                                                            \
        Base::StoreBinary(stream);                                                                       \
        for (uint16_t i = 0; i < RANGE_CHANNELS; ++i) {                                                  \
            stream.WriteValue(m_afOffset[i]);                                                            \
            stream.WriteValue(m_afHalfRange[i]);                                                         \
        }                                                                                                \
    }                                                                                                    \
    bool cls::MatchesObject(const PrObject* other) const {                                               \
        if (!Base::MatchesObject(other)) return false;                                                   \
        const auto* o = static_cast<const cls*>(other);                                                  \
        return std::equal(m_afOffset, m_afOffset + RANGE_CHANNELS, o->m_afOffset) &&                     \
               std::equal(m_afHalfRange, m_afHalfRange + RANGE_CHANNELS, o->m_afHalfRange);              \
    }                                                                                                    \
    void cls::ListDebugStrings(PrDebugStrings& strings) const {                                          \
        Base::ListDebugStrings(strings);                                                                 \
        strings.push_back(PrDebugHeader(#cls));                                                          \
    }

PR_BSPLINE_COMP_BODY(PrBSplineCompFloatInterpolator, PrBSplineFloatInterpolator)
PR_BSPLINE_COMP_BODY(PrBSplineCompPoint3Interpolator, PrBSplinePoint3Interpolator)
PR_BSPLINE_COMP_BODY(PrBSplineCompColorInterpolator, PrBSplineColorInterpolator)
PR_BSPLINE_COMP_BODY(PrBSplineCompTransformInterpolator, PrBSplineTransformInterpolator)

#undef PR_BSPLINE_COMP_BODY
