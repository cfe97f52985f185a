#include "engine3d/animation/PrBlendInterpolator.h"

#include <algorithm>

#include "engine3d/main/PrStream.h"

PrImplementRTTI(PrBlendInterpolator, PrInterpolator);
PrImplementRTTI(PrBlendFloatInterpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendBoolInterpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendPoint3Interpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendColorInterpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendQuaternionInterpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendTransformInterpolator, PrBlendInterpolator);
PrImplementRTTI(PrBlendAccumTransformInterpolator, PrBlendInterpolator);

PrBlendInterpolator::PrBlendInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize)
    : m_kItems(std::min<uint8_t>(arraySize, 254)), m_fWeightThreshold(weightThreshold) {
    SetManagerControlled(managerControlled);
}

void PrBlendInterpolator::InvalidateWeights() {
    m_ucFlags |= COMPUTE_NORMALIZED_WEIGHTS_MASK;
    m_fHighSumOfWeights = m_fNextHighSumOfWeights = m_fHighEaseSpinner = -FLT_MAX;
}

void PrBlendInterpolator::RefreshSingleAndPriorities() {
    m_ucInterpCount = 0;
    m_ucSingleIndex = INVALID_INDEX;
    m_pkSingleInterpolator = nullptr;
    m_cHighPriority = m_cNextHighPriority = -128;
    for (size_t i = 0; i < m_kItems.size(); ++i) {
        const Item& item = m_kItems[i];
        if (!item.m_spInterpolator) continue;
        ++m_ucInterpCount;
        m_ucSingleIndex = static_cast<uint8_t>(i);
        if (item.m_cPriority > m_cHighPriority) {
            m_cNextHighPriority = m_cHighPriority;
            m_cHighPriority = item.m_cPriority;
        } else if (item.m_cPriority < m_cHighPriority && item.m_cPriority > m_cNextHighPriority) {
            m_cNextHighPriority = item.m_cPriority;
        }
    }
    if (m_ucInterpCount == 1) m_pkSingleInterpolator = m_kItems[m_ucSingleIndex].m_spInterpolator;
    else m_ucSingleIndex = INVALID_INDEX;
    InvalidateWeights();
}

uint8_t PrBlendInterpolator::AddInterpInfo(PrInterpolator* interpolator, float weight, int8_t priority,
                                           float easeSpinner) {
    if (!interpolator) return INVALID_INDEX;
    size_t slot = 0;
    while (slot < m_kItems.size() && m_kItems[slot].m_spInterpolator) ++slot;
    if (slot == m_kItems.size() && !ReallocateArrays()) return INVALID_INDEX;
    Item& item = m_kItems[slot];
    item.m_spInterpolator = interpolator;
    item.m_fWeight = weight;
    item.m_cPriority = priority;
    item.m_fEaseSpinner = easeSpinner;
    item.m_fNormalizedWeight = 0.0f;
    item.m_fUpdateTime = INVALID_TIME;
    RefreshSingleAndPriorities();
    return static_cast<uint8_t>(slot);
}

PrPointer<PrInterpolator> PrBlendInterpolator::RemoveInterpInfo(uint8_t index) {
    if (index >= m_kItems.size()) return nullptr;
    PrPointer<PrInterpolator> removed = m_kItems[index].m_spInterpolator;
    m_kItems[index].Clear();
    RefreshSingleAndPriorities();
    return removed;
}

bool PrBlendInterpolator::ReallocateArrays() {
    const size_t old = m_kItems.size();
    const size_t grown = std::min<size_t>(254, old == 0 ? 2 : old * 2);
    if (grown <= old) return false;
    m_kItems.resize(grown);
    return true;
}

void PrBlendInterpolator::SetWeight(uint8_t index, float weight) {
    if (index >= m_kItems.size() || m_kItems[index].m_fWeight == weight) return;
    m_kItems[index].m_fWeight = weight;
    InvalidateWeights();
}

void PrBlendInterpolator::SetEaseSpinner(uint8_t index, float ease) {
    if (index >= m_kItems.size() || m_kItems[index].m_fEaseSpinner == ease) return;
    m_kItems[index].m_fEaseSpinner = ease;
    InvalidateWeights();
}

void PrBlendInterpolator::SetTime(uint8_t index, float time) {
    if (index < m_kItems.size()) m_kItems[index].m_fUpdateTime = time;
}

