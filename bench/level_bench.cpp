// One headless frame of a busy level: the player's truck driving and 20, 50 or 200 traffic vehicles
// (the real traffic models and controller, spawned by CreateAIplayers) on a loop road with its
// waypoint gates, split into the engine's phases, with the allocations counted per phase. Next to it,
// a raw-Bullet world copied from that level after warm-up: the same bodies (mass, boxes, poses), the
// same waypoint gates, the same wheel rays and tyre model and the same probe rays per vehicle.
//
//   build-release/bench/level_bench --benchmark_counters_tabular=true
//
// Counters (per frame, microseconds unless named otherwise):
//   median_us, p99_us    whole frame
//   logic_us             median of starts + per-frame + late per-frame steps + input + end of frame
//   timed_us             median of timed steps, delayed calls and tweens
//   physics_us           median of the fixed steps (kit and wheel hooks, the Bullet step, notifications)
//   allocs_per_frame     operator new calls per frame, all phases (budget: 0 outside physics)
//   allocs_outside_physics  the same outside the fixed-step phase
//   budget_1ms           1 when the median frame is under 1 ms (the 50-vehicle case is the budget)
//   off_road, stopped    traffic more than 15 m off its loop (or fallen through the road) and traffic
//                        slower than 1 m/s after the measured frames: unless both are 0 the run fails
//                        with an error and the program exits with status 1
// RawBullet/N: median_us (probes + wheels + step), step_us (wheels + step only);
// Ratio/N: frame_ratio = our frame / raw frame, physics_ratio = our physics phase / raw wheels+step;
// budget_1_3x is 1 when physics_ratio <= 1.3.
#include <benchmark/benchmark.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "game/road/create_a_iplayers.h"
#include "game/road/moving_ai_car.h"
#include "kit/drive_controller.h"
#include "kit/truck_builder.h"
#include "scenes/traffic_vehicles.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;
using P = engine::FramePhaseTimes;
constexpr double kDt = 1.0 / 60;
constexpr int kWarmFrames = 240;  // traffic starts moving 2 s after it spawns
constexpr int kFrames = 600;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double P99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

uint64_t AllocCount() { return bench::Allocs(); }

// Every measured frame, ours and the twin's, runs inside this function, so callgrind can count just
// them: valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' (instructions / 600 frames).
template <class F>
[[gnu::noinline]] void MeasuredFrame(F&& f) {
  f();
}

// The level: a flat road (layer 15) with a rectangular loop of waypoint gates (trigger boxes tagged
// "Waypoint", as the levels build them), traffic spawn points spread evenly along the loop, and the
// player's truck on the straight inside it, driving.
struct BusyLevel {
  static constexpr float kRoadMargin = 100;
  engine::Engine e;
  std::vector<game::MovingAICar*> cars;
  kit::DriveController* player = nullptr;
  float perimeter = 0, w = 0, h = 0;  // the loop: its length and half sides on x and z

  // Traffic that is no longer on its loop, or fell through the road. 15 m: after the second-last
  // gate the traffic heads for the first one, cutting that corner by up to 12 m.
  int OffTheLoop() const {
    int n = 0;
    for (auto* c : cars) {
      Vec3 p = c->gameObject()->position();
      float dx = std::abs(p.x) - w, dz = std::abs(p.z) - h;
      // Distance to the rectangle's outline, inside or out.
      float out = glm::length(glm::vec2(std::max(dx, 0.0f), std::max(dz, 0.0f)));
      float in = std::min(-dx, -dz);
      float off = dx > 0 || dz > 0 ? out : in;
      n += off > 15 || p.y < -1;
    }
    return n;
  }
  int Stopped() const {
    int n = 0;
    for (auto* c : cars) n += glm::length(c->Myrigidbody->velocity()) <= 1;
    return n;
  }

