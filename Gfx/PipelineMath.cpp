// Value operations of the render pipeline.
#include "Gfx/PipelineMath.h"

#include <algorithm>
#include <cmath>

namespace Gfx {

PrPoint3 UnitCross(const PrPoint3& a, const PrPoint3& b) {
    PrPoint3 c = a.Cross(b);
    c.Unitize();
    return c;
}

PrPoint3 Perpendicular(const PrPoint3& v) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    PrPoint3 axis;
    if (az < std::min(ax, ay))
        axis = PrPoint3(0, 0, 1);
    else if (ay > ax)
        axis = PrPoint3(1, 0, 0);
    else
        axis = PrPoint3(0, 1, 0);
    return UnitCross(v, axis);
}

int PlaneSide(const PrPlane& plane, const PrPoint3& point) {
    const float d = plane.m_kNormal.Dot(point) - plane.m_fConstant;
    return d < 0.0f ? 2 : (d > 0.0f ? 1 : 0);
}

bool SweptSphereOutside(const PrPlane& plane, const PrPoint3& start, const PrPoint3& end, float radius) {
    const PrPoint3 reach = plane.m_kNormal * radius;
    return PlaneSide(plane, start + reach) == 2 && PlaneSide(plane, end + reach) == 2;
}

bool SweptSphereInFrustum(const PrCamera* camera, const PrPoint3& start, const PrPoint3& end, float radius) {
    if (!camera) return false;
    for (int i = 0; i < PrCamera::MAX_PLANES; ++i)
        if (SweptSphereOutside(camera->GetPlane(i), start, end, radius)) return false;
    return true;
}

void SetFrustumClamped(PrCamera* camera, const PrFrustum& frustum) {
    if (!camera) return;
    // The engine's limits (0.1 and 10000 until the kit's 3D camera sets its own).
    camera->SetFrustumClamped(frustum);
}

float SymmetricRandom(int value) { return 2.0f * static_cast<float>(value) / 32767.0f - 1.0f; }

float SymmetricRandom() {
    // The classic linear congruential generator of the C library's rand().
    static uint32_t s_uiSeed = 1;
    s_uiSeed = s_uiSeed * 1103515245u + 12345u;
    return SymmetricRandom(static_cast<int>((s_uiSeed >> 16) & 0x7FFF));
}

CMatrix4 CMatrix4::Identity() {
    CMatrix4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
}

CMatrix4 CMatrix4::FromValues(const float values[16]) {
    CMatrix4 r;
    for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = values[i];
    return r;
}

CMatrix4 CMatrix4::FromRotation(const PrMatrix3& rotation, const PrPoint3& translation) {
    CMatrix4 r;
    const float t[3] = {translation.x, translation.y, translation.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = rotation(i, j);
        r.m[i][3] = t[i];
    }
    r.m[3][3] = 1.0f;
    return r;
}

CMatrix4 CMatrix4::Frustum(float l, float r, float b, float t, float n, float f) {
    CMatrix4 out;
    out.m[0][0] = 2.0f / (r - l);
    out.m[0][2] = (r + l) / (r - l);
    out.m[1][1] = 2.0f / (t - b);
    out.m[1][2] = (t + b) / (t - b);
    out.m[2][2] = (f + n) / (f - n);
    out.m[2][3] = 2.0f * f * n / (f - n);
    out.m[3][2] = -1.0f;
    return out;
}

CMatrix4 CMatrix4::LookAt(const PrPoint3& eye, const PrPoint3& forward, const PrPoint3& up) {
    PrPoint3 f = forward;
    f.Unitize();
    const PrPoint3 s = UnitCross(forward, up);
    const PrPoint3 u = UnitCross(s, forward);
    const PrPoint3 rows[3] = {s, u, -f};
    CMatrix4 out;
    for (int i = 0; i < 3; ++i) {
        out.m[i][0] = rows[i].x;
        out.m[i][1] = rows[i].y;
        out.m[i][2] = rows[i].z;
    }
    out.m[0][3] = -s.Dot(eye);
    out.m[1][3] = -u.Dot(eye);
    out.m[2][3] = f.Dot(eye);
    out.m[3][3] = 1.0f;
    return out;
}

void CMatrix4::Multiply(const CMatrix4& a, const CMatrix4& b, CMatrix4& out) {
    out = CMatrix4();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) out.m[i][j] += a.m[i][k] * b.m[k][j];
}

PrPoint3 CMatrix4::TransformPoint(const PrPoint3& p) const {
    float q[4];
    for (int i = 0; i < 4; ++i) q[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
    const float inv = 1.0f / q[3];
    return PrPoint3(q[0] * inv, q[1] * inv, q[2] * inv);
}

CMatrix4 CMatrix4::MirroredTranspose() const {
    CMatrix4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = m[j][i];
    for (int i = 0; i < 4; ++i) out.m[i][2] = -m[2][i];
    return out;
}

CMatrix4 CMatrix4::MirroredTransposeDepthBias() const {
    CMatrix4 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t.m[i][j] = m[j][i];
    for (int j = 0; j < 4; ++j) t.m[2][j] = -t.m[2][j];  // D negates the third row
    CMatrix4 z = Identity();
    z.m[2][2] = -0.5f;
    z.m[3][2] = 0.5f;
    CMatrix4 out;
    Multiply(t, z, out);
    return out;
}

} // namespace Gfx
