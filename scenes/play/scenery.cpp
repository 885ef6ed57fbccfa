#include <algorithm>
#include "scenes/play/scenery.h"
#include "scenes/play/traffic_map.h"

#include <cmath>
#include <string>

#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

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
};

float DistanceToRoads(Vec3 p, const std::vector<const Route*>& routes) {
  float best = 1e9f;
  for (auto* r : routes)
    for (auto& q : r->points) best = std::fmin(best, glm::length(Vec3(p.x - q.x, 0, p.z - q.z)));
  return best;
}

void Tree(GameObject* parent, const std::string& n, Vec3 p, float scale) {
  auto& m = Materials();
  auto* t = Obj(n, parent, p);
  CylinderModel("Trunk", t, Vec3(0, 1.5f * scale, 0), 0.25f * scale, 3 * scale, m.bark, false);
  SphereModel("Crown", t, Vec3(0, 4.2f * scale, 0), 2.2f * scale, m.foliage);
}

void Pine(GameObject* parent, const std::string& n, Vec3 p, float scale, bool snowy) {
  auto& m = Materials();
  auto* t = Obj(n, parent, p);
  CylinderModel("Trunk", t, Vec3(0, 1.0f * scale, 0), 0.2f * scale, 2 * scale, m.bark, false);
  auto mat = snowy ? m.snowPine : m.pine;
  BoxModel("Lower", t, Vec3(0, 3 * scale, 0), Vec3(3.2f, 2.4f, 3.2f) * scale, mat, Vec3(0, 45, 0));
  BoxModel("Upper", t, Vec3(0, 5 * scale, 0), Vec3(2.0f, 2.2f, 2.0f) * scale, mat, Vec3(0, 20, 0));
  if (!snowy) return;
  BoxModel("SnowCap", t, Vec3(0, 6.2f * scale, 0), Vec3(1.0f, 0.5f, 1.0f) * scale, m.snow);
}

void Cactus(GameObject* parent, const std::string& n, Vec3 p, float scale) {
  auto& m = Materials();
  auto* t = Obj(n, parent, p);
  CylinderModel("Stem", t, Vec3(0, 2 * scale, 0), 0.35f * scale, 4 * scale, m.cactus, false);
  CylinderModel("Arm", t, Vec3(0.6f * scale, 2.5f * scale, 0), 0.2f * scale, 1.6f * scale, m.cactus, false);
}

void Rock(GameObject* parent, const std::string& n, Vec3 p, float size, bool solid) {
  auto& m = Materials();
  Vec3 s(size, size * 0.6f, size * 0.8f);
  if (solid)
    SolidBox(n, parent, p + Vec3(0, s.y / 2, 0), s, m.rock, kLayerDefault, Vec3(0, size * 37, 0));
  else
    BoxModel(n, parent, p + Vec3(0, s.y / 2, 0), s, m.rock, Vec3(0, size * 37, 0));
}

void Building(GameObject* parent, const std::string& n, Vec3 p, Lcg& rng, float yaw) {
  auto& m = Materials();
  float w = rng.Range(10, 20), d = rng.Range(10, 20), h = rng.Range(8, 45);
  auto* b = SolidBox(n, parent, p + Vec3(0, h / 2, 0), Vec3(w, h, d), rng.Next() < 0.5f ? m.building : m.brick,
                     kLayerDefault, Vec3(0, yaw, 0));
  for (int f = 1; f * 4 < h - 2; ++f)
    BoxModel("Windows" + std::to_string(f), b, Vec3(0, -h / 2 + f * 4, d / 2 + 0.02f), Vec3(w * 0.8f, 1.4f, 0.05f),
             m.glass);
  BoxModel("Roof", b, Vec3(0, h / 2 + 0.3f, 0), Vec3(w + 0.4f, 0.6f, d + 0.4f), m.concrete);
}

void Barn(GameObject* parent, const std::string& n, Vec3 p, float yaw) {
  auto& m = Materials();
  auto* b = SolidBox(n, parent, p + Vec3(0, 4, 0), Vec3(12, 8, 18), m.red, kLayerDefault, Vec3(0, yaw, 0));
  BoxModel("Roof", b, Vec3(0, 4.6f, 0), Vec3(13, 1.2f, 19), m.roof);
  BoxModel("Door", b, Vec3(0, -1.5f, 9.02f), Vec3(5, 5, 0.05f), m.white);
}

void Field(GameObject* parent, const std::string& n, Vec3 p, Lcg& rng) {
  auto& m = Materials();
  BoxModel(n, parent, p + Vec3(0, 0.03f, 0), Vec3(rng.Range(30, 60), 0.06f, rng.Range(30, 60)),
           rng.Next() < 0.5f ? m.farmland : m.yellow, Vec3(0, rng.Range(0, 90), 0));
}

