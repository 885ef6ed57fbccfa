#include "scenes/play/scenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "scenes/art/props.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/ground_shadow.h"
#include "scenes/play/play_parts.h"
#include "scenes/play/terrain.h"
#include "scenes/play/traffic_map.h"

namespace scenes::play {
namespace {

// A small generator of its own: scenery must not depend on (or disturb) the game's random source.
struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  int Below(int n) { return int(Next() * float(n)) % n; }
};

float DistanceToRoads(Vec3 p, const std::vector<const Route*>& routes) {
  float best = 1e9f;
  for (auto* r : routes)
    for (auto& q : r->points) best = std::fmin(best, glm::length(Vec3(p.x - q.x, 0, p.z - q.z)));
  return best;
}

// Props this near the road's centre line stop the truck; further out nothing drives.
constexpr float kSolidWithin = 32;
constexpr int kVariants = 4;

// The looks every prop shares: vertex colours on white, the foliage that rain darkens, lit windows.
struct Looks {
  MaterialPtr plain, lit;
};
Looks& PropLooks() {
  static Looks l = [] {
    Looks k;
    k.plain = engine::MakeMaterial("Props", {1, 1, 1, 1});
    k.lit = engine::MakeMaterial("LitWindows", {1, 1, 1, 1}, "emissive");
    k.lit->emission = {0.75f, 0.6f, 0.3f, 1};
    return k;
  }();
  return l;
}

// One prototype per kind and variant, built on first use and shared by every copy.
const art::PropMeshes& Proto(const std::string& key, const std::function<art::PropMeshes()>& make) {
  static std::map<std::string, art::PropMeshes> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, art::WithCoarse(make)).first;
  return it->second;
}

// What a prop's meshes span, prop-local (before scale).
struct Span {
  Vec3 lo{1e9f}, hi{-1e9f};
};
const Span& SpanOf(const art::PropMeshes& pm) {
  static std::map<const engine::Mesh*, Span> cache;
  auto it = cache.find(pm.mesh.get());
  if (it != cache.end()) return it->second;
  Span s;
  for (auto* m : {pm.mesh.get(), pm.second.get()})
    if (m)
      for (const Vec3& v : m->vertices) {
        s.lo = glm::min(s.lo, v);
        s.hi = glm::max(s.hi, v);
      }
  return cache.emplace(pm.mesh.get(), s).first->second;
}

// The shade props cast on the land: a darker patch of the ground's own colour under each, leaning away
// from the sun and feathered to the ground's colour at its rim, built into a few meshes per map area
// with the land's look, so the renderer draws them in the land's own batches (software rendering
// cannot afford a shadow map; a patch of shade is what reads as a shadow from the road).
class Shades {
 public:
  explicit Shades(const Terrain* ground) : ground_(ground) {}

  void Under(Vec3 at, float yaw, float scale, const Span& span) {
    if (!ground_ || span.lo.x > span.hi.x) return;
    Vec3 size = (span.hi - span.lo) * scale;
    float width = std::min(size.x, size.z);
    // Posts, lamps, cranes and fences cast lines, not patches: they go without.
    if (width < 0.6f || size.y > 5 * std::max(size.x, size.z)) return;
    static const Vec3 sun = SunDirection();
    static const Vec3 away = glm::normalize(Vec3(sun.x, 0, sun.z));
    engine::Quat turn = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
    Vec3 mid = (span.lo + span.hi) * 0.5f * scale;
    Vec3 rx = turn * Vec3(size.x * 0.55f, 0, 0), rz = turn * Vec3(0, 0, size.z * 0.55f);
    // The lean: half the height's fall, kept within the footprint's own size so it stays off the road.
    float lean = std::min(0.5f * size.y / std::max(0.2f, -sun.y) * 0.5f, 0.45f * std::max(size.x, size.z));
    Vec3 c = at + turn * Vec3(mid.x, 0, mid.z) + away * lean;
    auto key = Key(c);
    engine::Mesh& m = meshes_[key];
    const Vec3 origin = Origin(key);
    const uint32_t base = uint32_t(m.vertices.size());
    auto put = [&](Vec3 q, float dark) {
      // On the land as drawn, in the colour and light of the facet beneath.
      Vec3 n;
      Color g;
      q.y = ground_->DrawnHeight(q.x, q.z, &n, &g) + 0.06f;
      m.vertices.push_back(q - origin);
      m.normals.push_back(n);
      m.colors.push_back({g.r * dark, g.g * dark, g.b * dark, 1});
    };
    constexpr int kRim = 8;
    put(c, 0.58f);
    for (int ring = 0; ring < 2; ++ring)
      for (int k = 0; k < kRim; ++k) {
        float a = 6.2831853f * float(k) / kRim;
        // A rounded square: round props and boxy buildings both sit in it.
        float cs = std::cos(a), sn = std::sin(a);
        float e = 1 / std::pow(std::pow(std::abs(cs), 3.f) + std::pow(std::abs(sn), 3.f), 1 / 3.f);
        float r = ring == 0 ? 0.75f : 1.05f;
        put(c + (rx * cs + rz * sn) * (e * r), ring == 0 ? 0.62f : 1.f);
      }
    for (int k = 0; k < kRim; ++k) {
      uint32_t i0 = base + 1 + uint32_t(k), i1 = base + 1 + uint32_t((k + 1) % kRim);
      uint32_t o0 = i0 + kRim, o1 = i1 + kRim;
      // Wound to face up (the land is drawn without back faces).
      for (uint32_t v : {base, i1, i0, i0, i1, o1, i0, o1, o0}) m.indices.push_back(v);
    }
  }

