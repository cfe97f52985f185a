#include "anim/RigidMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Anim {

PrPoint3 CRigidTransform::Apply(const PrPoint3& p) const { return Quat::Rotate(m_kRotate, p) + m_kTranslate; }

CRigidTransform CRigidTransform::Compose(const CRigidTransform& other) const {
    return {Quat::Multiply(m_kRotate, other.m_kRotate), Apply(other.m_kTranslate)};
}

CRigidTransform CRigidTransform::Inverse() const {
    const PrQuaternion inverse = Quat::Conjugate(m_kRotate);
    return {inverse, Quat::Rotate(inverse, -m_kTranslate)};
}

int SameBytes(const CRigidTransform& a, const CRigidTransform& b) {
    const float fa[7] = {a.m_kRotate.w, a.m_kRotate.x, a.m_kRotate.y, a.m_kRotate.z,
                         a.m_kTranslate.x, a.m_kTranslate.y, a.m_kTranslate.z};
    const float fb[7] = {b.m_kRotate.w, b.m_kRotate.x, b.m_kRotate.y, b.m_kRotate.z,
                         b.m_kTranslate.x, b.m_kTranslate.y, b.m_kTranslate.z};
    return std::memcmp(fa, fb, sizeof fa);
}

namespace Quat {

PrQuaternion Multiply(const PrQuaternion& p, const PrQuaternion& q) { return p * q; }

float Dot(const PrQuaternion& p, const PrQuaternion& q) { return p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z; }

PrQuaternion Normalize(const PrQuaternion& q) {
    const float n = Dot(q, q);
    uint32_t bits;
    std::memcpy(&bits, &n, 4);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, 4);
    y = y * (1.5f - 0.5f * n * y * y);
    return q * y;
}

PrQuaternion FastNormalize(const PrQuaternion& q) {
    PrQuaternion r = q;
    r.FastNormalize();
    return r;
}

PrQuaternion Lerp(const PrQuaternion& p, const PrQuaternion& q, float t) { return Normalize(p + (q - p) * t); }

float FastSlerpCorrection(float t, float d) {
    const float e = 1.0f - 0.8227969f * d;
    const float k = 0.5854922f * e * e;
    return t * (k * t * (2.0f * t - 3.0f) + k + 1.0f);
}

PrQuaternion FastSlerp(const PrQuaternion& p, const PrQuaternion& q, float t) {
    const float d = Dot(p, q);
    const float u = t <= 0.5f ? FastSlerpCorrection(t, d) : 1.0f - FastSlerpCorrection(1.0f - t, d);
    return FastNormalize(p + (q - p) * u);
}

PrQuaternion Negate(const PrQuaternion& q) { return {-q.w, -q.x, -q.y, -q.z}; }

PrQuaternion Conjugate(const PrQuaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }

PrPoint3 Rotate(const PrQuaternion& q, const PrPoint3& v) {
    const PrQuaternion r = q * PrQuaternion(0.0f, v.x, v.y, v.z) * Conjugate(q);
    return {r.x, r.y, r.z};
}

void ToRotationColumns(const PrQuaternion& q, PrPoint3& c0, PrPoint3& c1, PrPoint3& c2) {
    const float X2 = 2.0f * q.x, Y2 = 2.0f * q.y, Z2 = 2.0f * q.z;
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    c0 = {1.0f - (y * Y2 + z * Z2), x * Y2 + w * Z2, x * Z2 - w * Y2};
    c1 = {x * Y2 - w * Z2, 1.0f - (x * X2 + z * Z2), y * Z2 + w * X2};
    c2 = {x * Z2 + w * Y2, y * Z2 - w * X2, 1.0f - (x * X2 + y * Y2)};
}

PrMatrix3 ToRotation(const PrQuaternion& q) {
    PrPoint3 c0, c1, c2;
    ToRotationColumns(q, c0, c1, c2);
    PrMatrix3 m;
    m.m[0][0] = c0.x; m.m[1][0] = c0.y; m.m[2][0] = c0.z;
    m.m[0][1] = c1.x; m.m[1][1] = c1.y; m.m[2][1] = c1.z;
    m.m[0][2] = c2.x; m.m[1][2] = c2.y; m.m[2][2] = c2.z;
    return m;
}

PrQuaternion FromRotation(const PrMatrix3& m) {
    PrQuaternion q;
    q.FromRotation(m);
    return q;
}

void ToAxisAngle(const PrQuaternion& q, PrPoint3& axis, float& angle) {
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 0.001f) {
        angle = 0.0f;
        axis = {0.0f, 0.0f, 0.0f};
        return;
    }
    const float w = q.w > 1.0f ? 1.0f : (q.w < -1.0f ? -1.0f : q.w);
    angle = 2.0f * std::acos(w);
    axis = PrPoint3(q.x, q.y, q.z) / s;
}

PrQuaternion FromUnitVectors(const PrPoint3& a, const PrPoint3& b) {
    const PrPoint3 c = a.Cross(b);
    const float d = a.Dot(b);
    if (d >= 1.0f) return {1.0f, 0.0f, 0.0f, 0.0f};
    if (d < -0.99f) {
        // A half turn about an axis perpendicular to a: z when it is one,
        // else the part of z (or, for a along z, of x) across a.
        PrPoint3 axis = PrPoint3(0.0f, 0.0f, 1.0f) - a * a.z;
        if (axis.SqrLength() < 1e-6f) axis = PrPoint3(1.0f, 0.0f, 0.0f) - a * a.x;
        axis.Unitize();
        return {0.0f, axis.x, axis.y, axis.z};
    }
    const float s = std::sqrt(2.0f * (d + 1.0f));
    return {s / 2.0f, c.x / s, c.y / s, c.z / s};
}

PrQuaternion FromVectors(const PrPoint3& a, const PrPoint3& b) {
    PrPoint3 ua = a, ub = b;
    ua.Unitize();
    ub.Unitize();
    return FromUnitVectors(ua, ub);
}

} // namespace Quat

} // namespace Anim
