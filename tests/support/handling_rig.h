#pragma once
// A garage truck on a flat test pad in the real play scene of level 1, tractor alone or with the
// level's loaded trailer coupled, and the manoeuvres that measure how it drives: the shared controls
// are driven the way a player's keys would. The handling bench prints them; the handling tests hold
// them to their ranges.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/menus/level_selection.h"
#include "kit/drive_controller.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"
#include "scenes/scenes.h"

namespace handling {

using engine::Vec3;

inline constexpr double kDt = 1.0 / 60;
// The pad: a flat road surface far from both maps of every level.
inline const Vec3 kPadCentre(-30000, 0, 0);
inline constexpr float kPadSize = 6000;

inline float Yaw(const engine::GameObject* o) {
  Vec3 f = o->forward();
  return std::atan2(f.x, f.z);
}

inline float WrapDeg(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

class Rig {
 public:
  Rig(int truck, bool loaded) : loaded_(loaded) {
    game::GameEnums::ResetProcessState();
    game::GameEnums::currentVehicleNum = truck;
    game::LevelSelection::levelToLoad = 1;
    scenes::RegisterGameScenes(e_);
    e_.LoadScene(scenes::kPlaySceneName);
    e_.ApplyPendingLoad();
    Frames(1);
    auto* pad = e_.CreateObject("HandlingPad");
    pad->layer = scenes::play::kLayerRoad;
    pad->SetPosition(kPadCentre - Vec3(0, 0.5f, 0));
    pad->AddComponent<engine::BoxCollider>()->size = Vec3(kPadSize, 1, kPadSize);
    auto* gm = game::GameManager::instance;
    if (gm->helpObj) gm->helpObj->SetActive(false);
    truck_ = gm->myTruck;
    dc_ = gm->myTruckController;
    rb_ = truck_->GetComponent<engine::Rigidbody>();
    Place(kPadCentre, 0);
    Seconds(1.5);
    if (loaded_) {
      auto* tt = game::TrailerTrigger::_instance;
      tt->Couple(truck_->Find("CouplingPoint"));
      Seconds(1.5);
      trailer_ = tt->truckTrailer;
      attach_ = trailer_->localPosition();
    }
    dc_->StartEngine();
    Seconds(1.5);
    if (auto* lm = game::LevelManager::instance) lm->startTimer = false;
  }

  engine::Engine& engine() { return e_; }
  kit::DriveController* dc() { return dc_; }
  engine::GameObject* trailer() { return trailer_; }

  float Mass() const {
    float m = rb_->mass;
    if (!trailer_) return m;
    m += trailer_->GetComponent<engine::Rigidbody>()->mass;
    for (auto* g : game::TrailerTrigger::_instance->goodsToTransport) m += g->GetComponent<engine::Rigidbody>()->mass;
    return m;
  }

  // Puts the rig at rest at `p`, heading `yawDeg` (0 = +z), with a full tank and level controls.
  void Place(Vec3 p, float yawDeg) {
    truck_->SetPositionAndRotation(p + Vec3(0, 1.4f, 0), glm::angleAxis(glm::radians(yawDeg), Vec3(0, 1, 0)));
    if (trailer_) {  // straight behind the truck again, as coupled
      trailer_->SetLocalPosition(attach_);
      trailer_->SetLocalRotation(engine::kIdentity);
    }
    Still(truck_);
    dc_->fuelTank = dc_->fuelTankCapacity;
    dc_->ShiftToFirstGear();
    e_.controls() = engine::Controls{};
    Seconds(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (onFrame) onFrame();
      e_.Frame(kDt);
      if (watch) watch();
    }
  }
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }

  // Runs frames until done() or the time is up; false when it ran out.
  bool Until(double maxSeconds, const std::function<bool()>& done) {
    for (double t = 0; t < maxSeconds; t += kDt) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Steering that holds the heading it is given (a driver keeping a straight line).
  void HoldHeading(float yawDeg) {
    float err = WrapDeg(glm::degrees(Yaw(truck_)) - yawDeg);
    e_.controls().steer = std::clamp(-0.08f * err, -1.f, 1.f);
  }

  float Speed() const { return dc_->forwardSpeed(); }
  Vec3 Pos() const { return truck_->position(); }
  float YawRate() const { return rb_->angularVelocity().y; }
  float RollDeg() const {
    Vec3 r = truck_->right();
    return glm::degrees(std::asin(std::clamp(r.y, -1.f, 1.f)));
  }

  // Angle from the truck's heading to the trailer's, degrees (positive: the trailer points right).
  float Articulation() const {
    return trailer_ ? WrapDeg(glm::degrees(Yaw(trailer_) - Yaw(truck_))) : 0;
  }
  float Heading() const { return glm::degrees(Yaw(truck_)); }
  // The trailer's axle (behind its deck's middle), in the world.
  Vec3 TrailerAxle() const { return trailer_ ? trailer_->TransformPoint(Vec3(0, 0, -6.8f)) : Vec3(0); }
  // Cargo items still on the deck: above it and between its side rails, in the trailer's space.
  int CargoOnDeck() const {
    int n = 0;
    for (auto* g : game::TrailerTrigger::_instance->goodsToTransport) {
      Vec3 l = trailer_->InverseTransformPoint(g->position());
      if (l.y > 1.5f && std::abs(l.x) < 1.3f) ++n;
    }
    return n;
  }

  std::function<void()> onFrame;  // the manoeuvre's driver, before each frame
  std::function<void()> watch;    // an onlooker, after each frame (tests)

 private:
  void Still(engine::GameObject* o) {
    if (auto* rb = o->GetComponent<engine::Rigidbody>()) {
      rb->SetVelocity(Vec3(0));
      rb->SetAngularVelocity(Vec3(0));
    }
    for (int i = 0; i < o->childCount(); ++i) Still(o->GetChild(i));
  }

  engine::Engine e_;
  bool loaded_;
  engine::GameObject* truck_ = nullptr;
  engine::GameObject* trailer_ = nullptr;
  Vec3 attach_{0};
  kit::DriveController* dc_ = nullptr;
  engine::Rigidbody* rb_ = nullptr;
};

struct Launch {
  float zeroTo60 = NAN;  // s
  float top = 0;         // km/h
};

// Full throttle from rest along +z: the time to 60 km/h, then on to the top speed.
inline Launch Acceleration(Rig& r) {
  Launch row;
  r.Place(kPadCentre + Vec3(0, 0, -2500), 0);
  auto& c = r.engine().controls();
  double t = 0;
  r.onFrame = [&] {
    c.throttle = 1;
    r.HoldHeading(0);
    t += kDt;
    if (std::isnan(row.zeroTo60) && r.Speed() >= 60) row.zeroTo60 = float(t);
  };
  float best = 0, bestAt = 0;
  r.Until(150, [&] {
    if (r.Speed() > best + 0.05f) {
      best = r.Speed();
      bestAt = float(t);
    }
    return t - bestAt > 8;
  });
  row.top = best;
  r.onFrame = nullptr;
  return row;
}

// Up to `from` km/h, then the brake pedal held: metres to a standstill.
inline float Stop(Rig& r, float from, bool abs) {
  r.dc()->ABS = abs;
  r.Place(kPadCentre + Vec3(0, 0, -2500), 0);
  auto& c = r.engine().controls();
  bool braking = false;
  r.onFrame = [&] {
    r.HoldHeading(0);
    if (!braking && r.Speed() >= from) braking = true;
    c.throttle = braking ? 0 : 1;
    c.brake = braking ? 1 : 0;
  };
  if (!r.Until(120, [&] { return braking; })) return NAN;
  Vec3 start = r.Pos();
  r.Until(30, [&] { return r.Speed() < 0.3f; });
  r.onFrame = nullptr;
  c = engine::Controls{};
  r.dc()->ABS = true;
  Vec3 d = r.Pos() - start;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

// Full lock at walking pace: the diameter of the circle the outer front corner sweeps.
inline float TurningCircle(Rig& r) {
  r.Place(kPadCentre + Vec3(800, 0, 800), 0);
  auto& c = r.engine().controls();
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  double t = 0;
  r.onFrame = [&] {
    c.steer = 1;
    float v = r.Speed();
    c.throttle = v < 8 ? 0.35f : 0;
    c.brake = v > 10 ? 0.3f : 0;
    t += kDt;
  };
  r.Seconds(8);  // into the circle at a steady pace
  double turned = 0, last = Yaw(r.dc()->gameObject());
  r.Until(90, [&] {
    double y = Yaw(r.dc()->gameObject());
    double d = y - last;
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    turned += std::abs(d);
    last = y;
    // The outer (left, turning right) front corner of the cab.
    Vec3 p = r.dc()->gameObject()->TransformPoint(Vec3(-1.25f, 0, 3.8f));
    lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
    lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
    return turned >= 2 * M_PI;
  });
  r.onFrame = nullptr;
  c = engine::Controls{};
  return 0.5f * ((hi[0] - lo[0]) + (hi[1] - lo[1]));
}

// Round a steady circle at walking pace on half lock: the mean radius the truck's rear axle and the
// trailer's axle run on, metres. A trailer cuts inside its truck's line.
struct Tracks {
  float truck = 0, trailer = 0;
};
inline Tracks Offtracking(Rig& r) {
  r.Place(kPadCentre + Vec3(800, 0, -800), 0);
  auto& c = r.engine().controls();
  auto* truck = r.dc()->gameObject();
  r.onFrame = [&] {
    c.steer = 0.5f;
    c.throttle = r.Speed() < 8 ? 0.35f : 0;
  };
  r.Seconds(40);  // the trailer settles onto its circle
  std::vector<Vec3> rear, axle;
  double turned = 0, last = Yaw(truck);
  r.Until(120, [&] {
    double y = Yaw(truck), d = y - last;
    if (d > M_PI) d -= 2 * M_PI;
    if (d < -M_PI) d += 2 * M_PI;
    turned += std::abs(d);
    last = y;
    rear.push_back(truck->TransformPoint(Vec3(0, 0, -2.5f)));
    axle.push_back(r.TrailerAxle());
    return turned >= 2 * M_PI;
  });
  r.onFrame = nullptr;
  c = engine::Controls{};
  Vec3 centre(0);
  for (auto& p : rear) centre += p;
  centre /= float(std::max<size_t>(1, rear.size()));
  auto mean = [&](const std::vector<Vec3>& ps) {
    float s = 0;
    for (auto& p : ps) s += std::hypot(p.x - centre.x, p.z - centre.z);
    return s / float(std::max<size_t>(1, ps.size()));
  };
  return {mean(rear), mean(axle)};
}

// A wheel angle held steady (a 40 m circle at walking pace) while the speed creeps up by 1 km/h a
// second: the highest steady lateral acceleration, speed times yaw rate over the last second, and the
// body roll at it, and how much wider the circle is there than at 15 km/h (over 1: it runs wide).
struct Grip {
  float latG = 0, roll = 0, wide = 0;
};
inline Grip GripLimit(Rig& r) {
  Grip row;
  r.Place(kPadCentre + Vec3(-800, 0, 800), 0);
  auto& c = r.engine().controls();
  auto* dc = r.dc();
  float target = 15;
  const float wheelDeg = 8;
  std::vector<float> window;
  float best = 0, bestRoll = 0;
  r.onFrame = [&] {
    float range = engine::Lerp(dc->maxSteerAngle, dc->highSpeedSteerAngle, std::clamp(dc->speed() / 100.f, 0.f, 1.f));
    c.steer = std::clamp(wheelDeg / range, 0.f, 1.f);
    float err = target - r.Speed();
    c.throttle = std::clamp(0.1f + 0.15f * err, 0.f, 1.f);
    c.brake = 0;
    target += float(kDt) * 1.0f;
  };
  r.Seconds(10);
  auto radius = [&] { return std::abs(r.Speed() / 3.6f / std::max(1e-3f, std::abs(r.YawRate()))); };
  float slowRadius = radius(), bestRadius = slowRadius;
  r.Until(120, [&] {
    float a = std::abs(r.Speed() / 3.6f * r.YawRate());
    window.push_back(a);
    if (window.size() > 60) window.erase(window.begin());
    float mean = 0;
    for (float v : window) mean += v;
    mean /= float(window.size());
    if (mean > best) {
      best = mean;
      bestRoll = std::abs(r.RollDeg());
      bestRadius = radius();
    }
    return r.Speed() > dc->maxSpeed - 3 || target > r.Speed() + 15;  // flat out, or it will go no faster
  });
  r.onFrame = nullptr;
  c = engine::Controls{};
  row.latG = best / 9.81f;
  row.roll = bestRoll;
  row.wide = bestRadius / slowRadius;
  return row;
}

// At 60 km/h a quick swerve left and back: the largest articulation once the wheel is straight again
// and how many times the trailer swings through straight by more than a degree.
struct Sway {
  float after = 0;
  int swings = 0;
};
inline Sway Swerve(Rig& r) {
  r.Place(kPadCentre + Vec3(0, 0, -2500), 0);
  auto& c = r.engine().controls();
  double t = -1;
  r.onFrame = [&] {
    if (t < 0) {
      r.HoldHeading(0);
      c.throttle = r.Speed() < 60 ? 1 : 0;
      if (r.Speed() >= 60) t = 0;
      return;
    }
    if (t < 1.4) t += kDt;
    c.throttle = r.Speed() < 60 ? 0.5f : 0;
    c.steer = t < 0.7 ? -0.7f : t < 1.4 ? 0.7f : 0;
  };
  r.Until(120, [&] { return t >= 1.4; });
  float best = 0, last = 0;
  int swings = 0;
  r.Until(8, [&] {
    float a = r.Articulation();
    best = std::max(best, std::abs(a));
    if (std::abs(a) > 1 && a * last < 0) ++swings;
    if (std::abs(a) > 1) last = a;
    return false;
  });
  r.onFrame = nullptr;
  c = engine::Controls{};
  return {best, swings};
}

// Round a steady bend at 55 km/h, then the brake pedal stamped down: on its own, or with the
// handbrake pulled too (which locks the drive wheels). The largest articulation while the rig is still
// above 20 km/h: a jackknife folds it towards the joint's limit within a second or two.
inline float BrakeInBend(Rig& r, bool handbrake) {
  r.Place(kPadCentre + Vec3(-1500, 0, -1500), 0);
  auto& c = r.engine().controls();
  double t = -1;
  r.onFrame = [&] {
    if (t < 0) {
      r.HoldHeading(0);
      c.throttle = r.Speed() < 55 ? 1 : 0;
      if (r.Speed() >= 55) t = 0;
      return;
    }
    if (t < 2.5) t += kDt;
    c.steer = -0.25f;
    c.throttle = t < 2.5 ? (r.Speed() < 55 ? 0.6f : 0) : 0;
    c.brake = t < 2.5 ? 0 : 1;
    c.handbrake = t >= 2.5 && handbrake;
  };
  r.Until(120, [&] { return t >= 2.5; });
  float best = 0;
  r.Until(15, [&] {
    if (r.Speed() > 20) best = std::max(best, std::abs(r.Articulation()));
    return r.Speed() < 0.5f;
  });
  r.onFrame = nullptr;
  c = engine::Controls{};
  return best;
}

// Steering held to the right for 10 s at walking pace, once forwards and once backwards (the gear
// lever's reverse): how far the trailer's axle went sideways, metres (positive: to the right of the
// rig's starting line). Forwards it follows the truck to the right; reversing, it heads off left.
inline float SteeredCrawl(Rig& r, int direction) {
  r.Place(kPadCentre + Vec3(1500, 0, -1500), 0);
  auto* dc = r.dc();
  dc->gearMode = kit::GearMode::SemiAutomatic;
  if (direction < 0) dc->ShiftToReverse();
  auto& c = r.engine().controls();
  r.onFrame = [&] {
    c.steer = 0.5f;
    c.throttle = std::abs(r.Speed()) < 7 ? 0.5f : 0;
  };
  Vec3 axle0 = r.TrailerAxle();
  r.Seconds(10);
  float side = r.TrailerAxle().x - axle0.x;  // the rig started heading +z: +x is its right
  r.onFrame = nullptr;
  c = engine::Controls{};
  dc->ShiftToFirstGear();
  dc->gearMode = kit::GearMode::Automatic;
  return side;
}

// The autopilot drives level 1: the largest angle between truck and trailer in the S-bend (route
// metres 300 to 500).
inline float BendArticulation(int truck) {
  engine::Engine e;
  game::GameEnums::ResetProcessState();
  scenes::RegisterGameScenes(e);
  auto pilot = std::make_unique<app::Autopilot>(e, 1, truck);
  scenes::Route route = scenes::BuildRoute(scenes::Level(1).map1, scenes::MapOrigin(1));
  float best = 0;
  e.SetInputHook([&] { pilot->Step(); });
  for (double t = 0; t < 600 && !pilot->Done(); t += kDt) {
    e.Frame(kDt);
    auto* gm = game::GameManager::instance;
    auto* tt = game::TrailerTrigger::_instance;
    if (!gm || !gm->myTruck || !tt || !tt->trailerAttached) continue;
    Vec3 p = gm->myTruck->position();
    float nearest = 1e18f, at = 0;
    for (size_t i = 0; i < route.points.size(); ++i) {
      Vec3 d = route.points[i] - p;
      float dd = d.x * d.x + d.z * d.z;
      if (dd < nearest) nearest = dd, at = route.distance[i];
    }
    if (at < 300 || at > 500) continue;
    best = std::max(best, std::abs(WrapDeg(glm::degrees(Yaw(tt->truckTrailer) - Yaw(gm->myTruck)))));
  }
  e.SetInputHook(nullptr);
  return best;
}

}  // namespace handling