float PrBlendInterpolator::GetItemTime(uint8_t index) const {
    if (m_ucInterpCount == 1 && index == m_ucSingleIndex) return m_fSingleTime;
    return index < m_kItems.size() ? m_kItems[index].m_fUpdateTime : INVALID_TIME;
}

uint8_t PrBlendInterpolator::GetHighestWeightedIndex() {
    if (m_ucInterpCount == 1) return m_ucSingleIndex;
    if (m_ucInterpCount == 0) return INVALID_INDEX;
    ComputeNormalizedWeights();
    uint8_t best = INVALID_INDEX;
    float bestWeight = 0.0f;
    for (size_t i = 0; i < m_kItems.size(); ++i) {
        const Item& item = m_kItems[i];
        if (item.m_spInterpolator && (best == INVALID_INDEX || item.m_fNormalizedWeight > bestWeight)) {
            best = static_cast<uint8_t>(i);
            bestWeight = item.m_fNormalizedWeight;
        }
    }
    return best;
}

void PrBlendInterpolator::ComputeNormalizedWeights() {
    if (!(m_ucFlags & COMPUTE_NORMALIZED_WEIGHTS_MASK)) return;
    m_ucFlags &= static_cast<uint8_t>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
    if (m_ucInterpCount == 1) {
        m_kItems[m_ucSingleIndex].m_fNormalizedWeight = 1.0f;
        return;
    }
    if (m_ucInterpCount == 0) return;
    // Effective weights (weight x ease) of the top two priorities.
    float top = 0.0f, next = 0.0f, ease = 0.0f;
    for (const Item& item : m_kItems) {
        if (!item.m_spInterpolator) continue;
        const float w = item.m_fWeight * item.m_fEaseSpinner;
        if (item.m_cPriority == m_cHighPriority) {
            top += w;
            ease = std::max(ease, item.m_fEaseSpinner);
        } else if (item.m_cPriority == m_cNextHighPriority) {
            next += w;
        }
    }
    m_fHighSumOfWeights = top;
    m_fNextHighSumOfWeights = next;
    m_fHighEaseSpinner = ease;
    const float d = next * (1.0f - ease) + ease * top;
    for (Item& item : m_kItems) {
        if (!item.m_spInterpolator) continue;
        const float w = item.m_fWeight * item.m_fEaseSpinner;
        if (d <= 0.0f) item.m_fNormalizedWeight = 0.0f;
        else if (item.m_cPriority == m_cHighPriority) item.m_fNormalizedWeight = w * ease / d;
        else if (item.m_cPriority == m_cNextHighPriority) item.m_fNormalizedWeight = (1.0f - ease) * w / d;
        else item.m_fNormalizedWeight = 0.0f;
    }
    if (m_fWeightThreshold > 0.0f) {
        float sum = 0.0f;
        for (Item& item : m_kItems) {
            if (!item.m_spInterpolator) continue;
            if (item.m_fNormalizedWeight < m_fWeightThreshold) item.m_fNormalizedWeight = 0.0f;
            sum += item.m_fNormalizedWeight;
        }
        if (sum > 0.0f && sum != 1.0f)
            for (Item& item : m_kItems) item.m_fNormalizedWeight /= sum;
    }
    if (GetOnlyUseHighestWeight()) {
        size_t best = m_kItems.size();
        for (size_t i = 0; i < m_kItems.size(); ++i)
            if (m_kItems[i].m_spInterpolator &&
                (best == m_kItems.size() || m_kItems[i].m_fNormalizedWeight > m_kItems[best].m_fNormalizedWeight))
                best = i;
        for (size_t i = 0; i < m_kItems.size(); ++i) m_kItems[i].m_fNormalizedWeight = i == best ? 1.0f : 0.0f;
    }
}

bool PrBlendInterpolator::ItemTime(const Item& item, float time, float& out) const {
    out = GetManagerControlled() ? item.m_fUpdateTime : time;
    return out != INVALID_TIME;
}

bool PrBlendInterpolator::SingleTime(float time, float& out) const {
    out = GetManagerControlled() ? m_fSingleTime : time;
    return out != INVALID_TIME;
}

