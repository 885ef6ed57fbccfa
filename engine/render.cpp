/*
 * Builds simple triangle meshes and picks the main camera. Each shape fills vertices and indices
 * around the origin, or around a given centre for the box, then leaves the normals to
 * RecalculateNormals. Shapes repeat vertices where neighbouring faces must not share a normal. The
 * camera choice folds the cameras of active objects through one pairwise rule.
 */
#include "engine/render.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

// Sums the face normals at each vertex, then normalises. The cross product's length is twice the
// triangle's area, so large faces weigh more. Indices must lie within vertices; a trailing
// incomplete triangle is ignored.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
  }
  for (auto& n : normals) {
    float l = glm::length(n);
    // Unused vertices and those touching only zero-area triangles have no direction; they get
    // straight up instead of a division by zero.
    n = l > 1e-9f ? n / l : Vec3(0, 1, 0);
  }
  ++version;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size, Vec3 c) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  Vec3 h = size * 0.5f;
  // One quad per face so each face keeps its own normal.
  const Vec3 faces[6][4] = {
      {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}},
      {{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}},
      {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}},
      {{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}},
      {{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}},
      {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}},
  };
  for (auto& f : faces) {
    uint32_t b = uint32_t(m->vertices.size());
    for (auto& v : f) m->vertices.push_back(v + c);
    m->indices.insert(m->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  m->RecalculateNormals();
  return m;
}

// Each segment adds its own ten vertices, four for the side and six for the two cap triangles, so
// 16 segments give 160 and the sides look faceted.
std::shared_ptr<Mesh> Mesh::Cylinder(float r, float len, int seg, bool axisX) {
  auto m = std::make_shared<Mesh>();
  m->name = "cylinder";
  // Point on the rim at angle a; s is -1 or 1 and selects the end.
  auto P = [&](float a, float s) {
    float y = std::cos(a) * r, z = std::sin(a) * r;
    return axisX ? Vec3(s * len * 0.5f, y, z) : Vec3(y, s * len * 0.5f, z);
  };
  const float kTau = 6.2831853f;
  for (int i = 0; i < seg; ++i) {
    float a0 = kTau * float(i) / float(seg), a1 = kTau * float(i + 1) / float(seg);
    uint32_t b = uint32_t(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {P(a0, -1), P(a1, -1), P(a1, 1), P(a0, 1)});
    m->indices.insert(m->indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    // Caps.
    uint32_t c = uint32_t(m->vertices.size());
    Vec3 n0 = axisX ? Vec3(-len * 0.5f, 0, 0) : Vec3(0, -len * 0.5f, 0);
    m->vertices.insert(m->vertices.end(), {n0, P(a0, -1), P(a1, -1), -n0, P(a0, 1), P(a1, 1)});
    m->indices.insert(m->indices.end(), {c, c + 1, c + 2, c + 3, c + 5, c + 4});
  }
  m->RecalculateNormals();
  return m;
}

// Each ring holds segs + 1 vertices, the last repeating the first one's position to close the
// seam.
std::shared_ptr<Mesh> Mesh::Sphere(float r, int rings, int segs) {
  auto m = std::make_shared<Mesh>();
  m->name = "sphere";
  const float kPi = 3.14159265f;
  for (int i = 0; i <= rings; ++i) {
    float th = kPi * float(i) / float(rings);
    for (int j = 0; j <= segs; ++j) {
      float ph = 2 * kPi * float(j) / float(segs);
      m->vertices.push_back(r * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)));
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      // a is on ring i and b directly below it on the next: with 12 segments, i = 1 and j = 2 give
      // a = 15 and b = 28.
      uint32_t a = uint32_t(i * (segs + 1) + j), b = a + uint32_t(segs + 1);
      m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  m->RecalculateNormals();
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float w, float d) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  float x = w * 0.5f, z = d * 0.5f;
  // Wound so that the computed normal points up the y axis.
  m->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}};
  m->indices = {0, 1, 2, 0, 2, 3};
  m->RecalculateNormals();
  return m;
}

// Only the candidate is checked for being enabled and on screen; current must be null or an
// earlier result. Whether the object is active is left to the caller.
Camera* Camera::PreferMain(Camera* current, Camera* candidate) {
  if (!candidate || !candidate->enabled() || !candidate->targetTexture.empty()) return current;
  if (!current) return candidate;
  bool tagged = candidate->gameObject()->tag == "MainCamera";
  bool currentTagged = current->gameObject()->tag == "MainCamera";
  // A tag beats any depth: a tagged camera at depth -1 replaces an untagged one at depth 5. Depth
  // counts only between two tagged cameras.
  return tagged && (!currentTagged || candidate->depth > current->depth) ? candidate : current;
}

Camera* Camera::main() {
  Camera* best = nullptr;
  Engine::Current().ForEachObject([&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (auto* c : o->GetComponents<Camera>()) best = PreferMain(best, c);
  });
  return best;
}

}  // namespace engine
