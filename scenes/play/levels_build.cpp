// The level objects: each level's maps (ground, road on the road layer, tagged zones with their
// buildings, scenery, finish or map-switch gate), spawn points, route maps and its LevelManager.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/level/level_manager.h"
#include "scenes/art/landmarks.h"
#include "scenes/art/traffic_model.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"
#include "scenes/play/road_builder.h"
#include "scenes/play/scenery.h"
#include "scenes/play/terrain.h"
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

// A floor under the whole map, below its lowest land: the terrain's tiles and road strips carry the
// ground; this only stops whatever might slip through it from falling for ever.
void BuildGround(GameObject* map, const Route& r) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& p : r.points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float margin = 400;
  Vec3 size(hi.x - lo.x + 2 * margin, 1.0f, hi.z - lo.z + 2 * margin);
  Vec3 centre((lo.x + hi.x) / 2, -40.5f, (lo.z + hi.z) / 2);
  auto* ground = Obj("Ground", map, centre);
  ground->layer = kLayerTerrain;
  ground->AddComponent<engine::BoxCollider>()->size = size;
}

// The looks the landmarks share: vertex colours on white, and their lit signs and windows.
struct SiteLooks {
  MaterialPtr plain, lit;
};
const SiteLooks& Looks() {
  static SiteLooks k = [] {
    SiteLooks l;
    l.plain = engine::MakeMaterial("Landmarks", {1, 1, 1, 1});
    l.lit = engine::MakeMaterial("LitSigns", {1, 1, 1, 1}, "emissive");
    l.lit->emission = {0.08f, 0.08f, 0.08f, 1};
    return l;
  }();
  return k;
}

void Model(GameObject* parent, const std::string& name, const art::PropMeshes& pm, Vec3 pos = Vec3(0), float yaw = 0) {
  auto* o = Obj(name, parent, pos, Vec3(0, yaw, 0));
  if (pm.mesh) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = pm.mesh;
    r->coarseMesh = pm.coarseMesh;
    r->coarseDistance = art::kLandmarkCoarseDistance;
    r->material = Looks().plain;
  }
  if (pm.second) {
    auto* r = Obj("Lit", o)->AddComponent<engine::MeshRenderer>();
    r->mesh = pm.second;
    r->coarseMesh = pm.coarseSecond;
    r->coarseDistance = art::kLandmarkCoarseDistance;
    r->material = Looks().lit;
  }
}

// A collider with no look of its own (the landmark's model draws it).
void Solid(GameObject* parent, const std::string& name, Vec3 pos, Vec3 size) {
  Obj(name, parent, pos)->AddComponent<engine::BoxCollider>()->size = size;
}

// Each landmark's model, built once and shared by every level that has one.
const art::PropMeshes& Landmark(const std::string& tag) {
  static std::map<std::string, art::PropMeshes> cache;
  auto it = cache.find(tag);
  if (it != cache.end()) return it->second;
  art::PropMeshes pm;
  if (tag == "PetrolPumptrigger") pm = art::PetrolStation();
  else if (tag == "RestaurantTrigger") pm = art::Restaurant();
  else if (tag == "HotelTrigger") pm = art::Hotel();
  else if (tag == "PoliceCheckingTrigger") pm = art::PoliceCheck();
  else if (tag == "FinishTrigger") pm = art::Depot();
  return cache.emplace(tag, pm).first->second;
}

// The sign before a stop: its colour and symbol by the stop.
const art::PropMeshes* StopSignFor(const std::string& tag) {
  static std::map<std::string, art::PropMeshes> cache;
  struct Kind {
    const char* tag;
    engine::Color panel;
    int symbol;
  };
  static const Kind kinds[] = {{"PetrolPumptrigger", {0.1f, 0.5f, 0.25f, 1}, 0},
                               {"RestaurantTrigger", {0.15f, 0.3f, 0.7f, 1}, 1},
                               {"HotelTrigger", {0.15f, 0.3f, 0.7f, 1}, 2},
                               {"PoliceCheckingTrigger", {0.75f, 0.12f, 0.1f, 1}, 3},
                               {"FinishTrigger", {0.1f, 0.5f, 0.25f, 1}, 4}};
  for (auto& k : kinds)
    if (tag == k.tag) {
      auto it = cache.find(tag);
      if (it == cache.end()) it = cache.emplace(tag, art::StopSign(k.panel, k.symbol)).first;
      return &it->second;
    }
  return nullptr;
}