  void Build(GameObject* parent) {
    if (meshes_.empty()) return;
    auto look = engine::MakeMaterial("TerrainGround", {1, 1, 1, 1});
    look->mainTexture = GroundMaterial(ground_->scenery())->mainTexture;
    for (auto& [key, mesh] : meshes_) {
      auto* o = Obj("Shade" + std::to_string(key.first) + "_" + std::to_string(key.second), parent, Origin(key));
      o->layer = kLayerTerrain;
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->mesh = art::Finish(std::move(mesh), "prop_shade");
      r->material = look;
    }
    meshes_.clear();
  }

 private:
  static constexpr float kArea = 96;
  static std::pair<int, int> Key(Vec3 p) { return {int(std::floor(p.x / kArea)), int(std::floor(p.z / kArea))}; }
  static Vec3 Origin(std::pair<int, int> k) { return Vec3(float(k.first) * kArea, 0, float(k.second) * kArea); }
  const Terrain* ground_;
  std::map<std::pair<int, int>, engine::Mesh> meshes_;
};

struct Placer {
  GameObject* group;
  const Terrain* ground;
  int placed = 0;
  Shades shades{ground};

  float GroundAt(Vec3 p) const { return ground ? ground->DrawnHeight(p.x, p.z) : 0; }
  // Props stand on the land as it lies: not on a road's verge, in its ditch or on a cutting's or an
  // embankment's face (a tree there would stand in the slope).
  bool Clear(Vec3 p, float r) const {
    if (!ground) return true;
    for (Vec3 d : {Vec3(0), Vec3(r, 0, 0), Vec3(-r, 0, 0), Vec3(0, 0, r), Vec3(0, 0, -r)})
      if (!ground->OnNaturalGround(p.x + d.x, p.z + d.z)) return false;
    return true;
  }

  // A prop at p (on the ground), turned by yaw and scaled; `second` takes `secondLook` (foliage by
  // default). A collider box (prop-local centre and size, before scale) makes it solid.
  GameObject* Put(const art::PropMeshes& pm, Vec3 p, float yaw, float scale, MaterialPtr secondLook = nullptr,
                  Vec3 solidCentre = Vec3(0), Vec3 solidSize = Vec3(0)) {
    // On its footprint's lowest ground: a big boulder on a slope would float on its downhill side.
    float r = 0.5f * scale, low = GroundAt(p);
    const Span& span = SpanOf(pm);
    if (!Clear(p, std::max(r, 0.5f * scale * std::max(span.hi.x - span.lo.x, span.hi.z - span.lo.z)))) return nullptr;
    for (Vec3 d : {Vec3(r, 0, 0), Vec3(-r, 0, 0), Vec3(0, 0, r), Vec3(0, 0, -r)}) low = std::min(low, GroundAt(p + d));
    p.y = low - 0.05f * scale;
    shades.Under(p, yaw, scale, SpanOf(pm));
    auto* o = Obj("Prop" + std::to_string(++placed), group, p, Vec3(0, yaw, 0));
    o->SetLocalScale(Vec3(scale));
    const bool coarse = scale * glm::length(glm::max(glm::abs(span.lo), glm::abs(span.hi))) <= art::kCoarsePropReach;
    if (pm.mesh) {
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->mesh = pm.mesh;
      r->coarseMesh = coarse ? pm.coarseMesh : pm.thinMesh;
      r->coarseDistance = art::kPropCoarseDistance;
      r->material = PropLooks().plain;
    }
    if (pm.second) {
      auto* part = pm.mesh ? Obj("Crown", o) : o;
      auto* r = part->AddComponent<engine::MeshRenderer>();
      r->mesh = pm.second;
      if (coarse) r->coarseMesh = pm.coarseSecond;
      r->coarseDistance = art::kPropCoarseDistance;
      r->material = secondLook ? secondLook : Materials().foliage;
    }
    if (solidSize.x > 0) {
      o->layer = kLayerProps;
      auto* c = o->AddComponent<engine::BoxCollider>();
      c->center = solidCentre;
      c->size = solidSize;
    }
    return o;
  }
};

