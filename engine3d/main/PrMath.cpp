#include "engine3d/main/PrMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numbers>

const PrPoint3 PrPoint3::ZERO{0.0f, 0.0f, 0.0f};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Mantissas of the square roots of 1 + i/128 (entries 0-127) and of
// 2 + 2i/128 (entries 128-255).
const std::array<uint32_t, 256>& SqrtTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 128; ++i) {
            t[i] = std::bit_cast<uint32_t>(std::sqrt(std::bit_cast<float>((i | 0x3F80u) << 16))) & 0x7FFFFFu;
            t[128 + i] = std::bit_cast<uint32_t>(std::sqrt(std::bit_cast<float>((i | 0x4000u) << 16))) & 0x7FFFFFu;
        }
        return t;
    }();
    return table;
}

float FastSqrt(float v) {
    if (!(v > 0.0f)) return 0.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    const int32_t e = static_cast<int32_t>((bits >> 23) & 0xFF) - 127;
    const uint32_t top = (bits >> 16) & 0x7F;
    const bool odd = (e & 1) != 0;
    const uint32_t mant = SqrtTable()[(odd ? 128u : 0u) + top];
    const int32_t half = (e - (odd ? 1 : 0)) / 2;
    return std::bit_cast<float>((static_cast<uint32_t>(half + 127) << 23) | mant);
}

} // namespace

float PrPoint3::Unitize() {
    const float len = Length();
    if (len > 1e-6f) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
        z *= inv;
    } else {
        x = y = z = 0.0f;
        return 0.0f;
    }
    return len;
}

void PrFastNormalize(PrPoint3& p) {
    const float len = FastSqrt(p.SqrLength());
    if (len > 0.0f) {
        const float inv = 1.0f / len;
        p.x *= inv;
        p.y *= inv;
        p.z *= inv;
    }
}

void PrNormalizeArray(uint32_t count, PrPoint3* points) {
    for (uint32_t i = 0; i < count; ++i) PrFastNormalize(points[i]);
}

void PrNormalizeArray(void* points, uint16_t count, uint32_t stride) {
    auto* bytes = static_cast<unsigned char*>(points);
    for (uint32_t i = 0; i < count; ++i) {
        PrPoint3 p;
        std::memcpy(&p, bytes + i * stride, sizeof(p));
        PrFastNormalize(p);
        std::memcpy(bytes + i * stride, &p, sizeof(p));
    }
}

void PrAddScaled(PrPoint3* dst, float s, const PrPoint3* src, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) dst[i] += src[i] * s;
}

PrMatrix3::PrMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                     float m22) {
    m[0][0] = m00; m[0][1] = m01; m[0][2] = m02;
    m[1][0] = m10; m[1][1] = m11; m[1][2] = m12;
    m[2][0] = m20; m[2][1] = m21; m[2][2] = m22;
}

bool PrMatrix3::operator==(const PrMatrix3& o) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != o.m[r][c]) return false;
    return true;
}

void PrMatrix3::MakeIdentity() { *this = PrMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1); }
void PrMatrix3::MakeZero() { *this = PrMatrix3(0, 0, 0, 0, 0, 0, 0, 0, 0); }

void PrMatrix3::MakeXRotation(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = PrMatrix3(1, 0, 0, 0, c, s, 0, -s, c);
}

void PrMatrix3::MakeYRotation(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = PrMatrix3(c, 0, -s, 0, 1, 0, s, 0, c);
}

void PrMatrix3::MakeZRotation(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = PrMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void PrMatrix3::MakeRotation(float a, float x, float y, float z) {
    const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    *this = PrMatrix3(c + t * x * x, t * x * y + s * z, t * x * z - s * y,
                      t * x * y - s * z, c + t * y * y, t * y * z + s * x,
                      t * x * z + s * y, t * y * z - s * x, c + t * z * z);
}

void PrMatrix3::FromEulerAnglesXYZ(float ax, float ay, float az) {
    PrMatrix3 rx, ry, rz;
    rx.MakeXRotation(ax);
    ry.MakeYRotation(ay);
    rz.MakeZRotation(az);
    *this = rx * ry * rz;
}

void PrMatrix3::FromColumns(const PrPoint3& c0, const PrPoint3& c1, const PrPoint3& c2) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
}