// A stop's trigger volume stands this high over the road, its middle at half its height.
constexpr float kZoneMiddle = 2.5f;

// Zone buildings stand beside the road on the right, facing it (site-local +z looks at the road), on
// the ground (the zone's volume is centred above it).
void BuildStation(GameObject* zone, const std::string& tag) {
  auto& m = Materials();
  auto* site = Obj("Station", zone, Vec3(20, -kZoneMiddle, 0), Vec3(0, -90, 0));
  if (tag == "PetrolPumptrigger") {
    Model(site, "PetrolStation", Landmark(tag));
    Solid(site, "Shop", Vec3(0, 2.1f, -10), Vec3(12, 4.2f, 6));
    for (float x : {-5.f, 5.f})
      for (float z : {-3.f, 3.f}) Solid(site, "CanopyPost", Vec3(x, 2.65f, z), Vec3(0.35f, 5.3f, 0.35f));
    Solid(site, "Pylon", Vec3(8.5f, 5.5f, 7), Vec3(0.45f, 11, 0.45f));
  } else if (tag == "RestaurantTrigger") {
    Model(site, "Diner", Landmark(tag));
    Solid(site, "Restaurant", Vec3(0, 2.5f, -4), Vec3(17, 5, 8));
    Solid(site, "SignPole", Vec3(9.5f, 7, 6), Vec3(0.45f, 14, 0.45f));
  } else if (tag == "HotelTrigger") {
    Model(site, "HotelBlock", Landmark(tag));
    Solid(site, "Hotel", Vec3(0, 8.5f, -7), Vec3(18, 17, 10));
  } else if (tag == "PoliceCheckingTrigger") {
    Model(site, "PoliceCheck", Landmark(tag));
    Solid(site, "PolicePost", Vec3(0, 1.6f, -3), Vec3(4.2f, 3.2f, 4));
    Solid(site, "BarrierPost", Vec3(-3, 0.6f, 11), Vec3(0.45f, 1.2f, 0.45f));
    // A patrol car parked by the booth, the traffic's own model.
    static const art::TrafficMeshes car = [] {
      art::TrafficLook look;
      look.shape = art::TrafficShape::Saloon;
      look.size = {1.85f, 1.5f, 4.8f};
      look.clearance = 0.32f;
      look.stripeBand = true;
      look.lightBar = true;
      return art::BuildTrafficModel(look);
    }();
    auto* patrol = Obj("PoliceCar", site, Vec3(6.5f, 0, 0), Vec3(0, 20, 0));
    auto part = [&](const char* name, const engine::MeshPtr& mesh, MaterialPtr mat) {
      auto* r = Obj(name, patrol)->AddComponent<engine::MeshRenderer>();
      r->mesh = mesh;
      r->material = std::move(mat);
    };
    part("Body", car.paint, m.police);
    part("Trim", car.trim, Looks().plain);
    part("BarLeft", car.barLeft, Looks().lit);
    part("BarRight", car.barRight, Looks().lit);
    auto tyres = engine::MakeMaterial("PatrolTyres", {1, 1, 1, 1});
    tyres->mainTexture = art::kTreadTexture;
    for (float z : {1.4f, -1.4f}) {
      auto* wl = Obj("Wheel", patrol, Vec3(-0.78f, 0.35f, z));
      auto* r = wl->AddComponent<engine::MeshRenderer>();
      r->mesh = car.wheelLeft;
      r->material = tyres;
      auto* wr = Obj("Wheel", patrol, Vec3(0.78f, 0.35f, z));
      r = wr->AddComponent<engine::MeshRenderer>();
      r->mesh = car.wheelRight;
      r->material = tyres;
    }
  } else if (tag == "RainTrigger") {
    BoxModel("SignPost", site, Vec3(0, 1.5f, 12), Vec3(0.15f, 3, 0.15f), m.metal);
    BoxModel("Sign", site, Vec3(0, 3.2f, 12), Vec3(1.6f, 1.2f, 0.1f), m.white);
  }
}