using art::PropMeshes;
std::string Key(const char* kind, int v) { return std::string(kind) + char('0' + v); }

void Forest(Placer& at, Lcg& rng, Vec3 p, float yaw, bool solid) {
  int v = rng.Below(kVariants);
  float k = rng.Next(), s = rng.Range(0.8f, 1.4f);
  Vec3 trunk = solid ? Vec3(0.6f, 3, 0.6f) : Vec3(0);
  if (k < 0.4f) at.Put(Proto(Key("broadleaf", v), [v] { return art::BroadleafTree(v); }), p, yaw, s, nullptr, Vec3(0, 1.5f, 0), trunk);
  else if (k < 0.6f) at.Put(Proto(Key("conifer", v), [v] { return art::Conifer(v, false); }), p, yaw, s, nullptr, Vec3(0, 1.5f, 0), trunk);
  else if (k < 0.75f) at.Put(Proto(Key("birch", v), [v] { return art::Birch(v); }), p, yaw, s, nullptr, Vec3(0, 1.5f, 0), trunk * 0.7f);
  else if (k < 0.9f) at.Put(Proto(Key("bush", v), [v] { return art::Bush(v); }), p, yaw, s);
  else at.Put(Proto(Key("rock", v), [v] { return art::Rock(v, false); }), p, yaw, s * 1.5f, nullptr, Vec3(0, 0.4f, 0),
              solid ? Vec3(1, 0.8f, 1) : Vec3(0));
}

void Snow(Placer& at, Lcg& rng, Vec3 p, float yaw, bool solid) {
  int v = rng.Below(kVariants);
  float k = rng.Next(), s = rng.Range(0.8f, 1.4f);
  if (k < 0.6f) at.Put(Proto(Key("snowpine", v), [v] { return art::Conifer(v, true); }), p, yaw, s, nullptr, Vec3(0, 1.5f, 0),
                       solid ? Vec3(0.6f, 3, 0.6f) : Vec3(0));
  else if (k < 0.82f) at.Put(Proto(Key("snowbank", v), [v] { return art::Snowbank(v); }), p, yaw, s);
  else at.Put(Proto(Key("snowrock", v), [v] { return art::Rock(v, true); }), p, yaw, s * 2, nullptr, Vec3(0, 0.4f, 0),
              solid ? Vec3(1, 0.8f, 1) : Vec3(0));
}

void Desert(Placer& at, Lcg& rng, Vec3 p, float yaw, bool solid, float side, Vec3 right) {
  int v = rng.Below(kVariants);
  float k = rng.Next(), s = rng.Range(0.8f, 1.3f);
  if (k < 0.42f) at.Put(Proto(Key("cactus", v), [v] { return art::Cactus(v); }), p, yaw, s, nullptr, Vec3(0, 2, 0),
                        solid ? Vec3(0.7f, 4, 0.7f) : Vec3(0));
  else if (k < 0.78f) {
    float r = rng.Range(1.5f, 4.5f);
    at.Put(Proto(Key("rock", v), [v] { return art::Rock(v, false); }), p, yaw, r, nullptr, Vec3(0, 0.4f, 0),
           solid ? Vec3(1, 0.8f, 1) : Vec3(0));
  } else {
    float w = rng.Range(6, 10);
    at.Put(Proto(Key("adobe", v), [v] { return art::AdobeHouse(8, 7.5f, v); }), p + right * (side * 10.f), yaw, w / 8,
           nullptr, Vec3(0, 2, 0), Vec3(8, 4, 7.5f));
  }
}

