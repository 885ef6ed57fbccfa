// The level objects: each level's maps (ground, road on the road layer, tagged zones with their
// buildings, scenery, finish or map-switch gate), spawn points, route maps and its LevelManager.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/level/level_manager.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"
#include "scenes/play/road_builder.h"
#include "scenes/play/scenery.h"
#include "scenes/play/traffic_map.h"

namespace scenes::play {
namespace {

// How far behind the truck's start the trailer is parked (origin to origin); coupled they are 5 m
// apart, so backing up about five metres meets the coupling volume.
constexpr float kTrailerBehind = 11.0f;
constexpr float kRoadTop = 0.02f;

// The route's road runs from behind the start (the parked trailer stands there) to past the end.
constexpr float kLeadIn = 40, kRunOut = 30;

std::vector<RoadRun> RouteRuns(const Route& r) { return StraightRuns(r, kLeadIn, kRunOut); }

GameObject* BuildRouteMap(const std::string& name, GameObject* level, const Route& r, bool content) {
  auto& m = Materials();
  auto* map = Obj(name, level);
  if (!content) return map;
  int i = 0;
  for (auto& p : RouteRuns(r)) {
    Vec3 d = p.b - p.a;
    float len = glm::length(d);
    if (len < 0.05f) continue;
    Vec3 mid = (p.a + p.b) * 0.5f;
    BoxModel("Line" + std::to_string(++i), map, Vec3(mid.x, kRoadTop + 0.015f, mid.z), Vec3(0.6f, 0.02f, len),
             m.routeLine, Vec3(0, YawOf(d / len), 0));
    // The route on the minimap: wide enough to read from above, drawn by no other camera.
    BoxModel("MapMark" + std::to_string(i), map, Vec3(mid.x, kRoadTop + 0.2f, mid.z), Vec3(4.5f, 0.05f, len + 2.5f),
             m.routeLine, Vec3(0, YawOf(d / len), 0))
        ->layer = kLayerMinimap;
  }
  return map;
}

void BuildGround(GameObject* map, const Route& r, MaterialPtr mat) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& p : r.points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float margin = 400;
  Vec3 size(hi.x - lo.x + 2 * margin, 1.0f, hi.z - lo.z + 2 * margin);
  Vec3 centre((lo.x + hi.x) / 2, -0.5f, (lo.z + hi.z) / 2);
  SolidBox("Ground", map, centre, size, mat, kLayerTerrain);
}

// Zone buildings stand beside the road on the right, facing it.
void BuildStation(GameObject* zone, const std::string& tag) {
  auto& m = Materials();
  auto* site = Obj("Station", zone, Vec3(20, 0, 0), Vec3(0, -90, 0));
  if (tag == "PetrolPumptrigger") {
    for (int k = 0; k < 4; ++k)
      BoxModel("CanopyPost" + std::to_string(k), site, Vec3(k < 2 ? -5.f : 5.f, 2.5f, k % 2 ? -3.f : 3.f),
               Vec3(0.3f, 5, 0.3f), m.white);
    BoxModel("Canopy", site, Vec3(0, 5.2f, 0), Vec3(12, 0.5f, 8), m.fuelGreen);
    BoxModel("Pump1", site, Vec3(-2, 0.9f, 0), Vec3(0.8f, 1.8f, 0.6f), m.fuelGreen);
    BoxModel("Pump2", site, Vec3(2, 0.9f, 0), Vec3(0.8f, 1.8f, 0.6f), m.fuelGreen);
    SolidBox("Shop", site, Vec3(0, 2, -9), Vec3(10, 4, 5), m.building);
    BoxModel("Sign", site, Vec3(7, 6, 4), Vec3(0.3f, 2, 2), m.yellow);
  } else if (tag == "RestaurantTrigger") {
    SolidBox("Restaurant", site, Vec3(0, 2.5f, -4), Vec3(14, 5, 8), m.restaurantOrange);
    BoxModel("Roof", site, Vec3(0, 5.3f, -4), Vec3(15, 0.6f, 9), m.roof);
    BoxModel("Windows", site, Vec3(0, 2.5f, 0.02f), Vec3(10, 1.5f, 0.05f), m.glass);
    BoxModel("SignPole", site, Vec3(8, 4, 2), Vec3(0.3f, 8, 0.3f), m.metal);
    BoxModel("Sign", site, Vec3(8, 8.5f, 2), Vec3(3, 1.5f, 0.3f), m.red);
  } else if (tag == "HotelTrigger") {
    SolidBox("Hotel", site, Vec3(0, 9, -6), Vec3(16, 18, 10), m.hotelBlue);
    BoxModel("Entrance", site, Vec3(0, 1.8f, -0.9f), Vec3(5, 3.6f, 0.3f), m.glass);
    BoxModel("Sign", site, Vec3(0, 18.8f, -6), Vec3(8, 1.6f, 0.4f), m.white);
  } else if (tag == "PoliceCheckingTrigger") {
    SolidBox("PolicePost", site, Vec3(0, 1.6f, -3), Vec3(5, 3.2f, 4), m.white);
    BoxModel("Stripe", site, Vec3(0, 2.6f, -0.98f), Vec3(5.02f, 0.4f, 0.05f), m.police);
    BoxModel("Light", site, Vec3(0, 3.5f, -3), Vec3(0.6f, 0.4f, 0.6f), m.police);
    auto* car = Obj("PoliceCar", site, Vec3(6, 0, 0));
    BoxModel("Body", car, Vec3(0, 0.7f, 0), Vec3(2, 1, 4.5f), m.police);
    BoxModel("Top", car, Vec3(0, 1.45f, -0.2f), Vec3(1.8f, 0.6f, 2.2f), m.white);
    BoxModel("Bar", car, Vec3(0, 1.85f, -0.2f), Vec3(1.2f, 0.15f, 0.3f), m.lightRed);
    // The barrier arm stands raised beside the lane.
    BoxModel("BarrierPost", site, Vec3(-3, 0.6f, 11), Vec3(0.4f, 1.2f, 0.4f), m.red);
    BoxModel("BarrierArm", site, Vec3(-3, 4.5f, 11), Vec3(0.2f, 7, 0.2f), m.white);
  } else if (tag == "RainTrigger") {
    BoxModel("SignPost", site, Vec3(0, 1.5f, 12), Vec3(0.15f, 3, 0.15f), m.metal);
    BoxModel("Sign", site, Vec3(0, 3.2f, 12), Vec3(1.6f, 1.2f, 0.1f), m.white);
  }
}

GameObject* BuildZone(GameObject* map, const Route& r, const char* tag, float at, int index) {
  Vec3 p = r.PointAt(at), h = r.HeadingAt(at);
  auto* zone = TriggerBox(std::string(tag) + "_" + std::to_string(index), tag, map, Vec3(p.x, 2.5f, p.z),
                          Vec3(2 * kRoadHalfWidth + 1, 5, 3), Vec3(0, YawOf(h), 0));
  BuildStation(zone, tag);
  return zone;
}

// The gate at the end of a map: the finish, or the way onto the second map.
void BuildGate(GameObject* map, const Route& r, bool finish) {
  auto& m = Materials();
  float at = std::max(0.f, r.length() - 15);
  Vec3 p = r.PointAt(at), h = r.HeadingAt(at);
  const char* tag = finish ? "FinishTrigger" : "LoadNextMapTrigger";
  auto* zone = TriggerBox(finish ? "Finish" : "NextMapGate", tag, map, Vec3(p.x, 3, p.z),
                          Vec3(2 * kRoadHalfWidth + 2, 6, 4), Vec3(0, YawOf(h), 0));
  auto* gate = Obj("Gate", zone, Vec3(0, -3, 0));
  MaterialPtr banner = finish ? m.white : m.yellow;
  BoxModel("PostL", gate, Vec3(-8.5f, 4, 0), Vec3(0.6f, 8, 0.6f), m.red);
  BoxModel("PostR", gate, Vec3(8.5f, 4, 0), Vec3(0.6f, 8, 0.6f), m.red);
  BoxModel("Banner", gate, Vec3(0, 7.6f, 0), Vec3(17.6f, 1.2f, 0.3f), banner);
  if (finish)
    for (int k = 0; k < 8; ++k)
      BoxModel("Check" + std::to_string(k), gate, Vec3(-7.7f + 2.2f * k, 7.6f, -0.2f), Vec3(1.1f, 1.2f, 0.05f),
               m.black);
}

struct Built {
  GameObject* map;
  Route route;
};

Built BuildMap(GameObject* level, const std::string& name, const MapSpec& spec, int mapIndex, bool last,
               Scenery scenery, int busyness, uint32_t seed, bool ownScenery, bool content, int levelNumber = 0) {
  Built b;
  b.route = BuildRoute(spec, MapOrigin(mapIndex));
  b.map = Obj(name, level);
  if (!content) return b;
  BuildGround(b.map, b.route, GroundMaterial(scenery));
  BuildRoad(b.map, "Road", RouteRuns(b.route), {.pieceName = "RoadPiece", .top = kRoadTop, .edgeLines = true});
  auto* zones = Obj("Zones", b.map);
  int i = 0;
  for (auto& z : spec.zones) BuildZone(zones, b.route, z.tag, z.at, ++i);
  BuildGate(b.map, b.route, last);
  TrafficPlan traffic = mapIndex == 1 ? PlanTraffic(levelNumber, b.route) : TrafficPlan{};
  std::vector<const Route*> keepClear{&b.route};
  if (traffic.active) keepClear.push_back(&traffic.ring);
  if (ownScenery) BuildScenery(b.map, {&b.route}, scenery, busyness, seed, keepClear);
  if (traffic.active) BuildTraffic(b.map, b.route, levelNumber);
  return b;
}

GameObject* Spawn(const std::string& name, GameObject* level, Vec3 pos, Vec3 heading) {
  return Obj(name, level, pos, Vec3(0, YawOf(heading), 0));
}

GameObject* BuildLevel(int number, bool content) {
  const LevelSpec& spec = Level(number);
  auto* level = Obj("Level" + std::to_string(number), nullptr);
  auto* lm = level->AddComponent<game::LevelManager>();
  const bool twoMaps = !spec.map2.corners.empty();
  // Levels 1..10 stand in a shared theme; their first map adds only the road-side buildings.
  const bool own1 = number >= 11;
  Built m1 = BuildMap(level, spec.map1.themeName, spec.map1, 1, !twoMaps, spec.ownScenery, spec.busyness, 1000u + number, own1, content,
                       number);
  Built m2{};
  if (twoMaps) {
    Scenery s2 = SceneryOfTheme(spec.map2.themeName);
    m2 = BuildMap(level, spec.map2.themeName, spec.map2, 2, true, s2, spec.busyness, 2000u + number, true, content);
    m2.map->SetActive(false);
  }

  Vec3 h1 = m1.route.HeadingAt(0), p1 = m1.route.PointAt(0);
  lm->truckSpawnPos = Spawn("TruckSpawn", level, p1 + Vec3(0, 1.6f, 0), h1);
  lm->trailerSpawnPos = Spawn("TrailerSpawn", level, p1 - h1 * kTrailerBehind, h1);
  if (twoMaps) {
    Vec3 h2 = m2.route.HeadingAt(0), p2 = m2.route.PointAt(0);
    // The coupled trailer hangs 5 m behind the truck: start far enough in that it stands on the road.
    lm->truckSpawnPos2 = Spawn("TruckSpawn2", level, p2 + h2 * 8.f + Vec3(0, 1.6f, 0), h2);
  } else {
    lm->truckSpawnPos2 = Spawn("TruckSpawn2", level, p1 + Vec3(0, 1.6f, 0), h1);
  }
  lm->levelTime = spec.timeLimit;
  lm->startTimer = false;
  lm->themeToDisable = m1.map;
  // A one-map level never switches; its second-map fields name the first map's own objects.
  lm->themeToEnable = twoMaps ? m2.map : m1.map;
  lm->RouteMap_1 = BuildRouteMap("RouteMap_1", level, m1.route, content);
  lm->RouteMap_2 = BuildRouteMap("RouteMap_2", level, twoMaps ? m2.route : m1.route, content);
  lm->objToDisable.push_back(lm->RouteMap_2);
  level->SetActive(false);
  return level;
}

}  // namespace

std::vector<GameObject*> BuildLevels(int played) {
  // A level number out of range is played as level 1 (GameManager::SetLevelActive).
  if (played < 1 || played > kLevelCount) played = 1;
  std::vector<GameObject*> out;
  for (int n = 1; n <= kLevelCount; ++n) out.push_back(BuildLevel(n, n == played));
  return out;
}

}  // namespace scenes::play
