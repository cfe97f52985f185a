#include "engine3d/animation/PrAnimationKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine3d/main/PrStream.h"

namespace {

// Key sizes by content (rows) and type (columns); 0 = not registered.
constexpr uint8_t kKeySizes[6][6] = {
    {8, 8, 16, 28, 0, 8},     // float
    {16, 16, 64, 76, 0, 16},  // position
    {20, 20, 36, 64, 72, 20}, // rotation
    {20, 20, 0, 0, 0, 20},    // colour
    {0, 0, 0, 0, 0, 0},       // text
    {8, 0, 0, 0, 0, 8},       // bool
};

// Floats of one key in a file, by type.
uint32_t StreamFloats(PrKeyContent content, PrKeyType type) {
    switch (content) {
    case KEY_CONTENT_FLOAT: return type == KEY_BEZIER ? 4 : type == KEY_TCB ? 5 : 2;
    case KEY_CONTENT_POSITION: return type == KEY_BEZIER ? 10 : type == KEY_TCB ? 7 : 4;
    case KEY_CONTENT_ROTATION: return type == KEY_TCB ? 8 : 5;
    case KEY_CONTENT_COLOR: return 5;
    default: return 0;
    }
}

void ReadKey(PrStream& s, PrFloatKey& k, PrKeyType type) {
    s.ReadValue(k.m_fTime);
    s.ReadValue(k.m_fValue);
    if (type == KEY_BEZIER) {
        s.ReadValue(k.m_fInTan);
        s.ReadValue(k.m_fOutTan);
    } else if (type == KEY_TCB) {
        s.ReadValue(k.m_fTension);
        s.ReadValue(k.m_fContinuity);
        s.ReadValue(k.m_fBias);
    }
}
void WriteKey(PrStream& s, const PrFloatKey& k, PrKeyType type) {
    s.WriteValue(k.m_fTime);
    s.WriteValue(k.m_fValue);
    if (type == KEY_BEZIER) {
        s.WriteValue(k.m_fInTan);
        s.WriteValue(k.m_fOutTan);
    } else if (type == KEY_TCB) {
        s.WriteValue(k.m_fTension);
        s.WriteValue(k.m_fContinuity);
        s.WriteValue(k.m_fBias);
    }
}
void ReadKey(PrStream& s, PrPosKey& k, PrKeyType type) {
    s.ReadValue(k.m_fTime);
    s.ReadPoint3(k.m_kValue);
    if (type == KEY_BEZIER) {
        s.ReadPoint3(k.m_kInTan);
        s.ReadPoint3(k.m_kOutTan);
    } else if (type == KEY_TCB) {
        s.ReadValue(k.m_fTension);
        s.ReadValue(k.m_fContinuity);
        s.ReadValue(k.m_fBias);
    }
}
void WriteKey(PrStream& s, const PrPosKey& k, PrKeyType type) {
    s.WriteValue(k.m_fTime);
    s.WritePoint3(k.m_kValue);
    if (type == KEY_BEZIER) {
        s.WritePoint3(k.m_kInTan);
        s.WritePoint3(k.m_kOutTan);
    } else if (type == KEY_TCB) {
        s.WriteValue(k.m_fTension);
        s.WriteValue(k.m_fContinuity);
        s.WriteValue(k.m_fBias);
    }
}
void ReadKey(PrStream& s, PrRotKey& k, PrKeyType type) {
    s.ReadValue(k.m_fTime);
    s.ReadQuaternion(k.m_kValue);
    if (type == KEY_TCB) {
        s.ReadValue(k.m_fTension);
        s.ReadValue(k.m_fContinuity);
        s.ReadValue(k.m_fBias);
    }
}
void WriteKey(PrStream& s, const PrRotKey& k, PrKeyType type) {
    s.WriteValue(k.m_fTime);
    s.Write(&k.m_kValue, sizeof(PrQuaternion));
    if (type == KEY_TCB) {
        s.WriteValue(k.m_fTension);
        s.WriteValue(k.m_fContinuity);
        s.WriteValue(k.m_fBias);
    }
}
void ReadKey(PrStream& s, PrColorKey& k, PrKeyType) {
    s.ReadValue(k.m_fTime);
    s.ReadColorA(k.m_kValue);
}
void WriteKey(PrStream& s, const PrColorKey& k, PrKeyType) {
    s.WriteValue(k.m_fTime);
    s.WriteColorA(k.m_kValue);
}
void ReadKey(PrStream& s, PrBoolKey& k, PrKeyType) {
    s.ReadValue(k.m_fTime);
    uint8_t b = 0;
    s.ReadValue(b);
    k.m_bValue = b != 0;
}
void WriteKey(PrStream& s, const PrBoolKey& k, PrKeyType) {
    s.WriteValue(k.m_fTime);
    s.WriteValue(static_cast<uint8_t>(k.m_bValue ? 1 : 0));
}

bool KeyEqual(const PrFloatKey& a, const PrFloatKey& b, PrKeyType type) {
    if (a.m_fTime != b.m_fTime || a.m_fValue != b.m_fValue) return false;
    if (type == KEY_BEZIER) return a.m_fInTan == b.m_fInTan && a.m_fOutTan == b.m_fOutTan;
    if (type == KEY_TCB)
        return a.m_fTension == b.m_fTension && a.m_fContinuity == b.m_fContinuity && a.m_fBias == b.m_fBias;
    return true;
}
bool KeyEqual(const PrPosKey& a, const PrPosKey& b, PrKeyType type) {
    if (a.m_fTime != b.m_fTime || !(a.m_kValue == b.m_kValue)) return false;
    if (type == KEY_BEZIER) return a.m_kInTan == b.m_kInTan && a.m_kOutTan == b.m_kOutTan;
    if (type == KEY_TCB)
        return a.m_fTension == b.m_fTension && a.m_fContinuity == b.m_fContinuity && a.m_fBias == b.m_fBias;
    return true;
}
bool KeyEqual(const PrRotKey& a, const PrRotKey& b, PrKeyType type) {
    if (type == KEY_EULER) {
        const PrEulerAxes* x = a.m_kEuler.Get();
        const PrEulerAxes* y = b.m_kEuler.Get();
        if (!x || !y) return !x == !y || (x ? *x : *y) == PrEulerAxes();
        return *x == *y;
    }
    if (a.m_fTime != b.m_fTime || !(a.m_kValue == b.m_kValue)) return false;
    if (type == KEY_TCB)
        return a.m_fTension == b.m_fTension && a.m_fContinuity == b.m_fContinuity && a.m_fBias == b.m_fBias;
    return true;
}
bool KeyEqual(const PrColorKey& a, const PrColorKey& b, PrKeyType) {
    return a.m_fTime == b.m_fTime && a.m_kValue == b.m_kValue;
}
bool KeyEqual(const PrBoolKey& a, const PrBoolKey& b, PrKeyType) {
    return a.m_fTime == b.m_fTime && a.m_bValue == b.m_bValue;
}

// TCB tangents of key i of a float or position track (values as points).
template <class V>
void TcbTangents(const V& prev, const V& cur, const V& next, float dp, float dn, float tension, float continuity,
                 float bias, V& in, V& out) {
    const float inA = (1 - tension) * (1 - continuity) * (1 + bias) / 2;
    const float inB = (1 - tension) * (1 + continuity) * (1 - bias) / 2;
    const float outA = (1 - tension) * (1 + continuity) * (1 + bias) / 2;
    const float outB = (1 - tension) * (1 - continuity) * (1 - bias) / 2;
    const V dPrev = cur - prev, dNext = next - cur;
    in = (dPrev * inA + dNext * inB) * (2 * dp / (dp + dn));
    out = (dPrev * outA + dNext * outB) * (2 * dn / (dp + dn));
}

} // namespace