void City(Placer& at, Lcg& rng, Vec3 p, float yaw, Vec3 lampAt) {
  int v = rng.Below(kVariants);
  float k = rng.Next();
  if (k < 0.72f) {
    float w = rng.Range(12, 20), h = rng.Range(10, 48), d = rng.Range(12, 20);
    int hv = int(h / 12);
    // Heights in a few steps, so towers of a height share their mesh.
    float hh = 12.f * float(hv + 1);
    if (auto* o = at.Put(Proto(Key("tower", v) + std::to_string(hv), [v, hh] { return art::Tower(16, hh, 16, v); }), p, yaw,
                         1, PropLooks().lit, Vec3(0, hh / 2, 0), Vec3(16, hh, 16)))
      o->SetLocalScale(Vec3(w / 16, 1, d / 16));
  } else if (k < 0.9f) {
    at.Put(Proto("lamp", [] { return art::StreetLamp(); }), lampAt, yaw + 90, 1, PropLooks().lit, Vec3(0, 4, 0),
           Vec3(0.3f, 8, 0.3f));
  } else {
    at.Put(Proto(Key("broadleaf", v), [v] { return art::BroadleafTree(v); }), p, yaw, 1, nullptr, Vec3(0, 1.5f, 0),
           Vec3(0.6f, 3, 0.6f));
  }
}

void Farm(Placer& at, Lcg& rng, Vec3 p, float yaw, bool solid, float side, Vec3 right, Vec3 heading) {
  int v = rng.Below(kVariants);
  float k = rng.Next();
  if (k < 0.35f) {
    // A field following the land, in rows of one crop.
    const engine::Color crops[] = {{0.62f, 0.5f, 0.28f, 1}, {0.85f, 0.75f, 0.3f, 1}, {0.45f, 0.6f, 0.28f, 1}, {0.55f, 0.42f, 0.25f, 1}};
    engine::Color crop = crops[v], furrow{crop.r * 0.8f, crop.g * 0.8f, crop.b * 0.8f, 1};
    Vec3 centre = p + right * (side * 25.f);
    float w = rng.Range(30, 50), d = rng.Range(30, 60);
    engine::Mesh mesh;
    const Terrain* g = at.ground;
    float fy = YawOf(heading);
    // A grid 6 by 4 units, one crop row per column of cells, stretched to the field's size.
    art::AddHeightfield(
        mesh, art::Place(Vec3(0)), 12, 8, 0.5f,
        [&](float x, float z) {
          Vec3 wpt = centre + glm::angleAxis(glm::radians(fy), Vec3(0, 1, 0)) * Vec3(x * w / 6, 0, z * d / 4);
          return (g ? g->DrawnHeight(wpt.x, wpt.z) : 0) - centre.y + 0.06f;
        },
        [&](Vec3 q, Vec3) { return (int(std::floor(q.x * 2 + 100)) & 1) ? crop : furrow; });
    auto* o = Obj("Field" + std::to_string(++at.placed), at.group, Vec3(centre.x, 0, centre.z), Vec3(0, fy, 0));
    o->SetLocalScale(Vec3(w / 6, 1, d / 4));
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = art::Finish(std::move(mesh), "field");
    r->material = PropLooks().plain;
  } else if (k < 0.5f) {
    at.Put(Proto(Key("barn", v), [v] { return art::Barn(v); }), p + right * (side * 15.f), yaw, 1, nullptr, Vec3(0, 3.5f, 0),
           Vec3(12, 7, 18));
  } else if (k < 0.8f) {
    at.Put(Proto(Key("broadleaf", v), [v] { return art::BroadleafTree(v); }), p, yaw, rng.Range(0.8f, 1.3f), nullptr,
           Vec3(0, 1.5f, 0), solid ? Vec3(0.6f, 3, 0.6f) : Vec3(0));
  } else {
    at.Put(Proto("fence", [] { return art::Fence(20); }), p, YawOf(heading), 1);
  }
}

