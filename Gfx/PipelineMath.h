#pragma once
// Value operations of the render pipeline on the engine's types: vector
// helpers, plane sides, swept spheres against a camera's frustum, 4 x 4
// matrices for the shadow projection and the symmetric random float.

#include <cstdint>

#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrMath.h"

namespace Gfx {

// Normalised cross product; (0, 0, 0) when its length is not above 1e-6.
PrPoint3 UnitCross(const PrPoint3& a, const PrPoint3& b);
// UnitCross of the vector with the world axis least aligned with it.
PrPoint3 Perpendicular(const PrPoint3& v);
// 2 on the negative side, 1 on the positive side, 0 on the plane.
int PlaneSide(const PrPlane& plane, const PrPoint3& point);
// True when the sphere moving from start to end stays wholly behind the plane.
bool SweptSphereOutside(const PrPlane& plane, const PrPoint3& start, const PrPoint3& end, float radius);
// False without a camera or when the swept sphere is outside one of the
// camera's six world frustum planes; true when it may meet the frustum.
bool SweptSphereInFrustum(const PrCamera* camera, const PrPoint3& start, const PrPoint3& end, float radius);
// Stores the frustum with near raised to at least far / the engine's maximum
// far-to-near ratio and its minimum near distance (PrCamera::SetFrustumClamped).
void SetFrustumClamped(PrCamera* camera, const PrFrustum& frustum);
// 2 r / 32767 - 1 for a generator value r of 0 to 32767.
float SymmetricRandom(int value);
// The next symmetric random float of the pipeline's own generator.
float SymmetricRandom();

// 16 floats by rows acting on column vectors: a point p becomes M (p, 1).
struct CMatrix4 {
    float m[4][4] = {};

    static CMatrix4 Identity();
    static CMatrix4 FromValues(const float values[16]);
    static CMatrix4 FromRotation(const PrMatrix3& rotation, const PrPoint3& translation);
    static CMatrix4 Frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static CMatrix4 LookAt(const PrPoint3& eye, const PrPoint3& forward, const PrPoint3& up);
    // out = a b; out must be neither operand.
    static void Multiply(const CMatrix4& a, const CMatrix4& b, CMatrix4& out);

    // (q.x, q.y, q.z) / q.w with q = M (p, 1).
    PrPoint3 TransformPoint(const PrPoint3& p) const;
    // The transpose with its third column negated.
    CMatrix4 MirroredTranspose() const;
    // diag(1, 1, -1, 1) M^T Z, Z mapping a row vector's z to 0.5 (w - z).
    CMatrix4 MirroredTransposeDepthBias() const;
};

} // namespace Gfx