uint8_t PrKeySize(PrKeyContent content, PrKeyType type) {
    if (content > KEY_CONTENT_BOOL || type > KEY_STEP) return 0;
    return kKeySizes[content][type];
}

bool PrKeyTypeSupported(PrKeyContent content, PrKeyType type) {
    return type != KEY_NONE && PrKeySize(content, type) != 0;
}

// ---------------------------------------------------------------------------
// Euler keys

PrEulerAxesRef::PrEulerAxesRef(const PrEulerAxesRef& o)
    : m_pkAxes(o.m_pkAxes ? std::make_unique<PrEulerAxes>(*o.m_pkAxes) : nullptr) {}

PrEulerAxesRef& PrEulerAxesRef::operator=(const PrEulerAxesRef& o) {
    if (this != &o) m_pkAxes = o.m_pkAxes ? std::make_unique<PrEulerAxes>(*o.m_pkAxes) : nullptr;
    return *this;
}

PrEulerAxesRef::~PrEulerAxesRef() = default;

PrEulerAxes& PrEulerAxesRef::Make() {
    if (!m_pkAxes) m_pkAxes = std::make_unique<PrEulerAxes>();
    return *m_pkAxes;
}

PrRotKey PrMakeEulerKey(PrKeyGroup<PrFloatKey> x, PrKeyGroup<PrFloatKey> y, PrKeyGroup<PrFloatKey> z) {
    PrRotKey key;
    key.m_kValue = PrQuaternion(0, 0, 0, 0);
    PrEulerAxes& axes = key.m_kEuler.Make();
    axes.m_akAxis[0] = std::move(x);
    axes.m_akAxis[1] = std::move(y);
    axes.m_akAxis[2] = std::move(z);
    return key;
}