void Coast(Placer& at, Lcg& rng, Vec3 p, float yaw, bool solid) {
  int v = rng.Below(kVariants);
  float k = rng.Next(), s = rng.Range(0.9f, 1.3f);
  // Nothing stands in the sea.
  if (at.ground && at.GroundAt(p) < at.ground->waterLevel() + 0.4f) return;
  if (k < 0.45f) at.Put(Proto(Key("palm", v), [v] { return art::Palm(v); }), p, yaw, s, nullptr, Vec3(0, 2, 0),
                        solid ? Vec3(0.5f, 4, 0.5f) : Vec3(0));
  else if (k < 0.65f) at.Put(Proto(Key("broadleaf", v), [v] { return art::BroadleafTree(v); }), p, yaw, s, nullptr,
                             Vec3(0, 1.5f, 0), solid ? Vec3(0.6f, 3, 0.6f) : Vec3(0));
  else if (k < 0.85f) at.Put(Proto(Key("rock", v), [v] { return art::Rock(v, false); }), p, yaw, s * 2.5f, nullptr,
                             Vec3(0, 0.4f, 0), solid ? Vec3(1, 0.8f, 1) : Vec3(0));
  else at.Put(Proto(Key("bush", v), [v] { return art::Bush(v); }), p, yaw, s);
}

void Mountain(Placer& at, Lcg& rng, Vec3 p, float yaw, float dist, float side, Vec3 right) {
  int v = rng.Below(kVariants);
  bool solid = dist < kSolidWithin;
  if (rng.Next() < 0.45f) {
    solid = dist + 10 < kSolidWithin;  // boulders stand further out
    float r = rng.Range(6, 16);
    at.Put(Proto(Key("rock", v), [v] { return art::Rock(v, false); }), p + right * (side * 10.f), yaw, r, nullptr,
           Vec3(0, 0.4f, 0), solid ? Vec3(1, 0.8f, 1) : Vec3(0));
  } else {
    at.Put(Proto(Key("conifer", v), [v] { return art::Conifer(v, false); }), p, yaw, rng.Range(0.9f, 1.5f), nullptr,
           Vec3(0, 1.5f, 0), solid ? Vec3(0.6f, 3, 0.6f) : Vec3(0));
  }
}

void Industrial(Placer& at, Lcg& rng, Vec3 p, float yaw, float side, Vec3 right, Vec3 lampAt) {
  int v = rng.Below(kVariants);
  float k = rng.Next();
  if (k < 0.45f) {
    const engine::Color walls[] = {{0.62f, 0.64f, 0.67f, 1}, {0.45f, 0.52f, 0.6f, 1}, {0.7f, 0.66f, 0.58f, 1}, {0.55f, 0.6f, 0.55f, 1}};
    float w = rng.Range(20, 32), d = rng.Range(26, 42), h = rng.Range(8, 13);
    if (auto* o = at.Put(Proto(Key("warehouse", v), [v, &walls] { return art::Warehouse(26, 10, 34, walls[v]); }),
                         p + right * (side * 12.f), yaw, 1, nullptr, Vec3(0, 5, 0), Vec3(26, 10, 34)))
      o->SetLocalScale(Vec3(w / 26, h / 10, d / 34));
  } else if (k < 0.65f) {
    float r = rng.Range(3, 6);
    at.Put(Proto("tank", [] { return art::StorageTank(4); }), p, yaw, r / 4, nullptr, Vec3(0, 4, 0), Vec3(7.5f, 8, 7.5f));
  } else if (k < 0.75f) {
    at.Put(Proto("crane", [] { return art::TowerCrane(32); }), p + right * (side * 15.f), rng.Range(0, 360), 1, nullptr,
           Vec3(0, 16, 0), Vec3(2, 32, 2));
  } else {
    at.Put(Proto("lamp", [] { return art::StreetLamp(); }), lampAt, yaw + 90, 1, PropLooks().lit, Vec3(0, 4, 0),
           Vec3(0.3f, 8, 0.3f));
  }
}

}  // namespace

engine::MaterialPtr GroundMaterial(Scenery s) {
  auto& m = Materials();
  switch (s) {
    case Scenery::Forest: return m.grass;
    case Scenery::Snow: return m.snow;
    case Scenery::Desert: return m.sand;
    case Scenery::City: return m.concrete;
    case Scenery::Farm: return m.grass;
    case Scenery::Coast: return m.sand;
    case Scenery::Mountain: return m.rock;
    case Scenery::Industrial: return m.concrete;
  }
  return m.grass;
}

Scenery SceneryOfTheme(const std::string& name) {
  if (name == "Theme_snow") return Scenery::Snow;
  if (name == "Theme_Desert") return Scenery::Desert;
  if (name == "Theme_City") return Scenery::City;
  return Scenery::Forest;
}

