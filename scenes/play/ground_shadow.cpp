#include "scenes/play/ground_shadow.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render.h"

namespace scenes::play {
namespace {

// A unit square, opaque black in its middle fading to nothing at its edge.
engine::MeshPtr BlobMesh() {
  static engine::MeshPtr mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "ground_shadow";
    const float in = 0.32f, out = 0.5f;
    const float xs[4][2] = {{-in, -in}, {in, -in}, {in, in}, {-in, in}};
    const float os[4][2] = {{-out, -out}, {out, -out}, {out, out}, {-out, out}};
    for (auto& p : xs) {
      m->vertices.push_back({p[0], 0, p[1]});
      m->colors.push_back({0, 0, 0, 1});
    }
    for (auto& p : os) {
      m->vertices.push_back({p[0], 0, p[1]});
      m->colors.push_back({0, 0, 0, 0});
    }
    m->normals.assign(8, engine::Vec3(0, 1, 0));
    m->indices = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < 4; ++i) {
      uint32_t j = (i + 1) % 4;
      m->indices.insert(m->indices.end(), {i, 4 + i, 4 + j, i, 4 + j, j});
    }
    return m;
  }();
  return mesh;
}

// Lives on the shadow's object: whichever of the shadow and its owner is freed first, the other lets
// go of it (a scene's objects are freed root by root). Destructors, not destroy hooks: a shadow made
// inside a prefab's builder is a root of its own that the builder's hooks never reach.
class ShadowLink : public engine::Component {
 public:
  GroundShadow* owner = nullptr;
  ~ShadowLink() override {
    if (owner) owner->blob = nullptr;
  }
};

}  // namespace

engine::Vec3 SunDirection() { return engine::EulerDegrees(kSunEuler) * engine::Vec3(0, 0, 1); }

GroundShadow* GroundShadow::Add(engine::GameObject* owner, float width, float length, engine::Vec3 centre,
                                float rideHeight, float height) {
  auto& e = owner->engine();
  auto* s = owner->AddComponent<GroundShadow>();
  s->rideHeight = rideHeight;
  s->height = height;
  s->centre = centre;
  s->blob = e.CreateObject(owner->name + "Shadow");
  s->blob->AddComponent<ShadowLink>()->owner = s;
  s->blob->SetLocalScale({width, 1, length});
  auto* r = s->blob->AddComponent<engine::MeshRenderer>();
  r->mesh = BlobMesh();
  static engine::MaterialPtr shade = engine::MakeMaterial("GroundShadow", {0, 0, 0, 0.5f}, "unlit");
  r->material = shade;
  return s;
}

void GroundShadow::OnEnable() {
  if (blob) blob->SetActive(true);
}
void GroundShadow::OnDisable() {
  if (blob) blob->SetActive(false);
}
void GroundShadow::OnDestroy() {
  if (blob && !blob->destroyed()) gameObject()->engine().Destroy(blob);
}
GroundShadow::~GroundShadow() {
  if (!blob) return;
  if (auto* link = blob->GetComponent<ShadowLink>()) link->owner = nullptr;
}

void GroundShadow::LateUpdate() {
  if (!blob || !engine().watched()) return;
  auto* o = gameObject();
  // Flat on the ground under the body, pushed away from the sun by half the body's height.
  static const engine::Vec3 sun = SunDirection();
  static const engine::Vec3 fall = engine::Vec3(sun.x, 0, sun.z) * (0.5f / std::max(0.2f, -sun.y));
  engine::Vec3 fwd = o->forward();
  fwd.y = 0;
  float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
  engine::Vec3 p = o->position() + o->rotation() * centre;
  p.y = o->position().y - rideHeight + 0.05f;
  blob->SetPositionAndRotation(p + fall * height, engine::EulerDegrees({0, yaw, 0}));
}

}  // namespace scenes::play