void Warehouse(GameObject* parent, const std::string& n, Vec3 p, Lcg& rng, float yaw) {
  auto& m = Materials();
  float w = rng.Range(20, 35), d = rng.Range(25, 45), h = rng.Range(8, 14);
  auto* b = SolidBox(n, parent, p + Vec3(0, h / 2, 0), Vec3(w, h, d), m.metal, kLayerDefault, Vec3(0, yaw, 0));
  BoxModel("Roof", b, Vec3(0, h / 2 + 0.4f, 0), Vec3(w + 1, 0.8f, d + 1), m.concrete);
  BoxModel("Door", b, Vec3(0, -h / 2 + 3, d / 2 + 0.02f), Vec3(6, 6, 0.05f), m.yellow);
}

void Tank(GameObject* parent, const std::string& n, Vec3 p, float r) {
  auto& m = Materials();
  auto* t = CylinderModel(n, parent, p + Vec3(0, r, 0), r, 2 * r, m.white, false);
  t->AddComponent<engine::BoxCollider>()->size = Vec3(2 * r * 0.9f, 2 * r, 2 * r * 0.9f);
}

void Lamp(GameObject* parent, const std::string& n, Vec3 p) {
  auto& m = Materials();
  auto* l = Obj(n, parent, p);
  BoxModel("Pole", l, Vec3(0, 4, 0), Vec3(0.2f, 8, 0.2f), m.metal);
  BoxModel("Lamp", l, Vec3(0, 8.1f, 0), Vec3(0.8f, 0.3f, 0.5f), m.lightAmber);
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
                  const std::vector<const Route*>& avoid) {
  const auto& keepClear = avoid.empty() ? routes : avoid;
  auto* group = Obj("Scenery", parent);
  Lcg rng{seed * 2654435761u + 17};
  float total = 0;
  for (auto* r : routes) total += r->length();
  int count = int(total / 100.f * busyness * 2);
  // Solid props (buildings, rocks) keep well clear of the road; soft ones may stand nearer.
  const bool solidKind = s == Scenery::City || s == Scenery::Industrial || s == Scenery::Mountain;
  const float nearest = solidKind ? 28.f : 16.f;
  int placed = 0;
  for (int i = 0; i < count * 3 && placed < count; ++i) {
    const Route* r = routes[size_t(rng.Next() * float(routes.size())) % routes.size()];
    if (r->points.size() < 2) continue;
    float at = rng.Range(0, r->length());
    Vec3 h = r->HeadingAt(at);
    Vec3 right(h.z, 0, -h.x);
    float side = rng.Next() < 0.5f ? -1.f : 1.f;
    float dist = rng.Range(nearest, nearest + 70);
    Vec3 p = r->PointAt(at) + right * (side * dist);
    p.y = 0;
    // Some kinds stand further out than p (fields, barns, rocks, warehouses): keep all of them clear.
    bool blocked = false;
    for (float extra : {0.f, 10.f, 12.f, 15.f, 20.f, 30.f})
      blocked = blocked || DistanceToRoads(p + right * (side * extra), keepClear) < nearest;
    if (blocked) continue;
    std::string n = "Prop" + std::to_string(++placed);
    float yaw = YawOf(h);
    switch (s) {
      case Scenery::Forest:
        Tree(group, n, p, rng.Range(0.8f, 1.5f));
        break;
      case Scenery::Snow:
        Pine(group, n, p, rng.Range(0.8f, 1.4f), true);
        break;
      case Scenery::Desert:
        if (rng.Next() < 0.6f) Cactus(group, n, p, rng.Range(0.7f, 1.3f));
        else Rock(group, n, p, rng.Range(1.5f, 5), false);
        break;
      case Scenery::City:
        if (rng.Next() < 0.75f) Building(group, n, p, rng, yaw);
        else Lamp(group, n, r->PointAt(at) + right * (side * 9.f));
        break;
      case Scenery::Farm:
        if (rng.Next() < 0.5f) Field(group, n, p + right * (side * 20.f), rng);
        else if (rng.Next() < 0.3f) Barn(group, n, p + right * (side * 15.f), yaw);
        else Tree(group, n, p, rng.Range(0.8f, 1.3f));
        break;
      case Scenery::Coast:
        if (side > 0) BoxModel(n, group, p + Vec3(0, 0.02f, 0) + right * 30.f, Vec3(60, 0.04f, 60), Materials().water);
        else Tree(group, n, p, rng.Range(0.9f, 1.4f));
        break;
      case Scenery::Mountain:
        if (rng.Next() < 0.5f) Rock(group, n, p + right * (side * 10.f), rng.Range(8, 25), true);
        else Pine(group, n, p, rng.Range(0.9f, 1.5f), false);
        break;
      case Scenery::Industrial:
        if (rng.Next() < 0.6f) Warehouse(group, n, p + right * (side * 12.f), rng, yaw);
        else Tank(group, n, p, rng.Range(3, 6));
        break;
    }
  }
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
    // Each level's own stretch, kept clear of every road of the theme's levels.
    for (size_t i = 0; i < routes.size(); ++i) {
      const int level = *(levels.begin() + i);
      auto* part = Obj("AroundLevel" + std::to_string(level), theme);
      std::vector<const Route*> one{&routes[i]};
      BuildScenery(part, one, s, Level(level).busyness, 300u + level, all);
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