template <class V, class Eval, class Accumulate>
bool PrBlendInterpolator::Combine(float time, V& result, Eval eval, Accumulate accumulate) {
    ComputeNormalizedWeights();
    float total = 1.0f;
    bool any = false;
    for (Item& item : m_kItems) {
        if (!item.m_spInterpolator || item.m_fNormalizedWeight <= 0.0f) continue;
        float t;
        V value{};
        if (!ItemTime(item, time, t) || !eval(item.m_spInterpolator.Get(), t, value)) {
            total -= item.m_fNormalizedWeight;
            continue;
        }
        accumulate(result, value, item.m_fNormalizedWeight, any);
        any = true;
    }
    if (!any || total <= 0.0f) return false;
    accumulate(result, result, 1.0f / total, any);  // scale by the remaining weight
    return true;
}

// ---------------------------------------------------------------------------
// Stream record of the base

void PrBlendInterpolator::LoadBinary(PrStream& stream) {
    PrInterpolator::LoadBinary(stream);
    if (stream.GetFileVersion() < PR_VERSION(10, 1, 0, 112)) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, std::string(GetClassName()) + ": record version not supported");
        return;
    }
    uint8_t arraySize = 0;
    stream.ReadValue(m_ucFlags);
    m_ucFlags &= static_cast<uint8_t>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
    stream.ReadValue(arraySize);
    stream.ReadValue(m_fWeightThreshold);
    if (arraySize > 254) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE, std::string(GetClassName()) + ": array size out of range");
        return;
    }
    m_kItems.assign(arraySize, Item());
    if (GetManagerControlled()) return;
    stream.ReadValue(m_ucInterpCount);
    stream.ReadValue(m_ucSingleIndex);
    stream.ReadValue(m_cHighPriority);
    stream.ReadValue(m_cNextHighPriority);
    stream.ReadValue(m_fSingleTime);
    stream.ReadValue(m_fHighSumOfWeights);
    stream.ReadValue(m_fNextHighSumOfWeights);
    stream.ReadValue(m_fHighEaseSpinner);
    if (!stream.CheckBytes(arraySize, 17)) return;
    for (Item& item : m_kItems) {
        stream.ReadLinkID();
        stream.ReadValue(item.m_fWeight);
        stream.ReadValue(item.m_fNormalizedWeight);
        stream.ReadValue(item.m_cPriority);
        stream.ReadValue(item.m_fEaseSpinner);
    }
    stream.ReadLinkID();
}

void PrBlendInterpolator::LinkObject(PrStream& stream) {
    PrInterpolator::LinkObject(stream);
    if (GetManagerControlled() || stream.HasFailed()) return;
    for (Item& item : m_kItems) item.m_spInterpolator = stream.GetNextLinkAs<PrInterpolator>();
    stream.GetNextLinkAs<PrInterpolator>();  // the single interpolator: one of the items
    // The count, single slot and priorities follow from the items (a record
    // whose counts disagree with its items is taken by its items).
    RefreshSingleAndPriorities();
    m_ucFlags &= static_cast<uint8_t>(~COMPUTE_NORMALIZED_WEIGHTS_MASK);
}

bool PrBlendInterpolator::RegisterStreamables(PrStream& stream) {
    if (!PrInterpolator::RegisterStreamables(stream)) return false;
    if (!GetManagerControlled())
        for (Item& item : m_kItems)
            if (item.m_spInterpolator) item.m_spInterpolator->RegisterStreamables(stream);
    return true;
}

void PrBlendInterpolator::StoreBinary(PrStream& stream) {
    PrInterpolator::StoreBinary(stream);
    stream.WriteValue(static_cast<uint8_t>(m_ucFlags & ~COMPUTE_NORMALIZED_WEIGHTS_MASK));
    stream.WriteValue(GetArraySize());
    stream.WriteValue(m_fWeightThreshold);
    if (GetManagerControlled()) return;
    stream.WriteValue(m_ucInterpCount);
    stream.WriteValue(m_ucSingleIndex);
    stream.WriteValue(m_cHighPriority);
    stream.WriteValue(m_cNextHighPriority);
    stream.WriteValue(m_fSingleTime);
    stream.WriteValue(m_fHighSumOfWeights);
    stream.WriteValue(m_fNextHighSumOfWeights);
    stream.WriteValue(m_fHighEaseSpinner);
    for (const Item& item : m_kItems) {
        stream.WriteLinkReference(item.m_spInterpolator);
        stream.WriteValue(item.m_fWeight);
        stream.WriteValue(item.m_fNormalizedWeight);
        stream.WriteValue(item.m_cPriority);
        stream.WriteValue(item.m_fEaseSpinner);
    }
    stream.WriteLinkReference(m_pkSingleInterpolator);
}

