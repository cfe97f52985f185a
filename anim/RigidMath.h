#pragma once
// Rotation, vector and rigid-transform maths of the animation system, in
// single precision over the engine's PrPoint3 and PrQuaternion (w first).
// The engine's own quaternion methods keep their behaviour; these are the
// animation system's forms (an approximate Normalize, FastSlerp without sign
// correction, FromUnitVectors), named under Anim::Quat.

#include <cstring>

#include "engine3d/main/PrMath.h"

namespace Anim {

// A rotation followed by a translation: 7 floats, 28 bytes.
struct CRigidTransform {
    PrQuaternion m_kRotate{1.0f, 0.0f, 0.0f, 0.0f};
    PrPoint3 m_kTranslate{0.0f, 0.0f, 0.0f};

    static CRigidTransform Identity() { return {}; }
    // rotation applied to p, plus the translation.
    PrPoint3 Apply(const PrPoint3& p) const;
    // (R1, t1) o (R2, t2) = (R1 R2, t1 + R1 t2).
    CRigidTransform Compose(const CRigidTransform& other) const;
    // (conj R, conj R (-t)).
    CRigidTransform Inverse() const;
};

// 0 when the 28 bytes are equal (so -0.0 and 0.0 differ), else non-zero.
int SameBytes(const CRigidTransform& a, const CRigidTransform& b);

namespace Quat {
PrQuaternion Multiply(const PrQuaternion& p, const PrQuaternion& q);
float Dot(const PrQuaternion& p, const PrQuaternion& q);
// Scaled by an approximate reciprocal square root of the squared length
// (the float-bit estimate and one Newton step).
PrQuaternion Normalize(const PrQuaternion& q);
PrQuaternion FastNormalize(const PrQuaternion& q);
PrQuaternion Lerp(const PrQuaternion& p, const PrQuaternion& q, float t);
// No sign correction: callers that need the short way negate beforehand.
PrQuaternion FastSlerp(const PrQuaternion& p, const PrQuaternion& q, float t);
// The corrected parameter of FastSlerp for t <= 0.5.
float FastSlerpCorrection(float t, float d);
PrQuaternion Negate(const PrQuaternion& q);
PrQuaternion Conjugate(const PrQuaternion& q);
// The vector part of q (0, v) conj(q).
PrPoint3 Rotate(const PrQuaternion& q, const PrPoint3& v);
// The three columns of the rotation matrix.
void ToRotationColumns(const PrQuaternion& q, PrPoint3& column0, PrPoint3& column1, PrPoint3& column2);
PrMatrix3 ToRotation(const PrQuaternion& q);
// m[row][column], a rotation matrix.
PrQuaternion FromRotation(const PrMatrix3& m);
// Angle 0 and a zero axis when the vector part is shorter than 0.001.
void ToAxisAngle(const PrQuaternion& q, PrPoint3& axis, float& angle);
// The shortest rotation taking unit vector a to unit vector b. Opposite
// vectors (d < -0.99) give a half turn about an axis perpendicular to a,
// preferring z.
PrQuaternion FromUnitVectors(const PrPoint3& a, const PrPoint3& b);
// The same for any vectors (normalised first; shorter than 1e-6 becomes 0).
PrQuaternion FromVectors(const PrPoint3& a, const PrPoint3& b);
} // namespace Quat

namespace Vec {
inline PrPoint3 Lerp(const PrPoint3& a, const PrPoint3& b, float t) { return a + (b - a) * t; }
inline PrPoint3 Divide(const PrPoint3& a, float s) { return a * (1.0f / s); }
inline float Length(const PrPoint3& a) { return a.Length(); }
inline PrPoint3 Cross(const PrPoint3& a, const PrPoint3& b) { return a.Cross(b); }
} // namespace Vec

} // namespace Anim
