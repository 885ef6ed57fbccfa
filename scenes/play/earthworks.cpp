#include "scenes/play/earthworks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "scenes/art/shapes.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/road_builder.h"
#include "scenes/play/terrain.h"

namespace scenes::play {
namespace {

using engine::Vec3;

// Metres beyond the road's edge of each point of a section: under the road's edge (the chords of a
// bend's inside leave no sliver), the verge's edge, the ditch's bottom, then points that follow the
// face of a cutting or an embankment, one exactly where it meets the land again (a fixed row of
// points would cut that line in teeth between the sections), the land beyond, the strip's reach and
// its dive under the tiles' grid.
constexpr float kFoot = Terrain::kVerge + 0.8f;
constexpr float kFaceAt[] = {0.45f, 0.85f, 1};  // of the way from the ditch to the face's end
constexpr float kLandAt[] = {0.3f, 0.65f};      // of the way from the face's end to the reach
constexpr int kPoints = 10;
constexpr int kChunk = 8;  // sections per drawn stretch
// The strips are solid in stretches of two sections, the band next to the road (out to kNearReach)
// apart from the land beyond, so that their boxes keep off the road: the wheels' rays and the bodies
// on the road need not walk their triangles. (A drawn stretch's box spans a bend's whole road.)
// Static objects cost the physics nothing per step; one-section stretches cost more in contacts
// and rays than they saved, longer ones too.
constexpr float kNearReach = 8.5f;
constexpr int kNearChunk = 2, kSolidChunk = 2;

struct Section {
  Vec3 origin, dir;  // dir: across the road, scaled so offsets keep their distance from both legs of a bend
  bool cap = false;  // round an end of the road: the half disc before it is flat ground too
};

struct Point {
  Vec3 p;
  bool hidden;         // under the grid or another road's strip
  float ground = 0;    // the land's height there, which its colour follows
  float off = 0;       // metres beyond the road's edge along its section
};

// The sections along one side of a line, and round its ends, in order round the road.
std::vector<std::vector<Section>> Sections(const std::vector<Vec3>& line) {
  const bool closed = glm::length(line.front() - line.back()) < 1.f;
  // Fewer sections on straights; every few degrees on bends.
  std::vector<Vec3> spine{line.front()};
  Vec3 heading = glm::normalize(line[1] - line[0]);
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    Vec3 ahead = glm::normalize(line[i + 1] - line[i]);
    if (glm::length(line[i] - spine.back()) >= 12.f || glm::dot(heading, ahead) < 0.9945f) {
      spine.push_back(line[i]);
      heading = ahead;
    }
  }
  spine.push_back(line.back());
  if (closed) spine.pop_back();
  const size_t n = spine.size();
  std::vector<Section> right;
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0 && !closed, last = i + 1 == n && !closed;
    Vec3 in = first ? spine[1] - spine[0] : spine[i] - spine[(i + n - 1) % n];
    Vec3 out = last ? spine[i] - spine[i - 1] : spine[(i + 1) % n] - spine[i];
    Vec3 a = RightOf(glm::normalize(in)), b = RightOf(glm::normalize(out));
    Vec3 mitre = glm::normalize(a + b);
    right.push_back({spine[i], mitre / std::max(0.5f, glm::dot(mitre, b))});
  }
  std::vector<Section> left;
  for (size_t i = n; i-- > 0;) left.push_back({right[i].origin, -right[i].dir});
  if (closed) {
    right.push_back(right.front());
    left.push_back(left.front());
    return {right, left};
  }
  // One chain round the road: the right side, round the end, back along the left, round the start.
  auto cap = [](Vec3 at, Vec3 from, Vec3 ahead, std::vector<Section>& chain) {
    chain.back().cap = true;
    for (int k = 1; k < 6; ++k) {
      float a = 3.14159265f * float(k) / 6;
      chain.push_back({at, from * std::cos(a) + ahead * std::sin(a), true});
    }
  };
  std::vector<Section> chain = right;
  Vec3 endAhead = glm::normalize(spine[n - 1] - spine[n - 2]), startBack = glm::normalize(spine[0] - spine[1]);
  cap(spine[n - 1], RightOf(endAhead), endAhead, chain);
  chain.push_back(left.front());
  chain.back().cap = true;
  chain.insert(chain.end(), left.begin() + 1, left.end());
  cap(spine[0], RightOf(startBack), startBack, chain);
  chain.push_back(right.front());
  chain.back().cap = true;
  return {chain};
}

class Strips {
 public:
  Strips(const Terrain& t, engine::GameObject* root, engine::MaterialPtr look) : t_(t), root_(root), look_(std::move(look)) {}

  void Chain(const std::vector<Section>& chain) {
    std::vector<Point> prev = Points(chain[0]);
    for (size_t i = 1; i < chain.size(); ++i) {
      std::vector<Point> next = Points(chain[i]);
      for (size_t k = 0; k + 1 < size_t(kPoints); ++k) {
        Tri(prev[k], prev[k + 1], next[k + 1]);
        Tri(prev[k], next[k + 1], next[k]);
      }
      if (chain[i - 1].cap && chain[i].cap && chain[i - 1].origin == chain[i].origin)
        Tri({chain[i].origin, false, 0, 0}, prev[0], next[0]);
      prev = std::move(next);
      ++sections_;
      if (sections_ % kNearChunk == 0) FlushNear();
      if (sections_ % kSolidChunk == 0) FlushSolid();
      if (sections_ % kChunk == 0) Flush();
    }
    FlushNear();
    Flush();
  }