bool PrBlendInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBlendInterpolator*>(other);
    if ((m_ucFlags & 3) != (o->m_ucFlags & 3) || m_kItems.size() != o->m_kItems.size() ||
        m_fWeightThreshold != o->m_fWeightThreshold || m_ucInterpCount != o->m_ucInterpCount)
        return false;
    for (size_t i = 0; i < m_kItems.size(); ++i) {
        const Item& a = m_kItems[i];
        const Item& b = o->m_kItems[i];
        if (!a.m_spInterpolator != !b.m_spInterpolator || a.m_fWeight != b.m_fWeight ||
            a.m_cPriority != b.m_cPriority || a.m_fEaseSpinner != b.m_fEaseSpinner)
            return false;
        if (a.m_spInterpolator && !a.m_spInterpolator->MatchesObject(b.m_spInterpolator)) return false;
    }
    return true;
}

void PrBlendInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendInterpolator"));
    strings.push_back(PrDebugBool("Manager Controlled", GetManagerControlled()));
    strings.push_back(PrDebugBool("Only Use Highest Weight", GetOnlyUseHighestWeight()));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucArraySize", GetArraySize()));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucInterpCount", m_ucInterpCount));
    strings.push_back(PrDebugFormat("%s = %u", "m_ucSingleIdx", m_ucSingleIndex));
    strings.push_back(PrDebugFormat("%s = %d", "m_cHighPriority", m_cHighPriority));
    strings.push_back(PrDebugFormat("%s = %d", "m_cNextHighPriority", m_cNextHighPriority));
    strings.push_back(PrDebugFormat("%s = %g", "m_fWeightThreshold", m_fWeightThreshold));
}

void PrBlendInterpolator::CopyMembers(PrBlendInterpolator* clone, PrCloneContext& context) const {
    PrInterpolator::CopyMembers(clone, context);
    clone->m_ucFlags = m_ucFlags;
    clone->m_fWeightThreshold = m_fWeightThreshold;
    clone->m_kItems.assign(m_kItems.size(), Item());
    if (GetManagerControlled()) return;
    for (size_t i = 0; i < m_kItems.size(); ++i) {
        const Item& from = m_kItems[i];
        Item& to = clone->m_kItems[i];
        if (from.m_spInterpolator)
            to.m_spInterpolator = static_cast<PrInterpolator*>(from.m_spInterpolator->FindOrCreateClone(context));
        to.m_fWeight = from.m_fWeight;
        to.m_fNormalizedWeight = from.m_fNormalizedWeight;
        to.m_cPriority = from.m_cPriority;
        to.m_fEaseSpinner = from.m_fEaseSpinner;
        to.m_fUpdateTime = from.m_fUpdateTime;
    }
    clone->m_ucInterpCount = m_ucInterpCount;
    clone->m_ucSingleIndex = m_ucSingleIndex;
    clone->m_fSingleTime = m_fSingleTime;
    clone->m_cHighPriority = m_cHighPriority;
    clone->m_cNextHighPriority = m_cNextHighPriority;
    clone->m_fHighSumOfWeights = m_fHighSumOfWeights;
    clone->m_fNextHighSumOfWeights = m_fNextHighSumOfWeights;
    clone->m_fHighEaseSpinner = m_fHighEaseSpinner;
    clone->m_pkSingleInterpolator =
        m_ucSingleIndex < clone->m_kItems.size() ? clone->m_kItems[m_ucSingleIndex].m_spInterpolator.Get() : nullptr;
}

void PrBlendInterpolator::FixUpClone(PrCloneContext& context) {
    if (context.IsProcessed(this)) return;
    PrInterpolator::FixUpClone(context);
    context.SetProcessed(this);
    if (!GetManagerControlled())
        for (Item& item : m_kItems)
            if (item.m_spInterpolator) item.m_spInterpolator->FixUpClone(context);
}

// ---------------------------------------------------------------------------
// The value kinds