// The sign telling of a stop, 150 m before it on the right of the road, facing the driver.
void BuildStopSign(GameObject* map, const Route& r, const std::string& tag, float at) {
  const art::PropMeshes* sign = StopSignFor(tag);
  if (!sign || at < 60) return;
  float s = std::max(30.f, at - 150);
  Vec3 p = r.PointAt(s), h = r.HeadingAt(s);
  Model(map, "StopSign_" + tag, *sign, p + RightOf(h) * (kRoadHalfWidth + 2.5f), YawOf(-h));
}

// Guard rails along the outside of the route's bends and wherever the land falls away beside it (an
// embankment), on posts a little past the road's edge, solid along their length. None cross another
// road (the traffic's ring at its junctions).
void BuildGuardRails(GameObject* map, const Route& r, const Terrain& ground) {
  static const engine::MeshPtr post = [] {
    engine::Mesh m;
    art::AddBox(m, art::Place(Vec3(0, 0.45f, 0)), Vec3(0.12f, 0.9f, 0.12f), {0.5f, 0.52f, 0.55f, 1});
    return art::Finish(std::move(m), "rail_post");
  }();
  const engine::Color steel{0.72f, 0.74f, 0.77f, 1};
  const Vec2 beam[] = {{0, -0.16f}, {0.08f, -0.12f}, {0.04f, 0}, {0.08f, 0.12f}, {0, 0.16f}, {-0.02f, 0}};
  // The beam for the distance, three-sided: past kRailCoarseDistance it is under two pixels high.
  const Vec2 farBeam[] = {{0, -0.16f}, {0.07f, 0}, {0, 0.16f}};
  constexpr float kRailCoarseDistance = 120;
  constexpr size_t kPiece = 8;  // steps of a drawn piece: 16 m, within the renderer's small meshes
  constexpr float kStep = 2, kOut = kRoadHalfWidth + 1.6f;
  auto turn = [&](float s) {
    Vec3 a = r.HeadingAt(std::max(0.f, s - 10)), b = r.HeadingAt(std::min(r.length(), s + 10));
    return glm::cross(a, b).y;  // > 0 turning right (x right, y up, z ahead), by the sine of the turn
  };
  const int steps = int(r.length() / kStep) + 1;
  int n = 0;
  for (float side : {-1.f, 1.f}) {
    // Where this side wants a rail: the outside of a bend (and 12 m either side of it), or a fall of
    // more than a metre and a half a few metres out (and 6 m either side).
    std::vector<int> bend(size_t(steps), 0), bank(size_t(steps), 0);
    for (int k = 0; k < steps; ++k) {
      float s = float(k) * kStep;
      Vec3 p = r.PointAt(s), right = RightOf(r.HeadingAt(s)) * side;
      bend[size_t(k)] = std::abs(turn(s)) >= 0.06f && (turn(s) > 0 ? -1.f : 1.f) == side;
      Vec3 q5 = p + right * (kRoadHalfWidth + 5), q9 = p + right * (kRoadHalfWidth + 9);
      bank[size_t(k)] = std::min(ground.Height(q5.x, q5.z), ground.Height(q9.x, q9.z)) < -1.5f;
    }
    std::vector<bool> want(size_t(steps), false);
    for (int k = 0; k < steps; ++k)
      for (int j = std::max(0, k - 6); j <= std::min(steps - 1, k + 6); ++j)
        if (bend[size_t(j)] || (bank[size_t(j)] && std::abs(j - k) <= 3)) want[size_t(k)] = true;
    for (int k = 0; k < steps; ++k) {
      Vec3 q = r.PointAt(float(k) * kStep) + RightOf(r.HeadingAt(float(k) * kStep)) * (side * kOut);
      if (ground.EdgeDistance(q.x, q.z) < kOut - kRoadHalfWidth - 0.5f) want[size_t(k)] = false;  // another road
    }
    for (int k = 0; k < steps;) {
      if (!want[size_t(k)]) {
        ++k;
        continue;
      }
      int end = k;
      while (end + 1 < steps && want[size_t(end) + 1]) ++end;
      const int first = k;
      k = end + 1;
      if (end - first < 4) continue;  // under ten metres: not worth a rail
      Vec3 origin = r.PointAt(float(first) * kStep);
      auto* rail = Obj("GuardRail" + std::to_string(++n), map, origin);
      std::vector<Vec3> path;
      for (int j = first; j <= end; ++j) {
        float t = float(j) * kStep;
        path.push_back(r.PointAt(t) + RightOf(r.HeadingAt(t)) * (side * kOut) + Vec3(0, 0.7f, 0) - origin);
      }
      std::vector<Vec2> section(std::begin(beam), std::end(beam)), thin(std::begin(farBeam), std::end(farBeam));
      if (side > 0)  // the beam bulges towards the road
        for (auto* s : {&section, &thin})
          for (auto& p : *s) p.x = -p.x;
      // The beam in short pieces, so the view leaves off those out of sight or in the far haze; each
      // with a coarse one for the distance, a three-sided beam at half the points. Only the rail's
      // two ends are capped.
      for (size_t a = 0; a + 1 < path.size(); a += kPiece) {
        const size_t b = std::min(a + kPiece, path.size() - 1);
        const Vec3 mid = path[(a + b) / 2];
        std::vector<Vec3> fine, coarse;
        for (size_t j = a; j <= b; ++j) {
          fine.push_back(path[j] - mid);
          if ((j - a) % 2 == 0 || j == b) coarse.push_back(path[j] - mid);
        }
        const bool capped = a == 0 || b == path.size() - 1;
        engine::Mesh m, far;
        art::AddSweep(m, art::Place(Vec3(0)), section, fine, steel, capped);
        art::AddSweep(far, art::Place(Vec3(0)), thin, coarse, steel, capped);
        auto* mr = Obj("Beam", rail, mid)->AddComponent<engine::MeshRenderer>();
        mr->mesh = art::Finish(std::move(m), "guard_rail");
        mr->coarseMesh = art::Finish(std::move(far), "guard_rail_coarse");
        mr->coarseDistance = kRailCoarseDistance;
        mr->material = Looks().plain;
      }
      for (size_t j = 0; j < path.size(); j += 2) {
        auto* p = Obj("Post", rail, path[j] - Vec3(0, 0.7f, 0));
        auto* pr = p->AddComponent<engine::MeshRenderer>();
        pr->mesh = post;
        pr->material = Looks().plain;
      }
      // Solid in boxes along the beam, each as long as the beam runs straight (within 15 cm of it), a
      // few static colliders per rail.
      for (size_t j = 0; j + 1 < path.size();) {
        size_t k = j + 1;
        auto straight = [&](size_t end) {
          Vec3 a = path[j], d = path[end] - a;
          float len = glm::length(d);
          for (size_t m = j + 1; m < end; ++m)
            if (glm::length(glm::cross(path[m] - a, d)) / std::max(len, 1e-3f) > 0.15f) return false;
          return true;
        };
        // At most 40 m: the ray grid files a box in every cell it covers.
        while (k + 1 < path.size() && k - j < 20 && straight(k + 1)) ++k;
        Vec3 a = path[j], b = path[k], d = b - a;
        j = k;
        float len = glm::length(Vec3(d.x, 0, d.z));
        if (len < 0.5f) continue;
        auto* box = Obj("Solid", rail, (a + b) * 0.5f - Vec3(0, 0.25f, 0), Vec3(0, YawOf(d / len), 0));
        box->layer = kLayerProps;
        box->AddComponent<engine::BoxCollider>()->size = Vec3(0.3f, 0.9f, len + 0.2f);
      }
    }
  }
}

