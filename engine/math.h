#pragma once
// Maths types: metres, seconds, degrees; y is up. Euler angles in degrees, 0 to 360.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// r, g, b, a in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline const Quat kIdentity{1, 0, 0, 0};

// Rotation from Euler degrees, applied z, then x, then y (yaw last), as scene tools use.
Quat EulerDegrees(Vec3 deg);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees(Vec3(x, y, z)); }
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEulerDegrees(const Quat& q);
// Wraps an angle into [0, 360).
float WrapDegrees(float deg);
// Signed smallest difference b - a in (-180, 180].
float DeltaAngle(float a, float b);

inline Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }
inline Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }

// NaN (a division by a zero maximum, say) counts as 0.
inline float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