namespace {

void AccumulateFloat(float& sum, const float& v, float w, bool any) {
    if (&sum == &v) { sum *= w; return; }
    sum = any ? sum + v * w : v * w;
}
void AccumulatePoint(PrPoint3& sum, const PrPoint3& v, float w, bool any) {
    if (&sum == &v) { sum = sum * w; return; }
    sum = any ? sum + v * w : v * w;
}
void AccumulateColor(PrColorA& sum, const PrColorA& v, float w, bool any) {
    if (&sum == &v) { sum = {sum.r * w, sum.g * w, sum.b * w, sum.a * w}; return; }
    const PrColorA s = any ? sum : PrColorA{0, 0, 0, 0};
    sum = {s.r + v.r * w, s.g + v.g * w, s.b + v.b * w, s.a + v.a * w};
}
// Quaternions are summed on the side of the first one and normalised at the end.
void AccumulateQuaternion(PrQuaternion& sum, const PrQuaternion& v, float w, bool any) {
    if (&sum == &v) { sum.Normalize(); return; }
    if (!any) { sum = v * w; return; }
    sum = sum + (sum.Dot(v) < 0 ? v.Negate() : v) * w;
}

} // namespace

#define PR_BLEND_CREATE(cls)                                                      \
    PrObject* cls::CreateObject() { return new cls; }                             \
    PrObject* cls::CreateClone(PrCloneContext& context) {                         \
        auto* clone = new cls;                                                    \
        CopyMembers(clone, context);                                              \
        PR_BLEND_COPY_##cls                                                       \
        return clone;                                                             \
    }

#define PR_BLEND_COPY_PrBlendFloatInterpolator clone->m_fValue = m_fValue;
#define PR_BLEND_COPY_PrBlendBoolInterpolator clone->m_ucValue = m_ucValue;
#define PR_BLEND_COPY_PrBlendPoint3Interpolator clone->m_kValue = m_kValue; clone->m_bValid = m_bValid;
#define PR_BLEND_COPY_PrBlendColorInterpolator clone->m_kValue = m_kValue; clone->m_bValid = m_bValid;
#define PR_BLEND_COPY_PrBlendQuaternionInterpolator clone->m_kValue = m_kValue;
#define PR_BLEND_COPY_PrBlendTransformInterpolator

PR_BLEND_CREATE(PrBlendFloatInterpolator)
PR_BLEND_CREATE(PrBlendBoolInterpolator)
PR_BLEND_CREATE(PrBlendPoint3Interpolator)
PR_BLEND_CREATE(PrBlendColorInterpolator)
PR_BLEND_CREATE(PrBlendQuaternionInterpolator)
PR_BLEND_CREATE(PrBlendTransformInterpolator)

// Float
bool PrBlendFloatInterpolator::UpdateFloat(float time, PrObjectNET* target, float& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdateFloat(t, target, m_fValue);
    } else if (m_ucInterpCount > 1) {
        ok = Combine<float>(time, m_fValue,
                            [target](PrInterpolator* i, float at, float& v) { return i->UpdateFloat(at, target, v); },
                            AccumulateFloat);
    }
    m_fLastTime = time;
    if (!ok) {
        m_fValue = PR_INVALID_FLOAT;
        return false;
    }
    value = m_fValue;
    return true;
}
void PrBlendFloatInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    stream.ReadValue(m_fValue);
}
void PrBlendFloatInterpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    stream.WriteValue(m_fValue);
}
bool PrBlendFloatInterpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other) &&
           m_fValue == static_cast<const PrBlendFloatInterpolator*>(other)->m_fValue;
}
void PrBlendFloatInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendFloatInterpolator"));
    strings.push_back(PrDebugFormat("%s = %g", "m_fFloatValue", m_fValue));
}

// Bool: weighted as 0 and 1, true from a quotient of 0.5.
bool PrBlendBoolInterpolator::UpdateBool(float time, PrObjectNET* target, bool& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        bool b = false;
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdateBool(t, target, b);
        if (ok) m_ucValue = b ? 1 : 0;
    } else if (m_ucInterpCount > 1) {
        float q = 0.0f;
        ok = Combine<float>(time, q,
                            [target](PrInterpolator* i, float at, float& v) {
                                bool b = false;
                                if (!i->UpdateBool(at, target, b)) return false;
                                v = b ? 1.0f : 0.0f;
                                return true;
                            },
                            AccumulateFloat);
        if (ok) m_ucValue = q >= 0.5f ? 1 : 0;
    }
    m_fLastTime = time;
    if (!ok) {
        m_ucValue = 2;
        value = false;
        return false;
    }
    value = m_ucValue != 0;
    return true;
}
void PrBlendBoolInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    stream.ReadValue(m_ucValue);
    if (m_ucValue > 2) m_ucValue = 1;
}
void PrBlendBoolInterpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    stream.WriteValue(m_ucValue);
}
bool PrBlendBoolInterpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other) &&
           m_ucValue == static_cast<const PrBlendBoolInterpolator*>(other)->m_ucValue;
}
void PrBlendBoolInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendBoolInterpolator"));
    strings.push_back(PrDebugFormat("%s = %u", "m_bBoolValue", m_ucValue));
}

