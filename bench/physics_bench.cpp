// Per-frame cost of the physics layer plus the vehicle kit, next to the same world driven by raw
// Bullet calls: N trucks of 10 t on four ray-suspension wheels on a flat road box, each casting six
// more rays per frame (as traffic does), one fixed step of 1/60 s per frame.
//
//   build/bench/physics_bench --benchmark_counters_tabular=true
//
// Counters: median_us and p99_us per frame. Compare Ours/N with RawBullet/N and RawBulletExactRays/N
// (the same world with the layer's exact box ray test) for the overhead ratio.
#include <benchmark/benchmark.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "kit/drive_controller.h"
#include "kit/truck_builder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;
// One simulated second, run untimed with no throttle, so the drop onto the wheels is over before
// the first sample.
constexpr int kWarmFrames = 60;

// Sorts the caller's vector in place, so sample order is lost. An even count takes the upper
// middle value: 600 samples read index 300. The clamp keeps the p99 index inside the vector, and
// an empty run sets no counters.
void Report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
}

// Rows of 20 trucks, 20 m apart on x and 40 m on z: i = 25 gives x = 5 * 20 - 200 = -100 and z =
// 40 - 1500 = -1460. Even 200 trucks start near the -z end of the 4000 m road, which leaves them
// room to drive along +z.
engine::Vec3 SpawnPoint(int i) { return engine::Vec3(float(i % 20) * 20 - 200, 0, float(i / 20) * 40 - 1500); }

// Six rays per truck per frame, as a traffic vehicle casts them.
struct RayProbe : engine::Component {
  int hits = 0;
  void Update() override {
    auto* o = gameObject();
    engine::Vec3 front = o->TransformPoint(engine::Vec3(0, 1.2f, 4.5f));
    engine::Vec3 f = o->forward();
    engine::RaycastHit h;
    hits += engine::Physics::Raycast(front, f, h, 5);
    hits += engine::Physics::Raycast(front - o->right(), f, h, 5);
    hits += engine::Physics::Raycast(front + o->right(), f, h, 5);
    hits += engine::Physics::Raycast(front, f, h, 50);
    hits += engine::Physics::Raycast(front, f, h, 40);
    hits += engine::Physics::Raycast(front, -o->up(), h, 2);
  }
};

void BM_Ours(benchmark::State& state) {
  int n = int(state.range(0));
  engine::Engine e;
  auto* road = e.CreateObject("Road");
  road->SetPosition(engine::Vec3(0, -1, 0));
  // A 2 m thick box centred at y = -1 puts the road surface at y = 0, the height the trucks spawn
  // at.
  road->AddComponent<engine::BoxCollider>()->size = engine::Vec3(4000, 2, 4000);
  for (int i = 0; i < n; ++i) {
    auto* t = kit::BuildTruck(e);
    t->SetPosition(SpawnPoint(i));
    t->AddComponent<RayProbe>();
    auto* dc = t->GetComponent<kit::DriveController>();
    dc->engineRunning = true;
    dc->useFuelConsumption = false;
    dc->canControl = true;
  }
  std::vector<kit::DriveController*> dcs;
  e.ForEachObject([&](engine::GameObject* o) {
    if (auto* dc = o->GetComponent<kit::DriveController>()) dcs.push_back(dc);
  });
  for (int i = 0; i < kWarmFrames; ++i) e.Frame(kDt);
  // Throttle comes only after the warm-up, as in the raw world, so both start the measured frames
  // from settled trucks.
  for (auto* dc : dcs) dc->throttleInput = 0.6f;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    e.Frame(kDt);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    // The benchmarks are registered with UseManualTime, so this value is the reported time;
    // storing the sample falls outside the interval.
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
  }
  Report(state, us);
  double v = 0;
  for (auto* dc : dcs) v += dc->speed();
  state.counters["speed_kmh"] = v / double(dcs.size());
}

// The same world in raw Bullet: the same suspension and tyre model, written straight on btRigidBody.
struct RawTruck {
  // Bullet keeps plain pointers from body to shape and motion state, and from compound to box.
  // Members are destroyed in reverse order, so this declaration order frees each one before what
  // it points to.
  std::unique_ptr<btBoxShape> box;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btDefaultMotionState> ms;
  std::unique_ptr<btRigidBody> body;
  // Half of the 0.3 m travel, the length at which the spring carries the truck, so the first
  // frame's damper term sees no false jump.
  float prevLen[4] = {0.15f, 0.15f, 0.15f, 0.15f};
};