PrQuaternion PrEulerToQuaternion(float x, float y, float z) {
    const float cx = std::cos(x * 0.5f), sx = std::sin(x * 0.5f);
    const float cy = std::cos(y * 0.5f), sy = std::sin(y * 0.5f);
    const float cz = std::cos(z * 0.5f), sz = std::sin(z * 0.5f);
    return PrQuaternion(cz * cy * cx + sz * sy * sx, cz * cy * sx - sz * sy * cx, cx * cz * sy + sx * cy * sz,
                        cx * cy * sz - sx * cz * sy);
}

PrQuaternion PrEvaluateKeys(float time, const PrKeyGroup<PrRotKey>& group, uint32_t& lastIndex) {
    if (group.m_eType != KEY_EULER) return PrEvaluateKeys<PrRotKey>(time, group, lastIndex);
    float angles[3] = {0.0f, 0.0f, 0.0f};
    if (const PrEulerAxes* axes = group.m_kKeys.empty() ? nullptr : group.m_kKeys[0].m_kEuler.Get()) {
        for (int i = 0; i < 3; ++i)
            if (!axes->m_akAxis[i].Empty())
                angles[i] = PrEvaluateKeys(time, axes->m_akAxis[i], axes->m_auiLastIndex[i]);
    }
    return PrEulerToQuaternion(angles[0], angles[1], angles[2]);
}

float PrHermite(float p0, float m0, float p1, float m1, float t) {
    const float d = p1 - p0;
    return p0 + t * (m0 + t * ((m0 + m1 - 2 * d) * t + (3 * d - (m1 + 2 * m0))));
}

// ---------------------------------------------------------------------------
// Derived values

void PrFillDerived(std::vector<PrFloatKey>& keys, PrKeyType type) {
    const size_t n = keys.size();
    if (type != KEY_TCB || n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        PrFloatKey& k = keys[i];
        float prev, next, dp = 1, dn = 1;
        if (i == 0) prev = 2 * keys[0].m_fValue - keys[1].m_fValue;
        else { prev = keys[i - 1].m_fValue; dp = k.m_fTime - keys[i - 1].m_fTime; }
        if (i == n - 1) next = 2 * keys[n - 1].m_fValue - keys[n - 2].m_fValue;
        else { next = keys[i + 1].m_fValue; dn = keys[i + 1].m_fTime - k.m_fTime; }
        if (i == 0 || i == n - 1) dp = dn = 1;
        if (dp + dn == 0) { k.m_fInTan = k.m_fOutTan = 0; continue; }
        TcbTangents(prev, k.m_fValue, next, dp, dn, k.m_fTension, k.m_fContinuity, k.m_fBias, k.m_fInTan,
                    k.m_fOutTan);
    }
}