// Point
bool PrBlendPoint3Interpolator::UpdatePoint3(float time, PrObjectNET* target, PrPoint3& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdatePoint3(t, target, m_kValue);
    } else if (m_ucInterpCount > 1) {
        ok = Combine<PrPoint3>(
            time, m_kValue, [target](PrInterpolator* i, float at, PrPoint3& v) { return i->UpdatePoint3(at, target, v); },
            AccumulatePoint);
    }
    m_fLastTime = time;
    m_bValid = ok;
    if (!ok) {
        m_kValue = {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
        return false;
    }
    value = m_kValue;
    return true;
}
void PrBlendPoint3Interpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    stream.ReadPoint3(m_kValue);
    m_bValid = m_kValue.x != PR_INVALID_FLOAT;
}
void PrBlendPoint3Interpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    stream.WritePoint3(m_kValue);
}
bool PrBlendPoint3Interpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other) &&
           m_kValue == static_cast<const PrBlendPoint3Interpolator*>(other)->m_kValue;
}
void PrBlendPoint3Interpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendPoint3Interpolator"));
    strings.push_back(PrDebugPoint("m_kPoint3Value", m_kValue));
}

// Colour
bool PrBlendColorInterpolator::UpdateColor(float time, PrObjectNET* target, PrColorA& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdateColor(t, target, m_kValue);
    } else if (m_ucInterpCount > 1) {
        ok = Combine<PrColorA>(
            time, m_kValue, [target](PrInterpolator* i, float at, PrColorA& v) { return i->UpdateColor(at, target, v); },
            AccumulateColor);
    }
    m_fLastTime = time;
    m_bValid = ok;
    if (!ok) {
        m_kValue = {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
        return false;
    }
    value = m_kValue;
    return true;
}
void PrBlendColorInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    stream.ReadColorA(m_kValue);
    m_bValid = !(m_kValue == PrColorA{PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT});
}
void PrBlendColorInterpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    stream.WriteColorA(m_kValue);
}
bool PrBlendColorInterpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other) &&
           m_kValue == static_cast<const PrBlendColorInterpolator*>(other)->m_kValue;
}
void PrBlendColorInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendColorInterpolator"));
    strings.push_back(PrDebugColorA("m_kColorValue", m_kValue));
}

// Quaternion
bool PrBlendQuaternionInterpolator::UpdateQuaternion(float time, PrObjectNET* target, PrQuaternion& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdateQuaternion(t, target, m_kValue);
    } else if (m_ucInterpCount > 1) {
        ok = Combine<PrQuaternion>(
            time, m_kValue,
            [target](PrInterpolator* i, float at, PrQuaternion& v) { return i->UpdateQuaternion(at, target, v); },
            AccumulateQuaternion);
    }
    m_fLastTime = time;
    if (!ok) {
        m_kValue = {PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT, PR_INVALID_FLOAT};
        return false;
    }
    value = m_kValue;
    return true;
}
void PrBlendQuaternionInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    stream.ReadQuaternion(m_kValue);
}
void PrBlendQuaternionInterpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    stream.Write(&m_kValue, sizeof(m_kValue));
}
bool PrBlendQuaternionInterpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other) &&
           m_kValue == static_cast<const PrBlendQuaternionInterpolator*>(other)->m_kValue;
}
void PrBlendQuaternionInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendQuaternionInterpolator"));
    strings.push_back(PrDebugQuaternion("m_kQuaternionValue", m_kValue));
}