void BuildScenery(GameObject* parent, const std::vector<const Route*>& routes, Scenery s, int busyness, uint32_t seed,
                  const std::vector<const Route*>& avoid, const Terrain* ground) {
  const auto& keepClear = avoid.empty() ? routes : avoid;
  Placer at{Obj("Scenery", parent), ground};
  Lcg rng{seed * 2654435761u + 17};
  float total = 0;
  for (auto* r : routes) total += r->length();
  int count = int(total / 100.f * busyness * 2);
  // Solid props (buildings, rocks) keep well clear of the road; soft ones may stand nearer.
  const bool solidKind = s == Scenery::City || s == Scenery::Industrial || s == Scenery::Mountain;
  const float nearest = solidKind ? 28.f : 16.f;
  for (int i = 0, made = 0; i < count * 3 && made < count; ++i) {
    const Route* r = routes[size_t(rng.Next() * float(routes.size())) % routes.size()];
    if (r->points.size() < 2) continue;
    float along = rng.Range(0, r->length());
    Vec3 h = r->HeadingAt(along);
    Vec3 right(h.z, 0, -h.x);
    float side = rng.Next() < 0.5f ? -1.f : 1.f;
    float dist = rng.Range(nearest, nearest + 70);
    Vec3 p = r->PointAt(along) + right * (side * dist);
    p.y = 0;
    // Some kinds stand further out than p (fields, barns, rocks, warehouses): keep all of them clear.
    bool blocked = false;
    for (float extra : {0.f, 10.f, 12.f, 15.f, 20.f, 30.f})
      blocked = blocked || DistanceToRoads(p + right * (side * extra), keepClear) < nearest;
    // Nor on a road's verge, in its ditch or on a cutting's or embankment's face: try elsewhere.
    // Nor in the sea or on a frozen lake.
    if (blocked || (ground && (!ground->OnNaturalGround(p.x, p.z) || ground->DrawnHeight(p.x, p.z) < ground->waterLevel() + 0.4f)))
      continue;
    ++made;
    float yaw = YawOf(h);
    bool solid = dist < kSolidWithin;
    Vec3 lampAt = r->PointAt(along) + right * (side * 9.f);
    switch (s) {
      case Scenery::Forest: Forest(at, rng, p, rng.Range(0, 360), solid); break;
      case Scenery::Snow: Snow(at, rng, p, rng.Range(0, 360), solid); break;
      case Scenery::Desert: Desert(at, rng, p, yaw, solid, side, right); break;
      case Scenery::City: City(at, rng, p, yaw, lampAt); break;
      case Scenery::Farm: Farm(at, rng, p, yaw, solid, side, right, h); break;
      case Scenery::Coast: Coast(at, rng, p, rng.Range(0, 360), solid); break;
      case Scenery::Mountain: Mountain(at, rng, p, yaw, dist, side, right); break;
      case Scenery::Industrial: Industrial(at, rng, p, yaw, side, right, lampAt); break;
    }
  }
  at.shades.Build(Obj("SceneryShade", parent));
}

Themes BuildThemes(int played) {
  Themes t{};
  auto build = [played](const char* name, Scenery s, std::initializer_list<int> levels) {
    auto* theme = Obj(name, nullptr);
    if (std::find(levels.begin(), levels.end(), played) == levels.end()) {
      theme->SetActive(false);
      return theme;
    }
    std::vector<Route> routes;
    for (int n : levels) routes.push_back(BuildRoute(Level(n).map1, MapOrigin(1)));
    std::vector<const Route*> all;
    for (auto& r : routes) all.push_back(&r);
    // Keep the traffic rings clear as well.
    std::vector<Route> rings;
    for (size_t i = 0; i < routes.size(); ++i)
      if (auto plan = PlanTraffic(*(levels.begin() + i), routes[i]); plan.active) rings.push_back(plan.ring);
    for (auto& r : rings) all.push_back(&r);
    // Each level's own stretch, kept clear of every road of the theme's levels, on the played map's land.
    for (size_t i = 0; i < routes.size(); ++i) {
      const int level = *(levels.begin() + i);
      auto* part = Obj("AroundLevel" + std::to_string(level), theme);
      std::vector<const Route*> one{&routes[i]};
      BuildScenery(part, one, s, Level(level).busyness, 300u + level, all, Terrain::OfMap(1));
    }
    theme->SetActive(false);
    return theme;
  };
  t.forest = build("ForestTheme", Scenery::Forest, {1, 2, 4, 6});
  t.snow = build("SnowTheme", Scenery::Snow, {3, 8, 10});
  t.desert = build("DesertTheme", Scenery::Desert, {5, 7, 9});
  return t;
}

}  // namespace scenes::play
