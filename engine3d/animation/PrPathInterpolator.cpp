#include "engine3d/animation/PrPathInterpolator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/main/PrAVObject.h"
#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrPathInterpolator, PrKeyBasedInterpolator);
PrImplementRTTI(PrPathController, PrTimeController);

namespace {

PrPoint3 PathUnit(PrPoint3 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : PrPoint3(0, 0, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Curve

bool PrPathCurve::Usable() const {
    return m_spPathData && m_spPathData->GetKeyCount() >= 2 && m_spPctData && m_spPctData->GetKeyCount() > 0;
}

PrPoint3 PrPathCurve::FirstDerivative(uint32_t index, float t) const {
    const auto& keys = m_spPathData->GetGroup().m_kKeys;
    const PrPosKey& a = keys[index];
    const PrPosKey& b = keys[index + 1];
    switch (m_spPathData->GetKeyType()) {
    case KEY_LINEAR: return b.m_kValue - a.m_kValue;
    case KEY_STEP: return a.m_kValue - b.m_kValue;
    case KEY_BEZIER:
    case KEY_TCB: return a.m_kOutTan + (a.m_kA * 2.0f + a.m_kB * (3.0f * t)) * t;
    default: return PrPoint3(0, 0, 0);
    }
}

PrPoint3 PrPathCurve::SecondDerivative(uint32_t index, float t) const {
    const PrPosKey& a = m_spPathData->GetGroup().m_kKeys[index];
    switch (m_spPathData->GetKeyType()) {
    case KEY_BEZIER:
    case KEY_TCB: return a.m_kA * 2.0f + a.m_kB * (6.0f * t);
    default: return PrPoint3(0, 0, 0);
    }
}

float PrPathCurve::SegmentLength(uint32_t index, float u) const {
    static constexpr float kNodes[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.9530899f};
    static constexpr float kWeights[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};
    float sum = 0.0f;
    for (int j = 0; j < 5; ++j) sum += kWeights[j] * Speed(index, u * kNodes[j]);
    return u * sum;
}

void PrPathCurve::ComputeArcLengths() {
    if (m_fTotalLength >= 0.0f && m_kArcLengths.size() == (m_spPathData ? m_spPathData->GetKeyCount() : 0)) return;
    const uint32_t n = m_spPathData ? m_spPathData->GetKeyCount() : 0;
    if (n < 2) return;
    m_kArcLengths.assign(n, 0.0f);
    for (uint32_t i = 0; i + 1 < n; ++i) m_kArcLengths[i + 1] = m_kArcLengths[i] + SegmentLength(i, 1.0f);
    m_fTotalLength = m_kArcLengths[n - 1];
}

void PrPathCurve::Prepare() {
    m_usFlags |= ARC_STALE;
    m_uiLastPathIndex = 0;
    if (m_usFlags & CONSTANT_VELOCITY) {
        ComputeArcLengths();
        m_usFlags &= static_cast<uint16_t>(~ARC_STALE);
    }
    m_fMaxCurvature = 0.0f;
    if (!m_spPathData || m_spPathData->GetKeyCount() < 2) return;
    const PrKeyType type = m_spPathData->GetKeyType();
    if (type != KEY_BEZIER && type != KEY_TCB) return;
    constexpr int kSamples = 20;
    for (uint32_t i = 0; i + 1 < m_spPathData->GetKeyCount(); ++i) {
        for (int s = 0; s <= kSamples; ++s) {
            const float t = static_cast<float>(s) / kSamples;
            const PrPoint3 v = FirstDerivative(i, t);
            const PrPoint3 a = SecondDerivative(i, t);
            const double vv = static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z;
            if (vv <= 0.0) continue;
            m_fMaxCurvature = std::max(m_fMaxCurvature, static_cast<float>(v.Cross(a).Length() / vv));
        }
    }
}

float PrPathCurve::Percentage(float time) {
    return PrEvaluateKeys(time, m_spPctData->GetGroup(), m_uiLastPctIndex);
}

void PrPathCurve::FindSegment(float p, uint32_t& index, float& t) {
    const auto& keys = m_spPathData->GetGroup().m_kKeys;
    const auto n = static_cast<uint32_t>(keys.size());
    if (m_usFlags & CONSTANT_VELOCITY) {
        ComputeArcLengths();
        if (p == 0.0f) {
            index = 0;
            t = 0.0f;
        } else {
            if (p < 0.0f) p = std::fmod(p, 1.0f) + 1.0f;
            if (p != 1.0f && p > 1.0f) p = std::fmod(p, 1.0f);
            if (p == 1.0f || m_fTotalLength <= 0.0f) {
                index = n - 2;
                t = p == 1.0f ? 1.0f : 0.0f;
            } else {
                const float length = p * m_fTotalLength;
                index = 0;
                while (index + 2 < n && length > m_kArcLengths[index + 1]) ++index;
                const float b = length - m_kArcLengths[index];
                const float span = m_kArcLengths[index + 1] - m_kArcLengths[index];
                t = span > 0.0f ? b / span : 0.0f;
                for (int round = 0; round < 32; ++round) {
                    const float e = SegmentLength(index, t) - b;
                    if (std::fabs(e) <= 0.0001f) break;
                    const float speed = Speed(index, t);
                    if (speed <= 0.0f) break;
                    t = static_cast<float>(static_cast<double>(t) - static_cast<double>(e) / speed);
                }
            }
        }
        m_uiLastPathIndex = index;
        return;
    }
    if (p <= keys[0].m_fTime) {
        index = 0;
        t = 0.0f;
        return;
    }
    if (p >= keys[n - 1].m_fTime) {
        index = n - 2;
        t = 1.0f;
        return;
    }
    uint32_t i = std::min(m_uiLastPathIndex, n - 2);
    bool restarted = false;
    for (;;) {
        if (keys[i].m_fTime == p || (keys[i].m_fTime < p && p < keys[i + 1].m_fTime)) break;
        if (i + 2 >= n) {
            if (restarted) break;
            restarted = true;
            i = 0;
            continue;
        }
        ++i;
    }
    m_uiLastPathIndex = i;
    index = i;
    const float span = keys[i + 1].m_fTime - keys[i].m_fTime;
    t = span > 0.0f ? std::clamp((p - keys[i].m_fTime) / span, 0.0f, 1.0f) : 0.0f;
}

PrPoint3 PrPathCurve::Position(uint32_t index, float t) const {
    const auto& keys = m_spPathData->GetGroup().m_kKeys;
    return PrInterpolateKeys(t, keys[index], keys[index + 1], m_spPathData->GetKeyType());
}

void PrPathCurve::Frame(uint32_t index, float t, PrPoint3& tangent, PrPoint3& normal, PrPoint3& binormal,
                        float& curvature) const {
    const PrPoint3 v = FirstDerivative(index, t);
    const PrPoint3 a = SecondDerivative(index, t);
    const float vv = v.SqrLength();
    tangent = PathUnit(v);
    curvature = vv > 0.0f ? v.Cross(a).Length() / vv : 0.0f;
    if (std::fabs(curvature) > 1e-6f) {
        normal = PathUnit(a * vv - v * v.Dot(a));
    } else {
        if (std::fabs(tangent.x) > 1e-6f || std::fabs(tangent.y) > 1e-6f) normal = PathUnit(PrPoint3(tangent.y, -tangent.x, 0));
        else normal = PathUnit(PrPoint3(0, -tangent.z, tangent.y));
        curvature = 0.0f;
    }
    binormal = tangent.Cross(normal);
}

PrMatrix3 PrPathCurve::FollowRotation(uint32_t index, float t) const {
    const auto n = m_spPathData->GetKeyCount();
    PrPoint3 tangent, normal, binormal;
    float curvature = 0.0f;
    Frame(index, t, tangent, normal, binormal, curvature);
    PrMatrix3 m;
    if (m_usFlags & CURVE_FRAME) {
        const float s = m_fSmoothing;
        const bool closed = (m_usFlags & OPEN_CURVE) == 0;
        PrPoint3 t1, n1, b1, t2, n2, b2;
        float c1 = 0, c2 = 0;
        if (s != 0.0f && t >= 1.0f - s) {
            uint32_t next = index + 1;
            if (closed && next == n - 1) next = 0;
            if (next < n - 1) {
                const float h = (1.0f - t + s) / (2.0f * s);
                Frame(index, 1.0f - s, t1, n1, b1, c1);
                Frame(next, s, t2, n2, b2, c2);
                normal = PathUnit(n1 * h + n2 * (1.0f - h));
                curvature = h * c1 + (1.0f - h) * c2;
                binormal = tangent.Cross(normal);
            }
        } else if (s != 0.0f && t <= s) {
            uint32_t j = index;
            if (closed && index == 0) j = n - 1;
            if (j != 0) {
                const float h = (s - t) / (2.0f * s);
                Frame(index, s, t1, n1, b1, c1);
                Frame(j - 1, 1.0f - s, t2, n2, b2, c2);
                normal = PathUnit(n1 * (1.0f - h) + n2 * h);
                curvature = h * c2 + (1.0f - h) * c1;
                binormal = tangent.Cross(normal);
            }
        }
        m.SetColumn(0, tangent);
        m.SetColumn(1, -normal);
        m.SetColumn(2, -binormal);
    } else {
        const PrPoint3 up = PathUnit(PrPoint3(0, 0, 1).Cross(tangent));
        m.SetColumn(0, tangent);
        m.SetColumn(1, up);
        m.SetColumn(2, tangent.Cross(up));
    }
    if (m_usFlags & FLIP) {
        m.SetColumn(0, -m.GetColumn(0));
        m.SetColumn(1, -m.GetColumn(1));
    }
    if (m_sFollowAxis == 1) {
        const PrPoint3 first = m.GetColumn(0), second = m.GetColumn(1);
        m.SetColumn(0, -second);
        m.SetColumn(1, first);
    } else if (m_sFollowAxis == 2) {
        const PrPoint3 first = m.GetColumn(0), third = m.GetColumn(2);
        m.SetColumn(0, -third);
        m.SetColumn(2, first);
    }
    if (m_usFlags & BANK) {
        float angle = static_cast<float>(m_iBankDir) * m_fMaxBankAngle;
        if (m_fMaxCurvature > curvature)
            angle *= (4.0f / std::numbers::pi_v<float>) * std::atan(curvature / m_fMaxCurvature);
        PrMatrix3 bank;
        bank.MakeRotation(angle, tangent.x, tangent.y, tangent.z);
        m = bank * m;
    }
    return m;
}

void PrPathCurve::Load(PrStream& stream, bool flagsInRecord, uint16_t controllerFlags) {
    if (flagsInRecord) stream.ReadValue(m_usFlags);
    else m_usFlags = static_cast<uint16_t>(controllerFlags >> 5);
    stream.ReadValue(m_iBankDir);
    stream.ReadValue(m_fMaxBankAngle);
    stream.ReadValue(m_fSmoothing);
    stream.ReadValue(m_sFollowAxis);
    stream.ReadLinkID();
    stream.ReadLinkID();
}

void PrPathCurve::Store(PrStream& stream) const {
    stream.WriteValue(m_usFlags);
    stream.WriteValue(m_iBankDir);
    stream.WriteValue(m_fMaxBankAngle);
    stream.WriteValue(m_fSmoothing);
    stream.WriteValue(m_sFollowAxis);
    stream.WriteLinkReference(m_spPathData);
    stream.WriteLinkReference(m_spPctData);
}

bool PrPathCurve::Matches(const PrPathCurve& o) const {
    auto same = [](const auto* a, const auto* b) { return (!a && !b) || (a && b && a->MatchesObject(b)); };
    return same(m_spPathData.Get(), o.m_spPathData.Get()) && same(m_spPctData.Get(), o.m_spPctData.Get()) &&
           m_kArcLengths == o.m_kArcLengths && m_fTotalLength == o.m_fTotalLength &&
           m_fMaxBankAngle == o.m_fMaxBankAngle && m_fSmoothing == o.m_fSmoothing &&
           m_sFollowAxis == o.m_sFollowAxis && m_iBankDir == o.m_iBankDir &&
           (m_usFlags & 0x7F) == (o.m_usFlags & 0x7F);
}

void PrPathCurve::CopySettings(const PrPathCurve& o) {
    m_usFlags = o.m_usFlags;
    m_iBankDir = o.m_iBankDir;
    m_fMaxBankAngle = o.m_fMaxBankAngle;
    m_fSmoothing = o.m_fSmoothing;
    m_sFollowAxis = o.m_sFollowAxis;
    m_spPathData = o.m_spPathData;
    m_spPctData = o.m_spPctData;
    m_kArcLengths = o.m_kArcLengths;
    m_fTotalLength = o.m_fTotalLength;
    m_fMaxCurvature = o.m_fMaxCurvature;
    if ((m_usFlags & CONSTANT_VELOCITY) && (m_usFlags & ARC_STALE)) {
        m_fTotalLength = -1.0f;
        ComputeArcLengths();
        m_usFlags &= static_cast<uint16_t>(~ARC_STALE);
    }
}

// ---------------------------------------------------------------------------
// Interpolator

PrObject* PrPathInterpolator::CreateObject() { return new PrPathInterpolator; }

PrPathInterpolator::PrPathInterpolator(PrPosData* path, PrFloatData* percentage) {
    m_kCurve.m_spPathData = path;
    m_kCurve.m_spPctData = percentage;
    m_kCurve.Prepare();
}

void PrPathInterpolator::SetFlag(uint16_t flag, bool on) {
    m_kCurve.m_usFlags = static_cast<uint16_t>(on ? m_kCurve.m_usFlags | flag : m_kCurve.m_usFlags & ~flag);
    if (flag == PrPathCurve::CONSTANT_VELOCITY) m_kCurve.m_fTotalLength = -1.0f;
    m_kCurve.Prepare();
}

bool PrPathInterpolator::UpdateTransform(float time, PrObjectNET*, PrQuatTransform& value) {
    const bool follow = (m_kCurve.m_usFlags & PrPathCurve::FOLLOW) != 0;
    if (time != m_fLastTime) {
        if (!m_kCurve.Usable()) return false;
        uint32_t index = 0;
        float t = 0.0f;
        m_kCurve.FindSegment(m_kCurve.Percentage(time), index, t);
        if (follow) m_kRotation.FromRotation(m_kCurve.FollowRotation(index, t));
        m_kPosition = m_kCurve.Position(index, t);
        m_fLastTime = time;
    }
    if (m_kPosition.x == PR_INVALID_FLOAT) {
        value.MakeInvalid();
        return false;
    }
    value.SetTranslate(m_kPosition);
    if (follow) value.SetRotate(m_kRotation);
    return true;
}

void PrPathInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    begin = end = 0.0f;
    if (m_kCurve.m_spPctData) m_kCurve.m_spPctData->GetGroup().GetRange(begin, end);
}

PrInterpolator* PrPathInterpolator::GetSequenceInterpolator(float begin, float end) {
    auto* copy = static_cast<PrPathInterpolator*>(PrInterpolator::GetSequenceInterpolator(begin, end));
    if (copy && m_kCurve.m_spPctData) {
        copy->m_kCurve.m_spPctData = m_kCurve.m_spPctData->CopyKeyRange(begin, end);
        copy->m_kCurve.m_uiLastPctIndex = 0;
    }
    return copy;
}

uint32_t PrPathInterpolator::GetKeyCount(uint16_t channel) const {
    if (channel == 0) return m_kCurve.m_spPathData ? m_kCurve.m_spPathData->GetKeyCount() : 0;
    if (channel == 1) return m_kCurve.m_spPctData ? m_kCurve.m_spPctData->GetKeyCount() : 0;
    return 0;
}

PrKeyType PrPathInterpolator::GetKeyType(uint16_t channel) const {
    if (channel == 0 && m_kCurve.m_spPathData) return m_kCurve.m_spPathData->GetKeyType();
    if (channel == 1 && m_kCurve.m_spPctData) return m_kCurve.m_spPctData->GetKeyType();
    return KEY_NONE;
}

PrKeyContent PrPathInterpolator::GetKeyContent(uint16_t channel) const {
    return channel == 0 ? KEY_CONTENT_POSITION : channel == 1 ? KEY_CONTENT_FLOAT : KEY_CONTENT_NONE;
}

uint8_t PrPathInterpolator::GetKeyStride(uint16_t channel) const {
    if (channel == 0 && m_kCurve.m_spPathData) return m_kCurve.m_spPathData->GetKeyStride();
    if (channel == 1 && m_kCurve.m_spPctData) return m_kCurve.m_spPctData->GetKeyStride();
    return 0;
}

PrObject* PrPathInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrPathInterpolator;
    PrInterpolator::CopyMembers(clone, context);
    clone->m_kCurve.CopySettings(m_kCurve);
    return clone;
}

void PrPathInterpolator::LoadBinary(PrStream& stream) {
    PrKeyBasedInterpolator::LoadBinary(stream);
    m_kCurve.Load(stream, true, 0);
}

void PrPathInterpolator::LinkObject(PrStream& stream) {
    PrKeyBasedInterpolator::LinkObject(stream);
    m_kCurve.m_spPathData = stream.GetNextLinkAs<PrPosData>();
    m_kCurve.m_spPctData = stream.GetNextLinkAs<PrFloatData>();
    m_kCurve.Prepare();
}

bool PrPathInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrKeyBasedInterpolator::RegisterStreamables(stream)) return false;
    if (m_kCurve.m_spPathData) m_kCurve.m_spPathData->RegisterStreamables(stream);
    if (m_kCurve.m_spPctData) m_kCurve.m_spPctData->RegisterStreamables(stream);
    return true;
}

