#pragma once
// Where objects land on a camera's screen, for tests of what a view frames: -1..1 across each axis
// of a 16:9 view.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace test_support {

struct ScreenBox {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  bool behind = false;  // some point lies behind the camera
  float heightShare() const { return (top - bottom) / 2; }
  bool inside() const { return !behind && left >= -1 && right <= 1 && bottom >= -1 && top <= 1; }
};

// World corners of the solid box colliders of o and its children.
inline std::vector<engine::Vec3> SolidCorners(engine::GameObject* o) {
  std::vector<engine::Vec3> out;
  for (auto* b : o->GetComponentsInChildren<engine::BoxCollider>()) {
    if (b->isTrigger) continue;
    engine::Vec3 h = b->size * 0.5f;
    for (int k = 0; k < 8; ++k)
      out.push_back(b->gameObject()->TransformPoint(
          b->center + engine::Vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z)));
  }
  return out;
}

// World corners of the bounding boxes of the meshes o and its active children draw, and of their solid
// box colliders: what a view of o shows.
inline std::vector<engine::Vec3> DrawnCorners(engine::GameObject* o) {
  std::vector<engine::Vec3> out = SolidCorners(o);
  for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->vertices.empty()) continue;
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (auto v : r->mesh->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    for (int k = 0; k < 8; ++k)
      out.push_back(r->gameObject()->TransformPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
  }
  return out;
}

inline engine::Vec3 OnScreen(const engine::Camera& cam, engine::Vec3 p, float aspect = 16.0f / 9) {
  engine::GameObject* eye = cam.gameObject();
  float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  engine::Vec3 rel = p - eye->position();
  float z = glm::dot(rel, eye->forward());
  return {glm::dot(rel, eye->right()) / (z * tanHalf * aspect), glm::dot(rel, eye->up()) / (z * tanHalf), z};
}

inline ScreenBox Project(const engine::Camera& cam, const std::vector<engine::Vec3>& points) {
  ScreenBox b;
  for (auto p : points) {
    engine::Vec3 s = OnScreen(cam, p);
    if (s.z <= 0) {
      b.behind = true;
      continue;
    }
    b.left = std::min(b.left, s.x);
    b.right = std::max(b.right, s.x);
    b.bottom = std::min(b.bottom, s.y);
    b.top = std::max(b.top, s.y);
  }
  return b;
}

}  // namespace test_support