void PrFillDerived(std::vector<PrPosKey>& keys, PrKeyType type) {
    const size_t n = keys.size();
    if ((type != KEY_TCB && type != KEY_BEZIER) || n < 2) return;
    if (type == KEY_TCB) {
        for (size_t i = 0; i < n; ++i) {
            PrPosKey& k = keys[i];
            PrPoint3 prev, next;
            float dp = 1, dn = 1;
            if (i == 0) prev = keys[0].m_kValue * 2 - keys[1].m_kValue;
            else { prev = keys[i - 1].m_kValue; dp = k.m_fTime - keys[i - 1].m_fTime; }
            if (i == n - 1) next = keys[n - 1].m_kValue * 2 - keys[n - 2].m_kValue;
            else { next = keys[i + 1].m_kValue; dn = keys[i + 1].m_fTime - k.m_fTime; }
            if (i == 0 || i == n - 1) dp = dn = 1;
            if (dp + dn == 0) { k.m_kInTan = k.m_kOutTan = PrPoint3(); continue; }
            TcbTangents(prev, k.m_kValue, next, dp, dn, k.m_fTension, k.m_fContinuity, k.m_fBias, k.m_kInTan,
                        k.m_kOutTan);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const PrPoint3 d = keys[i + 1].m_kValue - keys[i].m_kValue;
        keys[i].m_kA = d * 3 - (keys[i + 1].m_kInTan + keys[i].m_kOutTan * 2);
        keys[i].m_kB = (keys[i + 1].m_kInTan + keys[i].m_kOutTan) - d * 2;
    }
}

void PrFillDerived(std::vector<PrRotKey>& keys, PrKeyType type) {
    const size_t n = keys.size();
    if (type == KEY_EULER) {
        for (PrRotKey& k : keys)
            if (PrEulerAxes* axes = k.m_kEuler.Get())
                for (auto& axis : axes->m_akAxis) PrFillDerived(axis.m_kKeys, axis.m_eType);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        if (keys[i + 1].m_kValue.Dot(keys[i].m_kValue) < 0) keys[i + 1].m_kValue = keys[i + 1].m_kValue.Negate();
    for (PrRotKey& k : keys) k.m_kValue.w = std::clamp(k.m_kValue.w, -1.0f, 1.0f);
    if (n < 2) return;
    if (type == KEY_BEZIER) {
        for (size_t i = 0; i < n; ++i) {
            const PrQuaternion& p = keys[i == 0 ? 0 : i - 1].m_kValue;
            const PrQuaternion& q = keys[i + 1 < n ? i + 1 : n - 1].m_kValue;
            keys[i].m_kOutControl = keys[i].m_kInControl = PrQuaternion::Intermediate(p, keys[i].m_kValue, q);
        }
    } else if (type == KEY_TCB) {
        for (size_t i = 0; i < n; ++i) {
            PrRotKey& k = keys[i];
            const PrRotKey& prev = keys[i == 0 ? 0 : i - 1];
            const PrRotKey& next = keys[i + 1 < n ? i + 1 : n - 1];
            const PrQuaternion l1 = (prev.m_kValue.UnitInverse() * k.m_kValue).Log();
            const PrQuaternion l2 = (k.m_kValue.UnitInverse() * next.m_kValue).Log();
            const float span = next.m_fTime - prev.m_fTime;
            const float e = span != 0 ? (1 - k.m_fTension) * (k.m_fTime - prev.m_fTime) / span : 0;
            const float l = span != 0 ? (1 - k.m_fTension) * (next.m_fTime - k.m_fTime) / span : 0;
            const float c = k.m_fContinuity, b = k.m_fBias;
            const PrQuaternion outArg = ((l1 * ((1 + c) * (1 + b)) + l2 * ((1 - c) * (1 - b))) * e - l2) * 0.5f;
            const PrQuaternion inArg = (l1 - (l1 * ((1 - c) * (1 + b)) + l2 * ((1 + c) * (1 - b))) * l) * 0.5f;
            k.m_kOutControl = k.m_kValue * outArg.Exp();
            k.m_kInControl = k.m_kValue * inArg.Exp();
        }
    }
}

// ---------------------------------------------------------------------------
// Interpolation

float PrInterpolateKeys(float t, const PrFloatKey& a, const PrFloatKey& b, PrKeyType type) {
    switch (type) {
    case KEY_STEP: return t < 1.0f ? a.m_fValue : b.m_fValue;
    case KEY_LINEAR: return (1 - t) * a.m_fValue + t * b.m_fValue;
    case KEY_BEZIER:
    case KEY_TCB: return PrHermite(a.m_fValue, a.m_fOutTan, b.m_fValue, b.m_fInTan, t);
    default: return a.m_fValue;
    }
}

PrPoint3 PrInterpolateKeys(float t, const PrPosKey& a, const PrPosKey& b, PrKeyType type) {
    switch (type) {
    case KEY_STEP: return t < 1.0f ? a.m_kValue : b.m_kValue;
    case KEY_LINEAR: return a.m_kValue * (1 - t) + b.m_kValue * t;
    case KEY_BEZIER:
    case KEY_TCB: return a.m_kValue + (a.m_kOutTan + (a.m_kA + a.m_kB * t) * t) * t;
    default: return PrPoint3();
    }
}

PrQuaternion PrInterpolateKeys(float t, const PrRotKey& a, const PrRotKey& b, PrKeyType type) {
    switch (type) {
    case KEY_STEP: return t < 1.0f ? a.m_kValue : b.m_kValue;
    case KEY_LINEAR: return PrQuaternion::Slerp(t, a.m_kValue, b.m_kValue);
    case KEY_BEZIER:
    case KEY_TCB: return PrQuaternion::Squad(t, a.m_kValue, a.m_kOutControl, b.m_kInControl, b.m_kValue);
    default: return PrQuaternion();
    }
}

PrColorA PrInterpolateKeys(float t, const PrColorKey& a, const PrColorKey& b, PrKeyType type) {
    if (type == KEY_STEP) return t < 1.0f ? a.m_kValue : b.m_kValue;
    if (type != KEY_LINEAR) return {0, 0, 0, 1};
    const float u = 1 - t;
    return {u * a.m_kValue.r + t * b.m_kValue.r, u * a.m_kValue.g + t * b.m_kValue.g,
            u * a.m_kValue.b + t * b.m_kValue.b, u * a.m_kValue.a + t * b.m_kValue.a};
}

bool PrInterpolateKeys(float t, const PrBoolKey& a, const PrBoolKey& b, PrKeyType type) {
    if (type != KEY_STEP) return false;
    return t < 1.0f ? a.m_bValue : b.m_bValue;
}

// ---------------------------------------------------------------------------
// Groups

template <class K>
void PrKeyGroup<K>::Replace(std::vector<K> keys, PrKeyType type) {
    if (keys.empty() || !PrKeyTypeSupported(K::CONTENT, type)) {
        Clear();
        return;
    }
    m_kKeys = std::move(keys);
    m_eType = type;
    PrFillDerived(m_kKeys, m_eType);
}

template <class K>
bool PrKeyGroup<K>::operator==(const PrKeyGroup& o) const {
    if (m_kKeys.size() != o.m_kKeys.size() || (!Empty() && m_eType != o.m_eType)) return false;
    for (size_t i = 0; i < m_kKeys.size(); ++i)
        if (!KeyEqual(m_kKeys[i], o.m_kKeys[i], m_eType)) return false;
    return true;
}

template <class K>
bool PrKeyGroup<K>::Load(PrStream& stream, bool readType) {
    Clear();
    uint32_t count = 0;
    if (!stream.ReadValue(count)) return false;
    if (count == 0) return true;
    uint32_t type = KEY_STEP;
    if (readType && !stream.ReadValue(type)) return false;
    const auto keyType = static_cast<PrKeyType>(type);
    if (!PrKeyTypeSupported(K::CONTENT, keyType)) {
        stream.SetLoadError(PrStream::ERR_BAD_VALUE,
                            std::string(stream.GetCurrentClassName()) + ": unsupported key type " + std::to_string(type));
        return false;
    }
    if constexpr (std::is_same_v<K, PrRotKey>) {
        if (keyType == KEY_EULER) return LoadEuler(stream, count);
    }
    const uint64_t bytes = K::CONTENT == KEY_CONTENT_BOOL ? 5 : 4ull * StreamFloats(K::CONTENT, keyType);
    if (!stream.CheckBytes(count, bytes)) return false;
    std::vector<K> keys(count);
    for (K& k : keys) ReadKey(stream, k, keyType);
    if (stream.HasFailed()) return false;
    m_kKeys = std::move(keys);
    m_eType = keyType;
    PrFillDerived(m_kKeys, m_eType);
    return true;
}

template <class K>
void PrKeyGroup<K>::Store(PrStream& stream) const {
    const uint32_t count = GetCount();
    stream.WriteValue(count);
    if (count == 0) return;
    stream.WriteValue(static_cast<uint32_t>(m_eType));
    if constexpr (std::is_same_v<K, PrRotKey>) {
        if (m_eType == KEY_EULER) {
            const PrEulerAxes none;
            for (const K& k : m_kKeys) {
                const PrEulerAxes& axes = k.m_kEuler.Get() ? *k.m_kEuler.Get() : none;
                for (const auto& axis : axes.m_akAxis) axis.Store(stream);
            }
            return;
        }
    }
    for (const K& k : m_kKeys) WriteKey(stream, k, m_eType);
}

// Euler keys: files before 10.1.0.104 put a discarded u32 first; then each
// track as a float key group (count, and when not 0 its type and keys).
template <class K>
bool PrKeyGroup<K>::LoadEuler(PrStream& stream, uint32_t count) {
    const bool old = stream.GetFileVersion() < PR_VERSION(10, 1, 0, 104);
    if (!stream.CheckBytes(count, old ? 16 : 12)) return false;
    std::vector<K> keys(count);
    for (K& k : keys) {
        if constexpr (std::is_same_v<K, PrRotKey>) {
            if (old) {
                uint32_t ignored = 0;
                if (!stream.ReadValue(ignored)) return false;
            }
            k.m_kValue = PrQuaternion(0, 0, 0, 0);
            PrEulerAxes& axes = k.m_kEuler.Make();
            for (auto& axis : axes.m_akAxis)
                if (!axis.Load(stream)) return false;
        }
    }
    m_kKeys = std::move(keys);
    m_eType = KEY_EULER;
    PrFillDerived(m_kKeys, m_eType);
    return true;
}

template <class K>
PrKeyGroup<K> PrKeyGroup<K>::ExtractRange(float begin, float end) const {
    PrKeyGroup out;
    if constexpr (std::is_same_v<K, PrRotKey>) {
        // One new Euler key with each track cut to the range.
        if (m_eType == KEY_EULER) {
            const PrEulerAxes* axes = m_kKeys.empty() ? nullptr : m_kKeys[0].m_kEuler.Get();
            if (!axes) return out;
            out.m_kKeys.push_back(PrMakeEulerKey(axes->m_akAxis[0].ExtractRange(begin, end),
                                                 axes->m_akAxis[1].ExtractRange(begin, end),
                                                 axes->m_akAxis[2].ExtractRange(begin, end)));
            out.m_eType = KEY_EULER;
            return out;
        }
    }
    for (const K& k : m_kKeys) {
        if (k.m_fTime > end) break;
        if (k.m_fTime < begin) continue;
        K copy = k;
        copy.m_fTime -= begin;
        out.m_kKeys.push_back(copy);
    }
    if (!out.m_kKeys.empty()) out.m_eType = m_eType;
    return out;
}

template <class K>
bool PrKeyGroup<K>::GetRange(float& begin, float& end) const {
    if (Empty()) return false;
    if constexpr (std::is_same_v<K, PrRotKey>) {
        // Euler: the earliest first and latest last time of the tracks with keys.
        if (m_eType == KEY_EULER) {
            const PrEulerAxes* axes = m_kKeys[0].m_kEuler.Get();
            bool any = false;
            float b = 0, e = 0;
            for (int i = 0; axes && i < 3; ++i) {
                if (!axes->m_akAxis[i].GetRange(b, e)) continue;
                begin = any ? std::min(begin, b) : b;
                end = any ? std::max(end, e) : e;
                any = true;
            }
            return any;
        }
    }
    begin = m_kKeys.front().m_fTime;
    end = m_kKeys.back().m_fTime;
    return true;
}

template struct PrKeyGroup<PrFloatKey>;
template struct PrKeyGroup<PrPosKey>;
template struct PrKeyGroup<PrRotKey>;
template struct PrKeyGroup<PrColorKey>;
template struct PrKeyGroup<PrBoolKey>;
