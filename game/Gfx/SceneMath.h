#pragma once
// Small shared operations of the 3D match scene: vector, matrix and bound
// arithmetic on the engine's value types, the pitch-rectangle test, reading
// and formatting values in configuration text, case-insensitive substring
// tests, and function objects that search a scene graph during a traversal
// or along a parent chain.
//
// Function objects: each is called for every object of a traversal and
// returns true to go on, false to stop. A find-first object holds a result
// slot and an optional name (compared case-insensitively as a whole; an
// object without a name is the empty text); it stops at once when the slot
// is filled, and stores the first object of its kind that matches.

#include <cstdint>
#include <string>

#include "engine3d/main/PrMath.h"

class PrAVObject;
class PrCamera;
class PrGeometry;
class PrNode;
class PrObject;

namespace KR {

// ---------------------------------------------------------------- vectors
float Vec2LengthSq(const PrPoint2& v);
float Vec2Length(const PrPoint2& v);
float Vec3Length(const PrPoint3& v);
// Below a length of 1e-6 the vector becomes zero; otherwise it is scaled to L.
void Vec2SetLength(PrPoint2& v, float length);
void Vec3SetLength(PrPoint3& v, float length);
void ScaleVector(PrPoint3& out, float s, const PrPoint3& v);
// out = a x b; out may be a or b.
void CrossProduct(PrPoint3& out, const PrPoint3& a, const PrPoint3& b);
// out_i = row_i(M) . v; out may be v.
void Matrix3MulVector(PrPoint3& out, const PrMatrix3& m, const PrPoint3& v);
void Matrix3Identity(PrMatrix3& m);
PrPoint2 UnitAxis2(int k);
PrPoint3 UnitAxis3(int k);
void NegateQuaternion(PrQuaternion& out, const PrQuaternion& q);
// out.scale = A.scale B.scale; out.matrix = A.matrix B.matrix;
// out.translation = A.translation + A.scale (A.matrix B.translation).
void TransformCompose(PrTransform& out, const PrTransform& a, const PrTransform& b);
// Squared distance from p to the infinite line through o along d.
float PointLineDistanceSq(const PrPoint3& p, const PrPoint3& o, const PrPoint3& d);
void BuildBasisFromDirection(const PrPoint3& dir, PrPoint3& up, PrPoint3& side);
// 2 when the bound lies wholly on the negative side, 1 on the positive side,
// 0 when it straddles the plane (touching counts as on one side).
int BoundWhichSide(const PrBound& bound, const PrPlane& plane);

// ---------------------------------------------------------------- text
// "(a, b, c, d)" into four floats; false (output untouched) when the text is
// not of that shape.
bool ParseFloat4(const std::string& text, float out[4]);
std::string FormatFloat(const char* format, float value);
std::string FormatFloat2(const char* format, float a, float b);
// Both upper-cased, then a substring test.
bool ContainsNoCase(const std::string& text, const std::string& part);
// Whole, case-insensitive equality.
bool EqualsNoCase(const std::string& a, const std::string& b);

// ---------------------------------------------------------------- scene search
struct CFindFirstNode {
    PrNode** ppResult;
    std::string strName;
    bool bNamed;
    explicit CFindFirstNode(PrNode** slot) : ppResult(slot), bNamed(false) {}
    CFindFirstNode(PrNode** slot, const std::string& name) : ppResult(slot), strName(name), bNamed(true) {}
    bool operator()(PrObject* object) const;
};
struct CFindFirstGeometry {
    PrGeometry** ppResult;
    std::string strName;
    bool bNamed;
    explicit CFindFirstGeometry(PrGeometry** slot) : ppResult(slot), bNamed(false) {}
    CFindFirstGeometry(PrGeometry** slot, const std::string& name) : ppResult(slot), strName(name), bNamed(true) {}
    bool operator()(PrObject* object) const;
};
struct CFindFirstSceneObject {
    PrAVObject** ppResult;
    std::string strName;
    bool bNamed;
    explicit CFindFirstSceneObject(PrAVObject** slot) : ppResult(slot), bNamed(false) {}
    CFindFirstSceneObject(PrAVObject** slot, const std::string& name) : ppResult(slot), strName(name), bNamed(true) {}
    bool operator()(PrObject* object) const;
};
struct CFindFirstCamera {
    PrCamera** ppResult;
    std::string strName;
    bool bNamed;
    explicit CFindFirstCamera(PrCamera** slot) : ppResult(slot), bNamed(false) {}
    CFindFirstCamera(PrCamera** slot, const std::string& name) : ppResult(slot), strName(name), bNamed(true) {}
    bool operator()(PrObject* object) const;
};
// Stops at a node named "Root"; stores the first geometry met before it.
struct CFindFirstGeometryOutsideRoot {
    PrGeometry** ppResult;
    explicit CFindFirstGeometryOutsideRoot(PrGeometry** slot) : ppResult(slot) {}
    bool operator()(PrObject* object) const;
};

// Depth-first, parent before children, children in slot order; false when the
// function object stopped the walk.
template <class F>
bool TraverseScene(PrAVObject* object, const F& function);
// Applies the function object to the start and, while it goes on and the
// object is a node, to its parent; ends at a non-node, a stop or no parent.
template <class F>
void WalkParentChain(PrAVObject* start, const F& function);

// The first node of that name (case-insensitive) below and including root.
PrNode* FindNodeNoCase(PrAVObject* root, const std::string& name);

} // namespace KR

#include "game/Gfx/SceneMath.inl"