GameObject* BuildZone(GameObject* map, const Route& r, const char* tag, float at, int index) {
  Vec3 p = r.PointAt(at), h = r.HeadingAt(at);
  auto* zone = TriggerBox(std::string(tag) + "_" + std::to_string(index), tag, map, Vec3(p.x, kZoneMiddle, p.z),
                          Vec3(2 * kRoadHalfWidth + 1, 5, 3), Vec3(0, YawOf(h), 0));
  BuildStation(zone, tag);
  BuildStopSign(map, r, tag, at);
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
  if (finish) {
    // The depot the load is for, beside the finish, and its sign before it.
    auto* site = Obj("Depot", zone, Vec3(32, -3, -6), Vec3(0, -90, 0));
    Model(site, "DepotModel", Landmark(tag));
    Solid(site, "Warehouse", Vec3(0, 5.5f, -16), Vec3(34, 11, 16));
    BuildStopSign(map, r, tag, at);
  }
  MaterialPtr banner = finish ? m.white : m.yellow;
  BoxModel("PostL", gate, Vec3(-8.5f, 4, 0), Vec3(0.6f, 8, 0.6f), m.red);
  BoxModel("PostR", gate, Vec3(8.5f, 4, 0), Vec3(0.6f, 8, 0.6f), m.red);
  BoxModel("Banner", gate, Vec3(0, 7.6f, 0), Vec3(17.6f, 1.2f, 0.3f), banner);
  if (finish)
    for (int k = 0; k < 8; ++k)
      BoxModel("Check" + std::to_string(k), gate, Vec3(-7.7f + 2.2f * k, 7.6f, -0.2f), Vec3(1.1f, 1.2f, 0.05f),
               m.black);
}