void PrPathInterpolator::StoreBinary(PrStream& stream) {
    PrKeyBasedInterpolator::StoreBinary(stream);
    m_kCurve.Store(stream);
}

bool PrPathInterpolator::MatchesObject(const PrObject* other) const {
    return PrKeyBasedInterpolator::MatchesObject(other) &&
           m_kCurve.Matches(static_cast<const PrPathInterpolator*>(other)->m_kCurve);
}

void PrPathInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrKeyBasedInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPathInterpolator"));
}

// ---------------------------------------------------------------------------
// Controller

PrObject* PrPathController::CreateObject() { return new PrPathController; }

bool PrPathController::AcceptsTarget(const PrObjectNET* target) const {
    return PrObject::CastTo<PrAVObject>(static_cast<const PrObject*>(target)) != nullptr;
}

void PrPathController::Update(float time) {
    auto* target = PrObject::CastTo<PrAVObject>(static_cast<PrObject*>(m_pkTarget));
    if (!target || !m_kCurve.Usable() || DontDoUpdate(time)) return;
    uint32_t index = 0;
    float t = 0.0f;
    m_kCurve.FindSegment(m_kCurve.Percentage(GetScaledTime()), index, t);
    if (m_kCurve.m_usFlags & PrPathCurve::FOLLOW) target->SetRotate(m_kCurve.FollowRotation(index, t));
    target->SetTranslate(m_kCurve.Position(index, t));
}

