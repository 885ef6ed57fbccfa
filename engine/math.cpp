/*
 * Converts between Euler degrees and quaternions and wraps angles. Both conversions must keep the
 * same y * x * z order to undo each other.
 */
#include "engine/math.h"

#include <cmath>

namespace engine {

Quat EulerDegrees(Vec3 deg) {
  Vec3 r = glm::radians(deg);
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float WrapDegrees(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition above.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

float DeltaAngle(float a, float b) {
  float d = WrapDegrees(b - a);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Vec3 ToEulerDegrees(const Quat& qin) {
  // Inverse of y * x * z order.
  Quat q = glm::normalize(qin);
  Mat4 m = glm::mat4_cast(q);
  // Column-major: m[col][row]. Rotation matrix R = Ry * Rx * Rz.
  float sx = -m[2][1];
  // Rounding can pass 1, where asin gives NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    // Near ±90 pitch, yaw and roll share an axis, so yaw takes the whole turn.
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace engine
