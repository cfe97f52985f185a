#pragma once
// Value types of the scene graph and the rules the update and culling passes
// rely on: points, 3x3 rotations, transforms with uniform scale, bounding
// spheres, planes, quaternions and colours. All arithmetic is in 32-bit floats.

#include <cmath>
#include <cstdint>
#include <string>

struct PrPoint2 {
    float x = 0.0f, y = 0.0f;
    bool operator==(const PrPoint2&) const = default;
};

struct PrPoint3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr PrPoint3() = default;
    constexpr PrPoint3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    bool operator==(const PrPoint3&) const = default;
    PrPoint3 operator+(const PrPoint3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    PrPoint3 operator-(const PrPoint3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    PrPoint3 operator-() const { return {-x, -y, -z}; }
    PrPoint3 operator*(float s) const { return {x * s, y * s, z * s}; }
    PrPoint3 operator/(float s) const { return {x / s, y / s, z / s}; }
    PrPoint3& operator+=(const PrPoint3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    PrPoint3& operator-=(const PrPoint3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    float Dot(const PrPoint3& o) const { return x * o.x + y * o.y + z * o.z; }
    PrPoint3 Cross(const PrPoint3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Normalises in place and returns the length; a vector not longer than 1e-6
    // becomes zero and 0 is returned.
    float Unitize();

    static const PrPoint3 ZERO;
};
inline PrPoint3 operator*(float s, const PrPoint3& p) { return p * s; }

struct PrQuaternion;

struct PrColor {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    bool operator==(const PrColor&) const = default;
};

struct PrColorA {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    bool operator==(const PrColorA&) const = default;
};

class PrMatrix3 {
public:
    PrMatrix3() { MakeIdentity(); }
    PrMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    float& operator()(int r, int c) { return m[r][c]; }
    float operator()(int r, int c) const { return m[r][c]; }
    bool operator==(const PrMatrix3& o) const;

    void MakeIdentity();
    void MakeZero();
    void MakeXRotation(float angle);
    void MakeYRotation(float angle);
    void MakeZRotation(float angle);
    // Rotation about the unit axis (x, y, z).
    void MakeRotation(float angle, float x, float y, float z);
    void FromEulerAnglesXYZ(float ax, float ay, float az);
    // Column j of the matrix is cj.
    void FromColumns(const PrPoint3& c0, const PrPoint3& c1, const PrPoint3& c2);
    void SetColumn(int c, const PrPoint3& v) { m[0][c] = v.x; m[1][c] = v.y; m[2][c] = v.z; }
    PrPoint3 GetColumn(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
    PrPoint3 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2]}; }

    PrMatrix3 operator*(const PrMatrix3& o) const;
    PrPoint3 operator*(const PrPoint3& v) const;
    PrMatrix3 operator+(const PrMatrix3& o) const;
    PrMatrix3 operator-(const PrMatrix3& o) const;
    PrMatrix3 operator*(float s) const;
    PrMatrix3 Transpose() const;
    // Named forms of the operators.
    PrMatrix3 Multiply(const PrMatrix3& o) const { return *this * o; }
    PrPoint3 MultiplyPoint(const PrPoint3& v) const { return *this * v; }
    PrMatrix3 Add(const PrMatrix3& o) const { return *this + o; }
    PrMatrix3 Subtract(const PrMatrix3& o) const { return *this - o; }
    PrMatrix3 Scale(float s) const { return *this * s; }
    PrMatrix3 ScaleBy(float s) const { return *this * s; }
    // The rotation as a quaternion (w first).
    PrQuaternion ToQuaternion() const;
    // Transpose of this times o.
    PrMatrix3 TransposeTimes(const PrMatrix3& o) const;
    PrPoint3 TransposeTimesPoint(const PrPoint3& v) const;
    // Adjugate / determinant; false (out holding the adjugate) when
    // |determinant| <= 1e-6.
    bool Inverse(PrMatrix3& out) const;
    // Every element of magnitude <= 1e-8 that is not 0 becomes 0.
    void SnapToZero();
    // Eigen decomposition of a symmetric matrix (one Householder reduction to
    // tridiagonal form, then QL with implicit shifts, at most 32 rounds): the
    // eigenvalues (not sorted) and their unit eigenvectors, a right-handed set.
    // False when the iteration does not converge.
    bool EigenSolveSymmetric(float values[3], PrPoint3 vectors[3]) const;

    float m[3][3];
};
// v as a row vector times the matrix (the transpose times v).
inline PrPoint3 operator*(const PrPoint3& v, const PrMatrix3& m) { return m.TransposeTimesPoint(v); }

struct PrQuaternion {
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr PrQuaternion() = default;
    constexpr PrQuaternion(float fw, float fx, float fy, float fz) : w(fw), x(fx), y(fy), z(fz) {}
    bool operator==(const PrQuaternion&) const = default;

    PrQuaternion operator+(const PrQuaternion& q) const { return {w + q.w, x + q.x, y + q.y, z + q.z}; }
    PrQuaternion operator-(const PrQuaternion& q) const { return {w - q.w, x - q.x, y - q.y, z - q.z}; }
    PrQuaternion operator*(float s) const { return {w * s, x * s, y * s, z * s}; }
    // Hamilton product.
    PrQuaternion operator*(const PrQuaternion& q) const;
    PrQuaternion Conjugate() const { return {w, -x, -y, -z}; }
    // Named forms of the operators.
    PrQuaternion Add(const PrQuaternion& q) const { return *this + q; }
    PrQuaternion Subtract(const PrQuaternion& q) const { return *this - q; }
    PrQuaternion Scale(float s) const { return *this * s; }
    PrQuaternion Multiply(const PrQuaternion& q) const { return *this * q; }
    PrQuaternion Negate() const { return {-w, -x, -y, -z}; }
    bool Equals(const PrQuaternion& q) const { return *this == q; }
    void Set(float fw, float fx, float fy, float fz) { *this = {fw, fx, fy, fz}; }
    PrQuaternion UnitInverse() const { return Conjugate(); }
    float Dot(const PrQuaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }

    void FromAngleAxis(float angle, const PrPoint3& axis);
    void ToAngleAxis(float& angle, PrPoint3& axis) const;
    void FromRotation(const PrMatrix3& m);
    void ToRotation(PrMatrix3& m) const;
    void Normalize();
    void FastNormalize();
    PrQuaternion Exp() const;
    PrQuaternion Log() const;
    void SnapToZero();

    static float FastSlerpCorrection(float t, float cosAngle);
    // Fast approximate interpolation (p and q taken as they are, not flipped to
    // the same side); FastSlerp is the same operation.
    static PrQuaternion Slerp(float t, const PrQuaternion& p, const PrQuaternion& q);
    static PrQuaternion FastSlerp(float t, const PrQuaternion& p, const PrQuaternion& q) { return Slerp(t, p, q); }
    static PrQuaternion Intermediate(const PrQuaternion& prev, const PrQuaternion& cur, const PrQuaternion& next);
    static PrQuaternion Squad(float t, const PrQuaternion& p, const PrQuaternion& a, const PrQuaternion& b,
                              const PrQuaternion& q);
};

inline PrQuaternion operator*(float s, const PrQuaternion& q) { return q * s; }

// Rotation, translation and uniform scale; T(p) = t + s (R p).
struct PrTransform {
    PrMatrix3 m_Rotate;
    PrPoint3 m_Translate;
    float m_fScale = 1.0f;

    void MakeIdentity();
    bool operator==(const PrTransform& o) const;
    PrPoint3 operator*(const PrPoint3& p) const { return m_Translate + (m_Rotate * p) * m_fScale; }
    // This after o (world = parent * local).
    PrTransform operator*(const PrTransform& o) const;
    void Invert(PrTransform& out) const;
};

struct PrBound {
    PrPoint3 m_kCenter;
    float m_fRadius = 0.0f;

    bool operator==(const PrBound&) const = default;
    // Sphere of n points: middle of the per-axis extremes, radius to the farthest point.
    void ComputeFromPoints(uint32_t count, const PrPoint3* points);
    // Merges b into this sphere.
    void Merge(const PrBound& b);
    void Update(const PrBound& b, const PrTransform& t);
};

// The plane normal . p = constant.
struct PrPlane {
    PrPoint3 m_kNormal;
    float m_fConstant = 0.0f;

    PrPlane() = default;
    PrPlane(const PrPoint3& normal, float constant) : m_kNormal(normal), m_fConstant(constant) {}
    PrPlane(const PrPoint3& normal, const PrPoint3& point) : m_kNormal(normal), m_fConstant(normal.Dot(point)) {}
    bool operator==(const PrPlane&) const = default;
    float Distance(const PrPoint3& p) const { return m_kNormal.Dot(p) - m_fConstant; }
    // -1 wholly negative side, 1 wholly positive side, 0 both.
    int WhichSide(const PrBound& b) const;
};

// pi for x <= -1, 0 for x >= 1, acos otherwise.
float PrACos(float x);
// out[i] = offset + halfRange * (in[i] / 32767).
void PrDecodeInt16Array(uint32_t count, const int16_t* in, float* out, float offset, float halfRange);
// Batch routines.
void PrTransformPoints(uint32_t count, const PrPoint3* src, PrPoint3* dst, const PrTransform& t);
void PrRotateVectors(uint32_t count, const PrPoint3* src, PrPoint3* dst, const PrMatrix3& m);
// Fast normalisation through the square-root table; zero vectors stay zero.
void PrFastNormalize(PrPoint3& p);
void PrNormalizeArray(uint32_t count, PrPoint3* points);
// The same over points stride bytes apart.
void PrNormalizeArray(void* points, uint16_t count, uint32_t stride);
// dst[i] += s * src[i].
void PrAddScaled(PrPoint3* dst, float s, const PrPoint3* src, uint32_t count);