 private:
  // Where along a section each of its points lies.
  std::array<float, kPoints> Offsets(const Section& s) const {
    const float reach = Terrain::kStripReach;
    const float end = std::clamp(t_.FaceEnd(s.origin, s.dir, reach), kFoot + 0.3f, reach - 3);
    std::array<float, kPoints> at{-0.5f, Terrain::kVerge, kFoot};
    size_t k = 3;
    for (float f : kFaceAt) at[k++] = kFoot + (end - kFoot) * f;
    for (float f : kLandAt) at[k++] = end + (reach - end) * f;
    at[k++] = reach;
    at[k] = reach + Terrain::kDive;
    return at;
  }

  std::vector<Point> Points(const Section& s) const {
    std::vector<Point> out;
    const auto offsets = Offsets(s);
    for (int k = 0; k < kPoints; ++k) {
      const float off = offsets[size_t(k)];
      Vec3 p = s.origin + s.dir * (kRoadHalfWidth + off);
      const float e = t_.EdgeDistance(p.x, p.z);
      // Nearer another road (or another stretch of this one, inside a tight bend): that strip draws it.
      // Else the section's own offset shapes it, so the chords of a bend do not nick the verge.
      // Hidden points lie a little under the ground, enough that the strips do not fight over the
      // pixels and little enough that the crease between two roads' strips does not catch a wheel.
      bool hidden = e < off - 0.75f;
      p.y = hidden ? t_.Height(p.x, p.z) - 0.12f : t_.HeightAtEdge(p.x, p.z, off);
      if (k + 1 == kPoints) {
        p.y -= Terrain::kDiveDepth;  // under the grid, which has risen to the land by here
        hidden = true;
      }
      out.push_back({p, hidden, hidden ? t_.Height(p.x, p.z) : p.y, off});
    }
    return out;
  }

  void Tri(const Point& a, const Point& b, const Point& c) {
    if (a.hidden && b.hidden && c.hidden) return;
    const bool nearRoad = std::max({a.off, b.off, c.off}) <= kNearReach;
    const Point* corner[3] = {&a, &b, &c};
    Vec3 n = glm::cross(b.p - a.p, c.p - a.p);
    if (glm::length(n) < 1e-6f) return;
    // Wound as the tiles' grid is (its normal, by the right hand, points down), and lit from above.
    if (n.y > 0) std::swap(corner[1], corner[2]);
    const Vec3 pa = corner[0]->p, pb = corner[1]->p, pc = corner[2]->p;
    n = glm::normalize(n.y > 0 ? n : -n);
    const Vec3 mid = (pa + pb + pc) / 3.f;
    if (!origin_set_) {
      origin_ = Vec3(std::floor(mid.x), 0, std::floor(mid.z));
      origin_set_ = true;
    }
    const auto base = uint32_t(mesh_.vertices.size());
    // Faceted light, but colours by the corner: a face's earth or rock fades into the land over its
    // top and foot instead of ending in the sections' teeth.
    for (const Point* q : corner) {
      mesh_.vertices.push_back(q->p - origin_);
      mesh_.normals.push_back(n);
      mesh_.colors.push_back(t_.StripColour(Vec3(q->p.x, q->ground, q->p.z), n));
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    // Solid as drawn: whatever of it shows is where a ray or a wheel meets it.
    engine::Mesh& solid = nearRoad ? *near_ : *solid_;
    const auto sb = uint32_t(solid.vertices.size());
    for (Vec3 v : {pa, pb, pc}) solid.vertices.push_back(v - origin_);
    solid.indices.insert(solid.indices.end(), {sb, sb + 1, sb + 2});
  }

  void FlushNear() {
    if (near_->indices.empty()) return;
    auto* o = Obj("StripSolid" + std::to_string(++nearCount_), root_, origin_);
    o->layer = kLayerTerrain;
    o->AddComponent<engine::MeshCollider>()->mesh = near_;
    near_ = std::make_shared<engine::Mesh>();
  }

  void FlushSolid() {
    if (solid_->indices.empty()) return;
    auto* o = Obj("StripLand" + std::to_string(++solidCount_), root_, origin_);
    o->layer = kLayerTerrain;
    o->AddComponent<engine::MeshCollider>()->mesh = solid_;
    solid_ = std::make_shared<engine::Mesh>();
  }

  void Flush() {
    if (mesh_.indices.empty()) return;
    FlushSolid();  // its points are kept from this stretch's origin
    auto* o = Obj("Strip" + std::to_string(++count_), root_, origin_);
    o->layer = kLayerTerrain;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = art::Finish(std::move(mesh_), "road_strip");
    r->material = look_;
    mesh_ = engine::Mesh();
    origin_set_ = false;
  }

  const Terrain& t_;
  engine::GameObject* root_;
  engine::MaterialPtr look_;
  engine::Mesh mesh_;
  std::shared_ptr<engine::Mesh> solid_ = std::make_shared<engine::Mesh>(), near_ = std::make_shared<engine::Mesh>();
  Vec3 origin_{0};
  bool origin_set_ = false;
  int sections_ = 0, count_ = 0, nearCount_ = 0, solidCount_ = 0;
};

}  // namespace

void BuildRoadStrips(const Terrain& ground, engine::GameObject* parent, const engine::MaterialPtr& look) {
  auto* root = Obj("RoadStrips", parent);
  Strips strips(ground, root, look);
  for (auto& line : ground.lines())
    for (auto& chain : Sections(line)) strips.Chain(chain);
}

}  // namespace scenes::play
