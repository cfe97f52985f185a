#include "game/Gfx/SceneMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Sdk/Utility/String.h"
#include "engine3d/main/PrCamera.h"
#include "engine3d/main/PrGeometry.h"
#include "engine3d/main/PrNode.h"

namespace KR {

float Vec2LengthSq(const PrPoint2& v) {
    return v.x * v.x + v.y * v.y;
}

float Vec2Length(const PrPoint2& v) {
    return std::sqrt(Vec2LengthSq(v));
}

float Vec3Length(const PrPoint3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void Vec2SetLength(PrPoint2& v, float length) {
    const float current = Vec2Length(v);
    if (current < 1e-6f) {
        v = PrPoint2{};
        return;
    }
    const float s = length / current;
    v.x *= s;
    v.y *= s;
}

void Vec3SetLength(PrPoint3& v, float length) {
    const float current = Vec3Length(v);
    if (current < 1e-6f) {
        v = PrPoint3();
        return;
    }
    v = v * (length / current);
}

void ScaleVector(PrPoint3& out, float s, const PrPoint3& v) {
    out = PrPoint3(v.x * s, v.y * s, v.z * s);
}

void CrossProduct(PrPoint3& out, const PrPoint3& a, const PrPoint3& b) {
    const float ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    out = PrPoint3(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

void Matrix3MulVector(PrPoint3& out, const PrMatrix3& m, const PrPoint3& v) {
    const PrPoint3 in = v;
    out = PrPoint3(m.GetRow(0).Dot(in), m.GetRow(1).Dot(in), m.GetRow(2).Dot(in));
}

void Matrix3Identity(PrMatrix3& m) {
    m.MakeIdentity();
}

PrPoint2 UnitAxis2(int k) {
    if (k == 0) return PrPoint2{1.0f, 0.0f};
    if (k == 1) return PrPoint2{0.0f, 1.0f};
    return PrPoint2{};
}

PrPoint3 UnitAxis3(int k) {
    if (k == 0) return PrPoint3(1.0f, 0.0f, 0.0f);
    if (k == 1) return PrPoint3(0.0f, 1.0f, 0.0f);
    if (k == 2) return PrPoint3(0.0f, 0.0f, 1.0f);
    return PrPoint3();
}

void NegateQuaternion(PrQuaternion& out, const PrQuaternion& q) {
    out = PrQuaternion(-q.w, -q.x, -q.y, -q.z);
}

void TransformCompose(PrTransform& out, const PrTransform& a, const PrTransform& b) {
    PrTransform r;
    r.m_fScale = a.m_fScale * b.m_fScale;
    r.m_Rotate = a.m_Rotate * b.m_Rotate;
    r.m_Translate = a.m_Translate + (a.m_Rotate * b.m_Translate) * a.m_fScale;
    out = r;
}

float PointLineDistanceSq(const PrPoint3& p, const PrPoint3& o, const PrPoint3& d) {
    const PrPoint3 w = p - o;
    const float dd = d.Dot(d);
    const float t = dd != 0.0f ? d.Dot(w) / dd : 0.0f;
    return (w - d * t).SqrLength();
}

void BuildBasisFromDirection(const PrPoint3& dir, PrPoint3& up, PrPoint3& side) {
    PrPoint3 h(1.0f, 0.0f, 0.0f);
    if (std::fabs(h.Dot(dir)) > 0.999f) h = PrPoint3(0.0f, 0.0f, 1.0f);
    CrossProduct(side, h, dir);
    CrossProduct(up, dir, side);
    Vec3SetLength(side, 1.0f);
    Vec3SetLength(up, 1.0f);
}

int BoundWhichSide(const PrBound& bound, const PrPlane& plane) {
    const float s = plane.m_kNormal.Dot(bound.m_kCenter) - plane.m_fConstant;
    if (s <= -bound.m_fRadius) return 2;
    if (s >= bound.m_fRadius) return 1;
    return 0;
}

bool ParseFloat4(const std::string& text, float out[4]) {
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    float values[4];
    size_t from = open + 1;
    for (int i = 0; i < 4; ++i) {
        const size_t end = i < 3 ? text.find(',', from) : close;
        if (end == std::string::npos || end > close) return false;
        values[i] = static_cast<float>(std::strtod(text.substr(from, end - from).c_str(), nullptr));
        from = end + 1;
    }
    std::copy(values, values + 4, out);
    return true;
}

std::string FormatFloat(const char* format, float value) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, static_cast<double>(value));
    return buffer;
}

std::string FormatFloat2(const char* format, float a, float b) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, static_cast<double>(a), static_cast<double>(b));
    return buffer;
}

namespace {
bool SceneNameMatches(const PrObject* object, bool named, const std::string& name) {
    if (!named) return true;
    const auto* net = dynamic_cast<const PrObjectNET*>(object);
    return EqualsNoCase(net != nullptr ? net->GetName() : std::string(), name);
}

template <class T>
bool SceneFindFirst(PrObject* object, T** slot, bool named, const std::string& name) {
    if (*slot != nullptr) return false;
    T* typed = dynamic_cast<T*>(object);
    if (typed != nullptr && SceneNameMatches(object, named, name)) {
        *slot = typed;
        return false;
    }
    return true;
}
} // namespace

bool ContainsNoCase(const std::string& text, const std::string& part) {
    return Sdk::StrFindNoCase(text, part) != std::string::npos;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return Sdk::StrEqualNoCase(a, b);
}

bool CFindFirstNode::operator()(PrObject* object) const {
    return SceneFindFirst(object, ppResult, bNamed, strName);
}
bool CFindFirstGeometry::operator()(PrObject* object) const {
    return SceneFindFirst(object, ppResult, bNamed, strName);
}
bool CFindFirstSceneObject::operator()(PrObject* object) const {
    return SceneFindFirst(object, ppResult, bNamed, strName);
}
bool CFindFirstCamera::operator()(PrObject* object) const {
    return SceneFindFirst(object, ppResult, bNamed, strName);
}

bool CFindFirstGeometryOutsideRoot::operator()(PrObject* object) const {
    if (*ppResult != nullptr) return false;
    if (auto* node = dynamic_cast<PrNode*>(object); node != nullptr && node->GetName() == "Root") return false;
    if (auto* geometry = dynamic_cast<PrGeometry*>(object)) {
        *ppResult = geometry;
        return false;
    }
    return true;
}

PrNode* FindNodeNoCase(PrAVObject* root, const std::string& name) {
    PrNode* found = nullptr;
    TraverseScene(root, CFindFirstNode(&found, name));
    return found;
}

} // namespace KR