bool PrMatrix3::EigenSolveSymmetric(float values[3], PrPoint3 vectors[3]) const {
    // Householder reduction to tridiagonal form: diagonal d, off-diagonal e,
    // the reduction kept in r.
    float d[3], e[3] = {0.0f, 0.0f, 0.0f};
    PrMatrix3 r;
    bool reflection = false;
    d[0] = m[0][0];
    if (std::fabs(m[0][2]) >= 1e-8f) {
        const float length = std::sqrt(m[0][1] * m[0][1] + m[0][2] * m[0][2]);
        const float u0 = m[0][1] / length, u1 = m[0][2] / length;
        const float q = 2.0f * u0 * m[1][2] + u1 * (m[2][2] - m[1][1]);
        d[1] = m[1][1] + u1 * q;
        d[2] = m[2][2] - u1 * q;
        e[0] = length;
        e[1] = m[1][2] - u0 * q;
        r = PrMatrix3(1, 0, 0, 0, u0, u1, 0, u1, -u0);
        reflection = true;
    } else {
        d[1] = m[1][1];
        d[2] = m[2][2];
        e[0] = m[0][1];
        e[1] = m[1][2];
    }
    // QL iteration with implicit shifts, every rotation accumulated into r.
    constexpr int MAX_ROUNDS = 32;
    for (int i0 = 0; i0 < 3; ++i0) {
        int round = 0;
        for (; round < MAX_ROUNDS; ++round) {
            int i2 = i0;
            for (; i2 <= 1; ++i2) {
                const float sum = std::fabs(d[i2]) + std::fabs(d[i2 + 1]);
                if (std::fabs(e[i2]) + sum == sum) break;
            }
            if (i2 == i0) break;
            float g0 = (d[i0 + 1] - d[i0]) / (2.0f * e[i0]);
            float g1 = std::sqrt(g0 * g0 + 1.0f);
            g0 = d[i2] - d[i0] + e[i0] / (g0 + (g0 < 0.0f ? -g1 : g1));
            float sine = 1.0f, cosine = 1.0f, shift = 0.0f;
            for (int i3 = i2 - 1; i3 >= i0; --i3) {
                const float g2 = sine * e[i3], g3 = cosine * e[i3];
                if (std::fabs(g2) >= std::fabs(g0)) {
                    cosine = g0 / g2;
                    g1 = std::sqrt(cosine * cosine + 1.0f);
                    e[i3 + 1] = g2 * g1;
                    sine = 1.0f / g1;
                    cosine *= sine;
                } else {
                    sine = g2 / g0;
                    g1 = std::sqrt(sine * sine + 1.0f);
                    e[i3 + 1] = g0 * g1;
                    cosine = 1.0f / g1;
                    sine *= cosine;
                }
                g0 = d[i3 + 1] - shift;
                g1 = (d[i3] - g0) * sine + 2.0f * g3 * cosine;
                shift = sine * g1;
                d[i3 + 1] = g0 + shift;
                g0 = cosine * g1 - g3;
                for (int row = 0; row < 3; ++row) {
                    const float v = r.m[row][i3 + 1];
                    r.m[row][i3 + 1] = sine * r.m[row][i3] + cosine * v;
                    r.m[row][i3] = cosine * r.m[row][i3] - sine * v;
                }
            }
            d[i0] -= shift;
            e[i0] = g0;
            e[i2] = 0.0f;
        }
        if (round == MAX_ROUNDS) return false;
    }
    for (int i = 0; i < 3; ++i) {
        values[i] = d[i];
        vectors[i] = r.GetColumn(i);
    }
    if (reflection) vectors[2] = -vectors[2];
    return true;
}

PrMatrix3 PrMatrix3::operator*(const PrMatrix3& o) const {
    PrMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

PrPoint3 PrMatrix3::operator*(const PrPoint3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

PrMatrix3 PrMatrix3::operator+(const PrMatrix3& o) const {
    PrMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] + o.m[i][j];
    return r;
}

PrMatrix3 PrMatrix3::operator-(const PrMatrix3& o) const {
    PrMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
    return r;
}

PrMatrix3 PrMatrix3::operator*(float s) const {
    PrMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * s;
    return r;
}

PrMatrix3 PrMatrix3::Transpose() const {
    return PrMatrix3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}

PrMatrix3 PrMatrix3::TransposeTimes(const PrMatrix3& o) const { return Transpose() * o; }
PrPoint3 PrMatrix3::TransposeTimesPoint(const PrPoint3& v) const { return Transpose() * v; }

bool PrMatrix3::Inverse(PrMatrix3& out) const {
    out.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    out.m[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    out.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    out.m[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    out.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    out.m[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    out.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    out.m[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    out.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const float det = m[0][0] * out.m[0][0] + m[0][1] * out.m[1][0] + m[0][2] * out.m[2][0];
    if (std::fabs(det) <= 1e-6f) return false;
    const float inv = 1.0f / det;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] *= inv;
    return true;
}

void PrMatrix3::SnapToZero() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != 0.0f && std::fabs(m[i][j]) <= 1e-8f) m[i][j] = 0.0f;
}

PrQuaternion PrQuaternion::operator*(const PrQuaternion& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x};
}

void PrQuaternion::FromAngleAxis(float angle, const PrPoint3& axis) {
    const float h = 0.5f * angle, s = std::sin(h);
    w = std::cos(h);
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
}

void PrQuaternion::ToAngleAxis(float& angle, PrPoint3& axis) const {
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len < 0.001f) {
        angle = 0.0f;
        axis = PrPoint3::ZERO;
        return;
    }
    angle = 2.0f * PrACos(w);
    axis = PrPoint3(x, y, z) / len;
}