// Transform: each part is blended over the items that drive it.
namespace {

bool BlendTransformItems(std::vector<PrBlendInterpolator::Item>& items, bool managerControlled, float time,
                         PrObjectNET* target, PrQuatTransform& out,
                         const std::vector<PrQuatTransform>* values = nullptr) {
    PrPoint3 t;
    PrQuaternion r(0, 0, 0, 0);
    float s = 0, wt = 0, wr = 0, ws = 0;
    bool firstRotation = true;
    for (size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        if (!item.m_spInterpolator || item.m_fNormalizedWeight <= 0.0f) continue;
        PrQuatTransform v;
        if (values) {
            v = (*values)[i];
        } else {
            const float at = managerControlled ? item.m_fUpdateTime : time;
            if (at == -FLT_MAX || !item.m_spInterpolator->UpdateTransform(at, target, v)) continue;
        }
        const float w = item.m_fNormalizedWeight;
        if (v.IsTranslateValid()) { t += v.m_kTranslate * w; wt += w; }
        if (v.IsRotateValid()) {
            r = firstRotation ? v.m_kRotate * w : r + (r.Dot(v.m_kRotate) < 0 ? v.m_kRotate.Negate() : v.m_kRotate) * w;
            firstRotation = false;
            wr += w;
        }
        if (v.IsScaleValid()) { s += v.m_fScale * w; ws += w; }
    }
    out.MakeInvalid();
    if (wt > 0) out.m_kTranslate = t / wt;
    if (wr > 0) { r.Normalize(); out.m_kRotate = r; }
    if (ws > 0) out.m_fScale = s / ws;
    return !out.IsTransformInvalid();
}

} // namespace

bool PrBlendTransformInterpolator::UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) {
    bool ok = false;
    float t;
    if (m_ucInterpCount == 1) {
        ok = SingleTime(time, t) && m_pkSingleInterpolator->UpdateTransform(t, target, value);
    } else if (m_ucInterpCount > 1) {
        ComputeNormalizedWeights();
        ok = BlendTransformItems(m_kItems, GetManagerControlled(), time, target, value);
    }
    m_fLastTime = time;
    return ok;
}
void PrBlendTransformInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    if (stream.GetFileVersion() <= PR_VERSION(10, 1, 0, 109)) {
        PrQuatTransform dropped;
        dropped.Load(stream);
    }
}
void PrBlendTransformInterpolator::StoreBinary(PrStream& stream) { PrBlendInterpolator::StoreBinary(stream); }
bool PrBlendTransformInterpolator::MatchesObject(const PrObject* other) const {
    return PrBlendInterpolator::MatchesObject(other);
}
void PrBlendTransformInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendTransformInterpolator"));
}

// ---------------------------------------------------------------------------
// Accumulating transform blend

PrBlendAccumTransformInterpolator::PrBlendAccumTransformInterpolator(bool managerControlled, float weightThreshold,
                                                                     uint8_t arraySize)
    : PrBlendInterpolator(managerControlled, weightThreshold, arraySize), m_kAccum(m_kItems.size()) {}

PrObject* PrBlendAccumTransformInterpolator::CreateObject() { return new PrBlendAccumTransformInterpolator; }

PrObject* PrBlendAccumTransformInterpolator::CreateClone(PrCloneContext& context) {
    auto* clone = new PrBlendAccumTransformInterpolator;
    CopyMembers(clone, context);
    clone->m_kAccum = m_kAccum;
    clone->m_kAccum.resize(clone->m_kItems.size());
    clone->m_kAccumulated = m_kAccumulated;
    clone->m_bReset = m_bReset;
    return clone;
}

bool PrBlendAccumTransformInterpolator::ReallocateArrays() {
    if (!PrBlendInterpolator::ReallocateArrays()) return false;
    m_kAccum.resize(m_kItems.size());
    return true;
}

uint8_t PrBlendAccumTransformInterpolator::AddInterpInfo(PrInterpolator* interpolator, float weight, int8_t priority,
                                                         float easeSpinner) {
    const uint8_t index = PrBlendInterpolator::AddInterpInfo(interpolator, weight, priority, easeSpinner);
    if (index != INVALID_INDEX) {
        m_kAccum.resize(m_kItems.size());
        m_kAccum[index] = AccumRecord();
    }
    return index;
}

void PrBlendAccumTransformInterpolator::Advance(uint8_t index, float time, PrObjectNET* target) {
    AccumRecord& rec = m_kAccum[index];
    PrInterpolator* interp = m_kItems[index].m_spInterpolator;
    if (time == rec.m_fLastTime) return;
    if (rec.m_fLastTime != -FLT_MAX && time < rec.m_fLastTime) {
        // The clip wrapped: one loop of its motion is added.
        if (rec.m_kDeltaValue.IsTransformInvalid()) {
            float begin = 0, end = 0;
            interp->GetActiveTimeRange(begin, end);
            PrQuatTransform a, b;
            if (interp->UpdateTransform(begin, target, a) && interp->UpdateTransform(end, target, b))
                rec.m_kDeltaValue = a.Inverse() * b;
        }
        if (!m_kAccumulated.IsTransformInvalid() && !rec.m_kDeltaValue.IsTransformInvalid())
            m_kAccumulated = m_kAccumulated * rec.m_kDeltaValue;
    }
    PrQuatTransform value;
    if (interp->UpdateTransform(time, target, value)) rec.m_kLastValue = value;
    rec.m_fLastTime = time;
}