  explicit BusyLevel(int vehicles) {
    engine::Random::Seed(7);
    scenes::RegisterTrafficTemplates(e);
    // A loop long enough for 25 m between vehicles: 200 need 5 km.
    const float spacing = 25;
    perimeter = std::max(1000.0f, spacing * float(vehicles));
    w = perimeter * 0.15f, h = perimeter * 0.1f;  // half sides: the long sides are 0.3 of the loop
    Vec3 corners[4] = {{-w, 0, -h}, {w, 0, -h}, {w, 0, h}, {-w, 0, h}};
    // The road reaches well past the loop on every side, so no vehicle drives along its edge.
    auto* road = e.CreateObject("Road");
    road->layer = scenes::kRoadLayer;
    road->SetPosition({0, -0.5f, 0});
    road->AddComponent<engine::BoxCollider>()->size = {2 * (w + kRoadMargin), 1, 2 * (h + kRoadMargin)};
    auto along = [&](float d, Vec3& pos, float& yaw) {
      d = std::fmod(d, perimeter);
      for (int s = 0; s < 4; ++s) {
        Vec3 a = corners[s], b = corners[(s + 1) % 4];
        float len = glm::length(b - a);
        if (d <= len) {
          Vec3 dir = (b - a) / len;
          pos = a + dir * d;
          yaw = glm::degrees(std::atan2(dir.x, dir.z));
          return;
        }
        d -= len;
      }
      pos = corners[0];
      yaw = 90;
    };
    auto* container = e.CreateObject("Waypoints_Loop");
    int gates = int(perimeter / 25);
    for (int i = 0; i < gates; ++i) {
      Vec3 p;
      float yaw;
      along((float(i) + 0.5f) * perimeter / float(gates), p, yaw);
      auto* wp = e.CreateObject("Waypoints_Loop_" + std::to_string(i), container);
      wp->tag = "Waypoint";
      wp->SetPositionAndRotation(p + Vec3(0, 1, 0), engine::EulerDegrees(0, yaw, 0));
      auto* c = wp->AddComponent<engine::BoxCollider>();
      c->size = {10, 2, 0.5f};
      c->isTrigger = true;
    }
    auto* spawner = e.CreateObject("AIplayers")->AddComponent<game::CreateAIplayers>();
    spawner->Waypointscontainers = {container};
    for (int i = 0; i < vehicles; ++i) {
      Vec3 p;
      float yaw;
      // 5 m past a gate's spacing, so no vehicle starts on a corner facing off the loop: each one's
      // first ray meets the gate ahead of it, which is where it starts to drive to.
      along(float(i) * perimeter / float(vehicles) + 5, p, yaw);
      auto* sp = e.CreateObject("Spawn" + std::to_string(i));
      sp->SetPositionAndRotation(p + Vec3(0, 0.3f, 0), engine::EulerDegrees(0, yaw, 0));
      spawner->Allvehicles.push_back(sp);
    }

    auto* truck = kit::BuildTruck(e);
    truck->tag = "Player";
    truck->SetPosition({0, 0, -h * 0.5f});
    player = truck->GetComponent<kit::DriveController>();
    player->engineRunning = true;
    player->useFuelConsumption = false;
    player->canControl = true;

    e.Frame(kDt);
    cars = spawner->Allmovingvehilces;
    for (int i = 0; i < kWarmFrames; ++i) e.Frame(kDt);
    player->throttleInput = 0.6f;
    for (int i = 0; i < 30; ++i) e.Frame(kDt);
  }
};

struct OurFigures {
  double frame = 0, physics = 0;
};
std::map<int, OurFigures> g_ours;
bool g_sceneBroken = false;  // the program then exits with status 1

void BM_BusyLevelFrame(benchmark::State& state) {
  int n = int(state.range(0));
  BusyLevel level(n);
  if (int(level.cars.size()) != n) {
    state.SkipWithError("traffic did not spawn");
    return;
  }
  std::vector<double> total, logic, timed, physics;
  for (auto* v : {&total, &logic, &timed, &physics}) v->reserve(kFrames);  // not to count our own
  P phases;
  phases.counter = &AllocCount;
  level.e.SetPhaseTimes(&phases);
  // LEVEL_BENCH_TRACE_ALLOCS=N: where N steady-state frames allocate (stderr), then carry on.
  if (const char* t = getenv("LEVEL_BENCH_TRACE_ALLOCS")) {
    bench::AllocTrace(true);
    for (int i = atoi(t); i > 0; --i) level.e.Frame(kDt);
    bench::AllocTrace(false);
  }
  uint64_t allocs0 = bench::Allocs();
  for (auto _ : state) {
    P before = phases;
    auto t0 = Clock::now();
    MeasuredFrame([&] { level.e.Frame(kDt); });
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    auto d = [&](P::Phase p) { return (phases.seconds[p] - before.seconds[p]) * 1e6; };
    total.push_back(s * 1e6);
    logic.push_back(d(P::kInput) + d(P::kStarts) + d(P::kUpdates) + d(P::kLateUpdates) + d(P::kRender) +
                    d(P::kEndOfFrame));
    timed.push_back(d(P::kTimedSteps) + d(P::kTweens));
    physics.push_back(d(P::kFixedSteps));
  }
  uint64_t allocs = bench::Allocs() - allocs0;
  level.e.SetPhaseTimes(nullptr);
  double frames = double(phases.frames);
  state.counters["median_us"] = Median(total);
  state.counters["p99_us"] = P99(total);
  state.counters["logic_us"] = Median(logic);
  state.counters["timed_us"] = Median(timed);
  state.counters["physics_us"] = Median(physics);
  state.counters["allocs_per_frame"] = double(allocs) / frames;
  state.counters["allocs_outside_physics"] = double(allocs - phases.counted[P::kFixedSteps]) / frames;
  state.counters["budget_1ms"] = Median(total) < 1000;
  // A frame of traffic that left its road or stands still is not the frame this measures.
  int off = level.OffTheLoop(), stopped = level.Stopped();
  state.counters["off_road"] = off;
  state.counters["stopped"] = stopped;
  if (off || stopped) {
    state.SkipWithError((std::to_string(off) + " vehicles left the road, " + std::to_string(stopped) + " stand still").c_str());
    g_sceneBroken = true;
  }
  g_ours[n] = {Median(total), Median(physics)};
}