PrObject* PrPathController::CreateClone(PrCloneContext& context) {
    auto* clone = new PrPathController;
    CopyMembers(clone, context);
    clone->m_kCurve.CopySettings(m_kCurve);
    return clone;
}

void PrPathController::LoadBinary(PrStream& stream) {
    PrTimeController::LoadBinary(stream);
    m_kCurve.Load(stream, stream.GetFileVersion() >= PR_VERSION(10, 0, 1, 2), GetFlags());
}

void PrPathController::LinkObject(PrStream& stream) {
    PrTimeController::LinkObject(stream);
    m_kCurve.m_spPathData = stream.GetNextLinkAs<PrPosData>();
    m_kCurve.m_spPctData = stream.GetNextLinkAs<PrFloatData>();
    m_kCurve.Prepare();
}

bool PrPathController::RegisterStreamables(PrStream& stream) {
    if (!PrTimeController::RegisterStreamables(stream)) return false;
    if (m_kCurve.m_spPathData) m_kCurve.m_spPathData->RegisterStreamables(stream);
    if (m_kCurve.m_spPctData) m_kCurve.m_spPctData->RegisterStreamables(stream);
    return true;
}

void PrPathController::StoreBinary(PrStream& stream) {
    PrTimeController::StoreBinary(stream);
    m_kCurve.Store(stream);
}

bool PrPathController::MatchesObject(const PrObject* other) const {
    return PrTimeController::MatchesObject(other) &&
           m_kCurve.Matches(static_cast<const PrPathController*>(other)->m_kCurve);
}

void PrPathController::ListDebugStrings(PrDebugStrings& strings) const {
    PrTimeController::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrPathController"));
}
