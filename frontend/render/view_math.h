#pragma once
// Camera matrices and colour helpers shared by the scene renderer's passes.
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math.h"
#include "engine/render.h"

namespace frontend {

inline engine::Vec3 Rgb(const engine::Color& c) { return engine::Vec3(c.r, c.g, c.b); }

// The engine's cameras look along +z with x right (left-handed); OpenGL looks along -z.
inline engine::Mat4 ViewMatrix(engine::Vec3 pos, engine::Quat rot) {
  engine::Mat4 world = glm::translate(engine::Mat4(1), pos) * glm::mat4_cast(rot);
  return glm::scale(engine::Mat4(1), engine::Vec3(1, 1, -1)) * glm::inverse(world);
}

inline engine::Mat4 Projection(const engine::Camera& cam, float aspect) {
  float nearClip = std::max(cam.nearClip, 0.01f), farClip = std::max(cam.farClip, nearClip + 1);
  if (cam.orthographic) {
    float h = cam.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  float fov = std::clamp(cam.fieldOfView, 1.f, 179.f);
  return glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
}

}  // namespace frontend
