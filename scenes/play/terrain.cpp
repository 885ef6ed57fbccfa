#include "scenes/play/terrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "scenes/art/shapes.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/earthworks.h"
#include "scenes/play/scenery.h"

namespace scenes::play {
namespace {

using engine::Color;

// Near the roads the land has a gentler lie of its own (so the road runs through cuttings and over
// embankments); from kNear to kFar metres out it gives way to the map's full relief.
constexpr float kNear = 30, kFar = 120;
constexpr float kTile = 120;  // metres a side
constexpr int kTileCells = 10;
constexpr int kFarGroup = 1;  // tiles a side of one collider far from the roads (a collider over more than 400 of
                              // the ray grid's 12 m cells is tested by every ray)
// Past this many metres from the eye (where a 12 m facet is under 15 pixels across and the haze has
// taken two thirds of the land's colour) a tile far from the roads is drawn with facets of
// kCoarseStep cells, its rim kept fine so it meets its neighbours; its hills stray from the fine ones
// by well under a metre on average.
constexpr float kTileCoarseDistance = 500;
constexpr int kCoarseStep = 2;
constexpr float kBucket = 24;  // metres a side of the buckets of road segments
// The tiles' grid lies this far under the road strips (its 12 m facets would cut across the road's
// cross-section), rising to the land from kSinkFull to kSinkNone metres beyond the road's edge, where
// the strips dive under it.
constexpr float kSink = 4, kSinkFull = 16, kSinkNone = 36;
// Grid triangles wholly within these edge distances are not drawn, or not solid: the strips are.
constexpr float kUndrawn = 14, kUnsolid = 33;

struct Slopes {
  float cut, fill, ditch;  // rise per metre of a cutting's face and an embankment's, the ditch's depth
};
Slopes SlopesOf(Scenery s) {
  switch (s) {
    case Scenery::Mountain: return {2.4f, 0.67f, 0.5f};  // rock stands steep
    case Scenery::Snow: return {1.8f, 0.67f, 0.5f};
    case Scenery::Desert: return {0.6f, 0.5f, 0.3f};     // sand lies flat
    case Scenery::Coast: return {1.0f, 0.8f, 0.4f};      // rip-rap towards the sea
    case Scenery::City:
    case Scenery::Industrial: return {1.0f, 0.67f, 0};
    case Scenery::Forest:
    case Scenery::Farm: break;
  }
  return {1.0f, 0.67f, 0.5f};
}

float Hash(int x, int z, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Smooth value noise in -1..1 with features about `scale` metres across.
float Noise(float x, float z, float scale, uint32_t seed) {
  x /= scale;
  z /= scale;
  int ix = int(std::floor(x)), iz = int(std::floor(z));
  float fx = x - float(ix), fz = z - float(iz);
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
  return 2 * (a + (b - a) * fx + (c - a) * fz + (a - b - c + d) * fx * fz) - 1;
}

float Fbm(float x, float z, float scale, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < 4; ++o) {
    sum += amp * Noise(x, z, scale, seed + uint32_t(o) * 7919u);
    norm += amp;
    amp *= 0.5f;
    scale *= 0.5f;
  }
  return sum / norm;
}

float Smooth(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// Colliders for the triangles of a tile marked solid (the ones the road strips do not cover).
// Tiles near a road are solid in quarters, so their boxes hug the land beside it; far ones in one piece
// (fewer objects for the physics to keep).
void AddColliders(engine::GameObject* tile, const engine::Mesh& m, const std::vector<bool>& solid, bool nearRoad) {
  const int kParts = nearRoad ? 2 : 1;
  const float part = kTile / float(kParts);
  std::vector<std::shared_ptr<engine::Mesh>> pieces(size_t(kParts * kParts));
  std::vector<std::vector<int>> remap(pieces.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
    const engine::Vec3 &a = m.vertices[t[0]], &b = m.vertices[t[1]], &c = m.vertices[t[2]];
    if (!solid[i / 3]) continue;
    engine::Vec3 mid = (a + b + c) / 3.f;
    int px = std::clamp(int((mid.x + kTile / 2) / part), 0, kParts - 1), pz = std::clamp(int((mid.z + kTile / 2) / part), 0, kParts - 1);
    size_t k = size_t(pz * kParts + px);
    if (!pieces[k]) {
      pieces[k] = std::make_shared<engine::Mesh>();
      remap[k].assign(m.vertices.size(), -1);
    }
    for (uint32_t v : t) {
      int& r = remap[k][v];
      if (r < 0) {
        r = int(pieces[k]->vertices.size());
        pieces[k]->vertices.push_back(m.vertices[v]);
      }
      pieces[k]->indices.push_back(uint32_t(r));
    }
  }
  for (size_t k = 0; k < pieces.size(); ++k)
    if (pieces[k]) {
      auto* o = Obj("Solid" + std::to_string(k), tile);
      o->layer = kLayerTerrain;
      o->AddComponent<engine::MeshCollider>()->mesh = pieces[k];
    }
}

}  // namespace

namespace {
std::unique_ptr<Terrain> g_maps[2];
}
const Terrain* Terrain::OfMap(int mapIndex) { return mapIndex >= 1 && mapIndex <= 2 ? g_maps[mapIndex - 1].get() : nullptr; }
const Terrain& Terrain::SetMap(int mapIndex, std::unique_ptr<Terrain> t) {
  auto& slot = g_maps[std::clamp(mapIndex, 1, 2) - 1];
  slot = std::move(t);
  return *slot;
}

Terrain::Terrain(const std::vector<const Route*>& roads, Scenery scenery, uint32_t seed, float margin,
                 std::vector<Pad> pads)
    : scenery_(scenery), seed_(seed), pads_(std::move(pads)) {
  for (auto* r : roads)
    if (r->points.size() >= 2) lines_.push_back(r->points);
  engine::Vec3 lo(1e9f), hi(-1e9f);
  for (auto* r : roads)
    for (auto& p : r->points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  if (lo.x > hi.x) lo = hi = engine::Vec3(0);
  lo_ = lo - engine::Vec3(margin, 0, margin);
  hi_ = hi + engine::Vec3(margin, 0, margin);
  nx_ = int(std::ceil((hi_.x - lo_.x) / cell_)) + 1;
  nz_ = int(std::ceil((hi_.z - lo_.z) / cell_)) + 1;
  // Distance to the roads: exact round each of the line's points, then two chamfer passes.
  const float big = 1e9f;
  distance_.assign(size_t(nx_) * size_t(nz_), big);
  auto at = [&](int i, int j) -> float& { return distance_[size_t(j) * size_t(nx_) + size_t(i)]; };
  for (auto* r : roads)
    for (auto& p : r->points) {
      int ci = int(std::lround((p.x - lo_.x) / cell_)), cj = int(std::lround((p.z - lo_.z) / cell_));
      for (int j = cj - 2; j <= cj + 2; ++j)
        for (int i = ci - 2; i <= ci + 2; ++i) {
          if (i < 0 || j < 0 || i >= nx_ || j >= nz_) continue;
          float d = std::hypot(lo_.x + cell_ * float(i) - p.x, lo_.z + cell_ * float(j) - p.z);
          at(i, j) = std::min(at(i, j), d);
        }
    }
  const float o = cell_, dg = cell_ * 1.41421356f;
  for (int j = 0; j < nz_; ++j)
    for (int i = 0; i < nx_; ++i) {
      float& d = at(i, j);
      if (i > 0) d = std::min(d, at(i - 1, j) + o);
      if (j > 0) d = std::min(d, at(i, j - 1) + o);
      if (i > 0 && j > 0) d = std::min(d, at(i - 1, j - 1) + dg);
      if (i + 1 < nx_ && j > 0) d = std::min(d, at(i + 1, j - 1) + dg);
    }
  for (int j = nz_ - 1; j >= 0; --j)
    for (int i = nx_ - 1; i >= 0; --i) {
      float& d = at(i, j);
      if (i + 1 < nx_) d = std::min(d, at(i + 1, j) + o);
      if (j + 1 < nz_) d = std::min(d, at(i, j + 1) + o);
      if (i + 1 < nx_ && j + 1 < nz_) d = std::min(d, at(i + 1, j + 1) + dg);
      if (i > 0 && j + 1 < nz_) d = std::min(d, at(i - 1, j + 1) + dg);
    }
  // The segments in buckets: exact distances where the cross-section needs them.
  bx_ = std::max(1, int(std::ceil((hi_.x - lo_.x) / kBucket)));
  bz_ = std::max(1, int(std::ceil((hi_.z - lo_.z) / kBucket)));
  buckets_.assign(size_t(bx_) * size_t(bz_), {});
  for (auto& line : lines_)
    for (size_t k = 1; k < line.size(); ++k) {
      Segment sg{{line[k - 1].x, line[k - 1].z}, {line[k].x, line[k].z}};
      const auto index = uint32_t(segments_.size());
      segments_.push_back(sg);
      int i0 = std::clamp(int((std::min(sg.a.x, sg.b.x) - lo_.x) / kBucket), 0, bx_ - 1);
      int i1 = std::clamp(int((std::max(sg.a.x, sg.b.x) - lo_.x) / kBucket), 0, bx_ - 1);
      int j0 = std::clamp(int((std::min(sg.a.y, sg.b.y) - lo_.z) / kBucket), 0, bz_ - 1);
      int j1 = std::clamp(int((std::max(sg.a.y, sg.b.y) - lo_.z) / kBucket), 0, bz_ - 1);
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) buckets_[size_t(j) * size_t(bx_) + size_t(i)].push_back(index);
    }
  if (scenery_ == Scenery::Coast) water_ = -1.2f;
  if (scenery_ == Scenery::Snow) water_ = -0.8f;  // frozen lakes
}

float Terrain::Sample(const std::vector<float>& grid, float x, float z) const {
  float fx = std::clamp((x - lo_.x) / cell_, 0.f, float(nx_ - 1)), fz = std::clamp((z - lo_.z) / cell_, 0.f, float(nz_ - 1));
  int i = std::min(int(fx), nx_ - 2), j = std::min(int(fz), nz_ - 2);
  if (nx_ < 2 || nz_ < 2) return grid.empty() ? 0 : grid[0];
  float tx = fx - float(i), tz = fz - float(j);
  auto g = [&](int a, int b) { return grid[size_t(b) * size_t(nx_) + size_t(a)]; };
  return (g(i, j) * (1 - tx) + g(i + 1, j) * tx) * (1 - tz) + (g(i, j + 1) * (1 - tx) + g(i + 1, j + 1) * tx) * tz;
}

float Terrain::DistanceToRoad(float x, float z) const { return Sample(distance_, x, z); }

float Terrain::Relief(float x, float z) const {
  const uint32_t s = seed_;
  switch (scenery_) {
    case Scenery::Forest: return 28 * std::pow(Fbm(x, z, 300, s) * 0.5f + 0.5f, 1.4f) - 1.5f;
    case Scenery::Farm: return 9 * (Fbm(x, z, 380, s) * 0.5f + 0.5f) - 0.5f;
    case Scenery::Snow: {
      float r = 1 - std::abs(Fbm(x, z, 340, s));
      return 48 * r * r - 9;
    }
    case Scenery::Mountain: {
      float r = 1 - std::abs(Fbm(x, z, 420, s));
      return 80 * r * r * r;
    }
    case Scenery::Desert: {
      // Dunes: ridges across the wind, bent and sized by a slower noise.
      float bend = Fbm(x, z, 500, s + 3) * 4;
      float ridge = 0.5f + 0.5f * std::sin(x * 0.03f + z * 0.012f + bend);
      return 11 * ridge * ridge * (Fbm(x, z, 260, s) * 0.5f + 0.6f);
    }
    case Scenery::Coast: return 20 * Fbm(x, z, 420, s) - 3;
    case Scenery::City:
    case Scenery::Industrial: return 1.2f * Fbm(x, z, 200, s);
  }
  return 0;
}

float Terrain::EdgeDistance(float x, float z) const {
  const float d = DistanceToRoad(x, z);
  if (d > 60 || segments_.empty()) return d - kRoadHalfWidth;
  const int ci = int(std::floor((x - lo_.x) / kBucket)), cj = int(std::floor((z - lo_.z) / kBucket));
  float best = 1e18f;
  const engine::Vec2 p(x, z);
  for (int j = std::max(0, cj - 2); j <= std::min(bz_ - 1, cj + 2); ++j)
    for (int i = std::max(0, ci - 2); i <= std::min(bx_ - 1, ci + 2); ++i)
      for (uint32_t k : buckets_[size_t(j) * size_t(bx_) + size_t(i)]) {
        const Segment& sg = segments_[k];
        engine::Vec2 ab = sg.b - sg.a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 1e-9f ? std::clamp(glm::dot(p - sg.a, ab) / len2, 0.f, 1.f) : 0.f;
        engine::Vec2 q = sg.a + ab * t - p;
        best = std::min(best, glm::dot(q, q));
      }
  // Two buckets round the point reach at least 48 m; further out the grid's distance will do.
  if (best > 48.f * 48.f) return d - kRoadHalfWidth;
  return std::sqrt(best) - kRoadHalfWidth;
}

float Terrain::NearRelief(float x, float z) const {
  const uint32_t s = seed_ + 21;
  float h = 0;
  switch (scenery_) {
    case Scenery::Forest: h = 12 * Fbm(x, z, 240, s) + 0.5f; break;
    case Scenery::Farm: h = 5 * Fbm(x, z, 300, s); break;
    case Scenery::Snow: h = 12 * Fbm(x, z, 240, s) - 1; break;
    case Scenery::Mountain: h = 14 * Fbm(x, z, 260, s) + 1; break;
    case Scenery::Desert: h = 7 * Fbm(x, z, 200, s) + 0.5f; break;
    case Scenery::Coast: h = 10 * Fbm(x, z, 260, s) - 1; break;
    case Scenery::City:
    case Scenery::Industrial: h = 1.0f * Fbm(x, z, 200, s); break;
  }
  // Kept within what the road strips' cross-section can meet.
  return std::clamp(h, -7.5f, 10.f);
}

float Terrain::Natural(float x, float z) const {
  if (x < lo_.x || z < lo_.z || x > hi_.x || z > hi_.z) return 0;
  const float t = Smooth(kNear, kFar, DistanceToRoad(x, z));
  float n = t >= 1 ? Relief(x, z) : t <= 0 ? NearRelief(x, z) : NearRelief(x, z) * (1 - t) + Relief(x, z) * t;
  for (const Pad& p : pads_) {
    const float dx = x - p.centre.x, dz = z - p.centre.z, out = p.radius + p.blend;
    if (dx * dx + dz * dz < out * out) n *= Smooth(p.radius, out, std::sqrt(dx * dx + dz * dz));
  }
  return n;
}

float Terrain::Section(float e, float n) const {
  if (e <= kVerge) return 0;
  const Slopes k = SlopesOf(scenery_);
  if (n >= 0) {
    // A cutting: the ditch beside the verge (as deep as the cutting allows), then the face.
    const float ditch = k.ditch * Smooth(0, 1, n), foot = kVerge + 0.8f;
    const float c = e <= foot ? -ditch * (e - kVerge) / 0.8f : -ditch + k.cut * (e - foot);
    return std::min(n, c);
  }
  return std::max(n, -k.fill * (e - kVerge));  // an embankment's slope down to the land
}

float Terrain::Height(float x, float z) const {
  if (x < lo_.x || z < lo_.z || x > hi_.x || z > hi_.z) return 0;
  const float e = EdgeDistance(x, z);
  return e <= kVerge ? 0 : Section(e, Natural(x, z));
}

float Terrain::HeightAtEdge(float x, float z, float e) const {
  if (x < lo_.x || z < lo_.z || x > hi_.x || z > hi_.z) return 0;
  return e <= kVerge ? 0 : Section(e, Natural(x, z));
}

float Terrain::GridHeight(float x, float z) const {
  if (x < lo_.x || z < lo_.z || x > hi_.x || z > hi_.z) return 0;
  const float e = EdgeDistance(x, z);
  const float h = e <= kVerge ? 0 : Section(e, Natural(x, z));
  return h - kSink * std::clamp((kSinkNone - e) / (kSinkNone - kSinkFull), 0.f, 1.f);
}

float Terrain::FaceEnd(engine::Vec3 origin, engine::Vec3 dir, float reach) const {
  auto worked = [&](float e) {
    const engine::Vec3 p = origin + dir * (kRoadHalfWidth + e);
    if (p.x < lo_.x || p.z < lo_.z || p.x > hi_.x || p.z > hi_.z) return false;
    const float n = Natural(p.x, p.z);
    return std::abs(Section(e, n) - n) > 0.01f;
  };
  // The last two metres still worked, then halved down to a couple of centimetres.
  const float foot = kVerge + 0.8f, step = 2;
  float last = -1;
  for (float e = foot; e <= reach; e += step)
    if (worked(e)) last = e;
  if (last < 0) return foot;
  float lo = last, hi = std::min(last + step, reach);
  if (worked(hi)) return hi;
  for (int i = 0; i < 7; ++i) {
    const float mid = (lo + hi) / 2;
    (worked(mid) ? lo : hi) = mid;
  }
  return hi;
}

bool Terrain::OnNaturalGround(float x, float z) const {
  const float e = EdgeDistance(x, z);
  if (e < kVerge + 1) return false;
  return std::abs(Section(e, Natural(x, z)) - Natural(x, z)) < 0.05f;
}

engine::Color Terrain::ColourAt(engine::Vec3 p, engine::Vec3 n) const {
  const uint32_t s = seed_;
  const Scenery kind = scenery_;
  const float water = water_;
  const Color grass{0.42f, 0.62f, 0.3f, 1}, dryGrass{0.62f, 0.62f, 0.34f, 1}, rock{0.5f, 0.47f, 0.44f, 1};
  const Color snow{0.93f, 0.95f, 0.98f, 1}, sand{0.9f, 0.78f, 0.54f, 1}, concrete{0.56f, 0.57f, 0.53f, 1};
  float slope = 1 - n.y, v = 0.97f + 0.06f * Hash(int(p.x * 0.25f), int(p.z * 0.25f), s + 11);
  Color c = grass;
  switch (kind) {
    case Scenery::Forest: c = Mix(grass, dryGrass, Noise(p.x, p.z, 160, s + 5) * 0.3f + 0.25f); break;
    case Scenery::Farm: c = Mix(grass, dryGrass, Noise(p.x, p.z, 160, s + 5) * 0.35f + 0.4f); break;
    case Scenery::Snow: c = snow; break;
    case Scenery::Mountain: c = Mix(Mix(grass, rock, p.y / 30), snow, (p.y - 45) / 10); break;
    case Scenery::Desert: c = Mix(sand, Scale(sand, 0.9f), Noise(p.x, p.z, 150, s + 5) * 0.4f + 0.4f); break;
    case Scenery::Coast: c = p.y < 1.5f ? sand : Mix(sand, grass, (p.y - 1.5f) / 2); break;
    case Scenery::City:
    case Scenery::Industrial: c = Mix(concrete, grass, Noise(p.x, p.z, 180, s + 5) * 0.15f + 0.12f); break;
  }
  if (slope > 0.3f) c = Mix(c, kind == Scenery::Desert ? Scale(sand, 0.8f) : rock, (slope - 0.3f) * 4);
  // A lake's or the sea's bed; the grid sunk under the road strips is not one, though its points lie
  // as low (their colour shows where its triangles rise to the land beyond the strips).
  // A frozen lake's shore is grey ice-bound gravel: dark rock drew a black stroke round it in the snow.
  bool bed = p.y < water + 0.3f;
  if (bed && DistanceToRoad(p.x, p.z) < kRoadHalfWidth + kSinkNone + cell_) bed = Height(p.x, p.z) < water + 0.3f;
  if (bed) c = kind == Scenery::Snow ? Color{0.66f, 0.7f, 0.76f, 1} : Scale(sand, 0.7f);
  return Scale(c, v);
}

engine::Color Terrain::StripColour(engine::Vec3 p, engine::Vec3 n) const {
  struct Faces {
    Color verge, ditch, cut, fill;
  };
  const Color earth{0.5f, 0.38f, 0.26f, 1}, rock{0.5f, 0.48f, 0.46f, 1}, gravel{0.58f, 0.55f, 0.5f, 1};
  Faces f{gravel, Scale(earth, 0.8f), earth, Mix(earth, {0.42f, 0.55f, 0.3f, 1}, 0.35f)};
  switch (scenery_) {
    case Scenery::Mountain: f = {gravel, Scale(rock, 0.8f), rock, Mix(gravel, rock, 0.5f)}; break;
    case Scenery::Snow:  // a cutting's rock dusted with snow: bare dark rock read as holes in the white
      f = {{0.74f, 0.75f, 0.79f, 1}, {0.6f, 0.62f, 0.68f, 1}, {0.56f, 0.57f, 0.62f, 1}, {0.82f, 0.84f, 0.88f, 1}};
      break;
    case Scenery::Desert:
      f = {{0.78f, 0.68f, 0.52f, 1}, {0.7f, 0.56f, 0.4f, 1}, {0.76f, 0.55f, 0.37f, 1}, {0.82f, 0.69f, 0.48f, 1}};
      break;
    case Scenery::Coast: f = {gravel, Scale(earth, 0.85f), {0.66f, 0.55f, 0.38f, 1}, {0.55f, 0.53f, 0.5f, 1}}; break;
    case Scenery::City:
    case Scenery::Industrial: f = {{0.6f, 0.6f, 0.58f, 1}, gravel, {0.6f, 0.6f, 0.58f, 1}, {0.52f, 0.6f, 0.42f, 1}}; break;
    case Scenery::Forest:
    case Scenery::Farm: break;
  }
  const float e = EdgeDistance(p.x, p.z), natural = Natural(p.x, p.z), built = e <= kVerge ? 0 : Section(e, natural);
  const float v = 0.95f + 0.1f * Hash(int(std::floor(p.x * 0.5f)), int(std::floor(p.z * 0.5f)), seed_ + 13);
  const Color land = ColourAt(p, n);
  if (e < kVerge) return Scale(Mix(f.verge, land, Smooth(kVerge - 0.6f, kVerge, e) * 0.5f), v);
  // Faces blend into the land over their last half metre of height, so their tops and feet show no seam.
  const float worked = Smooth(0.05f, 0.6f, std::abs(built - natural));
  Color face = built < natural ? (e < kVerge + 1.2f ? f.ditch : f.cut) : f.fill;
  // Gentle stretches of a cutting's face weather to the land's colour.
  if (built < natural && e >= kVerge + 1.2f) face = Mix(face, land, Smooth(0.85f, 0.97f, n.y) * 0.6f);
  return Scale(Mix(land, face, worked), v);
}

float Terrain::DrawnHeight(float x, float z, engine::Vec3* normal, engine::Color* colour) const {
  const float edge = EdgeDistance(x, z);
  if (edge <= kStripReach) {
    // The road strips: fine enough that the ground's own height and slope stand for their facets.
    const float h = Height(x, z), dx = Height(x + 0.5f, z) - Height(x - 0.5f, z), dz = Height(x, z + 0.5f) - Height(x, z - 0.5f);
    engine::Vec3 n = glm::normalize(engine::Vec3(-dx, 1, -dz));
    if (normal) *normal = n;
    if (colour) *colour = StripColour(engine::Vec3(x, h, z), n);
    return h;
  }
  // The tiles' triangles: a grid from the map's corner, each cell's diagonal alternating as the
  // heightfield lays it (tiles of kTileCells cells, an even count, so the pattern runs on across them).
  const float cell = kTile / kTileCells;
  float gx = (x - lo_.x) / cell, gz = (z - lo_.z) / cell;
  int i = int(std::floor(gx)), j = int(std::floor(gz));
  float tx = gx - float(i), tz = gz - float(j);
  auto P = [&](int a, int b) {
    float px = lo_.x + cell * float(a), pz = lo_.z + cell * float(b);
    return engine::Vec3(px, GridHeight(px, pz), pz);
  };
  engine::Vec3 a, b, d;
  if (((i + j) % 2 + 2) % 2 == 0) {
    if (tx >= tz) a = P(i, j), b = P(i + 1, j), d = P(i + 1, j + 1);
    else a = P(i, j), b = P(i + 1, j + 1), d = P(i, j + 1);
  } else {
    if (tx + tz <= 1) a = P(i, j), b = P(i + 1, j), d = P(i, j + 1);
    else a = P(i + 1, j), b = P(i + 1, j + 1), d = P(i, j + 1);
  }
  engine::Vec3 n = glm::cross(d - a, b - a);
  n = glm::length(n) > 1e-9f ? glm::normalize(n) : engine::Vec3(0, 1, 0);
  if (n.y < 0) n = -n;
  if (normal) *normal = n;
  if (colour) *colour = ColourAt((a + b + d) / 3.f, n);
  const float grid = a.y - (n.x * (x - a.x) + n.z * (z - a.z)) / n.y;
  // Just past their reach the strips dive under the grid, over it until they cross it.
  if (edge < kStripReach + kDive) return std::max(grid, Height(x, z) - kDiveDepth * (edge - kStripReach) / kDive);
  return grid;
}

void Terrain::Build(engine::GameObject* parent) const {
  auto* root = Obj("Terrain", parent);
  // Colours travel in the vertices; the ground's texture still gives them grain.
  auto mat = engine::MakeMaterial("TerrainGround", {1, 1, 1, 1});
  mat->mainTexture = GroundMaterial(scenery_)->mainTexture;
  static const engine::MeshPtr waterTile = engine::Mesh::Plane(kTile, kTile);
  engine::MaterialPtr waterLook;
  if (water_ > -1e8f)
    waterLook = scenery_ == Scenery::Snow ? engine::MakeMaterial("Ice", {0.78f, 0.88f, 0.95f, 1})
                                          : engine::MakeMaterial("Sea", {0.15f, 0.38f, 0.6f, 1});
  const int tilesX = int(std::ceil((hi_.x - lo_.x) / kTile)), tilesZ = int(std::ceil((hi_.z - lo_.z) / kTile));
  std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> farSolids;
  for (int tj = 0; tj < tilesZ; ++tj)
    for (int ti = 0; ti < tilesX; ++ti) {
      engine::Vec3 centre(lo_.x + kTile * (float(ti) + 0.5f), 0, lo_.z + kTile * (float(tj) + 0.5f));
      // Flat tiles (all at the roads' height) need no more than two triangles.
      bool flat = true;
      for (int k = 0; k <= kTileCells && flat; ++k)
        for (int l = 0; l <= kTileCells && flat; ++l)
          flat = GridHeight(centre.x - kTile / 2 + kTile * float(k) / kTileCells, centre.z - kTile / 2 + kTile * float(l) / kTileCells) == 0;
      const int cells = flat ? 3 : kTileCells;
      engine::Mesh mesh;
      float low = 0;
      // Each tile is an object at its centre, so the renderer merges and culls the land by area.
      const auto colour = [&](engine::Vec3 p, engine::Vec3 n) { return ColourAt(p + centre, n); };
      std::map<std::pair<float, float>, float> heights;  // the grid's points, for the coarse mesh too
      art::AddHeightfield(
          mesh, engine::Mat4(1), cells, cells, kTile / float(cells),
          [&](float x, float z) {
            low = std::min(low, Height(centre.x + x, centre.z + z));
            return heights[{x, z}] = GridHeight(centre.x + x, centre.z + z);
          },
          colour);
      std::vector<bool> solid;
      const bool untouched = !flat && !NearStrips(centre);
      mesh = LeaveToStrips(std::move(mesh), centre, &solid);
      auto* tile = Obj("Tile" + std::to_string(ti) + "_" + std::to_string(tj), root, centre);
      tile->layer = kLayerTerrain;
      auto m = art::Finish(std::move(mesh), "terrain_tile");
      auto* r = tile->AddComponent<engine::MeshRenderer>();
      r->mesh = m;
      r->material = mat;
      if (untouched) {
        engine::Mesh coarse;
        art::AddCoarseHeightfield(
            coarse, engine::Mat4(1), kTileCells, kTile / kTileCells, kCoarseStep,
            [&](float x, float z) {
              auto it = heights.find({x, z});
              return it != heights.end() ? it->second : GridHeight(centre.x + x, centre.z + z);
            },
            colour);
        r->coarseMesh = art::Finish(std::move(coarse), "terrain_tile_coarse");
        r->coarseDistance = kTileCoarseDistance;
      }
      // The land is solid where the strips do not cover it: near a road in pieces half a tile
      // across, so their boxes hug the land and rays and bodies on the road seldom walk their
      // triangles; far from them in one piece for several tiles (fewer objects for the physics).
      if (DistanceToRoad(centre.x, centre.z) < kTile + 60) {
        AddColliders(tile, *m, solid, true);
      } else {
        auto& far = farSolids[{ti / kFarGroup, tj / kFarGroup}];
        if (!far) far = std::make_shared<engine::Mesh>();
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
          if (!solid[i / 3]) continue;
          for (int k = 0; k < 3; ++k) {
            far->indices.push_back(uint32_t(far->vertices.size()));
            far->vertices.push_back(m->vertices[m->indices[i + size_t(k)]] + centre);
          }
        }
      }
      // Water only over the tiles whose land dips under it: a sheet under the whole map cost the
      // rasteriser a second layer of ground wherever it hid beneath the land.
      if (low < water_ + 0.05f) {
        auto* w = Obj("Water" + std::to_string(ti) + "_" + std::to_string(tj), root, engine::Vec3(centre.x, water_, centre.z));
        auto* wr = w->AddComponent<engine::MeshRenderer>();
        wr->mesh = waterTile;
        wr->material = waterLook;
      }
    }
  for (auto& [key, mesh] : farSolids)
    if (!mesh->indices.empty()) {
      auto* o = Obj("FarSolid" + std::to_string(key.first) + "_" + std::to_string(key.second), root);
      o->layer = kLayerTerrain;
      o->AddComponent<engine::MeshCollider>()->mesh = mesh;
    }
  BuildRoadStrips(*this, root, mat);
}

bool Terrain::NearStrips(engine::Vec3 centre) const {
  return DistanceToRoad(centre.x, centre.z) <= kTile * 0.71f + kRoadHalfWidth + kUnsolid + 10;
}

engine::Mesh Terrain::LeaveToStrips(engine::Mesh&& m, engine::Vec3 centre, std::vector<bool>* solid) const {
  // Tiles far from every road keep all their triangles, all solid.
  if (!NearStrips(centre)) {
    solid->assign(m.indices.size() / 3, true);
    return std::move(m);
  }
  engine::Mesh out;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    float reach = -1e9f;
    for (int k = 0; k < 3; ++k) {
      const engine::Vec3 v = m.vertices[m.indices[i + size_t(k)]] + centre;
      reach = std::max(reach, EdgeDistance(v.x, v.z));
    }
    if (reach < kUndrawn) continue;
    solid->push_back(reach >= kUnsolid);
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = m.indices[i + size_t(k)];
      out.indices.push_back(uint32_t(out.vertices.size()));
      out.vertices.push_back(m.vertices[v]);
      out.normals.push_back(m.normals[v]);
      out.colors.push_back(m.colors[v]);
    }
  }
  return out;
}

}  // namespace scenes::play
