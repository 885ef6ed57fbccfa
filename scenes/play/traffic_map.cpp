#include "scenes/play/traffic_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/road/create_a_iplayers.h"
#include "game/road/disableit.h"
#include "game/road/signal_marker.h"
#include "game/road/traffic_signal_junction.h"
#include "scenes/art/props.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"
#include "scenes/play/road_builder.h"
#include "scenes/play/terrain.h"
#include "scenes/traffic_vehicles.h"

namespace scenes::play {
namespace {

constexpr float kRingHalfWidth = 6.0f;
constexpr float kRingTop = 0.015f;        // just under the route's surface where they cross
constexpr float kWaypointSpacing = 20.0f;
constexpr float kMarkerBefore = 12.0f;    // marker distance from the crossing's centre
constexpr float kCoastBefore = 40.0f;     // coasting trigger distance from the crossing's centre
constexpr int kSignalDelay = 6;           // seconds of green per approach

// Length of the route's first straight.
float FirstStraight(const Route& r) {
  Vec3 h0 = r.HeadingAt(0);
  for (float s = 5; s < r.length(); s += 5)
    if (glm::dot(r.HeadingAt(s), h0) < 0.9998f) return s;
  return r.length();
}

int VehicleCount(int level) {
  if (level < 7) return 8 + 2 * (level - 3);
  return std::min(20 + (level - 7), 24);
}

// The lamp a junction drives (its material swapped between red and green) is the lit lens of a signal
// head: it moves to the head's red place or its green place by that material, so one lamp of the head
// is lit at a time, in its colour's place; the other places show dark glass.
class SignalLens : public engine::Component {
 public:
  engine::MaterialPtr green;
  Vec3 redAt{0}, greenAt{0};
  void LateUpdate() override {
    if (!engine().watched()) return;
    auto* r = GetComponent<engine::MeshRenderer>();
    Vec3 want = r && r->material == green ? greenAt : redAt;
    if (gameObject()->localPosition() != want) gameObject()->SetLocalPosition(want);
  }
};

// A signal head at pos (parent-local, facing yaw): housing, visors, three dark lenses, and the lit
// lens the junction drives, returned.
GameObject* SignalHead(GameObject* parent, const std::string& name, Vec3 pos, float yaw, engine::MaterialPtr green) {
  auto& m = Materials();
  static const engine::MaterialPtr dark[3] = {engine::MakeMaterial("LensRed", {0.25f, 0.04f, 0.04f, 1}),
                                              engine::MakeMaterial("LensAmber", {0.28f, 0.18f, 0.03f, 1}),
                                              engine::MakeMaterial("LensGreen", {0.03f, 0.2f, 0.08f, 1})};
  auto* head = Obj(name, parent, pos, Vec3(0, yaw, 0));
  BoxModel("Housing", head, Vec3(0, 0, 0), Vec3(0.55f, 1.7f, 0.35f), m.black);
  BoxModel("Backboard", head, Vec3(0, 0, -0.2f), Vec3(0.85f, 1.95f, 0.04f), m.black);
  for (int i = 0; i < 3; ++i) {
    float y = 0.55f - 0.55f * float(i);
    BoxModel("Dark" + std::to_string(i + 1), head, Vec3(0, y, 0.18f), Vec3(0.34f, 0.34f, 0.02f), dark[i]);
    BoxModel("Visor" + std::to_string(i + 1), head, Vec3(0, y + 0.2f, 0.3f), Vec3(0.42f, 0.04f, 0.25f), m.black);
  }
  auto* lens = BoxModel("Lit", head, Vec3(0, 0.55f, 0.2f), Vec3(0.36f, 0.36f, 0.03f), m.lightRed);
  auto* sl = lens->AddComponent<SignalLens>();
  sl->green = std::move(green);
  sl->redAt = Vec3(0, 0.55f, 0.2f);
  sl->greenAt = Vec3(0, -0.55f, 0.2f);
  return lens;
}

game::TrafficSignalJunction* Junction(GameObject* parent, const std::string& name, Vec3 centre, Vec3 d, Vec3 n) {
  auto& m = Materials();
  auto* obj = Obj(name, parent, centre);
  auto* j = obj->AddComponent<game::TrafficSignalJunction>();
  j->redSignalMat = m.lightRed;
  auto green = engine::MakeMaterial("SignalGreen", {0.1f, 1.0f, 0.3f, 1}, "emissive");
  green->emission = {0.05f, 0.9f, 0.2f, 1};
  j->greenSignalMat = green;
  j->signalTimeDelay = kSignalDelay;
  // Group k's signals face its approach: a head on the pole at the right before the crossing, one
  // over the lane on the pole's arm, and one across the crossing on the left.
  const Vec3 approach[4] = {d, n, -d, -n};  // travel direction of the approach
  std::vector<GameObject*>* groups[4] = {&j->signal1_PoleLights, &j->signal2_PoleLights, &j->signal3_PoleLights,
                                         &j->signal4_PoleLights};
  for (int k = 0; k < 4; ++k) {
    Vec3 dir = approach[k];
    Vec3 at = -dir * 9.0f + RightOf(dir) * 7.5f;
    float yaw = YawOf(-dir);
    auto* pole = Obj("Pole" + std::to_string(k + 1), obj, at, Vec3(0, yaw, 0));
    BoxModel("Post", pole, Vec3(0, 3.2f, 0), Vec3(0.22f, 6.4f, 0.22f), m.metal);
    // The arm reaches left over the lane (the pole's local +x faces the traffic's left).
    BoxModel("Arm", pole, Vec3(2.6f, 6.2f, 0), Vec3(5.2f, 0.16f, 0.16f), m.metal);
    groups[k]->push_back(SignalHead(pole, "Head1", Vec3(0, 4.4f, 0.15f), 0, green));
    groups[k]->push_back(SignalHead(pole, "Head2", Vec3(4.4f, 5.2f, 0.15f), 0, green));
    Vec3 far = dir * 9.0f - RightOf(dir) * 7.5f;
    auto* farPole = Obj("FarPole" + std::to_string(k + 1), obj, far, Vec3(0, yaw, 0));
    BoxModel("Post", farPole, Vec3(0, 1.9f, 0), Vec3(0.2f, 3.8f, 0.2f), m.metal);
    groups[k]->push_back(SignalHead(farPole, "Head3", Vec3(0, 3.2f, 0.15f), 0, green));
    // A zebra crossing before the junction and the stop line at its head.
    auto* marks = Obj("Crossing" + std::to_string(k + 1), obj, -dir * 12.5f, Vec3(0, YawOf(dir), 0));
    for (int i = 0; i < 7; ++i)
      BoxModel("Stripe" + std::to_string(i + 1), marks, Vec3(-5.1f + 1.7f * float(i), 0.036f, 0), Vec3(0.8f, 0.01f, 3.2f),
               m.white);
    BoxModel("StopLine", marks, Vec3(3.0f, 0.036f, -2.4f), Vec3(6.0f, 0.01f, 0.4f), m.white);
  }
  return j;
}

GameObject* RayTarget(const std::string& name, const char* tag, GameObject* parent, Vec3 pos, Vec3 size, float yaw) {
  // Layer 0: traffic rays skip the "Ignore Raycast" layer the road zones use.
  auto* o = TriggerBox(name, tag, parent, pos, size, Vec3(0, yaw, 0));
  o->layer = kLayerDefault;
  return o;
}

}  // namespace

TrafficPlan PlanTraffic(int level, const Route& route) {
  TrafficPlan p;
  if (level < 3 || route.points.size() < 2) return p;
  float usable = FirstStraight(route) - 40;
  float span = std::clamp(0.45f * usable, 120.0f, 240.0f);
  if (usable < 100 + 90) return p;
  std::vector<float> zones;
  for (auto& z : Level(level).map1.zones) zones.push_back(z.at);
  // The longest ring that keeps both crossings 35 m from every stop zone.
  float s1 = -1;
  for (float len = span; len >= 100 && s1 < 0; len -= 10)
    for (float s = 70; s + len <= usable - 20; s += 10) {
      bool clear = std::none_of(zones.begin(), zones.end(),
                                [&](float z) { return std::fabs(z - s) < 35 || std::fabs(z - (s + len)) < 35; });
      if (clear) {
        s1 = s;
        span = len;
        break;
      }
    }
  if (s1 < 0) return p;
  p.crossAt[0] = s1;
  p.crossAt[1] = s1 + span;
  Vec3 d = route.HeadingAt(0), n = RightOf(d);
  Vec3 x1 = route.PointAt(p.crossAt[0]), x2 = route.PointAt(p.crossAt[1]);
  auto xz = [](Vec3 v) { return engine::Vec2(v.x, v.z); };
  Vec3 a = x1 - n * p.halfWidth, b = x1 + n * p.halfWidth, c = x2 + n * p.halfWidth, dd = x2 - n * p.halfWidth;
  Vec3 mid = (dd + a) * 0.5f;
  MapSpec ring;
  ring.corners = {xz(mid), xz(a), xz(b), xz(c), xz(dd), xz(mid)};
  p.ring = BuildRoute(ring, Vec3(0));
  p.vehicles = VehicleCount(level);
  p.active = true;
  return p;
}

void BuildTraffic(GameObject* map, const Route& route, int level) {
  TrafficPlan plan = PlanTraffic(level, route);
  if (!plan.active) return;
  auto& m = Materials();
  auto* root = Obj("Traffic", map);
  BuildRoad(root, "RingRoad", StraightRuns(plan.ring),
            {.pieceName = "RingPiece", .halfWidth = kRingHalfWidth, .top = kRingTop});

  // The chain the vehicles follow, named as the waypoint recorder names them. Its last point closes
  // the ring onto the first, so driving 0 .. N-2 and back to 0 goes round.
  auto* chain = Obj("TrafficWaypoints", root);
  int count = 0;
  std::vector<Vec3> points;
  for (float s = 0; s <= plan.ring.length() + 0.01f; s += kWaypointSpacing) {
    Vec3 p = plan.ring.PointAt(std::min(s, plan.ring.length()));
    points.push_back(p);
    auto* w = RayTarget("waypoint" + std::to_string(++count), "Waypoint", chain, Vec3(p.x, 1.5f, p.z),
                        Vec3(3, 3, 3), YawOf(plan.ring.HeadingAt(s)));
    auto* r = w->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Box(Vec3(0.5f));
    r->material = m.yellow;
  }
  chain->AddComponent<game::Disableit>()->Timervalue = 3;

  auto* spawner = Obj("TrafficSpawner", root)->AddComponent<game::CreateAIplayers>();
  spawner->Waypointscontainers = {chain};
  auto* spawns = Obj("SpawnPoints", root);
  // Each vehicle stands on the chord to the waypoint ahead of it, facing it: its start ray finds that
  // waypoint (on a bend, a ray along the road's own heading passes beside every waypoint, and the
  // vehicle would set off for waypoint 0, wherever that lies).
  float spacing = plan.ring.length() / float(plan.vehicles);
  const size_t last = points.size();
  for (int i = 0; i < plan.vehicles; ++i) {
    float s = (float(i) + 0.5f) * spacing;
    size_t next = size_t(s / kWaypointSpacing) + 1;  // the first waypoint ahead (past the last: the first)
    Vec3 from = points[next - 1], to = points[next % last];
    Vec3 h = glm::normalize(to - from);
    // At least 8 m short of it, so the ray's origin stands outside the waypoint's box.
    float along = std::min(s - float(next - 1) * kWaypointSpacing, glm::length(to - from) - 8);
    Vec3 p = from + h * std::max(along, 0.0f);
    spawner->Allvehicles.push_back(Obj("Spawn" + std::to_string(i + 1), spawns, p + Vec3(0, 0.2f, 0), Vec3(0, YawOf(h), 0)));
  }

  Vec3 d = route.HeadingAt(0), n = RightOf(d);
  for (int k = 0; k < 2; ++k) {
    Vec3 x = route.PointAt(plan.crossAt[k]);
    // The ring crosses heading +n at the first crossing and -n at the second.
    Vec3 travel = k == 0 ? n : -n;
    auto* j = Junction(root, "Junction" + std::to_string(k + 1), Vec3(x.x, 0, x.z), d, n);
    int group = k == 0 ? 2 : 4;
    auto* marker = RayTarget("SignalMarker" + std::to_string(k + 1), "Redsignal", root,
                             Vec3(x.x, 2, x.z) - travel * kMarkerBefore, Vec3(8, 4, 1), YawOf(-travel));
    auto* sm = marker->AddComponent<game::SignalMarker>();
    sm->junction = j;
    sm->group = group;
    // Only entered, never seen: on the rays' layer it hid the red marker behind it from the signal
    // ray, and the start ray of a vehicle parked before it took it for the way ahead (that vehicle
    // set off for waypoint 0, behind it, and left the road).
    TriggerBox("AI_TRIGGER", "Untagged", root, Vec3(x.x, 2, x.z) - travel * kCoastBefore, Vec3(8, 4, 2),
               Vec3(0, YawOf(travel), 0));
  }

  // Barriers outside the ring's corners: a vehicle that runs wide stops there for good.
  Vec3 x1 = route.PointAt(plan.crossAt[0]), x2 = route.PointAt(plan.crossAt[1]);
  const Vec3 corners[4] = {x1 - n * plan.halfWidth, x1 + n * plan.halfWidth, x2 + n * plan.halfWidth,
                           x2 - n * plan.halfWidth};
  const Vec3 outward[4] = {-n - d, n - d, n + d, -n + d};
  const engine::MeshPtr barrier = art::RunOffBarrier(8).mesh;
  const auto look = engine::MakeMaterial("Barrier", {1, 1, 1, 1});  // the colours are the mesh's
  for (int i = 0; i < 4; ++i) {
    Vec3 dir = glm::normalize(outward[i]);
    Vec3 p = corners[i] + dir * 16.0f;
    // On the land there, which the ring's cross-section may have cut or filled.
    const Terrain* ground = Terrain::OfMap(1);
    const float y = ground ? ground->DrawnHeight(p.x, p.z) : 0;
    auto* b = Obj("Barrier" + std::to_string(i + 1), root, Vec3(p.x, y + 0.6f, p.z), Vec3(0, YawOf(RightOf(dir)), 0));
    b->AddComponent<engine::BoxCollider>()->size = Vec3(8, 1.2f, 1);
    b->tag = "Obstacle";
    auto* r = Obj("Look", b, Vec3(0, -0.6f, 0))->AddComponent<engine::MeshRenderer>();
    r->mesh = barrier;
    r->material = look;
  }
}

}  // namespace scenes::play