// The route with the road's lead-in before it and run-out after it.
Route Laid(const Route& r) {
  Route out;
  if (r.points.size() < 2) return r;
  out.points.push_back(r.points.front() - r.HeadingAt(0) * kLeadIn);
  out.distance.push_back(0);
  for (size_t i = 0; i < r.points.size(); ++i) {
    out.points.push_back(r.points[i]);
    out.distance.push_back(r.distance[i] + kLeadIn);
  }
  out.points.push_back(r.points.back() + r.HeadingAt(r.length()) * kRunOut);
  out.distance.push_back(r.length() + kLeadIn + kRunOut);
  return out;
}

// Level ground for the stops' buildings, the depot at the finish and the traffic's junctions.
std::vector<Pad> Pads(const MapSpec& spec, const Route& r, bool last, const TrafficPlan& traffic) {
  std::vector<Pad> pads;
  for (auto& z : spec.zones) {
    Vec3 p = r.PointAt(z.at), h = r.HeadingAt(z.at);
    pads.push_back({p + RightOf(h) * 26.f, 17});
  }
  if (last) {
    float at = std::max(0.f, r.length() - 15);
    Vec3 p = r.PointAt(at), h = r.HeadingAt(at);
    pads.push_back({p + RightOf(h) * 44.f - h * 6.f, 26});
  }
  if (traffic.active) {
    // Level ground round the junctions and inside the ring: where two roads run this close, their
    // cuttings or embankments would meet in pits and ridges between them.
    for (float s : traffic.crossAt) pads.push_back({r.PointAt(s), 48, 30});
    const Vec3 across = RightOf(r.HeadingAt(0)) * (traffic.halfWidth / 2);
    for (float s = traffic.crossAt[0]; s <= traffic.crossAt[1] + 1; s += 25)
      for (float side : {-1.f, 1.f}) pads.push_back({r.PointAt(s) + across * side, traffic.halfWidth / 2 - 4, 20});
  }
  // The start: open ground round the parked rig and the lead-in behind it, and the first stretch
  // ahead, the land rising slowly beyond; a map's first picture is never of cutting walls.
  const Vec3 h = r.HeadingAt(0), start = r.PointAt(0);
  pads.push_back({start - h * 15.f, 42, 60});
  pads.push_back({r.PointAt(std::min(60.f, r.length())), 30, 60});
  return pads;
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
  BuildGround(b.map, b.route);
  BuildRoad(b.map, "Road", RouteRuns(b.route), {.pieceName = "RoadPiece", .top = kRoadTop, .edgeLines = true});
  auto* zones = Obj("Zones", b.map);
  int i = 0;
  for (auto& z : spec.zones) BuildZone(zones, b.route, z.tag, z.at, ++i);
  BuildGate(b.map, b.route, last);
  TrafficPlan traffic = mapIndex == 1 ? PlanTraffic(levelNumber, b.route) : TrafficPlan{};
  std::vector<const Route*> keepClear{&b.route};
  if (traffic.active) keepClear.push_back(&traffic.ring);
  // The land is built round the road as laid, with its lead-in and run-out.
  Route laid = Laid(b.route);
  std::vector<const Route*> roads{&laid};
  if (traffic.active) roads.push_back(&traffic.ring);
  const Terrain& ground = Terrain::SetMap(
      mapIndex, std::make_unique<Terrain>(roads, scenery, seed, 400, Pads(spec, b.route, last, traffic)));
  ground.Build(b.map);
  BuildGuardRails(b.map, b.route, ground);
  if (ownScenery) BuildScenery(b.map, {&b.route}, scenery, busyness, seed, keepClear, &ground);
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
