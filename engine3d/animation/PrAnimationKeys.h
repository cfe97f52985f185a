#pragma once
// Animation keys: plain records that begin with a time and hold a value and,
// by interpolation type, tangents or tension/continuity/bias parameters and
// the values derived from them. Keys are kept in typed arrays (one record
// layout per kind of value, wide enough for every key type of that kind); the
// stride the files and the key-channel queries speak of is the size a key of
// the (content, type) pair takes in a model file's in-memory form
// (PrKeySize), not the size of these records.
//
// Supported pairs: float, position and rotation keys of the types linear,
// Bezier, TCB and step; rotation keys of the Euler type (one key holding three
// float key tracks, the X, Y and Z angles); colour keys linear and step; bool
// keys step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/main/PrMath.h"

class PrStream;

enum PrKeyContent : uint32_t {
    KEY_CONTENT_FLOAT = 0,
    KEY_CONTENT_POSITION = 1,
    KEY_CONTENT_ROTATION = 2,
    KEY_CONTENT_COLOR = 3,
    KEY_CONTENT_TEXT = 4,
    KEY_CONTENT_BOOL = 5,
    KEY_CONTENT_NONE = 6,
};

enum PrKeyType : uint32_t {
    KEY_NONE = 0,
    KEY_LINEAR = 1,
    KEY_BEZIER = 2,
    KEY_TCB = 3,
    KEY_EULER = 4,
    KEY_STEP = 5,
};

// The size of one key of the pair (0 for a pair that is not registered).
uint8_t PrKeySize(PrKeyContent content, PrKeyType type);
// True for the pairs whose arrays can be created, loaded and evaluated here.
bool PrKeyTypeSupported(PrKeyContent content, PrKeyType type);
// Hermite curve through p0 and p1 with tangents m0 and m1 (per unit of t).
float PrHermite(float p0, float m0, float p1, float m1, float t);

struct PrFloatKey {
    static constexpr PrKeyContent CONTENT = KEY_CONTENT_FLOAT;
    using Value = float;
    float m_fTime = 0.0f;
    float m_fValue = 0.0f;
    float m_fInTan = 0.0f, m_fOutTan = 0.0f;
    float m_fTension = 0.0f, m_fContinuity = 0.0f, m_fBias = 0.0f;
    Value GetValue() const { return m_fValue; }
    void SetValue(Value v) { m_fValue = v; }
};

struct PrPosKey {
    static constexpr PrKeyContent CONTENT = KEY_CONTENT_POSITION;
    using Value = PrPoint3;
    float m_fTime = 0.0f;
    PrPoint3 m_kValue;
    PrPoint3 m_kInTan, m_kOutTan;
    PrPoint3 m_kA, m_kB;  // derived curve coefficients of the segment to the next key
    float m_fTension = 0.0f, m_fContinuity = 0.0f, m_fBias = 0.0f;
    Value GetValue() const { return m_kValue; }
    void SetValue(const Value& v) { m_kValue = v; }
};

// One key array with its type. An empty group has no keys and type KEY_NONE.
template <class K>
struct PrKeyGroup {
    std::vector<K> m_kKeys;
    PrKeyType m_eType = KEY_NONE;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_kKeys.size()); }
    bool Empty() const { return m_kKeys.empty(); }
    uint8_t GetStride() const { return Empty() ? 0 : PrKeySize(K::CONTENT, m_eType); }
    void Clear() { m_kKeys.clear(); m_eType = KEY_NONE; }
    // Takes the keys; an unsupported type or no keys empties the group. The
    // derived values are computed.
    void Replace(std::vector<K> keys, PrKeyType type);
    bool operator==(const PrKeyGroup& o) const;

    // Stream form: u32 count; when not 0, u32 type and the keys. A type the
    // content has no keys of, or a count the rest of the file cannot hold,
    // fails the load. readType false: the type is not stored (old bool keys: step).
    bool Load(PrStream& stream, bool readType = true);
    void Store(PrStream& stream) const;
    // The keys whose times lie in [begin, end], shifted by -begin.
    PrKeyGroup ExtractRange(float begin, float end) const;
    // The time range of the keys ((0, 0) when empty).
    bool GetRange(float& begin, float& end) const;

private:
    bool LoadEuler(PrStream& stream, uint32_t count);
};

struct PrEulerAxes;

// Owner of an Euler key's three angle tracks: copying a key copies them.
class PrEulerAxesRef {
public:
    PrEulerAxesRef() = default;
    PrEulerAxesRef(const PrEulerAxesRef& o);
    PrEulerAxesRef& operator=(const PrEulerAxesRef& o);
    PrEulerAxesRef(PrEulerAxesRef&&) noexcept = default;
    PrEulerAxesRef& operator=(PrEulerAxesRef&&) noexcept = default;
    ~PrEulerAxesRef();
    PrEulerAxes* Get() const { return m_pkAxes.get(); }
    PrEulerAxes& Make();  // the tracks, created empty when missing

private:
    std::unique_ptr<PrEulerAxes> m_pkAxes;
};