// ---------------------------------------------------------------- raw Bullet twin

struct RawWheel {
  btVector3 local;  // mount in the body's local frame
  float radius, travel, prevLen;
  bool front;
};
struct RawBody {
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btDefaultMotionState> ms;
  std::unique_ptr<btRigidBody> body;
  std::vector<RawWheel> wheels;
  float mass = 1, motor = 0;
  bool traffic = false;
  btVector3 rays[3];  // the traffic controller's ray origins: centre, left, right
};

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(engine::Quat q) { return {q.x, q.y, q.z, q.w}; }

void BM_RawBulletTwin(benchmark::State& state) {
  int n = int(state.range(0));
  BusyLevel level(n);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  std::vector<std::unique_ptr<btCollisionShape>> statics;
  std::vector<std::unique_ptr<btCollisionObject>> staticObjs;
  std::vector<std::unique_ptr<RawBody>> bodies;

  // Copy the level's physics as it stands after warm-up.
  level.e.ForEachObject([&](engine::GameObject* o) {
    if (!o->activeInHierarchy()) return;
    auto* rb = o->GetComponent<engine::Rigidbody>();
    if (!rb) {
      auto* c = o->GetComponent<engine::BoxCollider>();
      if (!c || c->attachedRigidbody()) return;
      auto shape = std::make_unique<btBoxShape>(Bt(c->size * 0.5f));
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(btTransform(Bt(o->rotation()), Bt(o->TransformPoint(c->center))));
      if (c->isTrigger) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(obj.get());
      statics.push_back(std::move(shape));
      staticObjs.push_back(std::move(obj));
      return;
    }
    auto rbody = std::make_unique<RawBody>();
    rbody->mass = rb->mass;
    rbody->shape = std::make_unique<btCompoundShape>();
    for (auto* c : o->GetComponentsInChildren<engine::BoxCollider>()) {
      if (c->attachedRigidbody() != rb || c->isTrigger) continue;
      auto* co = c->gameObject();
      rbody->boxes.push_back(std::make_unique<btBoxShape>(Bt(c->size * 0.5f)));
      Vec3 local = o->InverseTransformPoint(co->TransformPoint(c->center));
      rbody->shape->addChildShape(btTransform(Bt(glm::inverse(o->rotation()) * co->rotation()), Bt(local)),
                                  rbody->boxes.back().get());
    }
    for (auto* w : o->GetComponentsInChildren<engine::WheelCollider>()) {
      if (!w->isActiveAndEnabled() || w->radius <= 0) continue;
      rbody->wheels.push_back({Bt(o->InverseTransformPoint(w->gameObject()->position())), w->radius,
                               w->suspensionDistance, w->suspensionLength_, w->motorTorque == 0});
      rbody->motor = std::max(rbody->motor, w->motorTorque);
    }
    if (auto* car = o->GetComponent<game::MovingAICar>()) {
      rbody->traffic = true;
      engine::GameObject* origins[3] = {car->Raycastobj, car->RaycastobjLeft, car->RaycastobjRight};
      for (int i = 0; i < 3; ++i)
        rbody->rays[i] = Bt(origins[i] ? o->InverseTransformPoint(origins[i]->position()) : Vec3(0, 1, 2.5f));
    }
    btVector3 inertia;
    rbody->shape->calculateLocalInertia(rb->mass, inertia);
    rbody->ms = std::make_unique<btDefaultMotionState>(btTransform(Bt(o->rotation()), Bt(o->position())));
    rbody->body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(rb->mass, rbody->ms.get(), rbody->shape.get(), inertia));
    rbody->body->setActivationState(DISABLE_DEACTIVATION);
    rbody->body->setLinearVelocity(Bt(rb->velocity()));
    world.addRigidBody(rbody->body.get());
    bodies.push_back(std::move(rbody));
  });

  const float dt = float(kDt);
  long hits = 0;
  auto ray = [&](const btVector3& from, const btVector3& to) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.rayTest(from, to, cb);
    return cb;
  };
  auto probes = [&] {
    for (auto& b : bodies) {
      if (!b->traffic) continue;
      const btTransform& tf = b->body->getWorldTransform();
      btVector3 fwd = tf.getBasis().getColumn(2), up = tf.getBasis().getColumn(1);
      btVector3 front = tf(b->rays[0]);
      // The traffic controller's rays: three front rays of 5 (until one hits), 50, 40, and 2 down.
      for (btVector3 o : {front, tf(b->rays[1]), tf(b->rays[2])}) {
        auto cb = ray(o, o + fwd * 5);
        if (cb.hasHit()) {
          ++hits;
          break;
        }
      }
      hits += ray(front, front + fwd * 50).hasHit();
      hits += ray(front, front + fwd * 40).hasHit();
      hits += ray(front, front - up * 2).hasHit();
    }
  };
  auto step = [&] {
    for (auto& b : bodies) {
      btRigidBody* body = b->body.get();
      const btTransform& tf = body->getWorldTransform();
      btVector3 up = tf.getBasis().getColumn(1), fwd = tf.getBasis().getColumn(2), right = tf.getBasis().getColumn(0);
      btVector3 com = body->getCenterOfMassPosition();
      float share = b->mass / float(std::max<size_t>(1, b->wheels.size()));
      for (auto& w : b->wheels) {
        float travel = std::max(0.01f, w.travel);
        float k = share * 9.81f / (0.5f * travel), c = 1.2f * std::sqrt(k * share);
        btVector3 m = tf(w.local);
        auto cb = ray(m, m - up * (w.travel + w.radius));
        if (!cb.hasHit() || cb.m_collisionObject == body) continue;
        float len = std::clamp(float(cb.m_closestHitFraction) * (w.travel + w.radius) - w.radius, 0.0f, w.travel);
        float fs = std::max(0.0f, k * (w.travel - len) + c * (w.prevLen - len) / dt);
        w.prevLen = len;
        btVector3 p = cb.m_hitPointWorld;
        btVector3 v = body->getVelocityInLocalPoint(p - com);
        float vf = float(v.dot(fwd)), vs = float(v.dot(right));
        float flong = b->motor / w.radius - vf * share * 0.01f;
        float flat = -vs * share / dt * 0.6f;
        btVector3 tp = p + up * ((com - p).dot(up) * 0.9f);
        body->applyForce(up * fs, p - com);
        body->applyForce(fwd * flong + right * flat, tp - com);
      }
      body->setLinearVelocity(body->getLinearVelocity() / (1 + 0.01f * dt));
    }
    world.stepSimulation(dt, 0, dt);
  };
  for (int i = 0; i < 30; ++i) {
    probes();
    step();
  }
  std::vector<double> total, steps;
  for (auto _ : state) {
    auto t0 = Clock::now(), t1 = t0;
    MeasuredFrame([&] {
      probes();
      t1 = Clock::now();
      step();
    });
    auto t2 = Clock::now();
    double s = std::chrono::duration<double>(t2 - t0).count();
    state.SetIterationTime(s);
    total.push_back(s * 1e6);
    steps.push_back(std::chrono::duration<double>(t2 - t1).count() * 1e6);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["median_us"] = Median(total);
  state.counters["p99_us"] = P99(total);
  state.counters["step_us"] = Median(steps);
  state.counters["bodies"] = double(bodies.size());
  auto it = g_ours.find(n);
  if (it != g_ours.end() && Median(total) > 0) {
    state.counters["frame_ratio"] = it->second.frame / Median(total);
    state.counters["physics_ratio"] = it->second.physics / Median(steps);
    state.counters["budget_1_3x"] = it->second.physics / Median(steps) <= 1.3;
  }
  for (auto& b : bodies) world.removeRigidBody(b->body.get());
  for (auto& o : staticObjs) world.removeCollisionObject(o.get());
}

}  // namespace

BENCHMARK(BM_BusyLevelFrame)->Arg(20)->Arg(50)->Arg(200)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletTwin)->Arg(20)->Arg(50)->Arg(200)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_sceneBroken ? 1 : 0;
}
