// The frame's walk of the open scenes: the meshes to draw with their world matrices, the cameras,
// rain, canvases and the sun. The active objects are kept as flat lists in tree order, rebuilt only
// when the tree changes shape; a frame goes down the lists, recomputing the world matrices of the
// objects that moved (and of everything under them) exactly as a walk of the tree would.
#include <algorithm>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/render/view_math.h"
#include "frontend/scene_renderer.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// How far ahead of the walk the objects and components it reads next are fetched (they lie
// scattered over the heap, and the raster threads push them out of the cache between frames), and
// then, nearer, the meshes and materials those components point at.
constexpr size_t kAhead = 16, kAheadNear = 6;

Mat4 LocalMatrix(const Mat4& parent, const engine::GameObject& o) {
  return parent * glm::translate(Mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
         glm::scale(Mat4(1), o.localScale());
}

}  // namespace

void SceneRenderer::RebuildWalk(engine::Engine& engine) {
  walkNodes_.clear();
  walkParts_.clear();
  auto visit = [&](auto&& self, engine::GameObject* o, int parent) -> void {
    if (!o->activeSelf() || o->destroyed()) return;
    const int index = int(walkNodes_.size());
    walkNodes_.push_back({o, parent, int(walkParts_.size()), 0, o->poseVersion(), true, Mat4(1)});
    for (auto& c : o->components()) {
      engine::Component* comp = c.get();
      // The same order of tests as a frame's use of them: a class derived from two is taken as the first.
      PartKind kind;
      if (dynamic_cast<engine::MeshRenderer*>(comp)) kind = PartKind::kMesh;
      else if (dynamic_cast<engine::Camera*>(comp)) kind = PartKind::kCamera;
      else if (dynamic_cast<engine::ParticleSystem*>(comp)) kind = PartKind::kParticles;
      else if (dynamic_cast<engine::Canvas*>(comp)) kind = PartKind::kCanvas;
      else if (dynamic_cast<engine::Light*>(comp)) kind = PartKind::kLight;
      else continue;
      walkParts_.push_back({comp, kind, nullptr});
    }
    walkNodes_[size_t(index)].endPart = int(walkParts_.size());
    walkNodes_[size_t(index)].world = LocalMatrix(parent >= 0 ? walkNodes_[size_t(parent)].world : Mat4(1), *o);
    for (auto* k : o->children()) self(self, k, index);
  };
  for (auto* s : engine.openScenes())
    for (auto* root : s->roots) visit(visit, root, -1);
}

void SceneRenderer::DropWalkTracks() {
  for (WalkPart& p : walkParts_) p.track = nullptr;
}

void SceneRenderer::Collect(engine::Engine& engine) {
  // Meshes of a layer some camera leaves out are merged apart from the rest; when the cameras' layers
  // change (a new scene's), the merged meshes start again.
  uint32_t shared = 0xffffffffu;
  for (auto& [m, cam] : cameras_) shared &= cam->cullingMask;
  if (shared != sharedLayers_) {
    ResetBatches();
    sharedLayers_ = shared;
  }
  items_.clear();
  particles_.clear();
  cameras_.clear();
  canvases_.clear();
  const WalkKey key{&engine, engine.hierarchyEpoch, engine.componentEpoch, engine.scenesLoaded()};
  const bool rebuilt = key != walkKey_;
  if (rebuilt) {
    RebuildWalk(engine);
    walkKey_ = key;
  }
  bool sunFound = false;
  const size_t nodes = walkNodes_.size();
  for (size_t i = 0; i < nodes; ++i) {
    if (i + kAhead < nodes) {
      const WalkNode& ahead = walkNodes_[i + kAhead];
      __builtin_prefetch(&ahead.object->layer);
      __builtin_prefetch(ahead.object->poseVersionAddressInternal());
      for (int k = ahead.firstPart; k < ahead.endPart; ++k) __builtin_prefetch(walkParts_[size_t(k)].component);
    }
    if (i + kAheadNear < nodes)
      for (int k = walkNodes_[i + kAheadNear].firstPart; k < walkNodes_[i + kAheadNear].endPart; ++k)
        if (const WalkPart& p = walkParts_[size_t(k)]; p.kind == PartKind::kMesh) {
          auto* r = static_cast<const engine::MeshRenderer*>(p.component);
          if (r->mesh) {
            __builtin_prefetch(&r->mesh->vertices);
            __builtin_prefetch(&r->mesh->version);
          }
          if (r->material) {
            __builtin_prefetch(&r->material->color);
            __builtin_prefetch(&r->material->emission);
          }
          if (p.track) __builtin_prefetch(p.track);
        }
    WalkNode& n = walkNodes_[i];
    engine::GameObject* o = n.object;
    // A move of the object or of any object above it: the tree order puts the parent first.
    const bool moved = rebuilt || o->poseVersion() != n.pose || (n.parent >= 0 && walkNodes_[size_t(n.parent)].moved);
    if (moved && !rebuilt) n.world = LocalMatrix(n.parent >= 0 ? walkNodes_[size_t(n.parent)].world : Mat4(1), *o);
    n.pose = o->poseVersion();
    n.moved = moved;
    const Mat4& m = n.world;
    for (int k = n.firstPart; k < n.endPart; ++k) {
      WalkPart& part = walkParts_[size_t(k)];
      engine::Component* comp = part.component;
      if (!comp->enabled()) continue;
      switch (part.kind) {
        case PartKind::kMesh: {
          auto* r = static_cast<engine::MeshRenderer*>(comp);
          if (r->mesh && r->material && !r->mesh->indices.empty()) {
            items_.push_back({m, r->mesh.get(), r, nullptr, o->layer});
            // Drawn in its merged mesh: no longer one by one.
            if (TrackStill(items_.back(), part.track)) items_.pop_back();
          }
          break;
        }
        case PartKind::kCamera: cameras_.push_back({m, static_cast<engine::Camera*>(comp)}); break;
        case PartKind::kParticles:
          if (auto* ps = static_cast<engine::ParticleSystem*>(comp); ps->emitting) particles_.push_back({m, ps});
          break;
        case PartKind::kCanvas: canvases_.push_back(static_cast<engine::Canvas*>(comp)); break;
        case PartKind::kLight:
          if (!sunFound) {
            auto* l = static_cast<engine::Light*>(comp);
            sunFound = true;
            sunDir_ = glm::normalize(Vec3(m * Vec4(0, 0, 1, 0)));
            sunColor_ = Rgb(l->color) * l->intensity;
          }
          break;
      }
    }
  }
  if (!sunFound) {
    sunDir_ = glm::normalize(Vec3(0.3f, -1, 0.4f));
    sunColor_ = Vec3(1, 0.97f, 0.9f);
  }
}

}  // namespace frontend
