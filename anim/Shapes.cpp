#include "anim/Shapes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Anim {

ANIM_DEFINE_TYPE(IShape, "IShape")
ANIM_DEFINE_TYPE(CBoxShape, "CBoxShape")
ANIM_DEFINE_TYPE(CCapsuleShape, "CCapsuleShape")
ANIM_DEFINE_TYPE(CSphereShape, "CSphereShape")
ANIM_DEFINE_TYPE(IConstraint, "IConstraint")
ANIM_DEFINE_TYPE(CFixedConstraint, "CFixedConstraint")
ANIM_DEFINE_TYPE(CConeTwistConstraint, "CConeTwistConstraint")
ANIM_DEFINE_TYPE(CHingeConstraint, "CHingeConstraint")

namespace {

// The centre and half size of the points' bounding box; false without points.
bool ShapePointsBox(const std::vector<PrPoint3>& points, PrPoint3& centre, PrPoint3& half) {
    if (points.empty()) return false;
    PrPoint3 lo = points.front();
    PrPoint3 hi = points.front();
    for (const PrPoint3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    half = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
    return true;
}

} // namespace

void CBoxShape::Scale(float factor) { m_kHalfExtent = m_kHalfExtent * factor; }

void CBoxShape::FitToPoints(const std::vector<PrPoint3>& points) {
    if (!ShapePointsBox(points, m_kCentre, m_kHalfExtent)) {
        m_kCentre = {0.0f, 0.0f, 0.0f};
        m_kHalfExtent = {0.0f, 0.0f, 0.0f};
    }
}

std::string CBoxShape::Describe(const char* label) const {
    std::ostringstream out;
    out << label << " [ " << m_kHalfExtent.x << " , " << m_kHalfExtent.y << " , " << m_kHalfExtent.z << " ]";
    return out.str();
}

std::string CBoxShape::ToString() const { return Describe("Box"); }

bool CBoxShape::IsTooSmall() const {
    return m_kHalfExtent.x < kMinimum || m_kHalfExtent.y < kMinimum || m_kHalfExtent.z < kMinimum;
}

void CBoxShape::ClampToMinimum() {
    m_kHalfExtent = {std::max(m_kHalfExtent.x, kMinimum), std::max(m_kHalfExtent.y, kMinimum),
                     std::max(m_kHalfExtent.z, kMinimum)};
}

std::string CCapsuleShape::ToString() const { return Describe("Capsule"); }

void CSphereShape::Scale(float factor) { m_fRadius *= factor; }

void CSphereShape::FitToPoints(const std::vector<PrPoint3>& points) {
    PrPoint3 half;
    if (!ShapePointsBox(points, m_kCentre, half)) {
        m_kCentre = {0.0f, 0.0f, 0.0f};
        m_fRadius = 0.0f;
        return;
    }
    float largest = 0.0f;
    for (const PrPoint3& p : points) largest = std::max(largest, (p - m_kCentre).SqrLength());
    m_fRadius = std::sqrt(largest);
}

std::string CSphereShape::ToString() const {
    std::ostringstream out;
    out << "Sphere [ " << m_fRadius << " ]";
    return out.str();
}

bool CSphereShape::IsTooSmall() const { return m_fRadius < kMinimum; }

void CSphereShape::ClampToMinimum() { m_fRadius = std::max(m_fRadius, kMinimum); }

} // namespace Anim