void PrQuaternion::FromRotation(const PrMatrix3& m) {
    const float t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0.0f) {
        const float r = std::sqrt(t + 1.0f);
        w = 0.5f * r;
        const float k = 0.5f / r;
        x = (m(2, 1) - m(1, 2)) * k;
        y = (m(0, 2) - m(2, 0)) * k;
        z = (m(1, 0) - m(0, 1)) * k;
        return;
    }
    static const int next[3] = {1, 2, 0};
    int i = m(0, 0) < m(1, 1) ? 1 : 0;
    if (m(2, 2) > m(i, i)) i = 2;
    const int j = next[i], k = next[j];
    const float r = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    float q[3];
    q[i] = 0.5f * r;
    const float h = 0.5f / r;
    w = (m(k, j) - m(j, k)) * h;
    q[j] = (m(j, i) + m(i, j)) * h;
    q[k] = (m(k, i) + m(i, k)) * h;
    x = q[0];
    y = q[1];
    z = q[2];
}

PrQuaternion PrMatrix3::ToQuaternion() const {
    PrQuaternion q;
    q.FromRotation(*this);
    return q;
}

void PrQuaternion::ToRotation(PrMatrix3& m) const {
    const float tx = 2 * x, ty = 2 * y, tz = 2 * z;
    const float twx = tx * w, twy = ty * w, twz = tz * w;
    const float txx = tx * x, txy = ty * x, txz = tz * x;
    const float tyy = ty * y, tyz = tz * y, tzz = tz * z;
    m = PrMatrix3(1 - (tyy + tzz), txy - twz, txz + twy, txy + twz, 1 - (txx + tzz), tyz - twx, txz - twy,
                  tyz + twx, 1 - (txx + tyy));
}

void PrQuaternion::Normalize() {
    const float len = std::sqrt(w * w + x * x + y * y + z * z);
    if (len > 0.0f) {
        const float inv = 1.0f / len;
        w *= inv;
        x *= inv;
        y *= inv;
        z *= inv;
    }
}

void PrQuaternion::FastNormalize() {
    const float n = w * w + x * x + y * y + z * z;
    const float c = 0.9590659737586975f, k = 1.000311017036438f;
    const float sc = std::sqrt(c);
    const float r = k / sc;
    const float g = k * -0.5f / (sc * c);
    float s = g * (n - c) + r;
    if (n <= 0.9152119755744934f) {
        s = s * (r + g * (n * s * s - c));
        if (n <= 0.6521196961402893f) s = s * (r + g * (n * s * s - c));
    }
    w *= s;
    x *= s;
    y *= s;
    z *= s;
}

PrQuaternion PrQuaternion::Exp() const {
    const float a = std::sqrt(x * x + y * y + z * z);
    const float s = std::sin(a);
    const float f = std::fabs(s) < 0.001f ? 1.0f : s / a;
    return {std::cos(a), f * x, f * y, f * z};
}

PrQuaternion PrQuaternion::Log() const {
    const float a = PrACos(w);
    const float s = std::sin(a);
    const float f = std::fabs(s) < 0.001f ? 1.0f : a / s;
    return {0.0f, f * x, f * y, f * z};
}

void PrQuaternion::SnapToZero() {
    for (float* v : {&w, &x, &y, &z})
        if (*v != 0.0f && std::fabs(*v) <= 1e-8f) *v = 0.0f;
}

float PrQuaternion::FastSlerpCorrection(float t, float cosAngle) {
    const float d = 1.0f - 0.8227969f * cosAngle;
    const float k = 0.5854922f * d * d;
    return t * (k + (t * k * (2.0f * t - 3.0f) + 1.0f));
}