// Closest hit of a ray on box shapes through the broadphase, exact (slab test): what the engine layer
// does for boxes, written out so the raw world can be measured with the same ray algorithm.
struct BoxRay : btBroadphaseRayCallback {
  std::vector<btCollisionObject*> found;
  // Only gathers candidates whose bounds the ray crosses; the exact test runs afterwards in
  // ExactRay.
  bool process(const btBroadphaseProxy* p) override {
    found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
};

// Works in the box's own frame with d left unnormalised, so frac is a fraction of the segment. A
// wheel ray from y = 0.65 down to -0.15 over the road box has a.y = 1.65 and d.y = -0.8, and
// enters the top face at (1 - 1.65) / -0.8 = 0.8125. A ray starting inside the box never raises
// tmin and counts as a miss. Use frac only when the result is true.
bool SlabHit(const btVector3& from, const btVector3& to, const btBoxShape* box, const btTransform& tf, float& frac) {
  btVector3 h = box->getHalfExtentsWithMargin();
  btTransform inv = tf.inverse();
  btVector3 a = inv(from), d = inv(to) - a;
  float tmin = 0, tmax = 1;
  bool entered = false;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by d would blow up. It
    // can hit only if it already lies between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    float t1 = float((-h[i] - a[i]) / d[i]), t2 = float((h[i] - a[i]) / d[i]);
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      entered = true;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  frac = tmin;
  return entered;
}

// Needs from and to to differ, since the direction is divided by the length, and every shape met
// to be a box or a compound of boxes, since the casts are unchecked.
bool ExactRay(btDbvtBroadphase& bp, const btVector3& from, const btVector3& to, const btCollisionObject* skip, float& frac) {
  // Shared by all calls so the candidate list keeps its capacity and steady frames need not
  // allocate; calls must therefore not overlap.
  static BoxRay cb;
  cb.found.clear();
  btVector3 d = to - from;
  btScalar len = d.length();
  btVector3 dir = d / len;
  for (int i = 0; i < 3; ++i) {
    // The broadphase reads these fields for its bounds test, so they must be filled before
    // rayTest. The direction has unit length, which is why m_lambda_max is the length in metres.
    cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0;
  }
  cb.m_lambda_max = len;
  bp.rayTest(from, to, cb);
  // Any real hit lies in 0 to 1, so 2 means nothing was hit.
  frac = 2;
  for (auto* o : cb.found) {
    if (o == skip) continue;
    const btCollisionShape* s = o->getCollisionShape();
    float f;
    if (s->isCompound()) {
      auto* c = static_cast<const btCompoundShape*>(s);
      for (int i = 0; i < c->getNumChildShapes(); ++i)
        if (SlabHit(from, to, static_cast<const btBoxShape*>(c->getChildShape(i)), o->getWorldTransform() * c->getChildTransform(i), f))
          frac = std::min(frac, f);
    } else if (SlabHit(from, to, static_cast<const btBoxShape*>(s), o->getWorldTransform(), f)) {
      frac = std::min(frac, f);
    }
  }
  return frac <= 1;
}

template <bool kExact>
void BM_RawBullet(benchmark::State& state) {
  int n = int(state.range(0));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(2000, 1, 2000));
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
  world.addCollisionObject(&ground);
  std::vector<RawTruck> trucks(static_cast<size_t>(n));
  const float mass = 10000, radius = 0.5f, travel = 0.3f;
  const btVector3 mounts[4] = {{-1.1f, 0.65f, 2.8f}, {1.1f, 0.65f, 2.8f}, {-1.1f, 0.65f, -2.8f}, {1.1f, 0.65f, -2.8f}};
  for (int i = 0; i < n; ++i) {
    auto& t = trucks[size_t(i)];
    engine::Vec3 p = SpawnPoint(i);
    // Half extents: a body of 2.5 x 1.6 x 8 m. Raised by 1.35, its underside is 0.55 above the
    // origin, so the wheel mounts at 0.65 lie inside it and wheel rays have to ignore their own
    // truck.
    t.box = std::make_unique<btBoxShape>(btVector3(1.25f, 0.8f, 4));
    t.shape = std::make_unique<btCompoundShape>();
    t.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.35f, 0)), t.box.get());
    btVector3 inertia;
    t.shape->calculateLocalInertia(mass, inertia);
    t.ms = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0, p.z)));
    t.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, t.ms.get(), t.shape.get(), inertia));
    // A sleeping body would make its frames cheaper and spoil the comparison.
    t.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(t.body.get());
  }
  const float dt = float(kDt);
  // Each wheel carries 2500 kg, or 24525 N. Dividing by half the travel gives k = 163500 N/m, so
  // the truck rests at a length of 0.15. The factor 1.2, against 2 for critical damping, gives 0.6
  // of critical.
  const float share = mass / 4, k = share * 9.81f / (0.5f * travel), c = 1.2f * std::sqrt(k * share);
  long hits = 0;
  // Forces from all trucks are gathered first and one world step then applies them, so every ray
  // in a frame sees the poses left by the previous step.
  auto frame = [&](float throttle) {
    for (auto& t : trucks) {
      btRigidBody* b = t.body.get();
      const btTransform& tf = b->getWorldTransform();
      btVector3 up = tf.getBasis().getColumn(1), fwd = tf.getBasis().getColumn(2), right = tf.getBasis().getColumn(0);
      btVector3 com = b->getCenterOfMassPosition();
      // Six probe rays.
      btVector3 front = tf(btVector3(0, 1.2f, 4.5f));
      const std::pair<btVector3, float> probes[6] = {{front, 5}, {front - right, 5}, {front + right, 5}, {front, 50}, {front, 40}, {front, 2}};
      for (int r = 0; r < 6; ++r) {
        btVector3 dir = r == 5 ? -up : fwd;
        btVector3 to = probes[r].first + dir * probes[r].second;
        if constexpr (kExact) {
          float f;
          // No body to skip: the probes start at z = 4.5, ahead of the truck's own front face at z
          // = 4.
          hits += ExactRay(broadphase, probes[r].first, to, nullptr, f);
        } else {
          btCollisionWorld::ClosestRayResultCallback cb(probes[r].first, to);
          cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
          world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
          hits += cb.hasHit();
        }
      }
      for (int w = 0; w < 4; ++w) {
        btVector3 m = tf(mounts[w]);
        btVector3 to = m - up * (travel + radius);
        float frac = 2;
        if constexpr (kExact) {
          // A wheel off the ground adds no force and keeps its last prevLen for the damper when it
          // lands.
          if (!ExactRay(broadphase, m, to, b, frac)) continue;
        } else {
          btCollisionWorld::ClosestRayResultCallback cb(m, to);
          cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // the default drifts on a road box
          world.rayTest(m, to, cb);
          if (!cb.hasHit() || cb.m_collisionObject == b) continue;
          frac = float(cb.m_closestHitFraction);
        }
        // Turns the hit fraction into suspension length: 0.8125 * 0.8 - 0.5 = 0.15. Ground nearer
        // than the wheel radius clamps to 0, full compression.
        float len = std::clamp(frac * (travel + radius) - radius, 0.0f, travel);
        // Compression since the last frame adds damping force and extension takes it away; the
        // floor at 0 stops the suspension pulling the truck down. prevLen may be updated only
        // after this.
        float fs = std::max(0.0f, k * (travel - len) + c * (t.prevLen[w] - len) / dt);
        t.prevLen[w] = len;
        btVector3 p = m - up * (frac * (travel + radius));
        btVector3 v = b->getVelocityInLocalPoint(p - com);
        float vf = float(v.dot(fwd)), vs = float(v.dot(right));
        // Only the rear mounts, 2 and 3, drive: throttle 0.6 gives 0.6 * 1200 * 7 * 3.4 / 2 / 0.5
        // = 17136 N each. The second term is drag that grows with forward speed.
        float flong = (w >= 2 ? throttle * 1200 * 7 * 3.4f / 2 / radius : 0) - vf * share * 0.01f;
        // Sized to cancel 60 % of this wheel's sideways speed, for its share of the mass, within
        // one step.
        float flat = -vs * share / dt * 0.6f;
        // Tyre forces act at a point moved 90 % of the way up or down to the centre of mass's
        // height, which leaves a tenth of their tipping torque.
        btVector3 tp = p + up * ((com - p).dot(up) * 0.9f);
        b->applyForce(up * fs, p - com);
        b->applyForce(fwd * flong + right * flat, tp - com);
      }
      b->setLinearVelocity(b->getLinearVelocity() / (1 + 0.01f * dt));
    }
    // With 0 substeps Bullet takes exactly one step of dt, without its own time accumulator, to
    // match the single fixed step of the engine frame.
    world.stepSimulation(dt, 0, dt);
  };
  for (int i = 0; i < kWarmFrames; ++i) frame(0);
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = Clock::now();
    frame(0.6f);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
  }
  // Keeps the compiler from dropping the probe rays, whose results nothing else uses.
  benchmark::DoNotOptimize(hits);
  Report(state, us);
  double v = 0;
  for (auto& t : trucks) v += t.body->getLinearVelocity().length() * 3.6;
  state.counters["speed_kmh"] = v / double(trucks.size());
  // The trucks and the ground are declared after the world and so destroyed before it; they must
  // leave it first or its destructor would reach freed objects.
  for (auto& t : trucks) world.removeRigidBody(t.body.get());
  world.removeCollisionObject(&ground);
}

}  // namespace

BENCHMARK(BM_Ours)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
// Bullet's own ray test (GJK convex cast), and the same exact box ray test the layer uses.
BENCHMARK(BM_RawBullet<false>)->Name("RawBullet")->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBullet<true>)->Name("RawBulletExactRays")->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