bool PrBlendAccumTransformInterpolator::UpdateTransform(float time, PrObjectNET* target, PrQuatTransform& value) {
    m_kAccum.resize(m_kItems.size());
    bool ok = false;
    if (m_ucInterpCount == 1) {
        float t;
        if (SingleTime(time, t)) {
            Advance(m_ucSingleIndex, t, target);
            const PrQuatTransform& last = m_kAccum[m_ucSingleIndex].m_kLastValue;
            if (m_bReset || m_kAccumulated.IsTransformInvalid()) {
                const PrQuatTransform inverse = last.Inverse();
                m_kAccumulated = m_kAccumulated.IsTransformInvalid() ? inverse : m_kAccumulated * inverse;
                m_bReset = false;
            }
            if (!m_kAccumulated.IsTransformInvalid()) {
                value = m_kAccumulated * last;
                ok = !value.IsTransformInvalid();
            }
        }
    } else if (m_ucInterpCount > 1) {
        ComputeNormalizedWeights();
        std::vector<PrQuatTransform> values(m_kItems.size());
        for (size_t i = 0; i < m_kItems.size(); ++i) {
            const Item& item = m_kItems[i];
            if (!item.m_spInterpolator || item.m_fNormalizedWeight <= 0.0f) continue;
            const float at = GetManagerControlled() ? item.m_fUpdateTime : time;
            if (at == -FLT_MAX) continue;
            Advance(static_cast<uint8_t>(i), at, target);
            values[i] = m_kAccum[i].m_kLastValue;
        }
        PrQuatTransform blended;
        if (BlendTransformItems(m_kItems, GetManagerControlled(), time, target, blended, &values)) {
            if (m_kAccumulated.IsTransformInvalid()) m_kAccumulated = blended.Inverse();
            value = m_kAccumulated * blended;
            ok = !value.IsTransformInvalid();
        }
    }
    m_fLastTime = time;
    return ok;
}

void PrBlendAccumTransformInterpolator::LoadBinary(PrStream& stream) {
    PrBlendInterpolator::LoadBinary(stream);
    m_kAccum.assign(m_kItems.size(), AccumRecord());
    if (!stream.CheckBytes(m_kItems.size(), 100)) return;
    for (AccumRecord& rec : m_kAccum) {
        rec.m_kLastValue.Load(stream);
        rec.m_kDeltaValue.Load(stream);
        stream.ReadMatrix3(rec.m_kRefFrame);
    }
    m_kAccumulated.Load(stream);
}

void PrBlendAccumTransformInterpolator::StoreBinary(PrStream& stream) {
    PrBlendInterpolator::StoreBinary(stream);
    m_kAccum.resize(m_kItems.size());
    for (const AccumRecord& rec : m_kAccum) {
        rec.m_kLastValue.Store(stream);
        rec.m_kDeltaValue.Store(stream);
        stream.Write(&rec.m_kRefFrame, sizeof(PrMatrix3));
    }
    m_kAccumulated.Store(stream);
}

bool PrBlendAccumTransformInterpolator::MatchesObject(const PrObject* other) const {
    if (!PrBlendInterpolator::MatchesObject(other)) return false;
    const auto* o = static_cast<const PrBlendAccumTransformInterpolator*>(other);
    return m_kAccumulated == o->m_kAccumulated && m_kAccum.size() == o->m_kAccum.size() &&
           std::equal(m_kAccum.begin(), m_kAccum.end(), o->m_kAccum.begin());
}

void PrBlendAccumTransformInterpolator::ListDebugStrings(PrDebugStrings& strings) const {
    PrBlendInterpolator::ListDebugStrings(strings);
    strings.push_back(PrDebugHeader("PrBlendAccumTransformInterpolator"));
    strings.push_back(PrDebugPoint("m_kTranslate", m_kAccumulated.m_kTranslate));
    strings.push_back(PrDebugQuaternion("m_kRotate", m_kAccumulated.m_kRotate));
    strings.push_back(PrDebugFormat("%s = %g", "m_fScale", m_kAccumulated.m_fScale));
}