struct PrRotKey {
    static constexpr PrKeyContent CONTENT = KEY_CONTENT_ROTATION;
    using Value = PrQuaternion;
    float m_fTime = 0.0f;
    PrQuaternion m_kValue;
    float m_fTension = 0.0f, m_fContinuity = 0.0f, m_fBias = 0.0f;
    // Derived: the Bezier intermediate (both), or the TCB outgoing and incoming controls.
    PrQuaternion m_kOutControl, m_kInControl;
    // Euler keys only: the X, Y and Z angle tracks (the time and value stay 0).
    PrEulerAxesRef m_kEuler;
    Value GetValue() const { return m_kValue; }
    void SetValue(const Value& v) { m_kValue = v; }
};

struct PrColorKey {
    static constexpr PrKeyContent CONTENT = KEY_CONTENT_COLOR;
    using Value = PrColorA;
    float m_fTime = 0.0f;
    PrColorA m_kValue;
    Value GetValue() const { return m_kValue; }
    void SetValue(const Value& v) { m_kValue = v; }
};

struct PrBoolKey {
    static constexpr PrKeyContent CONTENT = KEY_CONTENT_BOOL;
    using Value = bool;
    float m_fTime = 0.0f;
    bool m_bValue = false;
    Value GetValue() const { return m_bValue; }
    void SetValue(Value v) { m_bValue = v; }
};

// The angle tracks (radians) of an Euler rotation key and their cached
// search indices. A track without keys gives the angle 0.
struct PrEulerAxes {
    PrKeyGroup<PrFloatKey> m_akAxis[3];
    mutable uint32_t m_auiLastIndex[3] = {0, 0, 0};
    bool operator==(const PrEulerAxes& o) const {
        return m_akAxis[0] == o.m_akAxis[0] && m_akAxis[1] == o.m_akAxis[1] && m_akAxis[2] == o.m_akAxis[2];
    }
};

// An Euler rotation key holding the given tracks (float keys of any float type).
PrRotKey PrMakeEulerKey(PrKeyGroup<PrFloatKey> x, PrKeyGroup<PrFloatKey> y, PrKeyGroup<PrFloatKey> z);
// The rotation of the angles: Z, Y and X axis rotations, X applied first.
PrQuaternion PrEulerToQuaternion(float x, float y, float z);

// Fills the derived values of a key array (tangents, curve coefficients,
// short-way rotations and their controls).
void PrFillDerived(std::vector<PrFloatKey>& keys, PrKeyType type);
void PrFillDerived(std::vector<PrPosKey>& keys, PrKeyType type);
void PrFillDerived(std::vector<PrRotKey>& keys, PrKeyType type);
inline void PrFillDerived(std::vector<PrColorKey>&, PrKeyType) {}
inline void PrFillDerived(std::vector<PrBoolKey>&, PrKeyType) {}

// The value between keys a and b at the segment parameter t.
float PrInterpolateKeys(float t, const PrFloatKey& a, const PrFloatKey& b, PrKeyType type);
PrPoint3 PrInterpolateKeys(float t, const PrPosKey& a, const PrPosKey& b, PrKeyType type);
PrQuaternion PrInterpolateKeys(float t, const PrRotKey& a, const PrRotKey& b, PrKeyType type);
PrColorA PrInterpolateKeys(float t, const PrColorKey& a, const PrColorKey& b, PrKeyType type);
bool PrInterpolateKeys(float t, const PrBoolKey& a, const PrBoolKey& b, PrKeyType type);

// Cached-index evaluation: one key gives its value at every time; otherwise
// the search starts at lastIndex (from 0 when that key lies after the time)
// and walks forward to the segment ending at the first key at or after the
// time. lastIndex is updated. The group must hold a key.
template <class K>
typename K::Value PrEvaluateKeys(float time, const PrKeyGroup<K>& group, uint32_t& lastIndex) {
    const auto& keys = group.m_kKeys;
    const uint32_t count = static_cast<uint32_t>(keys.size());
    if (count == 1) return keys[0].GetValue();
    uint32_t i = lastIndex < count ? lastIndex : 0;
    if (keys[i].m_fTime > time) i = 0;
    while (i + 1 < count - 1 && keys[i + 1].m_fTime < time) ++i;
    if (i + 1 >= count) i = count - 2;
    lastIndex = i;
    const K& a = keys[i];
    const K& b = keys[i + 1];
    if (time >= b.m_fTime && i + 2 == count) return b.GetValue();
    const float span = b.m_fTime - a.m_fTime;
    const float t = span != 0.0f ? (time - a.m_fTime) / span : 1.0f;
    return PrInterpolateKeys(t, a, b, group.m_eType);
}

// Rotation keys: an Euler group evaluates the tracks of its first key at the
// time (each with its own cached index) and lastIndex is not used.
PrQuaternion PrEvaluateKeys(float time, const PrKeyGroup<PrRotKey>& group, uint32_t& lastIndex);
