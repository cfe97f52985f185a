#include "Sdk/Utility/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace Sdk {

SAngles QuaternionToAngles(float w, float x, float y, float z) {
    constexpr double kHalfPi = 1.57079632679489661923;
    const double qw = w, qx = x, qy = y, qz = z;
    const double s = std::clamp(2.0 * (qw * qy - qx * qz), -1.0, 1.0);

    SAngles angles;
    if (std::fabs(s) > 0.999999) {
        const double sign = s > 0.0 ? 1.0 : -1.0;
        angles.x = 0.0f;
        angles.y = static_cast<float>(-kHalfPi * sign);
        angles.z = static_cast<float>(2.0 * sign * std::atan2(qx, qw));
        return angles;
    }
    angles.x = static_cast<float>(-std::atan2(2.0 * (qw * qx + qy * qz), 1.0 - 2.0 * (qx * qx + qy * qy)));
    angles.y = static_cast<float>(-std::asin(s));
    angles.z = static_cast<float>(-std::atan2(2.0 * (qw * qz + qx * qy), 1.0 - 2.0 * (qy * qy + qz * qz)));
    return angles;
}

void QuaternionToAngles(const float quaternion[4], float angles[3]) {
    const SAngles a = QuaternionToAngles(quaternion[0], quaternion[1], quaternion[2], quaternion[3]);
    angles[0] = a.x;
    angles[1] = a.y;
    angles[2] = a.z;
}

} // namespace Sdk