PrQuaternion PrQuaternion::Slerp(float t, const PrQuaternion& p, const PrQuaternion& q) {
    const float c = p.Dot(q);
    const float u = t <= 0.5f ? FastSlerpCorrection(t, c) : 1.0f - FastSlerpCorrection(1.0f - t, c);
    PrQuaternion r = p + (q - p) * u;
    r.FastNormalize();
    return r;
}

PrQuaternion PrQuaternion::Intermediate(const PrQuaternion& prev, const PrQuaternion& cur, const PrQuaternion& next) {
    const PrQuaternion inv = cur.UnitInverse();
    const PrQuaternion sum = (inv * next).Log() + (inv * prev).Log();
    return cur * (sum * -0.25f).Exp();
}

PrQuaternion PrQuaternion::Squad(float t, const PrQuaternion& p, const PrQuaternion& a, const PrQuaternion& b,
                                 const PrQuaternion& q) {
    return Slerp(2.0f * t * (1.0f - t), Slerp(t, p, q), Slerp(t, a, b));
}

void PrTransform::MakeIdentity() {
    m_Rotate.MakeIdentity();
    m_Translate = PrPoint3::ZERO;
    m_fScale = 1.0f;
}

bool PrTransform::operator==(const PrTransform& o) const {
    return m_Rotate == o.m_Rotate && m_Translate == o.m_Translate && m_fScale == o.m_fScale;
}

PrTransform PrTransform::operator*(const PrTransform& o) const {
    PrTransform r;
    r.m_Rotate = m_Rotate * o.m_Rotate;
    r.m_Translate = m_Translate + (m_Rotate * o.m_Translate) * m_fScale;
    r.m_fScale = m_fScale * o.m_fScale;
    return r;
}

void PrTransform::Invert(PrTransform& out) const {
    out.m_Rotate = m_Rotate.Transpose();
    out.m_fScale = 1.0f / m_fScale;
    out.m_Translate = -(out.m_Rotate * m_Translate) / m_fScale;
}

void PrBound::ComputeFromPoints(uint32_t count, const PrPoint3* points) {
    if (count == 0 || !points) {
        m_kCenter = PrPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }
    PrPoint3 lo = points[0], hi = points[0];
    for (uint32_t i = 1; i < count; ++i) {
        lo.x = std::min(lo.x, points[i].x);
        lo.y = std::min(lo.y, points[i].y);
        lo.z = std::min(lo.z, points[i].z);
        hi.x = std::max(hi.x, points[i].x);
        hi.y = std::max(hi.y, points[i].y);
        hi.z = std::max(hi.z, points[i].z);
    }
    m_kCenter = (lo + hi) * 0.5f;
    float best = 0.0f;
    for (uint32_t i = 0; i < count; ++i) best = std::max(best, (points[i] - m_kCenter).SqrLength());
    m_fRadius = std::sqrt(best);
}

void PrBound::Merge(const PrBound& b) {
    const float a = b.m_fRadius - m_fRadius;
    const PrPoint3 delta = m_kCenter - b.m_kCenter;
    const float d2 = delta.SqrLength();
    if (d2 <= a * a) {
        if (a >= 0.0f) *this = b;
        return;
    }
    const float d = std::sqrt(d2);
    if (d > 1e-6f) m_kCenter = b.m_kCenter + delta * ((d - a) / (2.0f * d));
    m_fRadius = 0.5f * (m_fRadius + d + b.m_fRadius);
}

void PrBound::Update(const PrBound& b, const PrTransform& t) {
    m_kCenter = t * b.m_kCenter;
    m_fRadius = b.m_fRadius * t.m_fScale;
}

int PrPlane::WhichSide(const PrBound& b) const {
    const float d = Distance(b.m_kCenter);
    if (d <= -b.m_fRadius) return -1;
    if (d >= b.m_fRadius) return 1;
    return 0;
}

float PrACos(float x) {
    if (x <= -1.0f) return kPi;
    if (x >= 1.0f) return 0.0f;
    return std::acos(x);
}

void PrDecodeInt16Array(uint32_t count, const int16_t* in, float* out, float offset, float halfRange) {
    for (uint32_t i = 0; i < count; ++i) out[i] = offset + halfRange * (static_cast<float>(in[i]) / 32767.0f);
}

void PrTransformPoints(uint32_t count, const PrPoint3* src, PrPoint3* dst, const PrTransform& t) {
    for (uint32_t i = 0; i < count; ++i) dst[i] = t * src[i];
}

void PrRotateVectors(uint32_t count, const PrPoint3* src, PrPoint3* dst, const PrMatrix3& m) {
    for (uint32_t i = 0; i < count; ++i) dst[i] = m * src[i];
}
