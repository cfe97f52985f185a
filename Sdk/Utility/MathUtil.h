#pragma once
// Small maths helpers of the kit.

namespace Sdk {

// Angles in radians about the x, y and z axes.
struct SAngles {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Angles of a unit quaternion (w, x, y, z). The engine's rotations about an
// axis turn clockwise when looking down the axis, so the angles are those of
// the rotation Rz(z) * Ry(y) * Rx(x) built with clockwise rotations (the
// negated angles of the usual counter-clockwise z-y-x decomposition).
// The middle angle comes from s = 2(wy - xz) clamped to -1..1: y = -asin(s).
// When |s| exceeds 0.999999 the x and z turns cannot be told apart: x is 0,
// y is -pi/2 times the sign of s, and z carries the whole turn.
SAngles QuaternionToAngles(float w, float x, float y, float z);
// The same with the quaternion as {w, x, y, z} and the angles as {x, y, z}.
void QuaternionToAngles(const float quaternion[4], float angles[3]);

} // namespace Sdk
